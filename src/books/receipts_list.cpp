/*
 * Reads the receipts of one book for a period, arranged either by date or by customer and site,
 * and passes them to the shared summary builders. select is the one query behind both public
 * functions. bookSums supplies the month and year totals the period arrangement asks for, read
 * from the book rather than from the listed rows.
 */
#include "books/receipts_list.h"

#include "core/database.h"
#include "core/level_filter.h"

namespace mixdesk {

namespace {

// Keeps the six running amounts in the order cost1 to cost6. line() turns them into a summary row
// labelled in code_name, as list_summaries expects.
struct Sums {
    qint64 c[6] = {0, 0, 0, 0, 0, 0};
    void add(const ReceiptListRow& r) {
        const qint64 v[6] = {r.cost1, r.cost2, r.cost3, r.cost4, r.cost5, r.cost6};
        for (int i = 0; i < 6; ++i) c[i] += v[i];
    }
    ReceiptListRow line(const QString& label) const {
        ReceiptListRow r;
        r.summary = true;
        r.code_name = label;
        r.cost1 = c[0];
        r.cost2 = c[1];
        r.cost3 = c[2];
        r.cost4 = c[3];
        r.cost5 = c[4];
        r.cost6 = c[5];
        return r;
    }
};

using Dated = list_summaries::Dated<ReceiptListRow>;

// Amounts arrive as doubles and are rounded half to even into whole units.
qint64 won(const Query& q, int column) {
    return money::Exact::fromDouble(q.number(column)).roundHalfEven();
}

std::vector<Dated> select(Database& db, const ReceiptListRequest& r) {
    const bool byCustomer = r.kind == ReceiptListKind::Customer;
    // Columns 0 to 16 fill the row in order: the date, ten texts, then six amounts. Columns 17 and
    // 18 are the class tests.
    QString sql =
        "select i.ilja, i.grcd, i.grcd_name, i.code, i.code_name, i.card_num, i.last_date, "
        "i.bank, i.memo, i.jun, i.man_name, i.hyun, i.au, i.gi, i.hal, i.dea, i.lee, "
        "i.kawn_sa = 'K', i.kawn_sa <> 'K' from " +
        receiptsTable(r.book) + " i";
    // The join keeps only receipts that have a site row and supplies h.grcode for the range test.
    if (byCustomer) sql += " join r_hyunjang h on h.grcd = i.grcd and h.code = i.code";
    sql += " where i.ilja >= ? and i.ilja <= ?";
    QVariantList params{r.from, r.to};
    if (byCustomer) {
        if (r.customerRange) {
            sql += " and h.grcode >= ? and h.grcode <= ?";
            // Customer and site codes are joined into one bound on grcode; for example, A001 and
            // 001 give A001001.
            params << r.fromCustomer + r.fromSite << r.toCustomer + r.toSite;
        }
        // A null letter is not 'G' either.
        sql += " and coalesce(i.misu, '') <> 'G'";
    }
    const SqlCondition level = levelCondition(r.level, "i.kawn_sa");
    sql += level.sql;
    params += level.params;
    // The customer order keeps each customer's sites together, which byCustomer needs to place its
    // summary lines. The period order keeps each date together for byPeriod.
    sql += byCustomer ? " order by i.kawn_sa, i.grcd_name, i.grcd, i.code, i.ilja, i.jun"
                      : " order by i.ilja, i.kawn_sa, i.grcd_name, i.jun";
    Query q = db.query(sql, params);
    std::vector<Dated> out;
    while (q.next()) {
        Dated d;
        d.day = q.text(0);
        ReceiptListRow& row = d.row;
        // The shown date becomes mm-dd, while the full yyyy-mm-dd stays in d.day for the period
        // summaries.
        row.ilja = d.day.mid(5, 5);
        QString* texts[] = {&row.grcd,     &row.grcd_name, &row.code, &row.code_name,
                            &row.card_num, &row.last_date, &row.bank, &row.memo,
                            &row.jun,      &row.man_name};
        for (int i = 0; i < int(std::size(texts)); ++i) *texts[i] = q.text(1 + i);
        qint64* amounts[] = {&row.cost1, &row.cost2, &row.cost3,
                             &row.cost4, &row.cost5, &row.cost6};
        for (int i = 0; i < 6; ++i) *amounts[i] = won(q, 11 + i);
        // A null class compares to null: neither.
        row.government = q.value(17).toBool();
        row.privateSector = q.value(18).toBool();
        out.push_back(std::move(d));
    }
    return out;
}

// The book's sums from `first` to the end date (never past `last`), within the data level.
Sums bookSums(Database& db, const ReceiptListRequest& r, const QString& first,
              const QString& last) {
    // Clipped to the request's end date, so a month or year total never counts days past the
    // period. Plain string comparison works because the days are yyyy-mm-dd.
    const QString upper = last < r.to ? last : r.to;
    const SqlCondition level = levelCondition(r.level);
    Query q = db.query(
        "select coalesce(sum(hyun), 0), coalesce(sum(au), 0), "
        "coalesce(sum(gi), 0), coalesce(sum(hal), 0), coalesce(sum(dea), 0), "
        "coalesce(sum(lee), 0) from " +
            receiptsTable(r.book) + " where ilja >= ? and ilja <= ?" + level.sql,
        QVariantList{first, upper} + level.params);
    Sums s;
    if (q.next())
        for (int i = 0; i < 6; ++i) s.c[i] = won(q, i);
    return s;
}

}  // namespace

QString receiptsTable(BookKind book) {
    return book == BookKind::Tax ? "tax_ipkum" : "r_ipkum";
}

std::vector<ReceiptListRow> buildReceiptList(Database& db, const ReceiptListRequest& request) {
    const std::vector<Dated> rows = select(db, request);
    if (request.kind == ReceiptListKind::Customer)
        return list_summaries::byCustomer<ReceiptListRow, Sums>(rows);
    // The lambda captures db and request by reference. byPeriod calls it only before it returns,
    // so both are still alive.
    return list_summaries::byPeriod<ReceiptListRow, Sums>(
        rows, [&](const QString& first, const QString& last) {
            return bookSums(db, request, first, last);
        });
}

// Runs the same query and strips the day wrappers, adding no summary lines.
std::vector<ReceiptListRow> receiptListRows(Database& db, const ReceiptListRequest& request) {
    std::vector<Dated> rows = select(db, request);
    std::vector<ReceiptListRow> out;
    out.reserve(rows.size());
    for (Dated& d : rows) out.push_back(std::move(d.row));
    return out;
}

}  // namespace mixdesk
