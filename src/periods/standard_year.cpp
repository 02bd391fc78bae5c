#include "periods/standard_year.h"

#include <cmath>

#include "core/database.h"
#include "core/level_filter.h"
#include "core/session.h"

namespace mixdesk {

namespace {

qint64 won(double stored) {
    return money::Exact::fromDouble(stored).roundHalfEven();
}

// Quantities are kept to the litre; a binary sum of them is rounded back to it.
money::Exact litres(double stored) {
    return *money::Exact(std::llround(stored * 1000)).dividedBy(1000);
}

}  // namespace

ClassSales& ClassSales::operator+=(const ClassSales& o) {
    m3 = m3 + o.m3;
    kum += o.kum;
    vatkum += o.vatkum;
    hap += o.hap;
    return *this;
}

namespace {

// One figure summed over the four class lines.
template <typename T>
T overClasses(const std::array<ClassSales, kStandardYearClasses>& classes, T ClassSales::*figure) {
    T t{};
    for (const ClassSales& c : classes) t = t + c.*figure;
    return t;
}

}  // namespace

money::Exact StandardYearMonth::tot1() const {
    return overClasses(classes, &ClassSales::m3);
}

qint64 StandardYearMonth::tot2() const {
    return overClasses(classes, &ClassSales::kum);
}

qint64 StandardYearMonth::tot3() const {
    return overClasses(classes, &ClassSales::vatkum);
}

money::Exact StandardYear::tot1() const {
    return overClasses(classes, &ClassSales::m3);
}

qint64 StandardYear::tot2() const {
    return overClasses(classes, &ClassSales::kum);
}

qint64 StandardYear::tot3() const {
    return overClasses(classes, &ClassSales::vatkum);
}

StandardYear standardYear(Database& db, const QString& standard, int year, int bookKind,
                          const QString& loginLevel) {
    StandardYear out;
    out.standard = standard;
    out.year = year;
    out.bookKind = bookKind == 1 ? 1 : 0;
    for (int m = 0; m < 12; ++m) out.months[size_t(m)].month = m + 1;

    const QString y = QString("%1").arg(year, 4, 10, QChar('0'));
    // Class T has a line of its own that only levels Q and R may see; at P (or no level) it is
    // filtered out here like anywhere else the level hides it.
    const bool withT = loginLevel == Session::kLevelQ || loginLevel == Session::kLevelR;
    const SqlCondition level = withT ? SqlCondition{} : levelCondition(Session::kLevelP);
    QVariantList params{y + "-01-01", y + "-12-31", y + "-01", y + "-12", standard};
    params += level.params;
    Query q = db.query(QString("select ul, kawn_sa, coalesce(sum(m3), 0), coalesce(sum(kum), 0), "
                               "coalesce(sum(vatkum), 0), coalesce(sum(hap), 0) from %1 "
                               "where ilja >= ? and ilja <= ? and ul >= ? and ul <= ? "
                               "and standard = ?")
                               .arg(salesTable(out.bookKind)) +
                           level.sql + " group by ul, kawn_sa",
                       params);
    while (q.next()) {
        const int month = q.text(0).mid(5, 2).toInt();
        int cls = -1;
        for (int i = 0; i < kStandardYearClasses; ++i)
            if (q.text(1) == kStandardYearClassLetters[size_t(i)]) cls = i;
        // Rows without a known class belong to no line.
        if (month < 1 || month > 12 || cls < 0) continue;
        ClassSales s;
        s.m3 = litres(q.number(2));
        s.kum = won(q.number(3));
        s.vatkum = won(q.number(4));
        s.hap = won(q.number(5));
        out.months[size_t(month - 1)].classes[size_t(cls)] = s;
        out.classes[size_t(cls)] += s;
    }
    return out;
}

bool standardKnown(Database& db, const QString& standard) {
    return db.scalar("select count(*) from r_size where standard = ?", {standard}).toInt() > 0;
}

}  // namespace mixdesk
