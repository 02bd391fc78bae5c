/*
 * Storage and rules for the rows of one book, each book mapped to its own table. Reads and inserts
 * use fixed column orders: readRow takes columns 0–20 by position, and callers read any columns
 * after those. New rows are numbered under a numbers lock and retried through day_rules. Changes
 * and deletions lock the stored row inside a transaction and refuse invoiced rows and approved
 * days. For the Sales book only, the stored row is copied to rd_mast first. Prices, rates and
 * drafts come from the customer, site (r_hyunjang) and product (r_size) tables plus money's rules.
 */
#include "books/sales_service.h"

#include "books/day_rules.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/session.h"

namespace mixdesk {

using money::Exact;

namespace {

// No book except Purchase proposes a number below this.
constexpr int kFirstHandNumber = 51;

// The order is load-bearing: readRow reads indexes 0–20, and day and findRow read tax_ilja,
// tax_seq and close_mark at 21–23.
const char* kRowColumns =
    "ilja, seq, grcd, grcd_name, code, code_name, remi_code, kind, standard, m3, danga, vat, "
    "kum, vatkum, hap, man_code, man_name, misu, kawn_sa, yul, memo, tax_ilja, tax_seq, "
    "close_mark";

// The first 21 columns match kRowColumns so readRow can read them; status, why and dam_name follow
// at 21–23.
const char* kHistoryColumns =
    "ilja, seq, grcd, grcd_name, code, code_name, remi_code, kind, standard, m3, danga, vat, "
    "kum, vatkum, hap, man_code, man_name, misu, kawn_sa, yul, memo, status, why, dam_name";

// An empty rate is stored as a typed null double, so the column gets NULL rather than 0.
QVariant orNull(const std::optional<Exact>& v) {
    return v ? QVariant(v->toDouble()) : QVariant(QMetaType(QMetaType::Double));
}

// A NULL column gives a default Exact; other values go through double.
Exact exactOf(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

// The columns a sales row and its history copy share, in insert order.
RowValues rowValues(const SalesRow& r, const QString& saup) {
    // ul and yun are prefixes of the date, so a yyyy-MM-dd date gives its yyyy-MM part and its
    // yyyy part. close_mark is not included; storedValues appends it for book rows.
    return {{"saup", saup},
            {"ilja", r.ilja},
            {"ul", r.ilja.left(7)},
            {"yun", r.ilja.left(4)},
            {"grcd", r.grcd},
            {"grcd_name", r.grcd_name},
            {"code", r.code},
            {"code_name", r.code_name},
            {"seq", r.seq},
            {"remi_code", r.remi_code},
            {"kind", r.kind},
            {"standard", r.standard},
            {"m3", r.m3.toDouble()},
            {"danga", r.danga.toDouble()},
            {"vat", r.vat},
            {"kum", double(r.kum)},
            {"vatkum", double(r.vatkum)},
            {"hap", double(r.hap)},
            {"man_code", r.man_code},
            {"man_name", r.man_name},
            {"misu", r.misu},
            {"kawn_sa", r.kawn_sa},
            {"yul", orNull(r.yul)},
            {"memo", r.memo}};
}

}  // namespace

// The trailing return covers a value outside the four enumerators.
QString bookTable(BookKind book) {
    switch (book) {
        case BookKind::Sales:
            return "r_mast";
        case BookKind::Tax:
            return "tax_mast";
        case BookKind::Union:
            return "jo_mast";
        case BookKind::Purchase:
            return "in_mast";
    }
    return "r_mast";
}

// Values 0–3 map by enum value and anything else becomes Sales, so 7 gives Sales.
BookKind bookFromKind(int bookKind) {
    return bookKind >= 0 && bookKind <= 3 ? BookKind(bookKind) : BookKind::Sales;
}

// Exact, case-sensitive names; any other text gives none.
std::optional<BookKind> bookFromName(const QString& name) {
    if (name == "sales") return BookKind::Sales;
    if (name == "tax") return BookKind::Tax;
    if (name == "union") return BookKind::Union;
    if (name == "purchase") return BookKind::Purchase;
    return std::nullopt;
}

// An empty list gives a default SalesSums.
SalesSums sumRows(const std::vector<SalesRow>& rows) {
    SalesSums s;
    for (const SalesRow& r : rows) {
        s.m3 = s.m3 + r.m3;
        s.kum += r.kum;
        s.vatkum += r.vatkum;
        s.hap += r.hap;
    }
    return s;
}

// kum, vatkum and hap are read as numbers and rounded half-even to whole won. The rate is left
// empty unless withRate is set and the column is not NULL.
SalesRow SalesBook::readRow(const Query& q, bool withRate) {
    SalesRow r;
    QString* texts[] = {&r.ilja,      &r.seq,       &r.grcd, &r.grcd_name, &r.code,
                        &r.code_name, &r.remi_code, &r.kind, &r.standard};
    for (int i = 0; i < int(std::size(texts)); ++i) *texts[i] = q.text(i);
    r.m3 = exactOf(q.value(9));
    r.danga = exactOf(q.value(10));
    r.vat = q.text(11);
    r.kum = Exact::fromDouble(q.number(12)).roundHalfEven();
    r.vatkum = Exact::fromDouble(q.number(13)).roundHalfEven();
    r.hap = Exact::fromDouble(q.number(14)).roundHalfEven();
    r.man_code = q.text(15);
    r.man_name = q.text(16);
    r.misu = q.text(17);
    r.kawn_sa = q.text(18);
    if (withRate && !q.value(19).isNull()) r.yul = exactOf(q.value(19));
    r.memo = q.text(20);
    return r;
}

// Only the Sales book reads the rate here, so rows of the other books come back with yul empty. A
// close_mark of 1 marks a closing row; any other value does not.
std::vector<SalesRow> SalesBook::day(const QString& ilja) {
    Query q = db_.query(
        QString("select %1 from %2 where ilja = ? order by seq").arg(kRowColumns, table()), {ilja});
    std::vector<SalesRow> out;
    while (q.next()) {
        SalesRow r = readRow(q, book_ == BookKind::Sales);
        r.tax_ilja = q.text(21);
        r.tax_seq = q.text(22);
        r.closing = q.integer(23) == 1;
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<SalesRow> SalesBook::find(const QString& ilja, const QString& seq) {
    return findRow(ilja, seq, false);
}

// With lock set, day_rules' locking clause is appended, so the row stays held until the caller's
// transaction ends. The rate is always read here, unlike in day.
std::optional<SalesRow> SalesBook::findRow(const QString& ilja, const QString& seq, bool lock) {
    Query q =
        db_.query(QString("select %1 from %2 where ilja = ? and seq = ?%3")
                      .arg(kRowColumns, table(), lock ? day_rules::lockRowsClause(db_) : QString()),
                  {ilja, seq});
    if (!q.next()) return std::nullopt;
    SalesRow r = readRow(q, true);
    r.tax_ilja = q.text(21);
    r.tax_seq = q.text(22);
    r.closing = q.integer(23) == 1;
    return r;
}

// Only the Sales book keeps history; the other books get an empty list.
std::vector<SalesHistoryRow> SalesBook::history(const QString& ilja) {
    std::vector<SalesHistoryRow> out;
    if (book_ != BookKind::Sales) return out;
    Query q = db_.query(
        QString("select %1 from rd_mast where ilja = ? order by seq").arg(kHistoryColumns), {ilja});
    while (q.next()) out.push_back({readRow(q, true), q.text(21), q.text(22), q.text(23)});
    return out;
}

// max(seq) on an empty date reads as 0. Example, Sales book: r_mast max 52 and r_suju max 30 give
// top = max(53, 31, 51) = 53, so numberAfter(52) is asked. An empty date gives top 51 and
// numberAfter(50). Purchase with max 10 asks numberAfter(10). An empty answer is treated by add as
// a full day.
QString SalesBook::nextNumber(const QString& ilja) {
    auto last = [&](const QString& t) {
        return db_.scalar("select max(seq) from " + t + " where ilja = ?", {ilja}).toInt();
    };
    int top = last(table());
    if (book_ == BookKind::Purchase) {
        top += 1;
    } else {
        // Hand rows sit above the numbers of the rows this book is filled from, which keep
        // their source's numbers when they arrive.
        const QString source = book_ == BookKind::Sales ? "r_suju"
                               : book_ == BookKind::Tax ? "r_mast"
                                                        : "tax_mast";
        top = std::max({top + 1, last(source) + 1, kFirstHandNumber});
    }
    return day_rules::numberAfter(top - 1);
}

// The same number nextNumber would give, but taken without the numbers lock, so a save may still
// number the row differently.
QString SalesBook::proposedNumber(const QString& ilja) {
    return nextNumber(ilja);
}

// Checks run in order and the first failure is returned; an empty string means the row is
// acceptable. Missing date, customer, site or product code comes first, then the VAT letter, then
// a negative price, then each amount's range, then the total. So kum 1000 and vatkum 100 need hap
// 1100; a hap of 1099 gives kBadTotal.
QString SalesBook::refusalFor(const SalesRow& row) {
    for (const QString* f : {&row.ilja, &row.grcd, &row.code, &row.remi_code})
        if (f->trimmed().isEmpty()) return kMissing;
    if (!money::parseVat(row.vat)) return kBadVat;
    if (row.danga.sign() < 0) return kNegativePrice;
    const std::pair<const char*, qint64> amounts[] = {
        {"금액", row.kum}, {"세액", row.vatkum}, {"합계", row.hap}};
    for (const auto& [label, v] : amounts)
        if (!money::inRange(v)) return money::rangeRefusal(label, QString::number(v));
    if (row.kum + row.vatkum != row.hap) return kBadTotal;
    return {};
}

// A no-op for every book but Sales. The copy records the login user as dam_name and an empty
// dam_code.
void SalesBook::writeHistory(const SalesRow& stored, const QString& status, const QString& why) {
    if (book_ != BookKind::Sales) return;
    day_rules::copyToHistory(db_, "rd_mast", rowValues(stored, session_.cur_saup), status, why,
                             {{"dam_code", QString("")}, {"dam_name", session_.login_user}});
}

// misu and kawn_sa are always taken from the site, overriding the row's own. An empty saup falls
// back to the session's current one.
RowValues SalesBook::storedValues(SalesRow row, const SalesSite& site, const QString& saup) const {
    row.misu = site.misu;
    row.kawn_sa = site.kawn_sa;
    RowValues v = rowValues(row, saup.isEmpty() ? session_.cur_saup : saup);
    v.push_back({"close_mark", row.closing ? 1 : 0});
    return v;
}

void SalesBook::insertRow(const SalesRow& row, const SalesSite& site, const QString& saup) {
    db_.insert(table(), storedValues(row, site, saup));
}

// A row with no number is numbered inside the attempt. A typed number is normalised first and
// refused as missing if nothing is left. A new row never carries the closing mark unless it
// replaces a stored closing row. The second function tells retryNumbered whether a number is
// already stored; if retryNumbered gives no outcome, the day counts as full.
SalesOutcome SalesBook::add(SalesRow row, bool replace) {
    if (const QString why = refusalFor(row); !why.isEmpty()) return SalesOutcome::refused(why);
    const bool numbered = row.seq.trimmed().isEmpty();
    if (!numbered) {
        row.seq = day_rules::normalNumber(row.seq);
        if (row.seq.isEmpty()) return SalesOutcome::refused(kMissing);
    }
    row.closing = false;
    const std::optional<SalesOutcome> out = day_rules::retryNumbered<SalesOutcome>(
        [&](QString& taken) -> SalesOutcome {
            // Each attempt starts again from the unnumbered row, so a retry takes a fresh number.
            SalesRow r = row;
            Transaction t(db_);
            // Approval and the site are checked inside the transaction, right before the write.
            if (dayApproval_ && approved(r.ilja)) return SalesOutcome::refused(kApproved);
            const SalesSite s = site(r.grcd, r.code);
            if (!s.found) return SalesOutcome::refused(kNoSite);
            // A row typed under its own number waits for a clerk taking numbers of the date
            // too, so it finds a row stored meanwhile instead of clashing on the key.
            db_.lockNumbers(numbersLock(r.ilja));
            if (numbered) {
                r.seq = nextNumber(r.ilja);
                if (r.seq.isEmpty()) return SalesOutcome::refused(kDayFull);
                taken = r.seq;
            } else if (const std::optional<SalesRow> stored = find(r.ilja, r.seq)) {
                if (stored->invoiced()) return SalesOutcome::refused(kInvoicedSave);
                // Not a refusal from refused(): it carries the number together with kExists, and
                // nothing is written.
                if (!replace) return {false, true, r.seq, kExists};
                // A closing row saved again under its own number still stands for its order.
                r.closing = stored->closing;
                // A replacement is history, then delete, then the insert below, all in one
                // transaction; the history reason is empty.
                writeHistory(*stored, "E", {});
                db_.exec("delete from " + table() + " where ilja = ? and seq = ?", {r.ilja, r.seq});
            }
            insertRow(r, s);
            t.commit();
            return SalesOutcome::done(r.seq);
        },
        [&](const QString& seq) { return find(row.ilja, seq).has_value(); });
    return out ? *out : SalesOutcome::refused(kDayFull);
}

// Every field the screen shows is compared. The rate counts only in the Sales book, and the
// closing mark never counts.
bool SalesBook::unchanged(const SalesRow& a, const SalesRow& b) const {
    // The other books never show their rate; the closing mark is the program's own.
    return a.ilja == b.ilja && a.seq == b.seq && a.grcd == b.grcd && a.grcd_name == b.grcd_name &&
           a.code == b.code && a.code_name == b.code_name && a.remi_code == b.remi_code &&
           a.kind == b.kind && a.standard == b.standard && a.m3 == b.m3 && a.danga == b.danga &&
           a.vat == b.vat && a.kum == b.kum && a.vatkum == b.vatkum && a.hap == b.hap &&
           a.man_code == b.man_code && a.man_name == b.man_name && a.misu == b.misu &&
           a.kawn_sa == b.kawn_sa && a.memo == b.memo && a.tax_ilja == b.tax_ilja &&
           a.tax_seq == b.tax_seq && (book_ != BookKind::Sales || a.yul == b.yul);
}

// The stored row must still equal what the screen showed. If it does, the typed row replaces it
// whole; otherwise kChangedMeanwhile is returned.
SalesOutcome SalesBook::change(const QString& ilja, const QString& seq, SalesRow row,
                               const QString& why, const SalesRow& shown) {
    return changeStored(ilja, seq, why, [&](const SalesRow& stored, SalesRow& out) -> QString {
        if (!unchanged(stored, shown)) return kChangedMeanwhile;
        out = row;
        return {};
    });
}

// edit receives a copy of the stored row to alter in place and returns a refusal text, empty to go
// on.
SalesOutcome SalesBook::change(const QString& ilja, const QString& seq,
                               const std::function<QString(SalesRow&)>& edit, const QString& why) {
    return changeStored(ilja, seq, why,
                        [&](const SalesRow&, SalesRow& out) -> QString { return edit(out); });
}

// The row is read under lock, then make builds the new row. The date and number are forced back,
// so make cannot move the row. The row is then checked, approval and site are checked, history is
// written, and the row is updated in place. Any refusal returns before commit.
SalesOutcome SalesBook::changeStored(
    const QString& ilja, const QString& seq, const QString& why,
    const std::function<QString(const SalesRow&, SalesRow&)>& make) {
    Transaction t(db_);
    const std::optional<SalesRow> stored = findRow(ilja, seq, true);
    if (!stored) return SalesOutcome::refused(kGone);
    if (stored->invoiced()) return SalesOutcome::refused(kInvoicedChange);
    SalesRow row = *stored;
    if (const QString refusal = make(*stored, row); !refusal.isEmpty())
        return SalesOutcome::refused(refusal);
    row.ilja = ilja;
    row.seq = seq;
    if (const QString refusal = refusalFor(row); !refusal.isEmpty())
        return SalesOutcome::refused(refusal);
    if (dayApproval_ && approved(ilja)) return SalesOutcome::refused(kApproved);
    const SalesSite s = site(row.grcd, row.code);
    if (!s.found) return SalesOutcome::refused(kNoSite);
    // A corrected closing row still stands for its order.
    row.closing = stored->closing;
    // The other books never show their rate, so a change there keeps the stored one.
    if (book_ != BookKind::Sales && !row.yul) row.yul = stored->yul;
    writeHistory(*stored, "E", why);
    // An update in place: a second clerk's change waits on the row instead of colliding.
    db_.update(table(), storedValues(row, s), "ilja = ? and seq = ?", {ilja, seq});
    t.commit();
    return SalesOutcome::done(seq);
}

// The row is locked, invoiced rows and approved days are refused, and the history copy with status
// D and the reason is written before the delete.
SalesOutcome SalesBook::remove(const QString& ilja, const QString& seq, const QString& why) {
    Transaction t(db_);
    const std::optional<SalesRow> stored = findRow(ilja, seq, true);
    if (!stored) return SalesOutcome::refused(kGone);
    if (stored->invoiced()) return SalesOutcome::refused(kInvoicedDelete);
    if (dayApproval_ && approved(ilja)) return SalesOutcome::refused(kApproved);
    writeHistory(*stored, "D", why);
    db_.exec("delete from " + table() + " where ilja = ? and seq = ?", {ilja, seq});
    t.commit();
    return SalesOutcome::done(seq);
}

// Always reads r_mast, so every book follows the Sales book's approval of that date; setApproved
// writes there too.
bool SalesBook::approved(const QString& ilja) {
    return day_rules::approved(db_, "r_mast", ilja);
}

void SalesBook::setApproved(const QString& ilja, bool approve) {
    day_rules::setApproved(db_, "r_mast", ilja, approve);
}

bool SalesBook::checkApprovalPassword(const QString& plain) {
    return day_rules::checkApprovalPassword(db_, plain);
}

bool SalesBook::checkSupervisorPassword(const QString& plain) {
    return day_rules::checkSupervisorPassword(db_, plain);
}

// An unknown customer gives a default SalesCustomer with found false.
SalesCustomer SalesBook::customer(const QString& grcd) {
    Query q = db_.query("select name, vat, kawn_sa, julsa from customer where grcd = ?", {grcd});
    if (!q.next()) return {};
    return {true, q.text(0), q.text(1), q.text(2), q.text(3)};
}

// The contract rate (order_nul) is read through exactOf, so NULL gives a default Exact.
SalesSite SalesBook::site(const QString& grcd, const QString& code) {
    Query q = db_.query(
        "select name, man_code, man_name, misu, kawn_sa, order_nul from r_hyunjang "
        "where grcd = ? and code = ?",
        {grcd, code});
    if (!q.next()) return {};
    return {true, q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), exactOf(q.value(5))};
}

// Rows dated on or before ilja are tried newest first. If none exist, every row of the product is
// tried, ordered by gubun and then newest date. No row at all gives found false.
SalesBook::Prices SalesBook::prices(const QString& remi_code, const QString& ilja) {
    // The row in force on the date; a product registered later falls back to its current row.
    Query q = db_.query(
        "select kind, standard, kwan_danga, sa_danga from r_size where remi_code = ? "
        "and ilja <= ? order by ilja desc",
        {remi_code, ilja});
    if (!q.next())
        q = db_.query(
            "select kind, standard, kwan_danga, sa_danga from r_size where remi_code = ? "
            "order by gubun, ilja desc",
            {remi_code});
    else
        return {true, q.text(0), q.text(1), exactOf(q.value(2)), exactOf(q.value(3))};
    if (!q.next()) return {};
    return {true, q.text(0), q.text(1), exactOf(q.value(2)), exactOf(q.value(3))};
}

// If the product is unknown or the VAT letter does not parse, the given price and rate come back
// untouched. An unparseable customer class counts as S, and a missing site uses a rate of 100.
SalesProposal SalesBook::propose(const QString& grcd, const QString& code, const QString& remi_code,
                                 const QString& ilja, const QString& vat,
                                 const std::optional<Exact>& danga,
                                 const std::optional<Exact>& yul) {
    SalesProposal out;
    out.danga = danga;
    out.yul = yul;
    const Prices p = prices(remi_code, ilja);
    if (!p.found) return out;
    out.productFound = true;
    out.kind = p.kind;
    out.standard = p.standard;
    const std::optional<money::Vat> letter = money::parseVat(vat);
    if (!letter) return out;
    const SalesCustomer c = customer(grcd);
    const SalesSite s = site(grcd, code);
    money::PriceInput in;
    in.customerClass = money::parseClass(c.kawn_sa).value_or(money::CustomerClass::S);
    in.vat = *letter;
    in.rate = s.found ? s.order_nul : Exact(100);
    in.julsa = c.julsa;
    in.kwanDanga = p.kwan;
    in.saDanga = p.sa;
    in.danga = danga;
    in.yul = yul;
    const money::PriceProposal pp = money::proposePrice(in);
    out.danga = pp.danga;
    out.yul = pp.yul;
    return out;
}

// The product's sa price is passed only when the product exists. An empty answer from
// rateFromPrice gives no rate.
std::optional<Exact> SalesBook::rateOf(const QString& grcd, const QString& remi_code,
                                       const QString& ilja, const Exact& danga) {
    const money::CustomerClass cls =
        money::parseClass(customer(grcd).kawn_sa).value_or(money::CustomerClass::S);
    const Prices p = prices(remi_code, ilja);
    const std::optional<qint64> r =
        money::rateFromPrice(cls, danga, p.found ? std::optional<Exact>(p.sa) : std::nullopt);
    if (!r) return std::nullopt;
    return Exact(*r);
}

// On failure the draft returns its error text with the row filled only up to that point. An empty
// vat takes the customer's. A given price sets the rate through rateOf; otherwise the proposal's
// price and rate are used, and no proposed price is refused. The amounts then come from
// amountRule.
SalesBook::Draft SalesBook::draft(const QString& ilja, const QString& grcd, const QString& code,
                                  const QString& remi_code, const Exact& m3,
                                  const std::optional<Exact>& danga, const QString& vat,
                                  const QString& memo) {
    Draft d;
    SalesRow& r = d.row;
    const SalesCustomer c = customer(grcd);
    if (!c.found) return {r, QString("거래처가 등록되지 않았습니다: %1").arg(grcd)};
    const SalesSite s = site(grcd, code);
    if (!s.found) return {r, kNoSite};
    r.ilja = ilja;
    r.grcd = grcd;
    r.grcd_name = c.name;
    r.code = code;
    r.code_name = s.name;
    r.man_code = s.man_code;
    r.man_name = s.man_name;
    r.remi_code = remi_code;
    r.m3 = m3;
    r.memo = memo;
    r.vat = vat.isEmpty() ? c.vat : vat;
    const std::optional<money::Vat> letter = money::parseVat(r.vat);
    if (!letter) return {r, kBadVat};
    // As the screen: the site's contract rate stands in the rate until the price sets it.
    const SalesProposal p = propose(grcd, code, remi_code, ilja, r.vat, std::nullopt, s.order_nul);
    if (!p.productFound) return {r, QString("규격이 등록되지 않았습니다: %1").arg(remi_code)};
    r.kind = p.kind;
    r.standard = p.standard;
    if (danga) {
        r.danga = *danga;
        r.yul = rateOf(grcd, remi_code, ilja, *danga);
    } else {
        if (!p.danga) return {r, "단가를 정할 수 없습니다."};
        r.danga = *p.danga;
        r.yul = p.yul;
    }
    const money::Amounts a = money::amountRule(*letter, r.m3, r.danga);
    r.kum = a.kum;
    r.vatkum = a.vatkum;
    r.hap = a.hap;
    return d;
}

}  // namespace mixdesk
