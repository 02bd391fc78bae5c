/*
 * Builds the daily sales and receipts printout: one row per sales line of the day, grouped by
 * customer and site, with each site's receipts and balance through the day shown once on its first
 * row. Receipts, sales lines and balances are read first; then one ordered pass over everyone
 * active on the day decides, per site and receivable letter, which row carries the receipts and
 * the balance. The summary adds day, month and year totals split between government and private
 * customers by class and by login level, followed by a three-by-three block of balance figures.
 * `dailySalesReceiptsDefinition` exposes it to the command line.
 */
#include "books/daily_sales_receipts_report.h"

#include <QHash>
#include <QSet>
#include <cmath>

#include "books/daily_figures.h"
#include "books/daily_receivables_report.h"
#include "core/balances.h"
#include "core/database.h"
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

// Column placement in millimetres; the last column ends at 252 + 25 = 277, the body width left by
// the 16 mm and 4 mm side margins.
struct Col {
    double x, w;
};
// A4 landscape, 16 mm left and 4 mm right: 277 mm.
constexpr Col kCustomer{0, 34}, kSite{34, 38}, kStandard{72, 18}, kM3{90, 16}, kDanga{106, 14},
    kKum{120, 22}, kVatkum{142, 18}, kHap{160, 22}, kCash{182, 20}, kBills{202, 20}, kDue{222, 8},
    kPaid{230, 22}, kBalance{252, 25};
constexpr double kLine = 5.5;

using Key = std::pair<QString, QString>;

// One site's receipts of the day: cash in hyun, bills in au, and the latest due date among the
// rows that have a bill.
struct SiteReceipts {
    qint64 hyun = 0, au = 0;
    QString due;  // the latest due date of the day's bills
};

// Each row is the four names, six sales values, four receipt values and the balance, 15 in all, in
// this order.
const QStringList kColumns = {"grcd", "code",  "grcd_name", "code_name", "standard",
                              "m3",   "danga", "kum",       "vatkum",    "hap",
                              "hyun", "au",    "au_days",   "ipkum",     "misukum"};

// Period index to variable prefix: index 0 gives "day.", so the summary reads names such as
// "month.pri.kum".
const char* const kPeriodNames[] = {"day", "month", "year"};

}  // namespace

report::ReportDocument dailySalesReceiptsReport(Database& db, const Session& session,
                                                const QString& date, const QImage& approval,
                                                const QDateTime& printedAt, bool sheet) {
    // Days to a bill's due date count from the print time when one is given, so a fixed printedAt
    // gives the same figures on any day.
    const QDate today = (printedAt.isValid() ? printedAt : QDateTime::currentDateTime()).date();

    // The day's receipts per site, cash and bills.
    QHash<Key, SiteReceipts> receipts;
    {
        // Only rows with a nonzero au take part in the latest due date, so cash rows cannot push
        // it later.
        Query q = db.query(
            "select grcd, code, coalesce(sum(hyun), 0), coalesce(sum(au), 0), "
            "max(case when au <> 0 then last_date end) from r_ipkum where ilja = ? "
            "group by grcd, code",
            {date});
        while (q.next())
            receipts[{q.text(0), q.text(1)}] = {won(q.number(2)), won(q.number(3)), q.text(4)};
    }
    // The day's sales lines per site.
    QHash<Key, std::vector<QVariantList>> salesLines;
    {
        // Ordered by seq so that each site's lines print in entry order and its first line is the
        // one that carries the receipts.
        Query q = db.query(
            "select grcd, code, standard, m3, danga, kum, vatkum, hap from r_mast "
            "where ilja = ? order by grcd, code, seq",
            {date});
        while (q.next())
            salesLines[{q.text(0), q.text(1)}].push_back(
                {q.text(2), QVariant::fromValue(Decimal::fromDouble(q.number(3), 3)),
                 won(q.number(4)), won(q.number(5)), won(q.number(6)), won(q.number(7))});
    }
    // Balances through the day for all sites, with a per-site read as the fallback for any site
    // the bulk result lacks.
    const balances::Balances b(db, session.first_misu_date);
    const balances::Period through{balances::Span::ThroughDay, date};
    const auto all = b.allSites(through, balances::Book::Sales);
    const auto balanceOf = [&](const QString& grcd, const QString& code) {
        if (const auto m = balances::findSite(all, grcd, code)) return *m;
        return b.site(grcd, code, through, balances::Book::Sales);
    };

    // Who was active on the day, once per customer, receivable letter and site.
    Query activity = db.query(
        "select grcd, max(grcd_name), misu, code, max(code_name) from ("
        "select grcd, grcd_name, coalesce(misu, '') as misu, code, code_name from r_mast "
        "where ilja = ? union all "
        "select grcd, grcd_name, coalesce(misu, '') as misu, code, code_name from r_ipkum "
        "where ilja = ?) a group by grcd, misu, code order by grcd, misu, code",
        {date, date});
    // printedSites keeps a site from printing twice when it appears under two receivable letters;
    // shownReceipts keeps receipts from being counted twice when a customer's '000' entry is
    // reached from several merged sites.
    report::Rows rows(kColumns);
    QSet<Key> printedSites;   // a site's lines print once
    QSet<Key> shownReceipts;  // a site's receipts show once, on the first line that carries them
    // Appends hyun, au, days to due and their sum; a key already shown yields zeros. Example: a
    // bill due ten days after today gives 10, and an overdue one gives a negative count.
    const auto receiptsOn = [&](const Key& key, QVariantList& row) {
        SiteReceipts r;
        if (!shownReceipts.contains(key)) r = receipts.value(key);
        shownReceipts.insert(key);
        QVariant days;
        if (r.au != 0 && !r.due.isEmpty()) {
            const QDate due = QDate::fromString(r.due, "yyyy-MM-dd");
            if (due.isValid()) days = today.daysTo(due);
        }
        row << r.hyun << r.au << days << r.hyun + r.au;
    };
    // Within one customer, ordering by misu places 'G' sites ahead of 'T', so a merged site takes
    // the '000' receipts before the customer row is reached.
    while (activity.next()) {
        const QString grcd = activity.text(0), misu = activity.text(2), code = activity.text(3);
        const Key site{grcd, code};
        if (printedSites.contains(site)) continue;
        const QVariantList names = {grcd, code, activity.text(1), activity.text(4)};
        if (misu == "T") {
            // Receipts booked on the customer row: printed unless a merged site carried them.
            if (shownReceipts.contains(site)) continue;
            QVariantList row = names;
            // Six empty values stand for the sales columns this row does not have.
            row << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
            receiptsOn(site, row);
            rows.append(row << balanceOf(grcd, code));
            printedSites.insert(site);
            continue;
        }
        printedSites.insert(site);
        const auto lines = salesLines.find(site);
        // A site active only through receipts prints one row without sales.
        if (lines == salesLines.end()) {
            QVariantList row = names;
            row << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
            receiptsOn(site, row);
            rows.append(row << balanceOf(grcd, code));
            continue;
        }
        // Example: a site with three lines shows its receipts and balance on line one, and zeros
        // with no due days on lines two and three.
        bool first = true;
        for (const QVariantList& line : *lines) {
            QVariantList row = names + line;
            if (!first) {
                row << 0 << 0 << QVariant() << 0 << 0;
            } else if (misu == "G") {
                // A merged site: the customer's receipts and balance on '000', on the first
                // line of the first such site that prints.
                const Key customer{grcd, "000"};
                // Later merged sites of the same customer show 0 in all four receipt columns and 0
                // balance, so the totals count the customer once.
                if (shownReceipts.contains(customer)) {
                    row << 0 << 0 << QVariant() << 0 << 0;
                } else {
                    receiptsOn(customer, row);
                    row << balanceOf(grcd, "000");
                }
            } else {
                receiptsOn(site, row);
                row << balanceOf(grcd, code);
            }
            rows.append(row);
            first = false;
        }
    }

    // Day, month and year: government (K, and L of the second class) only for levels that see
    // them; the private side as the level shows it.
    const QString level = session.login_level;
    // Level R sees no government figures: class K goes only to the government side, and L moves to
    // the private side only for the levels that see government.
    const bool government = level != Session::kLevelR;
    const auto gov = [&](const QString& c) { return government && c == "K"; };
    const auto pri = [&](const QString& c) {
        if (c == "L") return government;
        return c != "K" && daily::levelShows(level, c);
    };
    // Per-class sums for the day, month and year, added into one array per side by the predicates
    // above.
    const auto bySales = daily::salesByClass(db, date);
    const auto byReceipts = daily::receiptsByClass(db, date);
    const auto govSales = daily::addClasses(bySales, gov),
               priSales = daily::addClasses(bySales, pri);
    const auto govPaid = daily::addClasses(byReceipts, gov),
               priPaid = daily::addClasses(byReceipts, pri);
    const daily::BalanceSplit split = daily::balanceSplit(db, session.first_misu_date, level, date);

    report::Layout l;
    l.title = "판매 및 입금 일보";
    l.setLandscape();
    l.setMargins(16, 10, 4, 10);
    const double w = l.bodyWidth();
    // For each period, three sides become variables; "all" is a copy of the government sums with
    // the private sums added.
    for (int p = 0; p < 3; ++p) {
        const std::pair<const char*, std::pair<daily::SalesSums, daily::ReceiptSums>> sides[] = {
            {"gov", {govSales[size_t(p)], govPaid[size_t(p)]}},
            {"pri", {priSales[size_t(p)], priPaid[size_t(p)]}},
            {"all",
             {daily::SalesSums(govSales[size_t(p)]) += priSales[size_t(p)],
              daily::ReceiptSums(govPaid[size_t(p)]) += priPaid[size_t(p)]}}};
        for (const auto& [side, sums] : sides) {
            const QString k = QString("%1.%2.").arg(kPeriodNames[p], side);
            const auto& [s, r] = sums;
            l.setVariable(k + "m3", QVariant::fromValue(s.m3));
            l.setVariable(k + "kum", s.kum);
            l.setVariable(k + "vatkum", s.vatkum);
            l.setVariable(k + "hap", s.hap);
            l.setVariable(k + "hyun", r.hyun);
            l.setVariable(k + "au", r.au);
            l.setVariable(k + "paid", r.paid());
        }
    }

    report::Band& h = l.pageHeader;
    h.height = 26;
    h.text(0, 3, w, 10, "   판매 및 입금 일보   ").size(18).bold().center();
    h.text(0, 17, 100, 5, report::longDate(date));
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);

    report::Band& c = l.columnHeader;
    c.height = 12;
    c.line(0, 0, w, 0);
    // The middle rule runs only under the two grouped headings, from the supply amount to the
    // receipt total, splitting them into two header lines.
    c.line(kKum.x, 6, kPaid.x + kPaid.w, 6);
    c.line(0, 12, w, 12);
    const std::pair<Col, const char*> tall[] = {
        {kCustomer, "거 래 처 명"}, {kSite, "현    장    명"}, {kStandard, "규   격"},
        {kM3, "수량(㎥)"},          {kDanga, "단    가"},      {kBalance, "당일미수금"}};
    for (const auto& [col, text] : tall) c.text(col.x, 3.5, col.w, 5, text).center().bold();
    c.text(kKum.x, 0.5, kHap.x + kHap.w - kKum.x, 5, "매    출    금    액").center().bold();
    c.text(kCash.x, 0.5, kPaid.x + kPaid.w - kCash.x, 5, "입    금    내    용").center().bold();
    const std::pair<Col, const char*> low[] = {{kKum, "공 급 가 액"},
                                               {kVatkum, "세    액"},
                                               {kHap, "합 계 액"},
                                               {kCash, "현  금"},
                                               {{kBills.x, kBills.w + kDue.w}, "어  음"},
                                               {kPaid, "계"}};
    for (const auto& [col, text] : low) c.text(col.x, 6.5, col.w, 5, text).center().bold();

    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kCustomer.x, 0.25, kCustomer.w, 5, "grcd_name").titled("거래처명");
    d.field(kSite.x, 0.25, kSite.w, 5, "code_name").titled("현장명");
    d.field(kStandard.x, 0.25, kStandard.w, 5, "standard").center().titled("규격");
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right().titled("수량");
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga", "#,###").right().titled("단가");
    d.field(kKum.x, 0.25, kKum.w, 5, "kum", "#,###").right().titled("공급가액");
    d.field(kVatkum.x, 0.25, kVatkum.w, 5, "vatkum", "#,###").right().titled("세액");
    d.field(kHap.x, 0.25, kHap.w, 5, "hap", "#,###").right().titled("합계액");
    d.field(kCash.x, 0.25, kCash.w, 5, "hyun", "#,###").right().titled("현금");
    d.field(kBills.x, 0.25, kBills.w, 5, "au", "#,###").right().titled("어음");
    // Due days print in 7-point type to fit the 8 mm column.
    d.field(kDue.x, 0.25, kDue.w, 5, "au_days").right().size(7).titled("만기일수");
    d.field(kPaid.x, 0.25, kPaid.w, 5, "ipkum", "#,###").right().titled("계");
    d.field(kBalance.x, 0.25, kBalance.w, 5, "misukum", "#,##0").right().titled("당일미수금");

    const std::pair<Col, const char*> summed[] = {
        {kM3, "m3"},     {kKum, "kum"},  {kVatkum, "vatkum"}, {kHap, "hap"},
        {kCash, "hyun"}, {kBills, "au"}, {kPaid, "ipkum"}};
    // Running sums over the printed rows; the zeros on follow-up lines keep each site's receipts
    // counted once.
    for (const auto& [col, f] : summed) l.sum(f, f, QString(f) == "m3" ? 3 : 0);

    report::Band& s = l.summary;
    s.line(0, 0.5, w, 0.5);
    double y = 1.5;
    s.text(kCustomer.x, y, 30, 5, "[일 계]").bold();
    for (const auto& [col, f] : summed) {
        const QString name = f;
        s.computed(
             col.x, y, col.w, 5,
             [name](const report::Context& x) { return QVariant::fromValue(x.sum(name)); },
             name == "m3" ? "#,##0.00" : "#,##0")
            .right();
    }
    // After the day line comes a 1 mm gap and a rule; each summary line below sits kLine further
    // down.
    y += kLine + 1;
    s.line(0, y - 0.5, w, y - 0.5);
    const char* const blocks[] = {"[일 계]", "[월 계]", "[년 계]"};
    const std::pair<const char*, const char*> sides[] = {
        {"gov", "[관     수]"}, {"pri", "[민 수 계]"}, {"all", "[합     계]"}};
    const std::pair<Col, const char*> figures[] = {
        {kM3, "m3"},     {kKum, "kum"},  {kVatkum, "vatkum"}, {kHap, "hap"},
        {kCash, "hyun"}, {kBills, "au"}, {kPaid, "paid"}};
    // Nine lines: three periods times three sides, the period label only on each period's first
    // line, and 1 mm between periods.
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 3; ++k) {
            if (k == 0) s.text(kCustomer.x, y, 30, 5, blocks[p]).bold();
            s.text(kSite.x, y, 30, 5, sides[k].second).bold();
            for (const auto& [col, f] : figures)
                s.variable(col.x, y, col.w, 5,
                           QString("%1.%2.%3").arg(kPeriodNames[p], sides[k].first, f),
                           QString(f) == "m3" ? "%.2n" : "%.0n")
                    .right()
                    .size(8);
            y += kLine;
        }
        y += 1;
    }
    s.line(0, y - 0.5, w, y - 0.5);
    // Three rows of three balance figures at kSite.x plus 0, 80 and 160 mm, each a 24 mm label
    // followed by a 40 mm value, so the last ends at 258 mm.
    const auto balancesBlock = split.grid();
    const char* const balanceNames[3][3] = {{"관수선수", "민수선수", "선수합계"},
                                            {"관수미수", "민수미수", "미수합계"},
                                            {"관수계", "민수계", "합  계"}};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            const double x = kSite.x + k * 80;
            s.text(x, y, 24, 5, balanceNames[r][k]).bold();
            const QString name = QString("balance.%1.%2").arg(r).arg(k);
            l.setVariable(name, balancesBlock[size_t(r)][size_t(k)]);
            s.variable(x + 24, y, 40, 5, name, "%.0n").right();
        }
        y += kLine;
    }
    // The band height follows the final y: 1.5 + 6.5 + 9 × 5.5 + 3 + 3 × 5.5 + 1 = 78 mm.
    s.height = y + 1;

    // This report draws its own footer: the company name centred and the paper size at the right.
    report::Band& f = l.pageFooter;
    f.height = 9;
    f.line(0, 1, w, 1);
    f.text(w / 2 - 50, 3, 100, 5, session.cur_saup_name).bold().size(10).center();
    f.text(w - 40, 3, 40, 5, "A4(210*297)mm").size(8).right();
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, rows);
}

report::ReportDefinition dailySalesReceiptsDefinition() {
    return {"daily-sales-receipts",
            "--date YYYY-MM-DD [--level P|Q|R] ([보고용] 판매 및 입금)",
            {"--date", "--level"},
            {},
            [](report::ReportRequest& r) {
                const QString date = dailyReportDate(r);
                return dailySalesReceiptsReport(r.db, r.session, date,
                                                report::approvalPicture(r.settings.pictureFolder()),
                                                {}, r.wantSheet);
            }};
}

}  // namespace mixdesk
