/*
 * Builds the sales list of a period from one book, with or without summary lines. ListBuilder
 * selects the rows in an order set by the list kind, then either returns them as they are
 * (salesListRows) or passes them to a summariser for that kind (buildSalesList). Period and
 * customer lists use the list_summaries templates; the product list is summarised here. Sums
 * carries the running totals that become summary rows. Money amounts are rounded per row as they
 * are read, so every total is a sum of shown values.
 */
#include "books/sales_list.h"

#include <functional>

#include "core/database.h"
#include "core/level_filter.h"
#include "core/session.h"

namespace mixdesk {

using money::Exact;

namespace {

// Volume stays exact, while the money columns are already-rounded integers, so adding rows never
// rounds again.
struct Sums {
    Exact m3;
    qint64 kum = 0, vatkum = 0, hap = 0;
    void add(const SalesListRow& r) {
        m3 = m3 + r.m3;
        kum += r.kum;
        vatkum += r.vatkum;
        hap += r.hap;
    }
    // A summary row carries only the label, in code_name, and the four totals; every other field
    // keeps its default.
    SalesListRow line(const QString& label) const {
        SalesListRow r;
        r.summary = true;
        r.code_name = label;
        r.m3 = m3;
        r.kum = kum;
        r.vatkum = vatkum;
        r.hap = hap;
        return r;
    }
};

// select reads positions 0–15 by index. The last two are computed in SQL from kawn_sa and become
// the government and private flags.
const char* kColumns =
    "m.ilja, m.seq, m.grcd, m.grcd_name, m.code, m.code_name, m.remi_code, m.kind, m.standard, "
    "m.m3, m.danga, m.vat, m.kum, m.vatkum, m.hap, m.memo, m.kawn_sa = 'K', m.kawn_sa <> 'K'";

class ListBuilder {
public:
    ListBuilder(Database& db, const SalesListRequest& r) : db_(db), r_(r) {}

    // The selected rows in the kind's order, with no summary line.
    std::vector<SalesListRow> plain() {
        std::vector<Stored> rows = select();
        std::vector<SalesListRow> out;
        out.reserve(rows.size());
        for (Stored& s : rows) out.push_back(std::move(s.row));
        return out;
    }

    std::vector<SalesListRow> build() {
        rows_ = select();
        switch (r_.kind) {
            case SalesListKind::Period:
                return list_summaries::byPeriod<SalesListRow, Sums>(
                    rows_, [this](const QString& first, const QString& last) {
                        // The period summariser asks for whole-book totals over a span of dates
                        // through bookSums.
                        return bookSums(first, last);
                    });
            case SalesListKind::Customer:
                return list_summaries::byCustomer<SalesListRow, Sums>(rows_);
            case SalesListKind::Product:
                return byProduct();
        }
        return {};
    }

private:
    using Stored = list_summaries::Dated<SalesListRow>;

    std::vector<Stored> select() {
        const QString table = bookTable(r_.book);
        QString sql = QString("select %1 from %2 m").arg(kColumns, table);
        QVariantList params;
        // The site join applies only to the customer list with a range; the other kinds ignore the
        // customer and site fields.
        const bool siteRange = r_.kind == SalesListKind::Customer && r_.customerRange;
        if (siteRange) sql += " join r_hyunjang h on h.grcd = m.grcd and h.code = m.code";
        sql += " where m.ilja >= ? and m.ilja <= ?";
        params << r_.from << r_.to;
        const SqlCondition level = levelCondition(r_.level, "m.kawn_sa");
        sql += level.sql;
        params += level.params;
        if (siteRange) {
            // Site '000' is left out. The bounds join customer and site codes end to end, so
            // customer "A1" with site "01" gives "A101", compared with h.grcode.
            sql += " and h.code <> '000' and h.grcode >= ? and h.grcode <= ?";
            params << r_.fromCustomer + r_.fromSite << r_.toCustomer + r_.toSite;
        }
        if (r_.kind == SalesListKind::Product && r_.productRange) {
            sql += " and m.remi_code >= ? and m.remi_code <= ?";
            params << r_.fromProduct << r_.toProduct;
        }
        // The summarisers group adjacent rows, so the first sort key must be what each kind groups
        // on; byProduct needs remi_code first.
        switch (r_.kind) {
            case SalesListKind::Period:
                sql += " order by m.ilja, m.kawn_sa, m.grcd_name, m.seq";
                break;
            case SalesListKind::Customer:
                sql += " order by m.kawn_sa, m.grcd_name, m.grcd, m.code, m.ilja, m.seq";
                break;
            case SalesListKind::Product:
                sql += " order by m.remi_code, m.ilja, m.seq";
                break;
        }
        Query q = db_.query(sql, params);
        std::vector<Stored> out;
        while (q.next()) {
            Stored s;
            s.day = q.text(0);
            SalesListRow& r = s.row;
            // The row shows five characters from position 5 of the stored date; day keeps the
            // whole value for grouping and for bookSums.
            r.ilja = s.day.mid(5, 5);
            QString* texts[] = {&r.seq,       &r.grcd,      &r.grcd_name, &r.code,
                                &r.code_name, &r.remi_code, &r.kind,      &r.standard};
            for (int i = 0; i < int(std::size(texts)); ++i) *texts[i] = q.text(1 + i);
            r.m3 = Exact::fromDouble(q.number(9));
            r.cost = Exact::fromDouble(q.number(10));
            r.vat = q.text(11);
            // Money is rounded half to even per row, while volume and unit price stay exact.
            r.kum = Exact::fromDouble(q.number(12)).roundHalfEven();
            r.vatkum = Exact::fromDouble(q.number(13)).roundHalfEven();
            r.hap = Exact::fromDouble(q.number(14)).roundHalfEven();
            r.memo = q.text(15);
            // A null class compares to null: neither.
            r.government = q.value(16).toBool();
            r.privateSector = q.value(17).toBool();
            out.push_back(std::move(s));
        }
        return out;
    }

    // The book's sums from `first` to the end date (never past `last`), within the data level.
    Sums bookSums(const QString& first, const QString& last) {
        // Dates compare as text, and the span stops at the request's end date when last runs past
        // it.
        const QString upper = last < r_.to ? last : r_.to;
        QString sql = "select m3, kum, vatkum, hap from " + bookTable(r_.book) +
                      " where ilja >= ? and ilja <= ?";
        QVariantList params{first, upper};
        // Only the data level filters here, not the customer or product ranges, so these totals
        // cover the whole book for the span.
        const SqlCondition level = levelCondition(r_.level);
        sql += level.sql;
        params += level.params;
        Query q = db_.query(sql, params);
        Sums s;
        while (q.next()) {
            s.m3 = s.m3 + Exact::fromDouble(q.number(0));
            // Rounded per row as select does, so a total equals the sum of the per-row rounded
            // amounts.
            s.kum += Exact::fromDouble(q.number(1)).roundHalfEven();
            s.vatkum += Exact::fromDouble(q.number(2)).roundHalfEven();
            s.hap += Exact::fromDouble(q.number(3)).roundHalfEven();
        }
        return s;
    }

    std::vector<SalesListRow> byProduct() {
        namespace L = sales_list_label;
        std::vector<SalesListRow> out;
        Sums product, grand;
        for (size_t i = 0; i < rows_.size(); ++i) {
            const SalesListRow& r = rows_[i].row;
            out.push_back(r);
            product.add(r);
            grand.add(r);
            const bool last = i + 1 == rows_.size();
            // Rows arrive sorted by remi_code, so a change of code closes a group. Example:
            // products A, A, B give A, A, A's subtotal, B, B's subtotal, then the running total.
            if (last || rows_[i + 1].row.remi_code != r.remi_code) {
                out.push_back(product.line(L::Product));
                product = {};
            }
        }
        // An empty list gets no grand-total line.
        if (!rows_.empty()) out.push_back(grand.line(L::Running));
        return out;
    }

    Database& db_;
    // This holds a reference to the caller's request, so the builder must not outlive the call
    // that created it.
    const SalesListRequest& r_;
    std::vector<Stored> rows_;
};

}  // namespace

std::vector<SalesListRow> buildSalesList(Database& db, const SalesListRequest& request) {
    return ListBuilder(db, request).build();
}

std::vector<SalesListRow> salesListRows(Database& db, const SalesListRequest& request) {
    return ListBuilder(db, request).plain();
}

}  // namespace mixdesk
