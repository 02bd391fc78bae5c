/*
 * Reads and writes tax invoices in tax or jo_tax, depending on the book. Each row holds four
 * lines, totals, the 청구/회수 flags and the e-tax fields. The book rows an invoice covers are linked
 * through tax_ilja (the invoice date) and tax_seq (the "kawn-ho" mark). saveNew, save and remove
 * each open a transaction, lock the table's numbers for the year, and change the invoice and its
 * marks together. On a refusal they return before commit. Every read selects columns() and decodes
 * it in readInvoice by column position, so the two must change together.
 */
#include "tax/invoice_service.h"

#include "books/day_rules.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/invoice_lock.h"
#include "core/session.h"

namespace mixdesk {

using money::Exact;

namespace {

// Both the books of a year and the invoices of a book run from 1 to 50.
constexpr int kPerBook = 50;

// The bounds of a calendar year as text. yyyy-MM-dd dates compare in date order, so ilja between
// yearFirst and yearLast selects that year.
QString yearFirst(int year) {
    return QString("%1-01-01").arg(year, 4, 10, QChar('0'));
}
QString yearLast(int year) {
    return QString("%1-12-31").arg(year, 4, 10, QChar('0'));
}

Exact exactOf(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}
qint64 wonOf(const QVariant& v) {
    return exactOf(v).roundHalfEven();
}

// The positions are fixed. Columns 0-7 are the key and names, 8-31 are four lines of six fields
// (line l starts at 8 + l*6), 32-34 are the totals, 35 youngsu, 36 jungsang, 37 bigo, 38 etax_sent
// and 39 etax_no.
QString columns() {
    QStringList c = {"ilja", "kawn", "ho", "seq", "grcd", "grcd_name", "code", "code_name"};
    for (int i = 1; i <= 4; ++i)
        for (const char* f : {"ul_", "japum_", "m3_", "danga_", "kum_", "vatkum_"})
            c << f + QString::number(i);
    c << "hap_kum"
      << "hap_vatkum"
      << "hap"
      << "youngsu"
      << "jungsang"
      << "bigo"
      << "etax_sent"
      << "etax_no";
    return c.join(", ");
}

// The year is the first four characters of the date; text that is not a number gives 0.
int yearOf(const QString& ilja) {
    return ilja.left(4).toInt();
}

// "3" -> "03"; empty unless a number from 1 to 50.
QString invoiceNumber(const QString& typed) {
    const QString n = day_rules::normalNumber(typed);
    return n.toInt() <= kPerBook ? n : QString();
}

}  // namespace

// All four lines are summed, blank ones too, so stale amounts in a blank line still count.
void Invoice::sumLines() {
    hap_kum = 0;
    hap_vatkum = 0;
    for (const InvoiceLine& l : lines) {
        hap_kum += l.kum;
        hap_vatkum += l.vatkum;
    }
    hap = hap_kum + hap_vatkum;
}

InvoiceService::InvoiceService(Database& db, BookKind book)
    : db_(db), book_(book == BookKind::Union ? BookKind::Union : BookKind::Tax) {}

QString InvoiceService::table() const {
    return book_ == BookKind::Union ? "jo_tax" : "tax";
}

QString InvoiceService::bookTable() const {
    return mixdesk::bookTable(book_);
}

std::pair<QString, QString> InvoiceService::proposedNumber(int year) {
    // By value, so a number an older writer stored without its zero still counts.
    Query q = db_.query("select kawn, ho from " + table() + " where ilja >= ? and ilja <= ?",
                        {yearFirst(year), yearLast(year)});
    // The largest pair is taken with the book first. For example, rows 02-50 and 03-07 give 03-07,
    // so the proposal is 03/08.
    std::pair<int, int> last{0, 0};
    while (q.next()) last = std::max(last, std::pair{q.text(0).toInt(), q.text(1).toInt()});
    const auto [kawn, ho] = last;
    if (kawn == 0) return {"01", "01"};
    // After a full book, for example 04-50, the next book starts at 01. After 50-50 the empty pair
    // is returned, and saveNew refuses it as a full year.
    if (ho >= kPerBook) {
        if (kawn >= kPerBook) return {};
        return {day_rules::numberAfter(kawn), "01"};
    }
    // The book came back through toInt, so it is padded again: 3 becomes "03".
    return {codes::zero_pad(QString::number(kawn), 2), day_rules::numberAfter(ho)};
}

Invoice InvoiceService::readInvoice(const Query& q) {
    Invoice inv;
    QString* texts[] = {&inv.ilja, &inv.kawn,      &inv.ho,   &inv.seq,
                        &inv.grcd, &inv.grcd_name, &inv.code, &inv.code_name};
    for (int i = 0; i < 8; ++i) *texts[i] = q.text(i);
    for (int l = 0; l < 4; ++l) {
        const int b = 8 + l * 6;
        InvoiceLine& line = inv.lines[l];
        line.ul = q.text(b);
        line.japum = q.text(b + 1);
        line.m3 = exactOf(q.value(b + 2));
        line.danga = exactOf(q.value(b + 3));
        line.kum = wonOf(q.value(b + 4));
        line.vatkum = wonOf(q.value(b + 5));
    }
    inv.hap_kum = wonOf(q.value(32));
    inv.hap_vatkum = wonOf(q.value(33));
    inv.hap = wonOf(q.value(34));
    // Any youngsu other than "0", including an empty one, counts as 청구; recalled is set only by
    // exactly "1".
    inv.claim = q.text(35) != "0";
    inv.recalled = q.text(36) == "1";
    inv.bigo = q.text(37);
    inv.etax_sent = q.text(38);
    inv.etax_no = q.text(39);
    return inv;
}

std::optional<Invoice> InvoiceService::find(int year, const QString& kawn, const QString& ho) {
    Query q = db_.query(QString("select %1 from %2 where ilja >= ? and ilja <= ? and kawn = ? "
                                "and ho = ?")
                            .arg(columns(), table()),
                        {yearFirst(year), yearLast(year), invoiceNumber(kawn), invoiceNumber(ho)});
    // The year range and the normalized numbers mean a typed "3" finds the stored "03".
    if (!q.next()) return std::nullopt;
    Invoice inv = readInvoice(q);
    // The covered rows are kept as keys, so the same invoice can mark them again when it is saved.
    for (const SalesRow& r : coveredRows(inv)) inv.rows.push_back({r.ilja, r.seq});
    return inv;
}

std::vector<Invoice> InvoiceService::list(int year) {
    Query q = db_.query(QString("select %1 from %2 where ilja >= ? and ilja <= ? "
                                "order by kawn, ho")
                            .arg(columns(), table()),
                        {yearFirst(year), yearLast(year)});
    std::vector<Invoice> out;
    while (q.next()) out.push_back(readInvoice(q));
    return out;
}

// The period always applies; Date and Number differ only in their order. Customer adds exact
// matches, so an empty site only matches an empty code.
std::vector<Invoice> InvoiceService::search(const InvoiceSearch& s) {
    QString sql =
        QString("select %1 from %2 where ilja >= ? and ilja <= ?").arg(columns(), table());
    QVariantList params{s.from, s.to};
    if (s.by == InvoiceSearch::Customer) {
        sql += " and grcd = ? and code = ?";
        params << s.grcd << s.code;
    }
    sql += s.by == InvoiceSearch::Number ? " order by kawn, ho, ilja, seq"
                                         : " order by ilja, kawn, ho, seq";
    Query q = db_.query(sql, params);
    std::vector<Invoice> out;
    while (q.next()) out.push_back(readInvoice(q));
    return out;
}

std::optional<Invoice> InvoiceService::findOn(const QString& ilja, const QString& kawn,
                                              const QString& ho) {
    // Ordering by seq puts the smallest serial first, and only that row is read.
    Query q =
        db_.query(QString("select %1 from %2 where ilja = ? and kawn = ? and ho = ? order by seq")
                      .arg(columns(), table()),
                  {ilja, invoiceNumber(kawn), invoiceNumber(ho)});
    if (!q.next()) return std::nullopt;
    Invoice inv = readInvoice(q);
    for (const SalesRow& r : coveredRows(inv)) inv.rows.push_back({r.ilja, r.seq});
    return inv;
}

std::vector<SalesRow> InvoiceService::coveredRows(const Invoice& inv) {
    std::vector<SalesRow> out;
    Query q = db_.query("select ilja, seq from " + bookTable() +
                            " where tax_ilja = ? and tax_seq = ? order by ilja, code, seq",
                        {inv.ilja, inv.mark()});
    // The keys are collected before any SalesBook lookup runs its own queries. A key that
    // SalesBook no longer finds is dropped from the result.
    std::vector<RowKey> keys;
    while (q.next()) keys.push_back({q.text(0), q.text(1)});
    const Session none;
    SalesBook book(db_, none, book_);
    for (const RowKey& k : keys)
        if (std::optional<SalesRow> r = book.find(k.ilja, k.seq)) out.push_back(*r);
    return out;
}

Buyer InvoiceService::buyer(const QString& grcd) {
    Query q = db_.query(
        "select name, saupja, daepyo, address1, address2, uptae, jongmok from customer "
        "where grcd = ?",
        {grcd});
    if (!q.next()) return {};
    // A missing customer gives found false with empty fields. The address is address1 and address2
    // joined without a separator.
    return {true, q.text(0), q.text(1), q.text(2), q.text(3) + q.text(4), q.text(5), q.text(6)};
}

// kawn and ho are compared as given, so callers pass numbers that are already normalized.
bool InvoiceService::numberUsed(int year, const QString& kawn, const QString& ho) {
    return db_.exists(
        "select 1 from " + table() + " where ilja >= ? and ilja <= ? and kawn = ? and ho = ?",
        {yearFirst(year), yearLast(year), kawn, ho});
}

// etax_sent and etax_no are never written, so a newly inserted or replacing invoice has no
// approval. kind is not stored, and amounts go in as doubles.
void InvoiceService::insert(const Invoice& inv) {
    RowValues v = {{"ilja", inv.ilja},          {"kawn", inv.kawn},           {"ho", inv.ho},
                   {"grcd", inv.grcd},          {"grcd_name", inv.grcd_name}, {"code", inv.code},
                   {"code_name", inv.code_name}};
    for (int l = 0; l < 4; ++l) {
        const InvoiceLine& line = inv.lines[l];
        const QString s = QString::number(l + 1);
        v.push_back({"ul_" + s, line.ul});
        v.push_back({"japum_" + s, line.japum});
        v.push_back({"m3_" + s, line.m3.toDouble()});
        v.push_back({"danga_" + s, line.danga.toDouble()});
        v.push_back({"kum_" + s, double(line.kum)});
        v.push_back({"vatkum_" + s, double(line.vatkum)});
    }
    v.push_back({"hap", double(inv.hap)});
    v.push_back({"youngsu", inv.claim ? "1" : "0"});
    v.push_back({"jungsang", inv.recalled ? "1" : "0"});
    v.push_back({"hap_kum", double(inv.hap_kum)});
    v.push_back({"hap_vatkum", double(inv.hap_vatkum)});
    v.push_back({"bigo", inv.bigo});
    v.push_back({"seq", inv.seq});
    db_.insert(table(), v);
}

bool InvoiceService::mark(const Invoice& inv) {
    for (const RowKey& k : inv.rows) {
        // Each update must change exactly one row. A row that is gone, or that already carries any
        // mark, changes none and stops the marking. Rows marked earlier are left to the caller's
        // uncommitted transaction.
        const int n = db_.exec("update " + bookTable() +
                                   " set tax_ilja = ?, tax_seq = ? where ilja = ? and seq = ? "
                                   "and (tax_ilja is null or tax_ilja = '')",
                               {inv.ilja, inv.mark(), k.ilja, k.seq});
        if (n != 1) return false;
    }
    return true;
}

void InvoiceService::clearMarks(const Invoice& stored) {
    const QVariantList mark{stored.ilja, stored.mark()};
    if (book_ == BookKind::Tax) {
        // The sales rows took the mark from their tax-book twins (미발행이동); they are found
        // by the sales dates those twins span.
        Query span = db_.query(
            "select min(ilja), max(ilja) from tax_mast where tax_ilja = ? and tax_seq = ?", mark);
        // When no twin rows carry the mark, min is null and r_mast is left alone. Otherwise only
        // sales rows within the twins' date span are cleared.
        if (span.next() && !span.value(0).isNull())
            db_.exec(
                "update r_mast set tax_ilja = null, tax_seq = null where ilja >= ? and "
                "ilja <= ? and tax_ilja = ? and tax_seq = ?",
                QVariantList{span.value(0), span.value(1)} + mark);
    }
    // The book's own rows are cleared last, after they have been used to find the span above.
    db_.exec("update " + bookTable() +
                 " set tax_ilja = null, tax_seq = null where tax_ilja = ? and tax_seq = ?",
             mark);
}

InvoiceOutcome InvoiceService::saveNew(Invoice inv) {
    if (inv.ilja.isEmpty()) return {InvoiceOutcome::Refused, {}, {}, kNoNumber};
    // If either number was typed, both must be valid. If both are empty, the next free number is
    // taken below.
    if (!inv.kawn.isEmpty() || !inv.ho.isEmpty()) {
        inv.kawn = invoiceNumber(inv.kawn);
        inv.ho = invoiceNumber(inv.ho);
        if (inv.kawn.isEmpty() || inv.ho.isEmpty())
            return {InvoiceOutcome::Refused, {}, {}, kBadNumber};
    }
    const int year = yearOf(inv.ilja);
    const QString wanted = inv.kawn + "-" + inv.ho;
    Transaction t(db_);
    // The lock is per table and year and is taken inside the transaction, so two saves in the same
    // year choose their numbers one after the other.
    db_.lockNumbers(table() + " " + QString::number(year));
    // For example, if 03-12 was wanted but is already used and the year's last is 03-20, the
    // invoice is stored as 03-21 and the note reports the change.
    if (inv.kawn.isEmpty() || inv.ho.isEmpty() || numberUsed(year, inv.kawn, inv.ho)) {
        const auto [kawn, ho] = proposedNumber(year);
        if (kawn.isEmpty()) return {InvoiceOutcome::Refused, {}, {}, kYearFull};
        inv.kawn = kawn;
        inv.ho = ho;
    }
    inv.sumLines();
    insert(inv);
    if (!mark(inv)) return {InvoiceOutcome::Refused, {}, {}, kRowTaken};
    t.commit();
    QString note;
    // wanted is "-" only when no number was typed, and then there is nothing to report.
    if (wanted != "-" && wanted != inv.mark())
        note = QString("%1권 %2호가 이미 사용되어 %3권 %4호로 저장했습니다.")
                   .arg(wanted.section('-', 0, 0), wanted.section('-', 1), inv.kawn, inv.ho);
    return {InvoiceOutcome::Saved, inv.kawn, inv.ho, note};
}

InvoiceOutcome InvoiceService::save(Invoice inv, bool replace) {
    if (inv.ilja.isEmpty() || inv.kawn.isEmpty() || inv.ho.isEmpty())
        return {InvoiceOutcome::Refused, {}, {}, kNoNumber};
    inv.kawn = invoiceNumber(inv.kawn);
    inv.ho = invoiceNumber(inv.ho);
    if (inv.kawn.isEmpty() || inv.ho.isEmpty())
        return {InvoiceOutcome::Refused, {}, {}, kBadNumber};
    const int year = yearOf(inv.ilja);
    Transaction t(db_);
    db_.lockNumbers(table() + " " + QString::number(year));
    // The stored invoice is found by year, book and number, so one saved on another date of the
    // same year is replaced too. The delete uses the stored invoice's own date.
    if (std::optional<Invoice> stored = find(year, inv.kawn, inv.ho)) {
        if (stored->approved()) return {InvoiceOutcome::Refused, {}, {}, invoice_lock::kLocked};
        // Nothing is written here. The caller asks with kExists and calls again with replace.
        if (!replace) return {InvoiceOutcome::Exists, inv.kawn, inv.ho, kExists};
        // The old marks are cleared before the new rows are marked, because mark() only takes rows
        // whose tax_ilja is empty.
        clearMarks(*stored);
        db_.exec("delete from " + table() + " where ilja = ? and kawn = ? and ho = ?",
                 {stored->ilja, stored->kawn, stored->ho});
    }
    inv.sumLines();
    insert(inv);
    if (!mark(inv)) return {InvoiceOutcome::Refused, {}, {}, kRowTaken};
    t.commit();
    return {InvoiceOutcome::Saved, inv.kawn, inv.ho, {}};
}

InvoiceOutcome InvoiceService::remove(int year, const QString& kawn, const QString& ho) {
    Transaction t(db_);
    // An approval being recorded for this invoice finishes first, or waits for the delete.
    db_.lockNumbers(table() + " " + QString::number(year));
    // Reading the invoice after the lock means a concurrent approval, once committed, is seen and
    // refuses the delete.
    const std::optional<Invoice> stored = find(year, kawn, ho);
    if (!stored) return {InvoiceOutcome::Refused, {}, {}, kGone};
    if (stored->approved()) return {InvoiceOutcome::Refused, {}, {}, invoice_lock::kLocked};
    clearMarks(*stored);
    db_.exec("delete from " + table() + " where ilja = ? and kawn = ? and ho = ?",
             {stored->ilja, stored->kawn, stored->ho});
    t.commit();
    return {InvoiceOutcome::Saved, stored->kawn, stored->ho, {}};
}

}  // namespace mixdesk
