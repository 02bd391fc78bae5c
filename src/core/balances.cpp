/*
 * Computes the receivable balance (misu) of sites in the sales or tax-invoice book at a day, at a
 * month or at the start of a year. A balance is its opening plus the year's sales hap minus its
 * receipts up to the period. The opening is zero before the initial-balance month, the site's
 * r_misu row in that year, and the year before's 'Y-13' closing row after it. Balances::site
 * answers one site in one round trip through statements cached by SQL text; allSites lists every
 * non-'G' site sorted by (grcd, code) and fills it from grouped queries, and findSite
 * binary-searches that list. Results are rounded half-even.
 */
#include "core/balances.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <tuple>

#include "core/database.h"
#include "core/firebird.h"
#include "core/money.h"
#include "core/session.h"

namespace mixdesk::balances {

namespace {

using money::Exact;

// Where a balance of a period starts.
enum class Opening {
    None,     // before the initial balances: the balance is 0, whatever rows exist
    Initial,  // the initial-balance year: the site's r_misu row
    Closing,  // later years: the closing row of the year before
};

// Example with firstMisuDate '2020-03': '2019-12' gives None; '2020-02-15' gives None, since its
// month '2020-02' is earlier; '2020-03' gives Initial and '2021-01' gives Closing. An empty
// firstMisuDate makes any period with a year open from a closing row.
Opening openingOf(const QString& periodText, const QString& firstMisuDate) {
    const QString year = periodText.left(4), firstYear = firstMisuDate.left(4);
    if (year > firstYear) return Opening::Closing;
    if (year < firstYear) return Opening::None;
    return periodText.left(7) < firstMisuDate ? Opening::None : Opening::Initial;
}

// '2021-05' or '2021' gives '2020', padded to four digits.
QString previousYear(const QString& periodText) {
    return QString("%1").arg(periodText.left(4).toInt() - 1, 4, 10, QChar('0'));
}

// Day spans compare a line's ilja and month spans its ul; the Before forms leave out the period
// itself. Each condition binds the period text as its one parameter.
QString movementCondition(Span span) {
    switch (span) {
        case Span::BeforeDay:
            return "ilja < ?";
        case Span::ThroughDay:
            return "ilja <= ?";
        case Span::BeforeMonth:
            return "ul < ?";
        case Span::ThroughMonth:
        case Span::CarriedIn:
            return "ul <= ?";
    }
    return {};
}

// Each kind summed on its own, as an empty sum counts 0; lee is income, not a payment.
const char* const kReceiptSum =
    "coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + coalesce(sum(gi), 0) + "
    "coalesce(sum(hal), 0) + coalesce(sum(dea), 0)";

// Site code that holds a customer's combined balance, fed by the sales lines marked 'G'.
const char* const kWholeCustomer = "000";

Exact number(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

// The 0x1f separator keeps apart pairs that plain concatenation would merge, such as ('A', 'BC')
// and ('AB', 'C').
QString key(const QString& grcd, const QString& code) {
    return grcd + QChar(0x1f) + code;
}

// Balances of listed sites at a day or month period, from one grouped query per source.
void fillMovements(Database& db, const QString& firstMisuDate, std::vector<SiteBalance>& sites,
                   const Period& period, Book book) {
    // Before the initial balances every listed site is set to 0 without reading any table.
    const Opening opening = openingOf(period.text, firstMisuDate);
    if (opening == Opening::None) {
        for (SiteBalance& s : sites) s.misu = 0;
        return;
    }
    const BookTables t = tablesOf(book);
    const QString year = period.text.left(4), condition = movementCondition(period.span);
    QHash<QString, Exact> sums;

    // The openings of every site in the book are read and keyed like the sums; only the listed
    // sites are read back at the end.
    Query o =
        opening == Opening::Initial
            ? db.query("select grcd, code, kum from r_misu")
            : db.query(QString("select grcd, code, misu from %1 where ilja = ?").arg(t.closing),
                       {previousYear(period.text) + "-13"});
    while (o.next()) sums[key(o.text(0), o.text(1))] = number(o.value(2));

    // A line counts for its own site and, when marked G, for its customer's site '000' too.
    // Grouped by the raw class so that the period index hands the rows over in group order.
    Query s = db.query(QString("select grcd, code, misu, sum(hap) from %1 where yun = ? and %2 "
                               "group by grcd, code, misu")
                           .arg(t.sales, condition),
                       {year, period.text});
    // A key not yet present starts from a default Exact.
    auto add = [&sums](const QString& k, const Exact& v) { sums[k] = sums.value(k) + v; };
    while (s.next()) {
        const Exact v = number(s.value(3));
        if (!s.value(1).isNull() && s.text(1) != kWholeCustomer) add(key(s.text(0), s.text(1)), v);
        if (s.text(2) == "G") add(key(s.text(0), kWholeCustomer), v);
    }

    // Receipts are summed per exact site and subtracted; they are never forwarded to '000'.
    Query r = db.query(QString("select grcd, code, %1 from %2 where yun = ? and %3 "
                               "group by grcd, code")
                           .arg(kReceiptSum, t.receipts, condition),
                       {year, period.text});
    while (r.next()) add(key(r.text(0), r.text(1)), -number(r.value(2)));

    // A site with no opening and no movement gets a default Exact, rounded.
    for (SiteBalance& site : sites)
        site.misu = sums.value(key(site.grcd, site.code)).roundHalfEven();
}

}  // namespace

// The sales book reads r_mast and r_ipkum and closes into makam; every other book uses the tax_
// tables.
BookTables tablesOf(Book book) {
    if (book == Book::Sales) return {"r_mast", "r_ipkum", "makam"};
    return {"tax_mast", "tax_ipkum", "tax_makam"};
}

// Prepared queries keyed by their SQL text, so each distinct statement is prepared once per
// Balances object.
struct Balances::Statements {
    std::map<QString, QSqlQuery> prepared;
};

Balances::Balances(Database& db, QString firstMisuDate)
    : db_(db), firstMisuDate_(std::move(firstMisuDate)), statements_(new Statements) {}

Balances::~Balances() = default;

// Binds params by position and returns the first result row's values, or an empty vector when
// there is no row. A failed prepare or exec throws DbError carrying the SQL. On Firebird the SQL
// is translated before it is prepared, but the cache key stays the untranslated text.
std::vector<QVariant> Balances::row(const QString& sql, const QVariantList& params) const {
    auto found = statements_->prepared.find(sql);
    if (found == statements_->prepared.end()) {
        QSqlQuery q(db_.handle());
        q.setForwardOnly(true);
        if (!q.prepare(db_.backend() == Backend::Firebird ? firebird::translate(sql) : sql))
            throw DbError(sql, q.lastError().text());
        found = statements_->prepared.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = found->second;
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
    if (!q.exec()) throw DbError(sql, q.lastError().text());
    std::vector<QVariant> values;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i) values.push_back(q.value(i));
    q.finish();  // no open cursor between calls: SQLite would hold its read snapshot
    return values;
}

Balances::Balances(Database& db, const Session& session) : Balances(db, session.first_misu_date) {}

// The five misu_ functions differ only in the Span they hand to site.
qint64 Balances::misu_before_day(const QString& grcd, const QString& code, const QString& day,
                                 Book book) const {
    return site(grcd, code, {Span::BeforeDay, day}, book);
}

qint64 Balances::misu_through_day(const QString& grcd, const QString& code, const QString& day,
                                  Book book) const {
    return site(grcd, code, {Span::ThroughDay, day}, book);
}

qint64 Balances::misu_before_month(const QString& grcd, const QString& code, const QString& month,
                                   Book book) const {
    return site(grcd, code, {Span::BeforeMonth, month}, book);
}

qint64 Balances::misu_through_month(const QString& grcd, const QString& code, const QString& month,
                                    Book book) const {
    return site(grcd, code, {Span::ThroughMonth, month}, book);
}

qint64 Balances::misu_carried_in(const QString& grcd, const QString& code, const QString& year,
                                 Book book) const {
    return site(grcd, code, {Span::CarriedIn, year}, book);
}

qint64 Balances::site(const QString& grcd, const QString& code, const Period& period,
                      Book book) const {
    const BookTables t = tablesOf(book);
    // Example: carrying in to 2022 reads the '2021-13' closing row. Without it, the value falls
    // back to the balance through '2021-12' worked out from movements, whose own opening is the
    // '2020-13' row. Years up to the initial-balance year carry in nothing.
    if (period.span == Span::CarriedIn) {
        if (period.text.left(4) <= firstMisuDate_.left(4)) return 0;
        const QString before = previousYear(period.text);
        const auto c = row(
            QString("select misu from %1 where grcd = ? and code = ? and ilja = ?").arg(t.closing),
            {grcd, code, before + "-13"});
        if (!c.empty()) return number(c[0]).roundHalfEven();
        return site(grcd, code, {Span::ThroughMonth, before + "-12"}, book);
    }

    const Opening opening = openingOf(period.text, firstMisuDate_);
    if (opening == Opening::None) return 0;
    const QString year = period.text.left(4), condition = movementCondition(period.span);
    QString openingSql;
    QVariantList params;
    if (opening == Opening::Initial) {
        openingSql = "select kum from r_misu where grcd = ? and code = ?";
        params << grcd << code;
    } else {
        openingSql =
            QString("select misu from %1 where grcd = ? and code = ? and ilja = ?").arg(t.closing);
        params << grcd << code << previousYear(period.text) + "-13";
    }
    // For '000', the sales are every line of the customer marked 'G'; for any other site, every
    // line with that code, whatever its mark.
    const bool wholeCustomer = code == kWholeCustomer;
    const QString salesSql =
        QString("select sum(hap) from %1 where grcd = ? and %2 and yun = ? and %3")
            .arg(t.sales, wholeCustomer ? "misu = 'G'" : "code = ?", condition);
    // Parameters are appended in placeholder order across the three subqueries: the opening's,
    // then the sales grcd, code (when not '000'), year and period, then the receipts grcd, code,
    // year and period.
    params << grcd;
    if (!wholeCustomer) params << code;
    params << year << period.text;
    const QString receiptSql =
        QString("select %1 from %2 where grcd = ? and code = ? and yun = ? and %3")
            .arg(kReceiptSum, t.receipts, condition);
    params << grcd << code << year << period.text;

    // One round trip: the three parts as scalar subqueries.
    const auto v =
        row("select (" + openingSql + "), (" + salesSql + "), (" + receiptSql + ")", params);
    // A NULL part (no opening row, no lines) adds nothing. Example: opening 1,000, sales 500 and
    // receipts 300 give 1,200.
    return (number(v[0]) + number(v[1]) - number(v[2])).roundHalfEven();
}

std::vector<SiteBalance> Balances::allSites(const Period& period, Book book) const {
    std::vector<SiteBalance> sites;
    // Sites marked 'G' in r_hyunjang are left out; findSite depends on the sort below.
    Query q = db_.query("select grcd, code from r_hyunjang where misu is null or misu <> 'G'");
    while (q.next()) sites.push_back({q.text(0), q.text(1), 0});
    // Ordered here rather than by the database, whose collation may differ between backends.
    std::sort(sites.begin(), sites.end(), [](const SiteBalance& a, const SiteBalance& b) {
        return std::tie(a.grcd, a.code) < std::tie(b.grcd, b.code);
    });

    if (period.span != Span::CarriedIn) {
        fillMovements(db_, firstMisuDate_, sites, period, book);
        return sites;
    }
    // Up to the initial-balance year nothing carries in, so the zeros stay.
    if (period.text.left(4) <= firstMisuDate_.left(4)) return sites;
    const QString before = previousYear(period.text);
    // Every site first gets last December's computed balance; the closing rows below then replace
    // it wherever the year before was closed, which is the same fallback site uses.
    fillMovements(db_, firstMisuDate_, sites, {Span::ThroughMonth, before + "-12"}, book);
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < qsizetype(sites.size()); ++i)
        index.insert(key(sites[i].grcd, sites[i].code), i);
    Query c = db_.query(
        QString("select grcd, code, misu from %1 where ilja = ?").arg(tablesOf(book).closing),
        {before + "-13"});
    while (c.next()) {
        const auto found = index.constFind(key(c.text(0), c.text(1)));
        if (found != index.constEnd()) sites[*found].misu = number(c.value(2)).roundHalfEven();
    }
    return sites;
}

// The list must be sorted by (grcd, code), as allSites leaves it; returns nullopt when the pair is
// absent.
std::optional<qint64> findSite(const std::vector<SiteBalance>& list, const QString& grcd,
                               const QString& code) {
    const auto it = std::lower_bound(
        list.begin(), list.end(), std::tie(grcd, code),
        [](const SiteBalance& s, const auto& k) { return std::tie(s.grcd, s.code) < k; });
    if (it == list.end() || it->grcd != grcd || it->code != code) return std::nullopt;
    return it->misu;
}

}  // namespace mixdesk::balances
