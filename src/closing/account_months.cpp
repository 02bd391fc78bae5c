/*
 * Builds one account's year month by month. A past year comes from the stored closing rows; the
 * current or a later year comes from the sales and receipt tables of the chosen book. Values are
 * read as exact numbers and rounded half-even to whole won, and the receivable runs from month to
 * month starting at the balance carried in.
 */
#include "closing/account_months.h"

#include "core/database.h"

namespace mixdesk {

using money::Exact;

namespace {

// A null sum, as for a month without rows, reads as zero.
Exact number(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

// Half-even rounding: 12.5 gives 12 and 13.5 gives 14.
qint64 won(const QVariant& v) {
    return number(v).roundHalfEven();
}

// Pads the month to two digits so the text can be compared with firstMisuDate; month 3 gives the
// year followed by "-03".
QString monthText(const QString& year, int m) {
    return year + QString("-%1").arg(m, 2, 10, QChar('0'));
}

}  // namespace

AccountYear accountYear(Database& db, const QString& firstMisuDate, balances::Book book, int year,
                        const QString& grcd, const QString& code, int currentYear) {
    const balances::BookTables t = balances::tablesOf(book);
    const QString y = QString("%1").arg(year, 4, 10, QChar('0'));
    const balances::Balances bal(db, firstMisuDate);
    AccountYear out;
    out.carriedIn = bal.misu_carried_in(grcd, code, y, book);

    if (year < currentYear) {
        // The closing rows of the year: months and the year row.
        std::vector<AccountMonth> months(13);
        for (int m = 1; m <= 13; ++m) months[size_t(m - 1)].ul = QString::number(m);
        // The year's ilja values are compared as text from y-01 to y-13, so month 13 holds the
        // closing row for the whole year; characters 5-6 give the month.
        Query q = db.query(QString("select ilja, sum(m3), sum(kum), sum(vatkum), sum(hap), "
                                   "sum(hyun), sum(au), sum(gi), sum(dea), sum(hal), sum(lee), "
                                   "sum(misu) from %1 where grcd = ? and code = ? and ilja >= ? "
                                   "and ilja <= ? group by ilja")
                               .arg(t.closing),
                           {grcd, code, y + "-01", y + "-13"});
        while (q.next()) {
            const int m = q.text(0).mid(5, 2).toInt();
            if (m < 1 || m > 13) continue;
            AccountMonth& r = months[size_t(m - 1)];
            r.chul = number(q.value(1));
            qint64* v[] = {&r.kum, &r.vatkum, &r.mast, &r.hyun, &r.au,
                           &r.gi,  &r.dea,    &r.hal,  &r.lee,  &r.misu};
            for (int i = 0; i < 10; ++i) *v[i] = won(q.value(2 + i));
            // The received total is recomputed from the receipt kinds rather than summed, while
            // misu keeps the stored figure.
            r.ipkum = r.received();
        }
        out.months = std::move(months);
        return out;
    }

    std::vector<AccountMonth> months(12);
    // "000" takes every sales row of the customer marked misu 'G' instead of one site's rows; the
    // receipts below still filter on the code as given.
    const bool whole = code == "000";
    Query s =
        db.query(QString("select ul, sum(m3), sum(kum), sum(vatkum), sum(hap) from %1 "
                         "where grcd = ? and %2 and yun = ? and ul >= ? and ul <= ? group by ul")
                     .arg(t.sales, whole ? "misu = 'G'" : "code = ?"),
                 whole ? QVariantList{grcd, y, y + "-01", y + "-12"}
                       : QVariantList{grcd, code, y, y + "-01", y + "-12"});
    while (s.next()) {
        const int m = s.text(0).mid(5, 2).toInt();
        if (m < 1 || m > 12) continue;
        AccountMonth& r = months[size_t(m - 1)];
        r.chul = number(s.value(1));
        r.kum = won(s.value(2));
        r.vatkum = won(s.value(3));
        r.mast = won(s.value(4));
    }
    Query r = db.query(QString("select ul, sum(hyun), sum(au), sum(gi), sum(dea), sum(hal), "
                               "sum(lee) from %1 where grcd = ? and code = ? and yun = ? and "
                               "ul >= ? and ul <= ? group by ul")
                           .arg(t.receipts),
                       {grcd, code, y, y + "-01", y + "-12"});
    while (r.next()) {
        const int m = r.text(0).mid(5, 2).toInt();
        if (m < 1 || m > 12) continue;
        AccountMonth& a = months[size_t(m - 1)];
        qint64* v[] = {&a.hyun, &a.au, &a.gi, &a.dea, &a.hal, &a.lee};
        for (int i = 0; i < 6; ++i) *v[i] = won(r.value(1 + i));
    }

    AccountMonth total;
    qint64 balance = out.carriedIn;
    for (int m = 1; m <= 12; ++m) {
        AccountMonth& a = months[size_t(m - 1)];
        a.ul = QString::number(m);
        // In the initial-balance month the running balance restarts from r_misu, and that month's
        // sales and receipts are still applied on top of it.
        if (monthText(y, m) == firstMisuDate)
            balance =
                won(db.scalar("select kum from r_misu where grcd = ? and code = ?", {grcd, code}));
        a.ipkum = a.received();
        // For example, a balance of 1,000 with sales of 500 and receipts of 300 gives a misu of
        // 1,200, which the next month starts from; a month without rows carries the balance
        // unchanged.
        a.misu = balance + a.mast - a.ipkum;
        balance = a.misu;
        total.chul = total.chul + a.chul;
        qint64* sums[] = {&total.kum, &total.vatkum, &total.mast, &total.ipkum, &total.hyun,
                          &total.au,  &total.gi,     &total.dea,  &total.hal,   &total.lee};
        const qint64 values[] = {a.kum, a.vatkum, a.mast, a.ipkum, a.hyun,
                                 a.au,  a.gi,     a.dea,  a.hal,   a.lee};
        // The income (lee) is added to the footer even though it is not part of ipkum; total.misu
        // is left at 0.
        for (int i = 0; i < 10; ++i) *sums[i] += values[i];
    }
    total.ul = "합계";
    // Under 합계 the footer shows supply plus VAT.
    total.mast = total.kum + total.vatkum;
    out.months = std::move(months);
    out.total = total;
    return out;
}

}  // namespace mixdesk
