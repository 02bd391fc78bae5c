/*
 * Builds the customer-ledger data for one account and the side figures shown with it. buildLedger
 * takes its lines and running balances from the transaction-statement service's ledger statement,
 * then groups them by month with month and cumulative total rows. keyFigures and productSums query
 * the sales and receipts tables directly, picking the tax or plain tables from bookKind and
 * selecting sales lines through salesSite. ledgerCells and productCells turn rows into cell lists
 * in the order of ledgerColumns and productColumns, which the screen and the sheets use for
 * headings.
 */
#include "receivables/ledger.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/database.h"
#include "core/session.h"
#include "receivables/overview.h"
#include "statements/statement_service.h"

namespace mixdesk::receivables {

namespace {

using money::Exact;

// bookKind 1 reads the tax-invoice tables; any other value reads the sales-book tables.
const char* salesTable(int bookKind) {
    return bookKind == 1 ? "tax_mast" : "r_mast";
}
const char* receiptsTable(int bookKind) {
    return bookKind == 1 ? "tax_ipkum" : "r_ipkum";
}

// The selection rule of the account's sales lines: site "000" takes the lines marked G.
QString salesSite(const LedgerAccount& a, QVariantList& params) {
    // Appends exactly the values for its own placeholders, in order. Callers append their period
    // values after it, so those follow this clause's placeholders.
    params << a.grcd;
    if (a.code == "000") return "grcd = ? and misu = 'G'";
    params << a.code;
    return "grcd = ? and code = ?";
}

qint64 won(const QVariant& v) {
    // A null sum, as SQL returns when no row matches, counts as zero. Otherwise the double goes
    // through Exact and is rounded half to even to whole won.
    return v.isNull() ? 0 : Exact::fromDouble(v.toDouble()).roundHalfEven();
}

Exact exact(double v) {
    return Exact::fromDouble(v);
}

// Running totals for a month or for the whole ledger. Adding every row kind works because fields a
// row does not use stay at zero or empty.
struct Sums {
    Exact m3;
    qint64 kum = 0, vatkum = 0, hap = 0, ipkum = 0;
    void add(const LedgerRow& r) {
        m3 = m3 + r.m3;
        kum += r.kum;
        vatkum += r.vatkum;
        hap += r.hap;
        ipkum += r.ipkum;
    }
};

// The total row's balance is the balance after the last line added, not a sum.
LedgerRow totalRow(LedgerRow::Kind kind, const Sums& s, qint64 balance) {
    LedgerRow r;
    r.kind = kind;
    r.label = kind == LedgerRow::MonthTotal ? "월계" : "누계";
    r.m3 = s.m3;
    r.kum = s.kum;
    r.vatkum = s.vatkum;
    r.hap = s.hap;
    r.ipkum = s.ipkum;
    r.misu = balance;
    return r;
}

}  // namespace

// If no job date is recorded, the fallback is used instead.
QString ledgerAsOf(Database& db, const QString& fallback) {
    const QString d = latestJobDate(db);
    return d.isEmpty() ? fallback : d;
}

QString previousMonth(const QString& month) {
    // Works on the first day of the month so that addMonths crosses year ends. A month that does
    // not parse gives an invalid date, which prints as an empty string.
    const QDate d = QDate::fromString(month + "-01", "yyyy-MM-dd").addMonths(-1);
    return d.toString("yyyy-MM");
}

Ledger buildLedger(Database& db, const Session& session, const LedgerAccount& a) {
    Ledger l;
    l.customerName = db.scalar("select name from customer where grcd = ?", {a.grcd}).toString();
    l.siteName =
        db.scalar("select name from r_hyunjang where grcd = ? and code = ?", {a.grcd, a.code})
            .toString();
    // The transaction statements read the same lines with the same running balance.
    statements::StatementRequest request =
        statements::wholeLedger(session, a.grcd, a.code, a.bookKind, true);
    // The statement runs through the as-of day, so the ledger and the balances end on the same
    // date.
    request.to = a.asOf;
    Session reader = session;
    reader.login_level.clear();  // the office manager's ledger is never withheld
    const statements::CustomerStatement st =
        statements::buildStatement(db, reader, statements::StatementKind::Ledger, request);
    // The balance brought into the ledger's start becomes both the opening row and the starting
    // running balance.
    l.opening = st.previous;

    LedgerRow open;
    open.kind = LedgerRow::Opening;
    open.label = "이월미수";
    open.misu = st.previous;
    l.rows.push_back(open);

    Sums month, total;
    qint64 balance = st.previous;
    QString currentMonth;
    for (const statements::StatementLine& s : st.lines) {
        // The first seven characters of the date are its "yyyy-mm" month, which is how a change of
        // month is detected.
        const QString m = s.ilja.left(7);
        // Totals for the finished month go in before the first line of the next month. Only the
        // month sums reset; the cumulative sums carry on.
        if (!currentMonth.isEmpty() && m != currentMonth) {
            l.rows.push_back(totalRow(LedgerRow::MonthTotal, month, balance));
            l.rows.push_back(totalRow(LedgerRow::Cumulative, total, balance));
            month = Sums();
        }
        currentMonth = m;
        LedgerRow r;
        r.label = s.ilja;
        r.siteName = s.name;
        r.jaepum = s.jaepum;
        // A receipt keeps only its amount and, in the standard column, its due date. A sale
        // carries quantity, price and amounts, and its hap is the sale line's total.
        if (s.receipt) {
            r.kind = LedgerRow::Receipt;
            r.standard = s.due;
            r.ipkum = s.ipkum_hap;
        } else {
            r.kind = LedgerRow::Sale;
            r.remi_code = s.remi_code;
            r.standard = s.standard;
            r.m3 = exact(s.m3);
            r.danga = exact(s.danga);
            r.kum = s.kum;
            r.vatkum = s.vatkum;
            r.hap = s.mast_hap;
        }
        // The running balance comes from the statement line itself rather than being computed
        // here, so it matches the printed statements.
        balance = s.misu;
        r.misu = balance;
        month.add(r);
        total.add(r);
        l.rows.push_back(std::move(r));
    }
    // The last month always gets its total rows. With no lines this still adds a zero month total
    // and cumulative total at the opening balance.
    l.rows.push_back(totalRow(LedgerRow::MonthTotal, month, balance));
    l.rows.push_back(totalRow(LedgerRow::Cumulative, total, balance));
    l.balance = balance;
    return l;
}

const std::vector<LedgerColumn>& ledgerColumns() {
    static const std::vector<LedgerColumn> c = {
        {"판매일자", false}, {"코드", false},  {"제품명", false}, {"규격", false},
        {"수량", true},      {"단가", true},   {"금액", true},    {"세액", true},
        {"합계", true},      {"입금액", true}, {"미수금", true},  {"현장명", false}};
    return c;
}

// An opening row shows only its label and balance. A sale shows quantities, price and amounts but
// no receipt. A receipt shows only its receipt amount. The two total rows show all sums, including
// receipts, but no price. The balance cell is filled for every kind. The list has twelve entries,
// one per ledgerColumns entry.
QVariantList ledgerCells(const LedgerRow& r) {
    const bool sale = r.kind == LedgerRow::Sale;
    const bool amounts = sale || r.kind == LedgerRow::MonthTotal || r.kind == LedgerRow::Cumulative;
    const bool receipt = r.kind == LedgerRow::Receipt || (amounts && !sale);
    auto num = [](bool on, qint64 v) { return on ? QVariant(v) : QVariant(); };
    return {r.label,
            r.remi_code,
            r.jaepum,
            r.standard,
            amounts ? QVariant(r.m3.toDouble()) : QVariant(),
            sale ? QVariant(r.danga.toDouble()) : QVariant(),
            num(amounts, r.kum),
            num(amounts, r.vatkum),
            num(amounts, r.hap),
            num(receipt, r.ipkum),
            QVariant(r.misu),
            r.siteName};
}

KeyFigures keyFigures(Database& db, const LedgerAccount& a) {
    KeyFigures k;
    // The as-of date is "yyyy-mm-dd", so its first seven characters give the month and its first
    // four the year.
    k.month = a.asOf.left(7);
    k.previousMonth = previousMonth(k.month);
    const QString lastYear = QString::number(a.asOf.left(4).toInt() - 1);
    auto sales = [&](const QString& period, const QVariantList& values) {
        QVariantList params;
        const QString where = salesSite(a, params);
        params += values;
        // The period clause is spliced into the SQL text, while the year and month values go in as
        // bound parameters after salesSite's.
        return won(db.scalar(QString("select sum(hap) from %1 where %2 and %3")
                                 .arg(salesTable(a.bookKind), where, period),
                             params));
    };
    // Receipts of site "000" are those booked on "000", as in the balances.
    auto receipts = [&](const QString& period, const QVariantList& values) {
        QVariantList params{a.grcd, a.code};
        params += values;
        // The receipt total adds five payment columns, each null counted as zero, so a receipt
        // missing one kind still counts.
        return won(db.scalar(
            QString("select sum(coalesce(hyun, 0) + coalesce(au, 0) + coalesce(gi, 0) + "
                    "coalesce(dea, 0) + coalesce(hal, 0)) from %1 where grcd = ? and code = ? "
                    "and %2")
                .arg(receiptsTable(a.bookKind), period),
            params));
    };
    const QString year = "yun = ?";
    // The month column is compared with the full "yyyy-mm" string, and the year column with its
    // first four characters.
    const QString month = "yun = ? and ul = ?";
    k.salesLastYear = sales(year, {lastYear});
    k.salesMonth = sales(month, {k.month.left(4), k.month});
    k.salesPreviousMonth = sales(month, {k.previousMonth.left(4), k.previousMonth});
    k.receiptsLastYear = receipts(year, {lastYear});
    k.receiptsMonth = receipts(month, {k.month.left(4), k.month});
    k.receiptsPreviousMonth = receipts(month, {k.previousMonth.left(4), k.previousMonth});
    return k;
}

std::vector<SalespersonSpell> salespersonHistory(Database& db, const LedgerAccount& a) {
    std::vector<SalespersonSpell> out;
    Query q = db.query(
        "select ilja, man_code, man_name from hyun_damdang where grcd = ? and code = ? "
        "order by ilja",
        {a.grcd, a.code});
    while (q.next()) out.push_back({q.text(0), q.text(1), q.text(2)});
    return out;
}

std::vector<ProductSum> productSums(Database& db, const Session& session, const LedgerAccount& a) {
    QVariantList params;
    const QString where = salesSite(a, params);
    // Sales are summed from the first day of the session's first receivables month, or from a
    // fixed early day when none is set, through the as-of day inclusive. The two dates follow
    // salesSite's parameters.
    params << (session.first_misu_date.isEmpty() ? QString("1900-01-01")
                                                 : session.first_misu_date + "-01")
           << a.asOf;
    Query q = db.query(QString("select danga, remi_code, standard, sum(m3), sum(kum), "
                               "sum(vatkum), sum(hap) from %1 where %2 and ilja >= ? and "
                               "ilja <= ? group by danga, remi_code, standard")
                           .arg(salesTable(a.bookKind), where),
                       params);
    std::vector<ProductSum> out;
    while (q.next()) {
        ProductSum p;
        p.danga = exact(q.number(0));
        p.remi_code = q.text(1);
        p.standard = q.text(2);
        p.m3 = exact(q.number(3));
        p.kum = won(q.value(4));
        p.vatkum = won(q.value(5));
        p.hap = won(q.value(6));
        out.push_back(std::move(p));
    }
    // Highest price first, then code and standard ascending. Exact is compared only with == and <,
    // hence the negation. A stable sort keeps the query's order for ties.
    std::stable_sort(out.begin(), out.end(), [](const ProductSum& x, const ProductSum& y) {
        if (!(x.danga == y.danga)) return y.danga < x.danga;
        return std::tie(x.remi_code, x.standard) < std::tie(y.remi_code, y.standard);
    });
    return out;
}

const std::vector<LedgerColumn>& productColumns() {
    static const std::vector<LedgerColumn> c = {{"코드", false}, {"규격명", false}, {"단가", true},
                                                {"수량", true},  {"금액", true},    {"세액", true},
                                                {"합계", true}};
    return c;
}

// The cells follow productColumns exactly: code, standard, price, quantity, amount, VAT, total.
QVariantList productCells(const ProductSum& p) {
    return {p.remi_code,     p.standard,         p.danga.toDouble(), p.m3.toDouble(),
            QVariant(p.kum), QVariant(p.vatkum), QVariant(p.hap)};
}

}  // namespace mixdesk::receivables
