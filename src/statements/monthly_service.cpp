/*
 * Reads the data behind the monthly printouts: per-site sales, receipts, last sale and opening
 * balance; sales per standard split by customer kind; and private sale lines with price figures
 * per standard. Every query bounds the months twice, on the ilja date text and on the ul month.
 * monthlySites pulls sales and receipts with grouped queries into hashes keyed by grcd and code,
 * then merges them into each site as the site list is read. Money is rounded to whole won per
 * stored value, half-even.
 */
#include "statements/monthly_service.h"

#include <QHash>
#include <map>

#include "core/balances.h"
#include "core/database.h"
#include "core/money.h"
#include "core/session.h"

namespace mixdesk::statements {

namespace {

// Rounds half-even to whole won; for example, 1,234.5 becomes 1,234 and 1,235.5 becomes 1,236.
qint64 won(double stored) {
    return money::Exact::fromDouble(stored).roundHalfEven();
}

// The 0x1f separator keeps pairs such as ("AB", "C") and ("A", "BC") from sharing a key.
QString key(const QString& grcd, const QString& code) {
    return grcd + '\x1f' + code;
}

struct Sales {
    double m3 = 0;
    qint64 kum = 0, vatkum = 0, hap = 0;
    QString last;
};

// Rows grouped by grcd, code and misu: each counts for its site, and a line marked G also for
// the customer's "000".
void readSales(Query q, QHash<QString, Sales>& out) {
    // A G row lands in two targets; for other rows the second target is null and is skipped.
    while (q.next()) {
        Sales* targets[2] = {&out[key(q.text(0), q.text(1))],
                             q.text(2) == "G" ? &out[key(q.text(0), "000")] : nullptr};
        for (Sales* s : targets) {
            if (!s) continue;
            // m3 is added through exact decimals so repeated additions gather no binary fractions.
            // The amounts are rounded per grouped row before they are added.
            s->m3 = (money::Exact::fromDouble(s->m3) + money::Exact::fromDouble(q.number(3)))
                        .toDouble();
            s->kum += won(q.number(4));
            s->vatkum += won(q.number(5));
            s->hap += won(q.number(6));
        }
    }
}

void readLast(Query q, QHash<QString, Sales>& out) {
    while (q.next()) out[key(q.text(0), q.text(1))].last = q.text(2);
}

}  // namespace

std::vector<SiteMonths> monthlySites(Database& db, const Session& session,
                                     const MonthlyRequest& r) {
    const balances::Book book = balances::bookFromKind(r.bookKind);
    const balances::BookTables t = balances::tablesOf(book);
    const bool bySalesperson = r.kind == MonthlyKind::BySalesperson;

    // The sites, in print order; report 2 lists only those of salespersons in youngup.
    QString sql =
        "select h.grcd, h.grcd_name, h.code, h.name, h.man_code, h.man_name, y.man "
        "from r_hyunjang h left join youngup y on y.code = h.man_code "
        "where coalesce(h.misu, '') <> 'G'";
    QVariantList params;
    // Level P hides sites marked kawn_sa 'T', level R shows only those, and other levels see every
    // site.
    if (session.login_level == Session::kLevelP) sql += " and coalesce(h.kawn_sa, '') <> 'T'";
    if (session.login_level == Session::kLevelR) sql += " and h.kawn_sa = 'T'";
    // The range bounds man_code in report 2 and grcd otherwise, compared as text.
    if (r.range) {
        sql += bySalesperson ? " and h.man_code >= ? and h.man_code <= ?"
                             : " and h.grcd >= ? and h.grcd <= ?";
        params << r.rangeFrom << r.rangeTo;
    }
    // The left join gives a null y.code when the salesperson is not in youngup; this drops such
    // sites.
    if (bySalesperson) sql += " and y.code is not null";
    sql += bySalesperson ? " order by h.man_code, h.kawn_sa, h.grcd_name, h.code"
                         : " order by h.kawn_sa, h.grcd_name, h.code";

    // Sums of the months, by site and for "000" by customer over the lines marked G. Every
    // month query also bounds ilja (text, so "-31" closes any month) for the key on ilja.
    QHash<QString, Sales> sales;
    readSales(db.query(QString("select grcd, code, misu, sum(m3), sum(kum), sum(vatkum), sum(hap) "
                               "from %1 where ilja >= ? and ilja <= ? and ul >= ? and ul <= ? "
                               "group by grcd, code, misu")
                           .arg(t.sales),
                       {r.from + "-01", r.to + "-31", r.from, r.to}),
              sales);
    // The latest sale per site, a step down each site's index rather than every row of the
    // history; for "000" the latest of the customer's sites kept as a whole (r_hyunjang misu
    // 'G').
    readLast(db.query(QString("select h.grcd, h.code, (select m.ilja from %1 m where m.grcd = "
                              "h.grcd and m.code = h.code order by m.yun desc, m.ilja desc "
                              "limit 1) from r_hyunjang h")
                          .arg(t.sales)),
             sales);
    {
        // G sites are left out of the site list, so their latest dates fold into the customer's
        // "000" entry. Comparing "YYYY-MM-DD" text orders by date, and any date beats the empty
        // start.
        Query g = db.query("select grcd, code from r_hyunjang where misu = 'G'");
        while (g.next()) {
            const QString last = sales.value(key(g.text(0), g.text(1))).last;
            QString& whole = sales[key(g.text(0), "000")].last;
            if (last > whole) whole = last;
        }
    }
    // Six receipt sums per site, in the query's order hyun, au, gi, hal, dea, lee.
    QHash<QString, std::array<qint64, 6>> receipts;
    {
        Query q = db.query(
            QString(
                "select grcd, code, sum(hyun), sum(au), sum(gi), sum(hal), "
                "sum(dea), sum(lee) from %1 where ilja >= ? and ilja <= ? and ul >= ? and ul <= ? "
                "group by grcd, code")
                .arg(t.receipts),
            {r.from + "-01", r.to + "-31", r.from, r.to});
        while (q.next()) {
            auto& a = receipts[key(q.text(0), q.text(1))];
            for (int i = 0; i < 6; ++i) a[size_t(i)] = won(q.number(2 + i));
        }
    }
    // Opening balances: each site's balance before the month r.from, in the chosen book.
    const balances::Balances b(db, session.first_misu_date);
    const std::vector<balances::SiteBalance> opening =
        b.allSites({balances::Span::BeforeMonth, r.from}, book);

    std::vector<SiteMonths> out;
    Query q = db.query(sql, params);
    while (q.next()) {
        SiteMonths s;
        s.grcd = q.text(0);
        s.grcd_name = q.text(1);
        s.code = q.text(2);
        s.code_name = q.text(3);
        s.man_code = q.text(4);
        // Report 2 shows the youngup name; report 1 shows the site's own man_name.
        s.man = bySalesperson ? q.text(6) : q.text(5);
        const QString k = key(s.grcd, s.code);
        if (const auto it = sales.constFind(k); it != sales.constEnd()) {
            s.m3 = it->m3;
            s.kum = it->kum;
            s.vatkum = it->vatkum;
            s.hap = it->hap;
            // Cuts "YYYY-MM-DD" down to "MM-DD".
            s.last_ilja = it->last.mid(5, 5);
        }
        if (const auto it = receipts.constFind(k); it != receipts.constEnd()) {
            const auto& a = *it;
            s.hyun = a[0], s.au = a[1], s.gi = a[2], s.hal = a[3], s.dae = a[4], s.lee = a[5];
        }
        // A site without an opening balance starts at 0.
        s.dsulmisu = balances::findSite(opening, s.grcd, s.code).value_or(0);
        // With skipZero only a non-zero closing balance keeps a site. Otherwise a site is dropped
        // only when all five figures are zero.
        const bool keep = r.skipZero ? s.dsmisu() != 0
                                     : (s.dsulmisu != 0 || s.hap != 0 || s.m3 != 0 ||
                                        s.tot() != 0 || s.dsmisu() != 0);
        if (keep) out.push_back(std::move(s));
    }
    return out;
}

std::vector<StandardKinds> salesByCustomerKind(Database& db, const MonthlyRequest& r) {
    const balances::BookTables t = balances::tablesOf(balances::bookFromKind(r.bookKind));
    QString sql = QString(
                      "select standard, kind, kawn_sa, sum(m3), sum(kum), sum(vatkum), "
                      "sum(hap) from %1 where ilja >= ? and ilja <= ? and ul >= ? and ul <= ?")
                      .arg(t.sales);
    QVariantList params{r.from + "-01", r.to + "-31", r.from, r.to};
    if (r.range) {
        sql += " and standard >= ? and standard <= ?";
        params << r.rangeFrom << r.rangeTo;
    }
    // Ordering by standard, then kind, keeps each pair's rows together. The loop relies on that to
    // start a new entry only when the pair changes.
    sql += " group by standard, kind, kawn_sa order by standard, kind";
    std::vector<StandardKinds> out;
    Query q = db.query(sql, params);
    static const QString kKinds = "KLST";
    while (q.next()) {
        if (out.empty() || out.back().standard != q.text(0) || out.back().kind != q.text(1))
            out.push_back({q.text(0), q.text(1), {}});
        // Maps K, L, S and T to 0–3. QString::indexOf returns 0 for an empty string, hence the
        // separate isEmpty test.
        const int i = kKinds.indexOf(q.text(2));
        if (i < 0 || q.text(2).isEmpty()) continue;  // a row without a customer kind
        KindSums& s = out.back().sums[i];
        // m3 stays the summed double; the money sums are rounded.
        s.m3 = q.number(3);
        s.kum = won(q.number(4));
        s.vatkum = won(q.number(5));
        s.hap = won(q.number(6));
    }
    return out;
}

// Total over volume, rounded half-even; for example, 1,100,000 over 15.5 gives 70,967.74 and then
// 70,968. Zero volume, or a division that yields nothing, gives 0.
qint64 PriceFigures::average() const {
    if (m3 == 0) return 0;
    const auto avg = money::Exact(hap).dividedBy(money::Exact::fromDouble(m3));
    return avg ? avg->roundHalfEven() : 0;
}

PriceList pricesByStandard(Database& db, const MonthlyRequest& r) {
    PriceList out;
    QString sql =
        "select standard, ilja, grcd_name, m3, danga, hap, memo from jo_mast "
        "where coalesce(kawn_sa, '') <> 'K' and ilja >= ? and ilja <= ? and ul >= ? and ul <= ?";
    QVariantList params{r.from + "-01", r.to + "-31", r.from, r.to};
    if (r.range) {
        // The range bounds remi_code for the lines only; the figures query below ignores it.
        sql += " and remi_code >= ? and remi_code <= ?";
        params << r.rangeFrom << r.rangeTo;
    }
    Query q = db.query(sql + " order by standard, ilja, seq", params);
    while (q.next())
        out.lines.push_back({q.text(0), q.text(1), q.text(2), q.text(6), q.number(3),
                             money::Exact::fromDouble(q.number(4)), won(q.number(5))});
    // The figures cover every private sale of the standard in the months.
    Query f = db.query(
        "select standard, sum(m3), sum(hap), max(danga), min(danga) from jo_mast "
        "where coalesce(kawn_sa, '') <> 'K' and ilja >= ? and ilja <= ? and ul >= ? and ul <= ? "
        "group by standard order by "
        "standard",
        {r.from + "-01", r.to + "-31", r.from, r.to});
    while (f.next())
        out.figures.push_back(
            {f.text(0),
             {f.number(1), won(f.number(2)), money::Exact::fromDouble(f.number(3)),
              money::Exact::fromDouble(f.number(4))}});
    return out;
}

}  // namespace mixdesk::statements
