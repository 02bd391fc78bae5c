#include "receivables/statistics.h"

#include <QHash>
#include <algorithm>
#include <tuple>

#include "core/balances.h"
#include "core/bulk_insert.h"
#include "core/database.h"
#include "core/money.h"

namespace mixdesk::receivables {

namespace {

using money::Exact;

const char* const kWholeCustomer = "000";
const QString kDay = "yyyy-MM-dd";

QString key(const QString& grcd, const QString& code) {
    return grcd + QChar(0x1f) + code;
}

Exact number(const QVariant& v) {
    return v.isNull() ? Exact() : Exact::fromDouble(v.toDouble());
}

struct SalesSums {
    QString first, last;
    Exact year, lastYear365;
};

struct ReceiptSums {
    Exact year, billsNotDue;
};

qint64 daysBetween(const QString& from, const QDate& to) {
    const QDate d = QDate::fromString(from, kDay);
    return d.isValid() ? d.daysTo(to) : 0;
}

QVariant dateOrNull(const QString& day) {
    return day.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(day);
}

}  // namespace

qint64 turnoverDays(qint64 balance, qint64 sales365) {
    if (sales365 <= 0) return 0;
    // balance * 365 / sales365, halves away from zero, in integers.
    const qint64 n = balance * 365;
    const qint64 q = (2 * (n < 0 ? -n : n) + sales365) / (2 * sales365);
    return n < 0 ? -q : q;
}

QString statusOf(qint64 days) {
    if (days >= 0 && days <= 120) return "정상";
    if (days >= 121 && days <= 180) return "관리";
    return "불량";
}

std::vector<SiteStatistics> computeStatistics(Database& db, const QString& firstMisuDate,
                                              const QDate& date) {
    const QString day = date.toString(kDay);
    const QString year = day.left(4);
    // The 365 days up to D: after D - 365, through D.
    const QString yearAgo = date.addDays(-365).toString(kDay);
    // The books begin at the initial balances; a bill received before them was never counted.
    const QString booksBegin = firstMisuDate.isEmpty() ? QString() : firstMisuDate + "-01";

    std::vector<SiteStatistics> sites;
    {
        Query q = db.query("select grcd, code, misu from r_hyunjang");
        while (q.next()) {
            SiteStatistics s;
            s.grcd = q.text(0);
            s.code = q.text(1);
            sites.push_back(std::move(s));
        }
    }
    std::sort(sites.begin(), sites.end(), [](const SiteStatistics& a, const SiteStatistics& b) {
        return std::tie(a.grcd, a.code) < std::tie(b.grcd, b.code);
    });

    using balances::Book;
    using balances::Span;
    const balances::Balances b(db, firstMisuDate);
    const auto through = b.allSites({Span::ThroughDay, day}, Book::Sales);
    const auto carried = b.allSites({Span::CarriedIn, year}, Book::Sales);

    // The year and the 365 days up to D, read as one window of rows: at most two years.
    const QString dayBeforeYear = QString("%1-12-31").arg(year.toInt() - 1, 4, 10, QChar('0'));
    const QString windowAfter = std::min(yearAgo, dayBeforeYear);
    QHash<QString, QString> lastReceipt;
    QHash<QString, SalesSums> sales;
    {
        // Each line counted for its own site and, when marked G, for '000' too.
        Query q = db.query(
            "select grcd, code, misu, sum(case when yun = ? then hap end), "
            "sum(case when ilja > ? then hap end) "
            "from r_mast where ilja > ? and ilja <= ? group by grcd, code, misu",
            {year, yearAgo, windowAfter, day});
        while (q.next()) {
            const Exact y = number(q.value(3)), d = number(q.value(4));
            auto add = [&](const QString& k) {
                SalesSums& to = sales[k];
                to.year = to.year + y;
                to.lastYear365 = to.lastYear365 + d;
            };
            if (!q.value(1).isNull() && q.text(1) != kWholeCustomer) add(key(q.text(0), q.text(1)));
            if (q.text(2) == "G") add(key(q.text(0), kWholeCustomer));
        }
    }
    {
        // The first and last sale and the last receipt through D, a few steps down each site's
        // index rather than every row of the history; '000' holds its customer's lines marked G.
        const QString site = "m.grcd = h.grcd and m.code = h.code";
        const QString merged = "m.grcd = h.grcd and m.misu = 'G'";
        auto saleOf = [](const QString& which, const char* order) {
            return "(select m.ilja from r_mast m where " + which +
                   " and m.yun <= ? and m.ilja <= ? order by m.yun " + order + ", m.ilja " + order +
                   " limit 1)";
        };
        Query q = db.query(
            "select h.grcd, h.code, case when h.code = '000' then " + saleOf(merged, "asc") +
                " else " + saleOf(site, "asc") + " end, case when h.code = '000' then " +
                saleOf(merged, "desc") + " else " + saleOf(site, "desc") +
                " end, (select r.ilja from r_ipkum r where r.grcd = h.grcd and r.code = h.code "
                "and r.yun <= ? and r.ilja <= ? order by r.yun desc, r.ilja desc limit 1) "
                "from r_hyunjang h",
            {year, day, year, day, year, day, year, day, year, day});
        while (q.next()) {
            SalesSums& sl = sales[key(q.text(0), q.text(1))];
            sl.first = q.text(2);
            sl.last = q.text(3);
            lastReceipt.insert(key(q.text(0), q.text(1)), q.text(4));
        }
    }
    QHash<QString, ReceiptSums> receipts;
    {
        Query q = db.query(
            "select grcd, code, sum(coalesce(hyun, 0) + coalesce(au, 0) + coalesce(gi, 0) + "
            "coalesce(hal, 0) + coalesce(dea, 0)) "
            "from r_ipkum where yun = ? and ilja <= ? group by grcd, code",
            {year, day});
        while (q.next()) receipts[key(q.text(0), q.text(1))].year = number(q.value(2));
        // Bills still running at D, found by their maturity whatever their age (a bound on the
        // receipt date would draw the planner to the date index); those received after D or
        // before the books began do not count.
        Query b = db.query("select grcd, code, ilja, au from r_ipkum where last_date > ?", {day});
        while (b.next()) {
            const QString received = b.text(2);
            if (received > day || received < booksBegin) continue;
            ReceiptSums& r = receipts[key(b.text(0), b.text(1))];
            r.billsNotDue = r.billsNotDue + number(b.value(3));
        }
    }

    for (SiteStatistics& s : sites) {
        const QString k = key(s.grcd, s.code);
        const SalesSums sl = sales.value(k);
        const ReceiptSums rc = receipts.value(k);
        // A site of grouping G is not listed by the balances: its balance is carried on '000'.
        s.misu_kum = balances::findSite(through, s.grcd, s.code).value_or(0);
        s.jun_year_misu = balances::findSite(carried, s.grcd, s.code).value_or(0);
        s.mido_au = rc.billsNotDue.roundHalfEven();
        s.sil_misukum = s.misu_kum + s.mido_au;
        s.first_sale_date = sl.first;
        s.last_sale_date = sl.last;
        s.last_sukum_date = lastReceipt.value(k);
        s.year_maechul = sl.year.roundHalfEven();
        s.year_sukum = rc.year.roundHalfEven();
        const qint64 sales365 = sl.lastYear365.roundHalfEven();
        s.oemae_receive = turnoverDays(s.misu_kum, sales365);
        s.sil_receive = turnoverDays(s.sil_misukum, sales365);
        s.pan_bu = daysBetween(sl.last, date);
        s.sukum_bu = daysBetween(s.last_sukum_date, date);
    }
    return sites;
}

int misu_ilja(Database& db, const QString& firstMisuDate, const QDate& date,
              const std::function<void(int, int)>& progress) {
    // Every site's figures come from the books as of one moment.
    Transaction t = Transaction::snapshot(db, "statistics r_hyunjang");
    const std::vector<SiteStatistics> sites = computeStatistics(db, firstMisuDate, date);
    // The figures are staged in a temporary table and the sites updated by one joined statement:
    // an update per site is a round trip per site on a server.
    const QStringList figures = {
        "misu_kum",      "sil_misukum", "first_sale_date", "last_sale_date", "last_sukum_date",
        "oemae_receive", "sil_receive", "year_maechul",    "year_sukum",     "mido_au",
        "jun_year_misu", "pan_bu",      "sukum_bu"};
    const QStringList dates = {"first_sale_date", "last_sale_date", "last_sukum_date"};
    const auto valuesOf = [](const SiteStatistics& s) {
        return QVariantList{double(s.misu_kum),
                            double(s.sil_misukum),
                            dateOrNull(s.first_sale_date),
                            dateOrNull(s.last_sale_date),
                            dateOrNull(s.last_sukum_date),
                            double(s.oemae_receive),
                            double(s.sil_receive),
                            double(s.year_maechul),
                            double(s.year_sukum),
                            double(s.mido_au),
                            double(s.jun_year_misu),
                            double(s.pan_bu),
                            double(s.sukum_bu)};
    };
    if (db.backend() == Backend::Firebird) {
        // Firebird's update names one table only: one prepared update a site, in this transaction.
        QStringList sets;
        for (const QString& f : figures) sets << f + " = ?";
        Statement update = db.prepare("update r_hyunjang set " + sets.join(", ") +
                                      ", job_date = ? where grcd = ? and code = ?");
        const int total = int(sites.size());
        int done = 0, updated = 0;
        for (const SiteStatistics& s : sites) {
            updated += update.exec(valuesOf(s) << date.toString(kDay) << s.grcd << s.code);
            ++done;
            if (progress && (done % 50 == 0 || done == total)) progress(done, total);
        }
        t.commit();
        return updated;
    }
    QStringList columns = {"grcd varchar(4)", "code varchar(3)"};
    for (const QString& f : figures)
        columns << f + (dates.contains(f) ? " varchar(10)" : " double precision");
    db.exec("create temporary table misu_ilja_stage (" + columns.join(", ") + ")");
    {
        BulkInsert stage(db, "misu_ilja_stage", QStringList{"grcd", "code"} + figures);
        const int total = int(sites.size());
        int done = 0;
        for (const SiteStatistics& s : sites) {
            stage.add(QVariantList{s.grcd, s.code} + valuesOf(s));
            ++done;
            if (progress && (done % 50 == 0 || done == total)) progress(done, total);
        }
        stage.finish();
    }
    QStringList sets;
    for (const QString& f : figures) sets << f + " = s." + f;
    const int updated = db.exec("update r_hyunjang set " + sets.join(", ") +
                                    ", job_date = ? from misu_ilja_stage s "
                                    "where r_hyunjang.grcd = s.grcd and r_hyunjang.code = s.code",
                                {date.toString(kDay)});
    db.exec("drop table misu_ilja_stage");
    t.commit();
    return updated;
}

}  // namespace mixdesk::receivables
