/*
 * Builds the daily receivables printout from two grouped passes over the month up to the date, one
 * on r_mast for sales and one on r_ipkum for receipts, plus per-site balances from before the
 * month. Each site row from r_hyunjang then combines the balance before the month, what moved it
 * inside the month before the day, and the day's figures into the balances before and after the
 * day. The layout prints the rows with day totals; the month totals are set as variables because
 * they are filtered by class, not by the printed sites. `dailyReceivablesDefinition` exposes the
 * same report to the command line.
 */
#include "books/daily_receivables_report.h"

#include <QHash>
#include <cmath>

#include "books/daily_figures.h"
#include "core/balances.h"
#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/level_filter.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

using daily::won;
using report::Decimal;

namespace {

// Column placement in millimetres from the body's left edge, with its header text; the last column
// ends at 249 + 28 = 277, the full body width.
struct Col {
    double x, w;
    const char* head;
};
// A4 landscape body: 277 mm.
constexpr Col kNo{0, 10, "번호"}, kCustomer{10, 40, "거래처"}, kSite{50, 45, "현    장"},
    kMan{95, 18, "담당자"}, kM3{113, 18, "판매량"}, kBefore{131, 24, "미수금"},
    kKum{155, 24, "판매액"}, kVatkum{179, 20, "판매세액"}, kPaid{199, 24, "입금액"},
    kBalance{223, 24, "잔  액"}, kTel{249, 28, "전화번호"};
constexpr double kLine = 5.5;

using Key = std::pair<QString, QString>;

// One site's day sales: m3 kept as a Decimal with three places, kum and vatkum as whole won; +=
// lets several grouped rows fold into one site, or into a customer's merged '000' entry.
struct DaySales {
    Decimal m3{0, 3};
    qint64 kum = 0, vatkum = 0;
    DaySales& operator+=(const DaySales& o) {
        m3 += o.m3;
        kum += o.kum;
        vatkum += o.vatkum;
        return *this;
    }
};

// The row schema; the values appended in the site loop must keep exactly this order, 18 entries.
const QStringList kColumns = {"grcd",        "code",   "grcd_name", "code_name", "man",
                              "ground_tel",  "m3",     "junmisu",   "misu",      "sunsu",
                              "kum",         "vatkum", "ipkum",     "jankum",    "misujankum",
                              "sunsujankum", "ulmisu", "ulsunsu"};

}  // namespace

// The level is applied to the request before the report runs, so the session read afterwards
// carries it.
QString dailyReportDate(report::ReportRequest& r) {
    const QString date = report::dayOption(r);
    report::applyLevelOption(r);
    return date;
}

report::ReportDocument dailyReceivablesReport(Database& db, const Session& session,
                                              const QString& date, const QImage& approval,
                                              const QDateTime& printedAt, bool sheet) {
    // The balances before the month, then one pass over the month's rows to the date: the day's
    // figures per site, what moved the balances before the day, and the month by class. The
    // year before the month is read once, by the balances.
    const QString monthStart = date.left(7) + "-01";
    // Decides whether a kawn_sa class counts toward the month totals for the login level; the site
    // rows are filtered separately, by the SQL level condition.
    const auto shown = [&](const QString& cls) {
        return daily::levelShows(session.login_level, cls);
    };
    // sales is keyed by (grcd, code); merged is keyed by (grcd, empty) and gathers only misu 'G'
    // lines for the customer's '000' row; moved holds each key's change before the day within the
    // month.
    QHash<Key, DaySales> sales, merged;
    QHash<Key, qint64> paid, moved;
    DaySales month;
    qint64 monthPaid = 0;
    {
        // Columns 4 to 6 sum only the date itself, column 7 sums hap for month days before the
        // date, and columns 8 to 10 sum the whole month through the date, all in one scan.
        Query q = db.query(
            "select grcd, code, misu, coalesce(kawn_sa, ''), "
            "coalesce(sum(case when ilja = ? then m3 end), 0), "
            "coalesce(sum(case when ilja = ? then kum end), 0), "
            "coalesce(sum(case when ilja = ? then vatkum end), 0), "
            "coalesce(sum(case when ilja < ? then hap end), 0), coalesce(sum(m3), 0), "
            "coalesce(sum(kum), 0), coalesce(sum(vatkum), 0) from r_mast "
            "where ilja >= ? and ilja <= ? group by grcd, code, misu, coalesce(kawn_sa, '')",
            {date, date, date, date, monthStart, date});
        while (q.next()) {
            const QString grcd = q.text(0), code = q.text(1);
            const bool wholeCustomer = q.text(2) == "G";
            const DaySales s{Decimal::fromDouble(q.number(4), 3), won(q.number(5)),
                             won(q.number(6))};
            // A 'G' line still counts for its own site here and is also added to the merged
            // customer entry.
            sales[{grcd, code}] += s;
            if (wholeCustomer) merged[{grcd, {}}] += s;
            // As the balances count a line: for its site, and for '000' when marked G.
            const qint64 hap = won(q.number(7));
            // Example: a 'G' line on site 001 with 1,000 hap before the day adds 1,000 to both
            // (grcd, 001) and (grcd, 000); a line with a null code or code '000' moves only
            // through the 'G' branch.
            if (!q.value(1).isNull() && code != "000") moved[{grcd, code}] += hap;
            if (wholeCustomer) moved[{grcd, "000"}] += hap;
            if (shown(q.text(3)))
                month += {Decimal::fromDouble(q.number(8), 3), won(q.number(9)), won(q.number(10))};
        }
    }
    {
        // The five payment columns, each null read as 0, summed once per row.
        const QString amount =
            "coalesce(hyun, 0) + coalesce(au, 0) + coalesce(gi, 0) + coalesce(hal, 0) + "
            "coalesce(dea, 0)";
        Query q = db.query(
            QString("select grcd, code, coalesce(kawn_sa, ''), "
                    "coalesce(sum(case when ilja = ? then %1 end), 0), "
                    "coalesce(sum(case when ilja < ? then %1 end), 0), coalesce(sum(%1), 0) "
                    "from r_ipkum where ilja >= ? and ilja <= ? "
                    "group by grcd, code, coalesce(kawn_sa, '')")
                .arg(amount),
            {date, date, monthStart, date});
        while (q.next()) {
            const Key key{q.text(0), q.text(1)};
            // Receipts are not merged like sales: each stays on the site it was booked to, and
            // receipts before the day lower that site's moved balance.
            paid[key] += won(q.number(3));
            moved[key] -= won(q.number(4));
            if (shown(q.text(2))) monthPaid += won(q.number(5));
        }
    }
    // Balances up to the end of the previous month, read for all sites at once and looked up per
    // site below.
    const balances::Balances b(db, session.first_misu_date);
    const auto beforeMonth =
        b.allSites({balances::Span::BeforeMonth, date.left(7)}, balances::Book::Sales);
    // Before the initial balances every balance is 0, whatever rows exist.
    const bool noBalances =
        !session.first_misu_date.isEmpty() && date.left(7) < session.first_misu_date;

    // Merged 'G' sites get no row of their own; the order by kawn_sa, grcd_name and code fixes the
    // printed sequence.
    const SqlCondition level = levelCondition(session.login_level);
    Query sites = db.query(
        "select grcd, code, grcd_name, name, man_name, ground_tel from r_hyunjang "
        "where (misu <> 'G' or misu is null)" +
            level.sql + " order by kawn_sa, grcd_name, code",
        level.params);
    report::Rows rows(kColumns);
    while (sites.next()) {
        const QString grcd = sites.text(0), code = sites.text(1);
        // A '000' row shows the sum of the customer's 'G' sites, never its own sales entry.
        const DaySales s = code == "000" ? merged.value({grcd, {}}) : sales.value({grcd, code});
        const qint64 ipkum = paid.value({grcd, code});
        const qint64 ulmisu = balances::findSite(beforeMonth, grcd, code).value_or(0);
        // Example: 500,000 before the month plus 150,000 sold and minus 30,000 received earlier in
        // the month gives 620,000; with 100,000 kum, 10,000 vatkum and 50,000 paid on the day,
        // jankum is 680,000.
        const qint64 junmisu = noBalances ? 0 : ulmisu + moved.value({grcd, code});
        const qint64 jankum = junmisu + s.kum + s.vatkum - ipkum;
        // A site with a balance before the day but no quantity, kum or receipt still prints unless
        // that balance, plus any vatkum, comes to 0.
        if (s.m3.isZero() && s.kum == 0 && ipkum == 0 && jankum == 0) continue;
        // Each signed balance is also split into a positive part (misu, misujankum, ulmisu) and
        // the rest (sunsu, sunsujankum, ulsunsu), so the summary can total receivables and
        // prepayments apart.
        rows.append({grcd, code, sites.text(2), sites.text(3), sites.text(4), sites.text(5),
                     QVariant::fromValue(s.m3), junmisu, junmisu >= 0 ? junmisu : 0,
                     junmisu < 0 ? junmisu : 0, s.kum, s.vatkum, ipkum, jankum,
                     jankum > 0 ? jankum : 0, jankum > 0 ? 0 : jankum, ulmisu >= 0 ? ulmisu : 0,
                     ulmisu < 0 ? ulmisu : 0});
    }

    report::Layout l;
    l.title = "일일 미수금 현황";
    l.setLandscape();
    l.setMargins(10, 10, 10, 10);
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 30;
    h.text(0, 3, w, 10, "[일일 미수금 현황]").size(18).bold().center();
    h.text(0, 17, 22, 5, "품      명 :");
    h.text(22, 17, 80, 5, session.cur_japum);
    h.text(0, 23, 22, 5, "일      자 :");
    h.text(22, 23, 80, 5, report::longDate(date));
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);

    const Col all[] = {kNo,  kCustomer, kSite, kMan,     kM3, kBefore,
                       kKum, kVatkum,   kPaid, kBalance, kTel};
    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    for (const Col& col : all) c.text(col.x, 1.5, col.w, 5, col.head).center().bold();

    // A running row counter that the detail band's number column reads.
    l.count("no");
    report::Band& d = l.detail;
    d.height = kLine;
    d.computed(kNo.x, 0.25, kNo.w, 5, [](const report::Context& x) {
         return QVariant(x.count("no"));
     }).center();
    d.field(kCustomer.x, 0.25, kCustomer.w, 5, "grcd_name");
    d.field(kSite.x, 0.25, kSite.w, 5, "code_name");
    d.field(kMan.x, 0.25, kMan.w, 5, "man");
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kBefore.x, 0.25, kBefore.w, 5, "junmisu", "#,##0.##").right();
    d.field(kKum.x, 0.25, kKum.w, 5, "kum", "#,##0.##").right();
    d.field(kVatkum.x, 0.25, kVatkum.w, 5, "vatkum", "#,##0.##").right();
    d.field(kPaid.x, 0.25, kPaid.w, 5, "ipkum", "#,##0.##").right();
    d.field(kBalance.x, 0.25, kBalance.w, 5, "jankum", "#,##0.##").right();
    d.field(kTel.x, 0.25, kTel.w, 5, "ground_tel");
    l.rowRule.every = 3;  // the header sets the counter to 1: rules under lines 2, 5, 8, ...

    // Per-column running sums over the printed rows, m3 to three decimals and money to whole won;
    // the summary reads them by these names.
    for (const char* f :
         {"m3", "misu", "sunsu", "kum", "vatkum", "ipkum", "misujankum", "sunsujankum", "ulmisu"})
        l.sum(f, f, QString(f) == "m3" ? 3 : 0);
    l.setVariable("month.m3", QVariant::fromValue(month.m3));
    l.setVariable("month.kum", month.kum);
    l.setVariable("month.vatkum", month.vatkum);
    l.setVariable("month.ipkum", monthPaid);

    report::Band& s = l.summary;
    // Space for three summary lines below a 2 mm top gap, plus 1 mm at the bottom: 19.5 mm.
    s.height = 2 + 3 * kLine + 1;
    s.line(0, 0.5, w, 0.5);
    // Places a right-aligned field in a column that shows the named running sum.
    const auto total = [&s](const Col& col, double y, const QString& name, const char* mask) {
        s.computed(
             col.x, y, col.w, 5,
             [name](const report::Context& x) { return QVariant::fromValue(x.sum(name)); }, mask)
            .right();
    };
    double y = 2;
    s.text(kCustomer.x, y, 40, 5, "[일      계]").bold();
    total(kM3, y, "m3", "#,##0.00");
    total(kBefore, y, "misu", "#,##0.##");
    total(kKum, y, "kum", "#,##0.##");
    total(kVatkum, y, "vatkum", "#,##0.##");
    total(kPaid, y, "ipkum", "#,##0.##");
    total(kBalance, y, "misujankum", "#,##0.##");
    y += kLine;
    // The month line takes its sales and receipts from the month variables, but the before column
    // totals ulmisu, the printed sites' balance before the month.
    s.text(kCustomer.x, y, 40, 5, "[월      계]").bold();
    s.variable(kM3.x, y, kM3.w, 5, "month.m3", "#,##0.00").right();
    total(kBefore, y, "ulmisu", "#,##0.##");
    s.variable(kKum.x, y, kKum.w, 5, "month.kum", "#,##0.##").right();
    s.variable(kVatkum.x, y, kVatkum.w, 5, "month.vatkum", "#,##0.##").right();
    s.variable(kPaid.x, y, kPaid.w, 5, "month.ipkum", "#,##0.##").right();
    total(kBalance, y, "misujankum", "#,##0.##");
    y += kLine;
    // The prepayment line totals only the non-positive halves of the balances before and after the
    // day.
    s.text(kCustomer.x, y, 40, 5, "[선수금계]").bold();
    total(kBefore, y, "sunsu", "#,##0.##");
    total(kBalance, y, "sunsujankum", "#,##0.##");

    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});
    // Without a valid printedAt, the layout keeps its own print time.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, rows);
}

report::ReportDefinition dailyReceivablesDefinition() {
    return {"daily-receivables",
            "--date YYYY-MM-DD [--level P|Q|R] (일일미수금)",
            {"--date", "--level"},
            {},
            [](report::ReportRequest& r) {
                const QString date = dailyReportDate(r);
                return dailyReceivablesReport(r.db, r.session, date,
                                              report::approvalPicture(r.settings.pictureFolder()),
                                              {}, r.wantSheet);
            }};
}

}  // namespace mixdesk
