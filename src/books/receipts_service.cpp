/*
 * Reads and writes the receipt rows of one book and keeps their change history. Every read goes
 * through readRow over kRowColumns, which sets aside amounts outside the money range in the row's
 * outOfRange map. Every write goes through rowValues, which writes those amounts back as stored.
 * add, changeStored and remove each open a Transaction, check approval (and, for add and change,
 * the site) inside it, copy the stored row to rd_ipkum with writeHistory before replacing or
 * deleting it, and only then commit. Customers and sites are always read from the sales book,
 * whichever book this is.
 */
#include "books/receipts_service.h"

#include "books/day_rules.h"
#include "books/receipts_list.h"
#include "core/balances.h"
#include "core/database.h"
#include "core/money.h"
#include "core/session.h"

namespace mixdesk {

namespace {

// The order is fixed: readRow reads by position, with texts at 0–5, amounts at 6–11, texts at
// 12–19 and the stored total at 20, and history adds status and why at 21 and 22. Reordering this
// list without readRow misreads every field.
const char* kRowColumns =
    "ilja, jun, grcd, grcd_name, code, code_name, hyun, au, gi, hal, dea, lee, card_num, bank, "
    "last_date, memo, kawn_sa, misu, man_code, man_name, hap_kum";

// A stored amount; one beyond the money range reads as 0 and is kept aside in the row.
qint64 won(const Query& q, int i, ReceiptRow& r, const QString& column) {
    const double stored = q.number(i);
    // storedWon decides the range. When it refuses, the raw double is recorded under the column
    // name, so reading the same column twice just overwrites the same entry.
    if (const std::optional<qint64> v = money::storedWon(stored)) return *v;
    r.outOfRange[column] = stored;
    return 0;
}

// The value to write for an amount column: the stored one when it was out of range.
double amountValue(const ReceiptRow& r, const QString& column, qint64 value) {
    // A row read with an out-of-range amount and written back unchanged, as into history, keeps
    // the stored double rather than the 0 it was read as.
    const auto it = r.outOfRange.find(column);
    return it == r.outOfRange.end() ? double(value) : it->second;
}

// The columns a receipt and its history copy share, in insert order.
RowValues rowValues(const ReceiptRow& r, const QString& saup) {
    // ul and yun are the first 7 and 4 characters of ilja. hap_kum is not taken from the row but
    // recomputed by hapKum(), which leaves out lee, unless the total itself was out of range on
    // read.
    return {{"saup", saup},
            {"ilja", r.ilja},
            {"ul", r.ilja.left(7)},
            {"yun", r.ilja.left(4)},
            {"grcd", r.grcd},
            {"grcd_name", r.grcd_name},
            {"code", r.code},
            {"code_name", r.code_name},
            {"jun", r.jun},
            {"hyun", amountValue(r, "hyun", r.hyun)},
            {"au", amountValue(r, "au", r.au)},
            {"gi", amountValue(r, "gi", r.gi)},
            {"hal", amountValue(r, "hal", r.hal)},
            {"dea", amountValue(r, "dea", r.dea)},
            {"lee", amountValue(r, "lee", r.lee)},
            {"card_num", r.card_num},
            {"bank", r.bank},
            {"last_date", r.last_date},
            {"memo", r.memo},
            {"kawn_sa", r.kawn_sa},
            {"misu", r.misu},
            {"man_code", r.man_code},
            {"man_name", r.man_name},
            {"hap_kum", amountValue(r, "hap_kum", r.hapKum())}};
}

}  // namespace

// hap_kum sums hapKum() per row, so it leaves out lee just as the stored total does. Example: two
// rows with hyun 1000 and lee 200 each give hyun 2000, lee 400, hap_kum 2000. Out-of-range amounts
// count as the 0 they were read as.
ReceiptSums sumReceipts(const std::vector<ReceiptRow>& rows) {
    ReceiptSums s;
    for (const ReceiptRow& r : rows) {
        s.hyun += r.hyun;
        s.au += r.au;
        s.gi += r.gi;
        s.hal += r.hal;
        s.dea += r.dea;
        s.lee += r.lee;
        s.hap_kum += r.hapKum();
    }
    return s;
}

// Folding every other kind into Sales means table() and the book_kind written to rd_ipkum only
// ever take these two values.
ReceiptsBook::ReceiptsBook(Database& db, const Session& session, BookKind book)
    : db_(db), session_(session), book_(book == BookKind::Tax ? BookKind::Tax : BookKind::Sales) {}

QString ReceiptsBook::table() const {
    return receiptsTable(book_);
}

ReceiptRow ReceiptsBook::readRow(const Query& q) {
    ReceiptRow r;
    QString* head[] = {&r.ilja, &r.jun, &r.grcd, &r.grcd_name, &r.code, &r.code_name};
    for (int i = 0; i < 6; ++i) *head[i] = q.text(i);
    qint64* amounts[] = {&r.hyun, &r.au, &r.gi, &r.hal, &r.dea, &r.lee};
    // Amounts follow kAmountColumns from position 6, so the outOfRange key matches the name that
    // amountValue and amountRefusal look up.
    for (int i = 0; i < 6; ++i) *amounts[i] = won(q, 6 + i, r, kAmountColumns[i]);
    // The result is dropped because hapKum() recomputes the total. The read only records an
    // out-of-range stored total in outOfRange, so the history copy keeps it as stored.
    won(q, 20, r, "hap_kum");
    QString* tail[] = {&r.card_num, &r.bank, &r.last_date, &r.memo,
                       &r.kawn_sa,  &r.misu, &r.man_code,  &r.man_name};
    // Positions 12–19; position 20 is the total read above.
    for (int i = 0; i < 8; ++i) *tail[i] = q.text(12 + i);
    return r;
}

std::vector<ReceiptRow> ReceiptsBook::day(const QString& ilja) {
    Query q = db_.query(
        QString("select %1 from %2 where ilja = ? order by jun").arg(kRowColumns, table()), {ilja});
    std::vector<ReceiptRow> out;
    while (q.next()) out.push_back(readRow(q));
    return out;
}

std::optional<ReceiptRow> ReceiptsBook::find(const QString& ilja, const QString& jun) {
    return findRow(ilja, jun, false);
}

std::optional<ReceiptRow> ReceiptsBook::findRow(const QString& ilja, const QString& jun,
                                                bool lock) {
    Query q =
        db_.query(QString("select %1 from %2 where ilja = ? and jun = ?%3")
                      .arg(kRowColumns, table(), lock ? day_rules::lockRowsClause(db_) : QString()),
                  {ilja, jun});
    if (!q.next()) return std::nullopt;
    return readRow(q);
}

std::vector<ReceiptHistoryRow> ReceiptsBook::history(const QString& ilja) {
    // Both books keep history in rd_ipkum; book_kind selects this book's rows.
    Query q = db_.query(QString("select %1, status, why from rd_ipkum where ilja = ? and "
                                "book_kind = ? order by jun")
                            .arg(kRowColumns),
                        {ilja, int(book_)});
    std::vector<ReceiptHistoryRow> out;
    while (q.next()) {
        ReceiptRow r = readRow(q);
        // hap_kum here is the total as stored, not recomputed. It reads as 0 when out of range,
        // with the stored value kept in the row's outOfRange.
        out.push_back({r, won(q, 20, r, "hap_kum"), q.text(21), q.text(22)});
    }
    return out;
}

QString ReceiptsBook::nextNumber(const QString& ilja) {
    // Read every number of the day (at most 99): a number stored unpadded by an older writer
    // still counts by its value.
    Query q = db_.query("select jun from " + table() + " where ilja = ?", {ilja});
    int last = 0;
    while (q.next()) last = std::max(last, q.text(0).trimmed().toInt());
    return day_rules::numberAfter(last);
}

QString ReceiptsBook::proposedNumber(const QString& ilja) {
    // This runs outside any transaction, so the number shown may already be taken by the time the
    // row is saved; add draws it again after taking the numbers lock.
    return nextNumber(ilja);
}

void ReceiptsBook::writeHistory(const ReceiptRow& stored, const QString& status,
                                const QString& why) {
    // Written through rowValues, so out-of-range amounts reach history as they were stored;
    // book_kind marks which book the row came from.
    day_rules::copyToHistory(db_, "rd_ipkum", rowValues(stored, session_.cur_saup), status, why,
                             {{"book_kind", int(book_)}});
}

RowValues ReceiptsBook::storedValues(ReceiptRow row, const SalesSite& site) const {
    // kawn_sa and misu always come from the site at save time, whatever the caller put in the row.
    row.kawn_sa = site.kawn_sa;
    row.misu = site.misu;
    // The amounts passed the range check; the total is computed from them again.
    row.outOfRange.clear();
    return rowValues(row, session_.cur_saup);
}

void ReceiptsBook::insertRow(const ReceiptRow& row, const SalesSite& site) {
    db_.insert(table(), storedValues(row, site));
}

namespace {

QString missing(const ReceiptRow& row) {
    // Only date, customer and site are required; a blank or whitespace-only one refuses with
    // kMissing.
    for (const QString* f : {&row.ilja, &row.grcd, &row.code})
        if (f->trimmed().isEmpty()) return ReceiptsBook::kMissing;
    return {};
}

// Every amount and the total received within the money range.
QString amountRefusal(const ReceiptRow& row) {
    const qint64 amounts[] = {row.hyun, row.au, row.gi, row.hal, row.dea, row.lee};
    for (int i = 0; i < 6; ++i) {
        const QString label = ReceiptsBook::kAmountLabels[i];
        // An outOfRange entry refuses whatever the typed amount is, naming the stored value
        // without decimals. It is checked before the typed value, which is 0 for that column.
        const auto stored = row.outOfRange.find(ReceiptsBook::kAmountColumns[i]);
        if (stored != row.outOfRange.end())
            return money::rangeRefusal(label, QString::number(stored->second, 'f', 0));
        if (!money::inRange(amounts[i]))
            return money::rangeRefusal(label, QString::number(amounts[i]));
    }
    // Each part is in range, so the sum of five cannot overflow 64 bits.
    if (!money::inRange(row.hapKum()))
        return money::rangeRefusal("입금액", QString::number(row.hapKum()));
    return {};
}

// Why a row cannot be saved before the database is read, or empty.
QString refusalFor(const ReceiptRow& row) {
    // Missing fields are checked before amounts, so a row with both problems names only the
    // missing field.
    if (QString why = missing(row); !why.isEmpty()) return why;
    return amountRefusal(row);
}

}  // namespace

ReceiptOutcome ReceiptsBook::add(ReceiptRow row, bool replace) {
    if (const QString why = refusalFor(row); !why.isEmpty()) return ReceiptOutcome::refused(why);
    // A blank jun means the number is drawn inside the transaction. A typed one is normalised
    // first and refused as missing when normalNumber returns empty.
    const bool numbered = row.jun.trimmed().isEmpty();
    if (!numbered) {
        row.jun = day_rules::normalNumber(row.jun);
        if (row.jun.isEmpty()) return ReceiptOutcome::refused(kMissing);
    }
    // The body reports the number it drew through `taken`; the second callback tells retryNumbered
    // whether a given number of the date is now stored.
    const std::optional<ReceiptOutcome> out = day_rules::retryNumbered<ReceiptOutcome>(
        [&](QString& taken) -> ReceiptOutcome {
            // Each attempt starts again from the caller's row, so a number drawn by an earlier
            // attempt does not carry over.
            ReceiptRow r = row;
            Transaction t(db_);
            // Approval and site are checked inside the transaction, so an approval or site change
            // made after the screen was filled still refuses.
            if (approved(r.ilja)) return ReceiptOutcome::refused(kApproved);
            const SalesSite s = site(r.grcd, r.code);
            if (!s.found) return ReceiptOutcome::refused(kNoSite);
            if (balances::isMergedSite(s.misu)) return ReceiptOutcome::refused(kMergedSite);
            // A row typed under its own number waits for a clerk taking numbers of the date
            // too, so it finds a row stored meanwhile instead of clashing on the key.
            db_.lockNumbers(numbersLock(r.ilja));
            if (numbered) {
                r.jun = nextNumber(r.ilja);
                if (r.jun.isEmpty()) return ReceiptOutcome::refused(kDayFull);
                taken = r.jun;
            } else if (const std::optional<ReceiptRow> stored = find(r.ilja, r.jun)) {
                // This is a question, not a failure: ok is false and exists is true, so the caller
                // can confirm and call add again with replace.
                if (!replace) return {false, true, r.jun, kExists};
                // The replaced row goes to history with no reason, then is deleted so the insert
                // can reuse its key.
                writeHistory(*stored, "E", {});
                db_.exec("delete from " + table() + " where ilja = ? and jun = ?", {r.ilja, r.jun});
            }
            insertRow(r, s);
            t.commit();
            return ReceiptOutcome::done(r.jun);
        },
        [&](const QString& jun) { return find(row.ilja, jun).has_value(); });
    return out ? *out : ReceiptOutcome::refused(kDayFull);
}

namespace {

// Compares all 20 fields readRow fills but not outOfRange, so rows that differ only in an
// out-of-range stored amount count as the same.
bool sameReceipt(const ReceiptRow& a, const ReceiptRow& b) {
    return a.ilja == b.ilja && a.jun == b.jun && a.grcd == b.grcd && a.grcd_name == b.grcd_name &&
           a.code == b.code && a.code_name == b.code_name && a.hyun == b.hyun && a.au == b.au &&
           a.gi == b.gi && a.hal == b.hal && a.dea == b.dea && a.lee == b.lee &&
           a.card_num == b.card_num && a.bank == b.bank && a.last_date == b.last_date &&
           a.memo == b.memo && a.kawn_sa == b.kawn_sa && a.misu == b.misu &&
           a.man_code == b.man_code && a.man_name == b.man_name;
}

}  // namespace

ReceiptOutcome ReceiptsBook::change(const QString& ilja, const QString& jun, ReceiptRow row,
                                    const QString& why, const ReceiptRow& shown) {
    return changeStored(ilja, jun, why, [&](const ReceiptRow& stored, ReceiptRow& out) -> QString {
        // shown is compared with the row as locked, so a change committed by another clerk before
        // the lock is refused rather than overwritten.
        if (!sameReceipt(stored, shown)) return kChangedMeanwhile;
        // The whole row comes from the caller, including its outOfRange map; changeStored resets
        // the key afterwards.
        out = row;
        return {};
    });
}

ReceiptOutcome ReceiptsBook::change(const QString& ilja, const QString& jun,
                                    const std::function<void(ReceiptRow&)>& edit,
                                    const QString& why) {
    return changeStored(ilja, jun, why, [&](const ReceiptRow&, ReceiptRow& out) -> QString {
        // edit works on a copy of the locked stored row. Fields it leaves alone, including any
        // outOfRange entry, stay as stored and can still refuse the save.
        edit(out);
        return {};
    });
}

ReceiptOutcome ReceiptsBook::changeStored(
    const QString& ilja, const QString& jun, const QString& why,
    const std::function<QString(const ReceiptRow&, ReceiptRow&)>& make) {
    Transaction t(db_);
    // The row is locked first, so the comparison, the history copy and the update all see the same
    // stored row.
    const std::optional<ReceiptRow> stored = findRow(ilja, jun, true);
    if (!stored) return ReceiptOutcome::refused(kGone);
    ReceiptRow row = *stored;
    if (const QString refusal = make(*stored, row); !refusal.isEmpty())
        return ReceiptOutcome::refused(refusal);
    // The key is always the one asked for, whatever make put in row, so a change never moves a
    // receipt to another date or number.
    row.ilja = ilja;
    row.jun = jun;
    if (const QString refusal = refusalFor(row); !refusal.isEmpty())
        return ReceiptOutcome::refused(refusal);
    if (approved(ilja)) return ReceiptOutcome::refused(kApproved);
    const SalesSite s = site(row.grcd, row.code);
    if (!s.found) return ReceiptOutcome::refused(kNoSite);
    if (balances::isMergedSite(s.misu)) return ReceiptOutcome::refused(kMergedSite);
    // The stored row, not the new one, goes to history, tagged with the caller's reason.
    writeHistory(*stored, "E", why);
    // An update in place: a second clerk's change waits on the row instead of colliding.
    db_.update(table(), storedValues(row, s), "ilja = ? and jun = ?", {ilja, jun});
    t.commit();
    return ReceiptOutcome::done(jun);
}

// Unlike changeStored there is no site check, so a row whose site is gone or merged can still be
// deleted. The "D" history copy is written before the delete.
ReceiptOutcome ReceiptsBook::remove(const QString& ilja, const QString& jun, const QString& why) {
    Transaction t(db_);
    const std::optional<ReceiptRow> stored = findRow(ilja, jun, true);
    if (!stored) return ReceiptOutcome::refused(kGone);
    if (approved(ilja)) return ReceiptOutcome::refused(kApproved);
    writeHistory(*stored, "D", why);
    db_.exec("delete from " + table() + " where ilja = ? and jun = ?", {ilja, jun});
    t.commit();
    return ReceiptOutcome::done(jun);
}

bool ReceiptsBook::approved(const QString& ilja) {
    // Both books read the approval from r_ipkum, so an approved date closes the receipts of either
    // book.
    return day_rules::approved(db_, kApprovalTable, ilja);
}

void ReceiptsBook::setApproved(const QString& ilja, bool approve) {
    day_rules::setApproved(db_, kApprovalTable, ilja, approve);
}

bool ReceiptsBook::checkApprovalPassword(const QString& plain) {
    return day_rules::checkApprovalPassword(db_, plain);
}

bool ReceiptsBook::checkSupervisorPassword(const QString& plain) {
    return day_rules::checkSupervisorPassword(db_, plain);
}

SalesCustomer ReceiptsBook::customer(const QString& grcd) {
    // This always uses the sales book, whatever book_ is, so the tax book's receipts use the same
    // customers and sites.
    return SalesBook(db_, session_, BookKind::Sales).customer(grcd);
}

SalesSite ReceiptsBook::site(const QString& grcd, const QString& code) {
    return SalesBook(db_, session_, BookKind::Sales).site(grcd, code);
}

ReceiptsBook::Draft ReceiptsBook::draft(const QString& ilja, const QString& grcd,
                                        const QString& code) {
    Draft d;
    ReceiptRow& r = d.row;
    const SalesCustomer c = customer(grcd);
    // Each refusal returns an empty row with the reason. A found, unmerged site fills the names
    // and salesperson, leaving amounts at 0 and jun blank so that add numbers the row.
    if (!c.found) return {r, QString("거래처가 등록되지 않았습니다: %1").arg(grcd)};
    const SalesSite s = site(grcd, code);
    if (!s.found) return {r, kNoSite};
    if (balances::isMergedSite(s.misu)) return {r, kMergedSite};
    r.ilja = ilja;
    r.grcd = grcd;
    r.grcd_name = c.name;
    r.code = code;
    r.code_name = s.name;
    r.man_code = s.man_code;
    r.man_name = s.man_name;
    return d;
}

}  // namespace mixdesk
