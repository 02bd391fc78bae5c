/*
 * Builds a CustomerStatement. It reads the supplier from enrol, the buyer and its kawn_sa mark
 * from customer, and the site name. A withheld buyer gets only these header parts. A sales-only
 * statement gets the sales lines and sums grouped by standard and unit price. The other kinds get
 * sales and receipts merged by date, with each line's misu running on from the balance service's
 * figure before the first day. bookKind selects the tables for both sales and receipts.
 */
#include "statements/statement_service.h"

#include <map>

#include "core/balances.h"
#include "core/database.h"
#include "core/money.h"
#include "core/session.h"

namespace mixdesk::statements {

namespace {

qint64 won(double stored) {
    return money::Exact::fromDouble(stored).roundHalfEven();
}

// Sales book of the flag: the union book only for the sales-only statement.
const char* salesTable(int bookKind) {
    // 1 reads tax_mast and 2 reads jo_mast; 0 and any other value read r_mast.
    switch (bookKind) {
        case 1:
            return "tax_mast";
        case 2:
            return "jo_mast";
        default:
            return "r_mast";
    }
}

const char* receiptsTable(int bookKind) {
    // Receipts have no union-book table, so kind 2 reads r_ipkum.
    return bookKind == 1 ? "tax_ipkum" : "r_ipkum";
}

// The site condition of sales rows: site "000" means the customer's rows marked misu 'G'.
QString salesSite(const QString& code) {
    // "000" binds no value, which is why salesLines adds the code parameter only for other sites.
    return code == "000" ? "misu = 'G'" : "code = ?";
}

Party supplierOf(Database& db) {
    Query q = db.query("select saupja, name, daepyo, address, uptae, jongmok from enrol");
    // Without an enrol row the supplier block is empty.
    if (!q.next()) return {};
    return {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
}

Party buyerOf(Database& db, const QString& grcd, QString* kawnSa) {
    Query q = db.query(
        "select saupja, name, daepyo, address1, address2, uptae, jongmok, kawn_sa from customer "
        "where grcd = ?",
        {grcd});
    // kawnSa is written only when the customer exists, so for an unknown customer it stays empty
    // and the statement is not withheld.
    if (!q.next()) return {};
    *kawnSa = q.text(7);
    return {q.text(0), q.text(1), q.text(2), q.text(3) + q.text(4), q.text(5), q.text(6)};
}

std::vector<StatementLine> salesLines(Database& db, const StatementRequest& r, bool byDate) {
    // The parameter order grcd, from, to, then code follows the placeholders. Dates compare as
    // 'yyyy-mm-dd' text.
    QVariantList params{r.grcd, r.from, r.to};
    if (r.code != "000") params << r.code;
    Query q = db.query(
        QString("select ilja, remi_code, kind, standard, m3, danga, kum, vatkum, "
                "hap, code_name from %1 where grcd = ? and ilja >= ? and ilja <= ? "
                "and %2 order by ilja, code, %3")
            .arg(salesTable(r.bookKind), salesSite(r.code), byDate ? "standard, seq" : "seq"),
        params);
    std::vector<StatementLine> out;
    while (q.next()) {
        StatementLine l;
        l.ilja = q.text(0);
        l.remi_code = q.text(1);
        l.jaepum = q.text(2);
        l.standard = q.text(3);
        l.m3 = q.number(4);
        l.danga = q.number(5);
        l.kum = won(q.number(6));
        l.vatkum = won(q.number(7));
        // mast_hap copies hap, so both the running balance and the ledger's total column see the
        // sale amount.
        l.hap = l.mast_hap = won(q.number(8));
        l.name = q.text(9);
        out.push_back(std::move(l));
    }
    return out;
}

// One line per amount of a receipt that is not 0, in the order cash, bill, other, discount,
// transfer.
std::vector<StatementLine> receiptLines(Database& db, const StatementRequest& r) {
    // The labels follow the columns hyun, au, gi, hal and dea, read as column 2 + i.
    static const char* const kKinds[] = {"현 금", "어 음", "기 타", "할 인", "대 체"};
    // Receipts match the code literally, so for site "000" only receipt rows stored under code
    // "000" are listed.
    Query q = db.query(QString("select ilja, code_name, hyun, au, gi, hal, dea, last_date from %1 "
                               "where grcd = ? and code = ? and ilja >= ? and ilja <= ? "
                               "order by ilja, jun")
                           .arg(receiptsTable(r.bookKind)),
                       {r.grcd, r.code, r.from, r.to});
    std::vector<StatementLine> out;
    while (q.next()) {
        for (int i = 0; i < 5; ++i) {
            const qint64 amount = won(q.number(2 + i));
            if (amount == 0) continue;
            StatementLine l;
            l.receipt = true;
            l.ilja = q.text(0);
            l.name = q.text(1);
            l.jaepum = kKinds[i];
            // Only the bill amount carries a due date (last_date).
            if (i == 1) l.due = q.text(7);
            l.hap = l.ipkum_hap = amount;
            out.push_back(std::move(l));
        }
    }
    return out;
}

// For each date, the day's sales and then its receipts.
std::vector<StatementLine> byDate(std::vector<StatementLine> sales,
                                  std::vector<StatementLine> receipts) {
    std::vector<StatementLine> out;
    out.reserve(sales.size() + receipts.size());
    size_t s = 0, r = 0;
    while (s < sales.size() || r < receipts.size()) {
        // The next date is the sales date whenever the receipts are used up or the next sale is
        // not later than the next receipt.
        const QString day =
            r == receipts.size() || (s < sales.size() && sales[s].ilja <= receipts[r].ilja)
                ? sales[s].ilja
                : receipts[r].ilja;
        while (s < sales.size() && sales[s].ilja == day) out.push_back(std::move(sales[s++]));
        while (r < receipts.size() && receipts[r].ilja == day)
            out.push_back(std::move(receipts[r++]));
    }
    return out;
}

}  // namespace

// first_misu_date is a 'yyyy-mm' month, so "-01" makes it a day. Only 1 keeps the tax book; 2 (the
// union book) falls back to the sales book.
StatementRequest wholeLedger(const Session& session, const QString& grcd, const QString& code,
                             int bookKind, bool siteColumn) {
    StatementRequest r;
    r.grcd = grcd;
    r.code = code;
    // From the initial balances on: the balance before that day is the initial balance.
    r.from = session.first_misu_date.isEmpty() ? "1900-01-01" : session.first_misu_date + "-01";
    r.to = "9999-12-31";
    r.bookKind = bookKind == 1 ? 1 : 0;
    r.siteColumn = siteColumn;
    r.wholeHistory = true;
    return r;
}

CustomerStatement buildStatement(Database& db, const Session& session, StatementKind kind,
                                 const StatementRequest& request) {
    CustomerStatement st;
    st.kind = kind;
    st.request = request;
    st.supplier = supplierOf(db);
    QString kawnSa;
    st.buyer = buyerOf(db, request.grcd, &kawnSa);
    st.siteName = db.scalar("select name from r_hyunjang where grcd = ? and code = ?",
                            {request.grcd, request.code})
                      .toString();
    // A sales-only statement shows the site column exactly for the whole-customer site "000". The
    // other kinds follow the request.
    st.siteColumn = kind == StatementKind::SalesOnly ? request.code == "000" : request.siteColumn;
    // A withheld statement returns with no lines and no amounts, which the layouts print as
    // blanks.
    st.withheld = session.login_level == Session::kLevelP && kawnSa == "T";
    if (st.withheld) return st;

    if (kind == StatementKind::SalesOnly) {
        st.lines = salesLines(db, request, false);
        // The key is the standard and the unit price, so the same standard sold at two prices
        // gives two rows. m3 is added through Exact to keep the decimal sums exact. closing
        // becomes the sum of hap.
        std::map<std::pair<QString, double>, StandardSum> groups;
        for (const StatementLine& l : st.lines) {
            StandardSum& g = groups[{l.standard, l.danga}];
            g.standard = l.standard;
            g.danga = l.danga;
            g.m3 = (money::Exact::fromDouble(g.m3) + money::Exact::fromDouble(l.m3)).toDouble();
            g.kum += l.kum;
            g.vatkum += l.vatkum;
            g.hap += l.hap;
            st.closing += l.hap;
        }
        for (auto& [key, g] : groups) st.byStandard.push_back(g);
        return st;
    }

    const balances::Book book = balances::bookFromKind(request.bookKind);
    const balances::Balances b(db, session.first_misu_date);
    // previous is the balance before the first day and closing the balance through the last day,
    // both in the request's book.
    st.previous = b.misu_before_day(request.grcd, request.code, request.from, book);
    st.closing = b.misu_through_day(request.grcd, request.code, request.to, book);
    st.lines = byDate(salesLines(db, request, true), receiptLines(db, request));
    // A sale adds its mast_hap and a receipt subtracts its ipkum_hap. For example, a previous
    // balance of 100,000, then a 55,000 sale and a 30,000 receipt give misu values of 155,000 and
    // 125,000.
    qint64 balance = st.previous;
    for (StatementLine& l : st.lines) {
        balance += l.mast_hap - l.ipkum_hap;
        l.misu = balance;
    }
    return st;
}

}  // namespace mixdesk::statements
