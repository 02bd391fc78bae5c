/*
 * Computes the monthly receivables aging of every listed site. buildAging reads the sites through
 * readSites, then the sales-book balances through M5 (and through F when F is one of M1 to M4),
 * then the month sums of sales and receipts through monthSums. It ages each site with age, which
 * starts from openingBucket and chains nextBucket up to M1. It keeps only sites with a nonzero M1
 * balance and last fills in their latest sale dates. Sites, sums and balances are matched by
 * key(grcd, code). Amounts are added as money::Exact and rounded half-even to whole won once per
 * site and figure.
 */
#include "aging/aging_service.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "core/balances.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/level_filter.h"
#include "core/money.h"
#include "core/session.h"

namespace mixdesk::aging {

namespace {

using money::Exact;

// Site code under which a line marked G is counted a second time. A line whose own code is this
// value, or null, is not counted as a site of its own.
const char* const kWholeCustomer = "000";

// The 0x1f separator keeps pairs apart that plain concatenation would merge: grcd "AB" with code
// "C" and grcd "A" with code "BC" give different keys.
QString key(const QString& grcd, const QString& code) {
    return grcd + QChar(0x1f) + code;
}

// A null sum, such as a month with no lines for the group, stays a default Exact instead of going
// through a double.
Exact number(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

// Copies one bucket into index i of the row's four parallel arrays.
void put(AgingRow& row, size_t i, const Bucket& b) {
    row.ul[i] = b.ul;
    row.misuul[i] = b.misuul;
    row.sunsuul[i] = b.sunsuul;
    row.dsp[i] = b.dsp;
}

// Month sums of every site over M4 ... M1, keyed by site and then by month index (0 = M1).
struct MonthSums {
    QHash<QString, std::array<Exact, 4>> sales;
    QHash<QString, std::array<Exact, 4>> receipts;
};

// The sums of the four months side by side in one row per group, so that the database hands
// over one row per site rather than one per site and month.
QString byMonth(const QString& value) {
    // Four columns, one per month, each with its own month placeholder. The first four parameters
    // therefore bind M1 to M4 in column order: column first + 0 is M1 and first + 3 is M4.
    QStringList columns;
    for (int i = 0; i < 4; ++i) columns << "sum(case when ul = ? then " + value + " end)";
    return columns.join(", ");
}

MonthSums monthSums(Database& db, const std::array<QString, 5>& m) {
    // Bounded on both ends by year and month, so the period indexes serve it.
    const QVariantList params = {m[0], m[1], m[2], m[3], m[3].left(4), m[0].left(4), m[3], m[0]};
    auto read = [](const Query& q, int first) {
        std::array<Exact, 4> v;
        for (int i = 0; i < 4; ++i) v[size_t(i)] = number(q.value(first + i));
        return v;
    };
    auto add = [](std::array<Exact, 4>& to, const std::array<Exact, 4>& v) {
        for (size_t i = 0; i < 4; ++i) to[i] = to[i] + v[i];
    };
    const QString period = " where yun >= ? and yun <= ? and ul >= ? and ul <= ?";
    MonthSums out;
    // A line counts for its own site and, when marked G, for its customer's site '000' too,
    // exactly as the balance functions count it.
    Query s = db.query("select grcd, code, misu, " + byMonth("hap") + " from r_mast" + period +
                           " group by grcd, code, misu",
                       params);
    while (s.next()) {
        const std::array<Exact, 4> v = read(s, 3);
        // A line with a null code or code '000' adds nothing to its own site. It still counts for
        // '000' when marked G.
        if (!s.value(1).isNull() && s.text(1) != kWholeCustomer)
            add(out.sales[key(s.text(0), s.text(1))], v);
        if (s.text(2) == "G") add(out.sales[key(s.text(0), kWholeCustomer)], v);
    }
    // Each receipt kind is coalesced so that one null column does not null the whole total.
    // Receipts are counted only under their own site, with no G rule.
    Query r = db.query("select grcd, code, " +
                           byMonth("coalesce(hyun, 0) + coalesce(au, 0) + coalesce(gi, 0) + "
                                   "coalesce(hal, 0) + coalesce(dea, 0)") +
                           " from r_ipkum" + period + " group by grcd, code",
                       params);
    while (r.next()) add(out.receipts[key(r.text(0), r.text(1))], read(r, 2));
    return out;
}

// The latest sale date of each wanted site, over all time: the years are read newest first and
// only as far back as a wanted site is still without a date.
void fillLastDates(Database& db, std::vector<AgingRow>& rows) {
    // Sale dates found so far for wanted sites, and the wanted sites still without one.
    QHash<QString, QString> last;
    QSet<QString> missing;
    for (const AgingRow& r : rows) missing.insert(key(r.grcd, r.code));
    // Asked apart: together they would scan the whole book instead of one index end each.
    const QVariant newestYear = db.scalar("select max(yun) from r_mast");
    // An empty r_mast returns early and leaves every lastdate as it was.
    if (newestYear.isNull()) return;
    const int newest = newestYear.toString().toInt();
    int first = -1;  // read once the newest year leaves a site without a date
    // Years are read from the newest down. The loop stops once every wanted site has a date, or
    // when it passes the oldest year.
    for (int year = newest; !missing.isEmpty(); --year) {
        if (year < newest) {
            // The oldest year is asked for at most once, and only when a second year is needed.
            if (first < 0) first = db.scalar("select min(yun) from r_mast").toString().toInt();
            if (year < first) break;
        }
        Query q = db.query(
            "select grcd, code, misu, max(ilja) from r_mast where yun = ? "
            "group by grcd, code, misu",
            {QString("%1").arg(year, 4, 10, QChar('0'))});
        QHash<QString, QString> found;
        auto note = [&found](const QString& k, const QString& day) {
            // A key not yet seen returns an empty string, so the first non-empty day always wins;
            // later days replace it only when they compare greater.
            if (day > found.value(k)) found[k] = day;
        };
        while (q.next()) {
            if (!q.value(1).isNull() && q.text(1) != kWholeCustomer)
                note(key(q.text(0), q.text(1)), q.text(3));
            if (q.text(2) == "G") note(key(q.text(0), kWholeCustomer), q.text(3));
        }
        // Only keys still missing are taken, so a date from a newer year is never replaced by an
        // older one. Found keys that were never wanted are ignored, because remove returns false
        // for them.
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            if (missing.remove(it.key())) last.insert(it.key(), it.value());
    }
    // A site with no sale in any year gets an empty lastdate.
    for (AgingRow& r : rows) r.lastdate = last.value(key(r.grcd, r.code));
}

// Reads the sites of the request, leaving out sites marked G. Kind 2 joins youngup on man_code, so
// a site whose salesperson code has no youngup row is not listed. Kind 1 compares grcode with the
// customer code followed by the site code.
std::vector<AgingRow> readSites(Database& db, const AgingRequest& request, int* salespersons) {
    std::vector<AgingRow> sites;
    const bool bySalesperson = request.kind == AgingKind::BySalesperson;
    QString sql = "select h.grcd, h.grcd_name, h.code, h.name, h.man_name, h.kawn_sa";
    QVariantList params;
    if (bySalesperson) {
        sql +=
            ", y.code, y.man from r_hyunjang h inner join youngup y on y.code = h.man_code "
            "where (h.misu is null or h.misu <> 'G')";
        if (request.salespersonRange) {
            sql += " and y.code >= ? and y.code <= ?";
            params << request.fromSalesperson << request.toSalesperson;
        }
    } else {
        sql += " from r_hyunjang h where (h.misu is null or h.misu <> 'G')";
        if (request.siteRange) {
            sql += " and h.grcode >= ? and h.grcode <= ?";
            params << request.fromCustomer + request.fromSite
                   << request.toCustomer + request.toSite;
        }
    }
    // The level condition is appended after the range, with its parameters in the same order as
    // its SQL.
    const SqlCondition level = levelCondition(request.level, "h.kawn_sa");
    sql += level.sql;
    params += level.params;
    Query q = db.query(sql, params);
    while (q.next()) {
        AgingRow r;
        r.grcd = q.text(0);
        r.grcd_name = q.text(1);
        r.code = q.text(2);
        r.code_name = q.text(3);
        r.man = q.text(4);
        r.kawn_sa = q.text(5);
        if (bySalesperson) {
            r.salesperson_code = q.text(6);
            r.salesperson = q.text(7);
        }
        sites.push_back(std::move(r));
    }
    if (bySalesperson) {
        QVariantList rangeParams;
        QString count = "select count(*) from youngup";
        if (request.salespersonRange) {
            count += " where code >= ? and code <= ?";
            rangeParams << request.fromSalesperson << request.toSalesperson;
        }
        *salespersons = int(db.scalar(count, rangeParams).toLongLong());
    }
    // Ordered here rather than by the database, whose collation differs between backends.
    std::sort(sites.begin(), sites.end(), [](const AgingRow& a, const AgingRow& b) {
        // For kind 1 salesperson_code is empty on every row, so the order starts at kawn_sa.
        return std::tie(a.salesperson_code, a.kawn_sa, a.grcd_name, a.code_name, a.grcd, a.code) <
               std::tie(b.salesperson_code, b.kawn_sa, b.grcd_name, b.code_name, b.grcd, b.code);
    });
    return sites;
}

}  // namespace

// Cuts the result of five_months into five 7-character pieces at offsets 0, 7, 14, 21 and 28.
std::array<QString, 5> agingMonths(const QString& month) {
    const QString five = codes::five_months(month.left(4), month.mid(5, 2));
    std::array<QString, 5> m;
    for (size_t i = 0; i < 5; ++i) m[i] = five.mid(int(i) * 7, 7);
    return m;
}

// A debt or zero is unpaid and is its own sales' unpaid part. A credit is kept only in sunsuul,
// leaving misuul and dsp unset so they print empty. For example, d = -300 gives ul -300 and
// sunsuul -300.
Bucket openingBucket(qint64 d) {
    Bucket b;
    b.ul = d;
    if (d >= 0) {
        b.misuul = d;
        b.dsp = d;
    } else {
        b.sunsuul = d;
    }
    return b;
}

// misuul and sunsuul are never both set, so t is either the older debt plus these sales or these
// sales less the older credit. For example, a credit of -300 and sales of 500 give t = 200, so
// misuul and dsp are 200. With sales of 100, t = -200 becomes the new credit. When t is exactly 0,
// sunsuul is set to 0.
Bucket nextBucket(const Bucket& older, qint64 sales) {
    const qint64 credit = std::abs(older.sunsuul.value_or(0));
    const qint64 t = older.misuul.value_or(0) + sales - credit;
    Bucket b;
    b.ul = t;
    if (t > 0) {
        b.misuul = t;
        b.dsp = sales - credit;
    } else {
        b.sunsuul = t;
    }
    return b;
}

void age(AgingRow& row, const std::array<QString, 5>& months, const QString& firstMisuDate,
         const SiteMovements& m) {
    const QString& f = firstMisuDate;
    // The months compare as 'yyyy-mm' text. When F is not after M5, the oldest bucket is the
    // balance through M5 less all receipts of M4 to M1. For example, 1000 less 1300 gives a credit
    // of -300.
    if (!(f > months[4])) put(row, 4, openingBucket(m.balanceM5 - m.receipts));
    // Runs i = 3, 2, 1, 0, so each bucket reads the one older than it, already filled.
    for (size_t i = 4; i-- > 0;) {
        // Months before F stay unset and print empty.
        if (f > months[i]) continue;
        if (f == months[i]) {
            put(row, i, openingBucket(m.balanceF - m.receiptsAfterF));
            continue;
        }
        // An unset older bucket counts as 0 in nextBucket.
        const Bucket older{row.ul[i + 1], row.misuul[i + 1], row.sunsuul[i + 1], row.dsp[i + 1]};
        put(row, i, nextBucket(older, m.sales[i]));
    }
}

AgingList buildAging(Database& db, const Session& session, const AgingRequest& request) {
    AgingList list;
    list.months = agingMonths(request.month);
    const auto& months = list.months;
    const QString& f = session.first_misu_date;

    std::vector<AgingRow> sites = readSites(db, request, &list.salespersons);
    list.sites = int(sites.size());

    using balances::Book;
    using balances::Span;
    const balances::Balances b(db, f);
    const auto atM5 = b.allSites({Span::ThroughMonth, months[4]}, Book::Sales);
    // F's index among M1 to M4, or -1 when F is M5 or outside them. In that case the balances
    // through F are not read at all.
    int fIndex = -1;
    for (int i = 0; i < 4; ++i)
        if (months[size_t(i)] == f) fIndex = i;
    std::vector<balances::SiteBalance> atF;
    if (fIndex >= 0) atF = b.allSites({Span::ThroughMonth, f}, Book::Sales);
    const MonthSums sums = monthSums(db, months);

    for (AgingRow& row : sites) {
        const QString k = key(row.grcd, row.code);
        SiteMovements m;
        // A site with no balance row counts a balance of 0.
        m.balanceM5 = balances::findSite(atM5, row.grcd, row.code).value_or(0);
        if (fIndex >= 0) m.balanceF = balances::findSite(atF, row.grcd, row.code).value_or(0);
        // A site with no lines in the four months gets an array of default values.
        const std::array<Exact, 4> sales = sums.sales.value(k);
        const std::array<Exact, 4> receipts = sums.receipts.value(k);
        Exact r, afterF;
        // Sales are rounded month by month, while receipts are added exactly and rounded once.
        // afterF takes only the indices below fIndex, the months newer than F: with F = M3 (fIndex
        // 2) it adds M1 and M2.
        for (size_t i = 0; i < 4; ++i) {
            m.sales[i] = sales[i].roundHalfEven();
            r = r + receipts[i];
            if (int(i) < fIndex) afterF = afterF + receipts[i];
        }
        m.receipts = r.roundHalfEven();
        m.receiptsAfterF = afterF.roundHalfEven();
        row.ipkum = m.receipts;
        age(row, months, f, m);
        // A site whose M1 balance is 0 or unset is dropped, although list.sites still counts it.
        if (row.ul[0].value_or(0) != 0) list.rows.push_back(std::move(row));
    }
    // Last dates are looked up only for the rows that were kept.
    fillLastDates(db, list.rows);
    return list;
}

}  // namespace mixdesk::aging
