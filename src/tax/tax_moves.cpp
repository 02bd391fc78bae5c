/*
 * Book rows are read and copied between a source table and a target table. When the target is the
 * tax book the source is the sales book, and when the target is the union book the source is the
 * tax book, from which only invoiced rows are listed. move stages the keys in a move_keys table,
 * checks them with two queries, and copies them with one insert-select inside a transaction held
 * under a number lock. Add, change, remove and number proposals go to a new SalesBook over the
 * target, and its messages are mapped to this class's own. A row counts as open while its tax_ilja
 * is empty; changeSite rewrites only open rows, and prefill builds invoice lines from them.
 */
#include "tax/tax_moves.h"

#include <QRegularExpression>
#include <QSet>

#include "core/bulk_insert.h"
#include "core/database.h"
#include "core/session.h"

namespace mixdesk {

using money::Exact;

namespace {

// The order here is the one readRow reads by index, from 0 for ilja to 21 for tax_seq.
const char* kColumns =
    "ilja, seq, grcd, grcd_name, code, code_name, remi_code, kind, standard, m3, danga, vat, "
    "kum, vatkum, hap, man_code, man_name, misu, kawn_sa, memo, tax_ilja, tax_seq";

// A NULL becomes the default Exact, and any other value passes through a double.
Exact exactOf(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

// pos records each key's place in the caller's list, so that refusals can name the first failing
// key.
const char* kMoveKeysColumns = "pos integer, ilja varchar(10), seq varchar(2)";

// Firebird has no table that lives for one transaction only but a global temporary one whose
// rows do; it is made once, committed on its own, since a table made inside a transaction
// cannot take rows before that transaction commits.
void ensureFirebirdMoveKeys(Database& db) {
    // The table's presence is checked in the system relations under its upper-case name.
    const auto present = [&] {
        return db.exists("select 1 from rdb$relations where rdb$relation_name = 'MOVE_KEYS'");
    };
    if (present()) return;
    try {
        db.exec(QString("create global temporary table move_keys (%1) on commit delete rows")
                    .arg(kMoveKeysColumns));
    } catch (const DbError&) {
        // A second clerk made it a moment earlier.
        if (!present()) throw;
    }
}

SalesRow readRow(const Query& q) {
    SalesRow r;
    QString* texts[] = {&r.ilja,      &r.seq,       &r.grcd, &r.grcd_name, &r.code,
                        &r.code_name, &r.remi_code, &r.kind, &r.standard};
    for (int i = 0; i < 9; ++i) *texts[i] = q.text(i);
    r.m3 = exactOf(q.value(9));
    r.danga = exactOf(q.value(10));
    r.vat = q.text(11);
    r.kum = exactOf(q.value(12)).roundHalfEven();
    r.vatkum = exactOf(q.value(13)).roundHalfEven();
    r.hap = exactOf(q.value(14)).roundHalfEven();
    r.man_code = q.text(15);
    r.man_name = q.text(16);
    r.misu = q.text(17);
    r.kawn_sa = q.text(18);
    r.memo = q.text(19);
    r.tax_ilja = q.text(20);
    r.tax_seq = q.text(21);
    return r;
}

// An empty tax_ilja marks a row that is not yet invoiced.
bool open(const SalesRow& r) {
    return r.tax_ilja.isEmpty();
}

// One line of the pre-filled invoice over rows of one or more standards.
InvoiceLine lineOf(const std::vector<const SalesRow*>& rows, bool samePriceCounts) {
    InvoiceLine l;
    l.japum = rows.front()->standard;
    l.kind = rows.front()->kind;
    bool samePrice = samePriceCounts;
    for (const SalesRow* r : rows) {
        l.m3 = l.m3 + r->m3;
        l.kum += r->kum;
        l.vatkum += r->vatkum;
        if (!(r->danga == rows.front()->danga)) samePrice = false;
    }
    if (samePrice) l.danga = rows.front()->danga;
    return l;
}

}  // namespace

// Any target other than Union is treated as Tax.
TaxMoves::TaxMoves(Database& db, const Session& session, BookKind target)
    : db_(db), session_(session), target_(target == BookKind::Union ? target : BookKind::Tax) {}

BookKind TaxMoves::source() const {
    return target_ == BookKind::Union ? BookKind::Tax : BookKind::Sales;
}

// Each call builds a new SalesBook over the target book and tells it to ignore day approval.
SalesBook TaxMoves::targetBook() {
    SalesBook b(db_, session_, target_);
    b.ignoreDayApproval();
    return b;
}

std::vector<SalesRow> TaxMoves::rows(const QString& table, const MoveFilter& f, bool invoicedOnly,
                                     const QString& order) {
    // The date range is inclusive at both ends, compared on ilja. With the customer filter, site
    // code "000" switches to misu = 'G' in place of a site match.
    QString sql = QString("select %1 from %2 where ilja >= ? and ilja <= ?").arg(kColumns, table);
    QVariantList p = {f.from, f.to};
    if (f.byCustomer) {
        sql += " and grcd = ?";
        p << f.grcd;
        if (f.code == "000") {
            sql += " and misu = 'G'";
        } else {
            sql += " and code = ?";
            p << f.code;
        }
    }
    // Invoiced means that both tax_ilja and tax_seq are non-NULL and non-empty.
    if (invoicedOnly)
        sql +=
            " and tax_ilja is not null and tax_ilja <> '' and tax_seq is not null and "
            "tax_seq <> ''";
    sql += " order by " + order;
    Query q = db_.query(sql, p);
    std::vector<SalesRow> out;
    while (q.next()) out.push_back(readRow(q));
    return out;
}

std::vector<SalesRow> TaxMoves::sourceRows(const MoveFilter& f) {
    // For the union target, only source rows already invoiced are listed.
    return rows(bookTable(source()), f, target_ == BookKind::Union, "ilja, seq");
}

std::vector<SalesRow> TaxMoves::targetRows(const MoveFilter& f) {
    // NULL and '' both mean open; both backends sort them first this way.
    return rows(bookTable(target_), f, false, "coalesce(tax_ilja, ''), standard, ilja, seq");
}

MoveOutcome TaxMoves::move(const std::vector<RowKey>& keys, bool allStyle) {
    // An empty key list is refused before any table is touched.
    if (keys.empty()) return {false, 0, kNoneSelected};
    const QString from = bookTable(source()), to = bookTable(target_);
    const bool firebird = db_.backend() == Backend::Firebird;
    // The Firebird table is ensured before the transaction opens, because it has to be committed
    // on its own.
    if (firebird) ensureFirebirdMoveKeys(db_);
    Transaction t(db_);
    // A second clerk moving the same rows waits here, then finds them in the target book.
    db_.lockNumbers("move " + to);
    // The keys are staged once, so that the checks and the copy are a few statements over
    // them whatever the number of rows; `pos` keeps the caller's order for the refusal.
    if (!firebird) db_.exec(QString("create temporary table move_keys (%1)").arg(kMoveKeysColumns));
    {
        BulkInsert staged(db_, "move_keys", {"pos", "ilja", "seq"});
        QSet<QString> seen;
        int pos = 0;
        // Duplicate keys are staged once, so keys A, B, A become pos 1 for A and pos 2 for B.
        for (const RowKey& k : keys) {
            const QString key = k.ilja + ' ' + k.seq;
            if (seen.contains(key)) continue;
            seen.insert(key);
            staged.add({++pos, k.ilja, k.seq});
        }
        staged.finish();
    }
    MoveOutcome out;
    {
        // The first key, in the caller's order, that is already in the target book or has no
        // row to move; a key failing both is named as already there. The cursors close before
        // the staged keys are dropped.
        Query there = db_.query(
            "select k.pos, t.grcd, t.grcd_name, t.code, t.code_name "
            "from move_keys k join " +
            to + " t on t.ilja = k.ilja and t.seq = k.seq order by k.pos limit 1");
        const bool exists = there.next();
        Query missing =
            db_.query("select k.pos, k.ilja, k.seq from move_keys k left join " + from +
                      " s on s.ilja = k.ilja and s.seq = k.seq where s.ilja is null" +
                      (target_ == BookKind::Union ? QString(" or coalesce(s.tax_ilja, '') = ''")
                                                  : QString()) +
                      " order by k.pos limit 1");
        const bool lacking = missing.next();
        // When keys fail both ways, the one with the lower pos is reported, and a tie goes to
        // "already there". If pos 2 is already in the target but pos 1 has no source row, the
        // missing row at pos 1 is named.
        if (exists && (!lacking || there.integer(0) <= missing.integer(0))) {
            const QString g = there.text(1), gn = there.text(2), c = there.text(3),
                          cn = there.text(4);
            // The message names the customer and site of the row already in the target, quoted and
            // indented when allStyle is set.
            out = {
                false, 0,
                allStyle
                    ? QString("   '%1' : '%2' \r '%3' : '%4' \r%5").arg(g, gn, c, cn, kExistsTail)
                    : QString("%1 : %2 \r%3 : %4 \r%5").arg(g, gn, c, cn, kExistsTail)};
        } else if (lacking) {
            // For the union target, a source row that is not yet invoiced also counts as missing.
            // The message names its date, its number and the source table.
            out = {false, 0,
                   QString("%1 %2 %3 : %4").arg(kNoRow, missing.text(1), missing.text(2), from)};
        }
    }
    // The copy runs only when no refusal was set.
    if (out.ok) {
        const QString copied =
            "grcd, grcd_name, code, code_name, seq, remi_code, kind, standard, m3, danga, vat, "
            "kum, vatkum, hap, man_code, man_name, misu, kawn_sa, memo";
        QString selected = copied;
        // Each column name gets the source alias, so "grcd, grcd_name" becomes "s.grcd,
        // s.grcd_name".
        selected.replace(QRegularExpression("(\\w+)"), "s.\\1");
        // saup comes from the session, while ul and yun are the first 7 and first 4 characters of
        // ilja, so "YYYY-MM-DD" gives "YYYY-MM" and "YYYY". tax_ilja and tax_seq are not copied,
        // so every copied row starts open. count is the number of rows inserted.
        out.count = db_.exec(
            "insert into " + to + " (saup, ilja, ul, yun, " + copied +
                ") select ?, s.ilja, substr(s.ilja, 1, 7), substr(s.ilja, 1, 4), " + selected +
                " from move_keys k join " + from + " s on s.ilja = k.ilja and s.seq = k.seq",
            {session_.cur_saup});
    }
    // The staged keys are cleared on every path. Firebird keeps its table, and other backends drop
    // it. Only a successful move commits.
    db_.exec(firebird ? "delete from move_keys" : "drop table move_keys");
    if (out.ok) t.commit();
    return out;
}

// This re-queries the source with the filter. Finding no rows counts as success with zero moved,
// unlike move()'s refusal of an empty list.
MoveOutcome TaxMoves::moveAll(const MoveFilter& f) {
    std::vector<RowKey> keys;
    for (const SalesRow& r : sourceRows(f)) keys.push_back({r.ilja, r.seq});
    if (keys.empty()) return {true, 0, {}};
    return move(keys, true);
}

namespace {
// A success counts one row. Refusals for saving or changing an invoiced row both become
// kInvoicedSave, and any other message passes through unchanged.
MoveOutcome fromSales(const SalesOutcome& o) {
    if (o.ok) return {true, 1, {}};
    QString m = o.message;
    if (m == SalesBook::kInvoicedSave || m == SalesBook::kInvoicedChange)
        m = TaxMoves::kInvoicedSave;
    else if (m == SalesBook::kInvoicedDelete)
        m = TaxMoves::kInvoicedDelete;
    else if (m == SalesBook::kMissing)
        m = TaxMoves::kMissing;
    return {false, 0, m};
}
}  // namespace

MoveOutcome TaxMoves::add(SalesRow row) {
    // The number is cleared before the row is handed to the target book, so a number typed in the
    // grid is not passed on.
    row.seq.clear();
    return fromSales(targetBook().add(row));
}

MoveOutcome TaxMoves::change(const QString& ilja, const QString& seq, SalesRow row,
                             const SalesRow& shown) {
    return fromSales(targetBook().change(ilja, seq, row, {}, shown));
}

MoveOutcome TaxMoves::remove(const QString& ilja, const QString& seq) {
    return fromSales(targetBook().remove(ilja, seq, {}));
}

QString TaxMoves::proposedNumber(const QString& ilja) {
    return targetBook().proposedNumber(ilja);
}

// An unparseable letter gives none. For X, the typed amounts are kept and summed, so 100,000 and
// 10,000 give 110,000. For other letters, money::amountRule derives the amounts from quantity and
// price.
std::optional<money::Amounts> TaxMoves::amounts(const QString& vat, const Exact& m3,
                                                const Exact& danga, qint64 kum, qint64 vatkum) {
    const std::optional<money::Vat> letter = money::parseVat(vat.toUpper());
    if (!letter) return std::nullopt;
    if (*letter == money::Vat::X) return money::Amounts{kum, vatkum, kum + vatkum};
    return money::amountRule(*letter, m3, danga);
}

MoveOutcome TaxMoves::changeSite(const MoveFilter& f, const QString& grcd, const QString& code) {
    SalesBook book = targetBook();
    Transaction t(db_);
    const SalesSite s = book.site(grcd, code);
    // A missing site, or site code "000", is refused before any row is updated and without
    // committing.
    if (!s.found || code == "000") return {false, 0, kNoSite};
    const SalesCustomer c = book.customer(grcd);
    int n = 0;
    for (const SalesRow& r : targetRows(f)) {
        if (!open(r)) continue;
        // Each open listed row is updated on its own. The WHERE clause checks again for an empty
        // tax_ilja, so a row invoiced since the listing is skipped and not counted in n.
        n += db_.exec(
            "update " + bookTable(target_) +
                " set grcd = ?, grcd_name = ?, code = ?, code_name = ?, misu = ?, "
                "kawn_sa = ?, man_code = ?, man_name = ? where ilja = ? and seq = ? "
                "and (tax_ilja is null or tax_ilja = '')",
            {grcd, c.name, code, s.name, s.misu, s.kawn_sa, s.man_code, s.man_name, r.ilja, r.seq});
    }
    t.commit();
    return {true, n, {}};
}

InvoiceDraft TaxMoves::prefill(const MoveFilter& f, bool fourLines) {
    InvoiceDraft d;
    // Without a customer there is no buyer, so the draft comes back carrying only its error.
    if (!f.byCustomer) {
        d.error = kByCustomerFirst;
        return d;
    }
    const std::vector<SalesRow> listed = targetRows(f);
    std::vector<const SalesRow*> openRows;
    for (const SalesRow& r : listed)
        if (open(r)) openRows.push_back(&r);
    // An invoice of no open rows would cover nothing.
    if (openRows.empty()) {
        d.error = kNothingToMove;
        return d;
    }
    InvoiceService invoices(db_, target_);
    d.buyer = invoices.buyer(f.grcd);
    Invoice& inv = d.invoice;
    inv.grcd = f.grcd;
    inv.grcd_name = d.buyer.name;
    inv.code = f.code;
    Query site =
        db_.query("select name from r_hyunjang where grcd = ? and code = ?", {f.grcd, f.code});
    if (site.next()) inv.code_name = site.text(0);
    // The site name also becomes the remark, unless it is "현장통합".
    if (inv.code_name != "현장통합") inv.bigo = inv.code_name;
    // The invoice records the keys of every open row, whatever the line layout.
    for (const SalesRow* r : openRows) inv.rows.push_back({r->ilja, r->seq});

    // A single line gets price = supply total ÷ quantity, rounded half-even, when all its rows
    // share one standard. For example, 1,000,000 over 6 gives 166,666.67, which becomes 166,667,
    // and a division that yields none leaves the price empty. Mixed standards get "외" appended and
    // no price.
    if (!fourLines) {
        InvoiceLine l = lineOf(openRows, false);
        bool oneStandard = true;
        for (const SalesRow* r : openRows)
            if (r->standard != openRows.front()->standard) oneStandard = false;
        if (oneStandard) {
            l.kind.clear();
            // The price of the line in whole won: supply total over quantity.
            const std::optional<Exact> p = Exact(l.kum).dividedBy(l.m3);
            l.danga = p ? Exact(p->roundHalfEven()) : Exact();
        } else {
            l.japum += " 외";
            l.danga = Exact();
        }
        inv.lines[0] = l;
    } else {
        // Runs are consecutive rows of one standard. targetRows orders open rows by standard
        // first, so each standard forms one run.
        std::vector<std::vector<const SalesRow*>> runs;
        for (const SalesRow* r : openRows) {
            if (runs.empty() || runs.back().front()->standard != r->standard) runs.emplace_back();
            runs.back().push_back(r);
        }
        // The first three runs get a line each, with a price only when it is uniform. A fourth run
        // gets the fourth line. With more runs, runs 4 and above are merged into the fourth line
        // with "외" and no price, so runs A to E give lines A, B, C and "D외".
        for (int i = 0; i < int(runs.size()) && i < 3; ++i) inv.lines[i] = lineOf(runs[i], true);
        if (runs.size() == 4) {
            inv.lines[3] = lineOf(runs[3], true);
        } else if (runs.size() > 4) {
            std::vector<const SalesRow*> rest;
            for (size_t i = 3; i < runs.size(); ++i)
                rest.insert(rest.end(), runs[i].begin(), runs[i].end());
            InvoiceLine l = lineOf(rest, false);
            l.japum += "외";
            inv.lines[3] = l;
        }
    }
    inv.sumLines();
    return d;
}

}  // namespace mixdesk
