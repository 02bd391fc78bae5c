/*
 * Builds the printouts of the monthly requests. Each of three builders turns a request into a
 * report::Layout of bands, groups and running sums, plus a report::Rows table whose column names
 * the layout's fields and sums refer to. monthlyReport picks the builder by kind and hands both to
 * report::layOut. Reports 1 and 2 share one builder and differ in grouping, page breaks and the
 * salesperson column. monthlyDefinitions exposes the same four printouts as command-line reports,
 * whose options requestOf turns into a MonthlyRequest before the same path runs.
 */
#include "statements/monthly_report.h"

#include "core/dates.h"
#include "core/iso.h"
#include "core/money.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk::statements {

namespace {

// A column's left edge and width; a report's header, detail and footer items all use the same Col,
// so titles, figures and totals line up.
struct Col {
    double x, w;
};
// Height of one printed line. Multi-line bands stack their items at multiples of it; for example,
// the second line of the sites footer sits at 1.5 + 5.5 = 7.
constexpr double kLine = 5.5;

// What each builder returns. The field, group and sum names used in the layout must match the
// column names of the rows.
struct Built {
    report::Layout layout;
    report::Rows rows;
};

// Every whole-won money value of the three reports goes into the rows through this, as a double.
QVariant amount(qint64 v) {
    return QVariant(double(v));
}

// Prints the running sum `name` as it stands when the band prints. In a group footer that is the
// group's total; in the summary it is the total over the range the sum was declared for.
report::Item& sumItem(report::Band& b, Col c, double y, const QString& name, const char* mask) {
    return b
        .computed(
            c.x, y, c.w, 5,
            [name](const report::Context& x) { return QVariant::fromValue(x.sum(name)); }, mask)
        .right();
}

// Title, product text, period and the approval stamp of reports 1 to 3.
void addTitle(report::Layout& l, const Session& session, const QString& title,
              const MonthlyRequest& r, bool monthWords, const QImage& approval,
              report::ImageWhen when) {
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 32;
    h.text(0, 3, w, 10, title).size(16).bold().center();
    h.text(0, 16, 25, 5, "품      명 :");
    h.text(25, 16, 60, 5, session.cur_japum);
    h.text(0, 22, 25, 5, "기      간 : ");
    h.text(25, 22, 20, 5, r.from);
    // The kinds report passes monthWords true and prints "월부터"/"월까지" after the months; the sites
    // reports use the plain words.
    h.text(45, 22, 15, 5, monthWords ? "월부터" : "부터");
    h.text(60, 22, 20, 5, r.to);
    h.text(80, 22, 15, 5, monthWords ? "월까지" : "까지");
    // The approval picture goes on the first page, or, for report 2, on the first page of each
    // salesperson's group.
    report::addApprovalPicture(l, approval, when);
}

// Tqr_mastipkum_f1: sales, receipts and balance per site, one group (report 1) or one group
// per salesperson on its own pages (report 2).
Built sitesReport(Database& db, const Session& session, const MonthlyRequest& r,
                  const QImage& approval) {
    const bool bySalesperson = r.kind == MonthlyKind::BySalesperson;
    const std::vector<SiteMonths> sites = monthlySites(db, session, r);
    report::Layout l;
    l.title = bySalesperson ? "담당자별 판매 및 입금 현황" : "거래처별 판매 및 입금 현황";
    l.setLandscape();
    const double w = l.bodyWidth();
    addTitle(l, session,
             bySalesperson ? "[담당자별 판매 및 입금 현황]" : "[거래처별 판매 및 입금 현황]", r,
             false, approval,
             bySalesperson ? report::ImageWhen::FirstPageOfGroup : report::ImageWhen::FirstPage);
    // The salesperson line at y 27 ends at 32, so the header is made 33 tall instead of 32.
    if (bySalesperson) {
        l.pageHeader.text(0, 27, 20, 5, "[담당자]").bold();
        l.pageHeader.field(20, 27, 50, 5, "man");
        l.pageHeader.height = 33;
    }

    // Money columns take a plant's 13-digit totals at the smallest figure size; the names give
    // up the room (they are cut, figures never).
    constexpr Col kCust{0, 34}, kSite{34, 39}, kPrev{73, 26}, kM3{99, 19}, kSold{118, 26},
        kHyun{144, 25}, kAu{169, 25}, kTot{194, 26}, kNow{220, 26}, kMan{246, 13}, kLast{259, 18};
    l.smallestFigure = 7.5;
    report::Band& c = l.columnHeader;
    c.height = 12;
    c.line(0, 0, w, 0);
    // This middle rule spans only the sales and receipt columns, under their two spanning titles.
    // The single-line headings stay undivided.
    c.line(kM3.x, 6, kTot.x + kTot.w, 6);
    c.line(0, 12, w, 12);
    c.text(kM3.x, 0.5, kM3.w + kSold.w, 5, "판                       매").center().bold();
    c.text(kHyun.x, 0.5, kHyun.w + kAu.w + kTot.w, 5, "입                           금")
        .center()
        .bold();
    // In report 2 the salesperson column gets an empty heading, matching its blank detail field.
    const std::pair<Col, QString> heads[] = {{kCust, "거래처"},
                                             {kSite, "현    장"},
                                             {kPrev, "전월미수"},
                                             {kNow, "현재잔액"},
                                             {kMan, bySalesperson ? QString() : "담당자"},
                                             {kLast, " 최종 거래일"}};
    for (const auto& [col, text] : heads) c.text(col.x, 3.5, col.w, 5, text).center().bold();
    const std::pair<Col, QString> subs[] = {
        {kM3, "수  량"}, {kSold, "합 계"}, {kHyun, "현 금"}, {kAu, "어 음"}, {kTot, "합 계"}};
    for (const auto& [col, text] : subs) c.text(col.x, 6.5, col.w, 5, text).center().bold();

    // Report 1 groups every row under the constant 1, so the group footer prints once as the grand
    // total. Report 2 keys on man_code, which gives one group per salesperson only because
    // monthlySites orders its sites by man_code first.
    report::Group& g = l.addGroup(
        "man", bySalesperson ? report::fieldValue("man_code")
                             : report::Value([](const report::Context&) { return QVariant(1); }));
    g.newPageAfter = bySalesperson;
    // Every sum restarts at each "man" group; m3 keeps 2 decimals and the money sums none.
    const char* const sums[] = {"ulmisu", "ulsunsu", "hap", "hyun", "au", "tot", "misu", "sunsu"};
    for (const char* s : sums) l.sum(s, s, 0, "man");
    l.sum("m3", "m3", 2, "man");

    report::Band& d = l.detail;
    d.height = kLine;
    d.field(kCust.x, 0.25, kCust.w, 5, "grcd_name");
    d.field(kSite.x, 0.25, kSite.w, 5, "code_name");
    d.field(kPrev.x, 0.25, kPrev.w, 5, "dsulmisu", "#,##0").right();
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kSold.x, 0.25, kSold.w, 5, "hap", "#,##0").right();
    d.field(kHyun.x, 0.25, kHyun.w, 5, "hyun", "#,##0").right();
    d.field(kAu.x, 0.25, kAu.w, 5, "au", "#,##0").right();
    d.field(kTot.x, 0.25, kTot.w, 5, "tot", "#,##0").right();
    d.field(kNow.x, 0.25, kNow.w, 5, "dsmisu", "#,##0").right();
    // Report 2 names the salesperson above the rows (a sheet column) and leaves this one blank.
    if (!bySalesperson) d.field(kMan.x, 0.25, kMan.w, 5, "man_1").center();
    d.field(kLast.x, 0.25, kLast.w, 5, "last_ilja").center();
    l.rowRule.every = 3;  // the header sets the counter to 1; each line raises it first

    // Two lines of totals. Receivables print on the first and advances on the second, for both the
    // opening and the closing balance.
    report::Band& f = g.footer;
    f.height = 2 * kLine + 2;
    f.line(0, 0.5, w, 0.5);
    f.text(kCust.x, 1.5, kCust.w, 5, "[합 계]").bold();
    f.text(kSite.x, 1.5, kSite.w, 5, "미수금").right();
    f.text(kSite.x, 1.5 + kLine, kSite.w, 5, "선수금").right();
    sumItem(f, kPrev, 1.5, "ulmisu", "#,##0");
    sumItem(f, kPrev, 1.5 + kLine, "ulsunsu", "#,##0");
    sumItem(f, kM3, 1.5, "m3", "#,##0.00");
    sumItem(f, kSold, 1.5, "hap", "#,##0");
    sumItem(f, kHyun, 1.5, "hyun", "#,##0");
    sumItem(f, kAu, 1.5, "au", "#,##0");
    sumItem(f, kTot, 1.5, "tot", "#,##0");
    sumItem(f, kNow, 1.5, "misu", "#,##0");
    sumItem(f, kNow, 1.5 + kLine, "sunsu", "#,##0");
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});

    // The column order here must match the order of the values appended below.
    report::Rows rows(
        {"grcd",      "grcd_name", "code",   "code_name", "man_code", "man",  "man_1", "m3",  "kum",
         "vatkum",    "hap",       "hyun",   "au",        "gi",       "hal",  "dae",   "lee", "tot",
         "last_ilja", "dsulmisu",  "dsmisu", "ulmisu",    "ulsunsu",  "misu", "sunsu"});
    rows.reserve(int(sites.size()));
    for (const SiteMonths& s : sites) {
        // Each balance is split into two columns so the footer totals receivables and advances
        // apart rather than netting them. For example, before 3,000 gives ulmisu 3,000 and ulsunsu
        // 0; before −5,000 gives ulmisu 0 and ulsunsu −5,000.
        const qint64 before = s.dsulmisu, now = s.dsmisu();
        rows.append({s.grcd,
                     s.grcd_name,
                     s.code,
                     s.code_name,
                     s.man_code,
                     s.man,
                     bySalesperson ? QString() : s.man,
                     s.m3,
                     amount(s.kum),
                     amount(s.vatkum),
                     amount(s.hap),
                     amount(s.hyun),
                     amount(s.au),
                     amount(s.gi),
                     amount(s.hal),
                     amount(s.dae),
                     amount(s.lee),
                     amount(s.tot()),
                     s.last_ilja,
                     amount(before),
                     amount(now),
                     amount(before > 0 ? before : 0),
                     amount(before > 0 ? 0 : before),
                     amount(now > 0 ? now : 0),
                     amount(now > 0 ? 0 : now)});
    }
    return {std::move(l), std::move(rows)};
}

// Tqr_kwan_sa_f: per standard four lines by customer kind and their subtotal.
Built kindsReport(Database& db, const Session& session, const MonthlyRequest& r,
                  const QImage& approval) {
    const std::vector<StandardKinds> list = salesByCustomerKind(db, r);
    report::Layout l;
    l.title = "규격별 (관.민수)판매 내역서";
    l.setLandscape();
    const double w = l.bodyWidth();
    addTitle(l, session, "[규격별 (관.민수)판매 내역서]", r, true, approval,
             report::ImageWhen::FirstPage);
    // The seven columns run from 0 to 277 across the landscape body.
    constexpr Col kStd{0, 40}, kKind{40, 30}, kLabel{70, 30}, kM3{100, 40}, kKum{140, 45},
        kVat{185, 45}, kHap{230, 47};
    report::Band& c = l.columnHeader;
    c.height = 8;
    c.line(0, 0, w, 0);
    c.line(0, 8, w, 8);
    // The kind heading spans both the kind field and the row-label column beside it.
    const std::pair<Col, const char*> heads[] = {
        {kStd, "규 격"},           {{kKind.x, kKind.w + kLabel.w}, "구  분"},
        {kM3, "판     매     량"}, {kKum, "금        액"},
        {kVat, "세        액"},    {kHap, "합        계"}};
    for (const auto& [col, text] : heads) c.text(col.x, 1.5, col.w, 5, text).center().bold();

    // The four prefixes pair, in order, with the labels, the summary labels and the four sums of a
    // StandardKinds. salesByCustomerKind fills those sums by kawn_sa K, L, S and T. The columns
    // are "standard", "kind", then prefix by prefix "k_m3", "k_kum", … "s1_hap", 18 in all.
    const char* const prefixes[] = {"k", "k1", "s", "s1"};
    const char* const labels[] = {"관수1", "관수2", "민수1", "민수2"};
    const char* const totals[] = {"관 수1", "관 수2", "민 수1", "민 수2"};
    const char* const parts[] = {"m3", "kum", "vatkum", "hap"};
    const Col cols[] = {kM3, kKum, kVat, kHap};
    QStringList columns{"standard", "kind"};
    for (const char* p : prefixes)
        for (const char* part : parts) columns << QString("%1_%2").arg(p, part);

    report::Band& d = l.detail;
    // Each record prints five lines, one per kind plus a subtotal. The extra 1 leaves room for the
    // rule drawn at 5 * kLine + 0.5.
    d.height = 5 * kLine + 1;
    d.field(kStd.x, 0.25, kStd.w, 5, "standard").center();
    d.field(kKind.x, 0.25, kKind.w, 5, "kind").center();
    for (int i = 0; i < 5; ++i) {
        const double y = 0.25 + i * kLine;
        d.text(kLabel.x, y, kLabel.w, 5, i < 4 ? labels[i] : "소   계").center();
        for (int j = 0; j < 4; ++j) {
            const char* mask = j == 0 ? "#,##0.00" : "#,##0";
            if (i < 4) {
                d.field(cols[j].x, y, cols[j].w, 5, QString("%1_%2").arg(prefixes[i], parts[j]),
                        mask)
                    .right();
            } else {
                // The subtotal line adds the record's own four values of the part as Decimals,
                // with 2 places for m3 and 0 for money. For example, k_m3 10.25 + s_m3 3.5 gives
                // 13.75.
                const QString part = parts[j];
                d.computed(
                     cols[j].x, y, cols[j].w, 5,
                     [part, prefixes](const report::Context& x) {
                         report::Decimal s;
                         s.decimals = part == "m3" ? 2 : 0;
                         for (const char* p : prefixes)
                             s += report::Decimal::fromDouble(
                                 x.number(QString("%1_%2").arg(p, part)), s.decimals);
                         return QVariant::fromValue(s);
                     },
                     mask)
                    .right();
            }
        }
    }
    d.line(0, 5 * kLine + 0.5, w, 5 * kLine + 0.5);
    for (const char* p : prefixes)
        for (const char* part : parts) {
            const QString name = QString("%1_%2").arg(p, part);
            // These sums have no group, so they run over the whole report and the summary prints
            // grand totals.
            l.sum(name, name, QString(part) == "m3" ? 2 : 0);
        }

    report::Band& s = l.summary;
    s.height = 6 * kLine + 2;
    s.text(kStd.x, 1, kStd.w + kKind.w, 5, "<규격 합계>").bold();
    for (int i = 0; i < 5; ++i) {
        const double y = 1 + i * kLine;
        s.text(kLabel.x, y, kLabel.w, 5, i < 4 ? totals[i] : "소   계").center().bold();
        for (int j = 0; j < 4; ++j) {
            const char* mask = j == 0 ? "#,##0.00" : "#,##0";
            if (i < 4) {
                sumItem(s, cols[j], y, QString("%1_%2").arg(prefixes[i], parts[j]), mask);
                continue;
            }
            const QString part = parts[j];
            s.computed(
                 cols[j].x, y, cols[j].w, 5,
                 [part, prefixes](const report::Context& x) {
                     // The summary subtotal starts from the report-wide "k_" sum of the part and
                     // adds the k1, s and s1 sums.
                     report::Decimal t = x.sum(QString("k_") + part);
                     for (int k = 1; k < 4; ++k)
                         t += x.sum(QString("%1_%2").arg(prefixes[k], part));
                     return QVariant::fromValue(t);
                 },
                 mask)
                .right();
        }
    }
    report::addCommonPageFooter(l, {session.cur_saup_name, iso_number(db, session.iso_doc_code)});

    report::Rows rows(columns);
    // Values are appended in the same prefix-by-prefix order as the columns, so k.sums must hold
    // the four kinds in the order of prefixes.
    for (const StandardKinds& k : list) {
        QVariantList v{k.standard, k.kind};
        for (const KindSums& s : k.sums)
            v << s.m3 << amount(s.kum) << amount(s.vatkum) << amount(s.hap);
        rows.append(v);
    }
    return {std::move(l), std::move(rows)};
}

// Tqr_geugouc_f: the private union-book sales per standard with the price figures, one
// standard per page, A4 portrait without a page footer.
Built priceReport(Database& db, const MonthlyRequest& r) {
    const PriceList list = pricesByStandard(db, r);
    report::Layout l;
    l.title = "규격별 거래 가격 현황";
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.height = 34;
    h.text(0, 3, w, 10, "규격별 거래 가격 현황").size(16).bold().center();
    // A rule under the title, indented 60 from each side.
    h.line(60, 13, w - 60, 13);
    h.text(0, 16, w, 5, r.from + " >>>> " + r.to).center();
    h.text(0, 22, 15, 5, "규 격:").bold();
    h.field(15, 22, 50, 5, "standard");
    h.text(w - 60, 22, 56, 5, "(V.A.T: 포함/단위:m³ 원)").right();
    constexpr Col kIlja{0, 25}, kName{25, 55}, kM3{80, 22}, kDanga{102, 22}, kHap{124, 30},
        kMemo{154, 36};
    const std::pair<Col, const char*> heads[] = {{kIlja, "거래 일자"}, {kName, "거래처 명"},
                                                 {kM3, "수 량"},       {kDanga, "단 가"},
                                                 {kHap, "금 액"},      {kMemo, "비 고"}};
    h.line(0, 28, w, 28);
    for (const auto& [col, text] : heads) h.text(col.x, 28.5, col.w, 5, text).center().bold();

    // One group per standard, with a page break after each. The breaks follow the data only
    // because pricesByStandard orders its lines by standard.
    report::Group& g = l.addGroup("standard", "standard");
    g.newPageAfter = true;
    l.sum("m3", "m3", 2, "standard");
    l.sum("hap", "hap", 0, "standard");
    report::Band& d = l.detail;
    d.height = kLine;
    d.frame = true;
    d.field(kIlja.x, 0.25, kIlja.w, 5, "ilja").center();
    d.field(kName.x + 1, 0.25, kName.w - 1, 5, "grcd_name");
    d.field(kM3.x, 0.25, kM3.w, 5, "m3", "#,##0.00").right();
    d.field(kDanga.x, 0.25, kDanga.w, 5, "danga_vat", "#,##0").right();
    d.field(kHap.x, 0.25, kHap.w, 5, "hap", "#,###,##0").right();
    d.field(kMemo.x + 1, 0.25, kMemo.w - 1, 5, "memo");

    // A totals line, then three price lines below it at one kLine each.
    report::Band& f = g.footer;
    f.height = 4 * kLine + 2;
    f.text(kName.x, 1, kName.w, 5, "합  계").center().bold();
    sumItem(f, kM3, 1, "m3", "#,##0.00");
    sumItem(f, kHap, 1, "hap", "#,##0");
    const char* const figures[] = {"최고단가", "평균단가", "최저단가"};
    const char* const fields[] = {"max_danga", "avg_danga", "min_danga"};
    for (int i = 0; i < 3; ++i) {
        f.text(kName.x, 1 + (i + 1) * kLine, kName.w, 5, figures[i]).center().bold();
        // The price fields take the row's values, which are the same on every row of a standard
        // because each row carries its standard's figures.
        f.field(kHap.x, 1 + (i + 1) * kLine, kHap.w, 5, fields[i], "#,##0").right();
    }

    // Looked up by standard below; operator[] yields default figures for a standard the list
    // lacks.
    std::map<QString, PriceFigures> byStandard(list.figures.begin(), list.figures.end());
    report::Rows rows({"standard", "ilja", "grcd_name", "m3", "danga_vat", "hap", "memo",
                       "max_danga", "avg_danga", "min_danga"});
    // Whole won, VAT included.
    auto vat = [](const money::Exact& danga) -> qint64 {
        // Adds VAT as 11/10 of the unit price, rounded half-even to whole won. For example, 65,455
        // × 11 / 10 = 72,000.5, which rounds to 72,000.
        return (danga * money::Exact(11)).dividedBy(money::Exact(10))->roundHalfEven();
    };
    for (const PriceLine& p : list.lines) {
        const PriceFigures& fig = byStandard[p.standard];
        // The maximum and minimum prices get VAT added like each line's price. The average goes in
        // as PriceFigures::average computes it from total and volume.
        rows.append({p.standard, p.ilja, p.grcd_name, p.m3, vat(p.danga), amount(p.hap), p.memo,
                     vat(fig.maxDanga), amount(fig.average()), vat(fig.minDanga)});
    }
    return {std::move(l), std::move(rows)};
}

// Builds a MonthlyRequest from a command-line report's options. Throws ReportOptionError when a
// range bound is missing or empty.
MonthlyRequest requestOf(report::ReportRequest& r, MonthlyKind kind) {
    MonthlyRequest m;
    m.kind = kind;
    std::tie(m.from, m.to) = report::monthPeriodOptions(r);
    m.bookKind = report::bookOption(r, {"sales", "tax"});
    m.skipZero = r.flag("--skip-zero");
    // Either option alone switches the range on, so both must then carry a value.
    if (r.options.contains("--range-from") || r.options.contains("--range-to")) {
        m.range = true;
        m.rangeFrom = r.option("--range-from");
        m.rangeTo = r.option("--range-to");
        if (m.rangeFrom.isEmpty() || m.rangeTo.isEmpty())
            throw report::ReportOptionError("--range-from and --range-to go together");
    }
    // The --level option is applied after the request fields are read and before the report runs.
    report::applyLevelOption(r);
    return m;
}

}  // namespace

// Kinds 1 and 2 share sitesReport, which tells them apart by request.kind.
report::ReportDocument monthlyReport(Database& db, const Session& session,
                                     const MonthlyRequest& request, const QImage& approval,
                                     const QDateTime& printedAt, bool sheet) {
    Built b;
    switch (request.kind) {
        case MonthlyKind::ByCustomer:
        case MonthlyKind::BySalesperson:
            b = sitesReport(db, session, request, approval);
            break;
        case MonthlyKind::ByCustomerKind:
            b = kindsReport(db, session, request, approval);
            break;
        case MonthlyKind::PriceByStandard:
            b = priceReport(db, request);
            break;
    }
    // An invalid printedAt, the default, leaves the layout's own print time in place.
    if (printedAt.isValid()) b.layout.printedAt = printedAt;
    // `sheet` asks the layout to collect a sheet alongside the document.
    b.layout.collectSheet = sheet;
    return report::layOut(b.layout, b.rows);
}

std::vector<report::ReportDefinition> monthlyDefinitions() {
    const QString usage =
        "--from YYYY-MM --to YYYY-MM [--book sales|tax] [--range-from X --range-to Y] "
        "[--level P|Q|R]";
    const QStringList options{"--from", "--to", "--book", "--range-from", "--range-to", "--level"};
    // Each definition accepts `options` and the --skip-zero flag. Its runner builds the request
    // and prints with the approval picture from the settings' picture folder, the default print
    // time and the caller's sheet choice.
    auto make = [&](const QString& name, MonthlyKind kind, const QString& extra) {
        return report::ReportDefinition{
            name, usage + extra, options, {"--skip-zero"}, [kind](report::ReportRequest& r) {
                const MonthlyRequest m = requestOf(r, kind);
                return monthlyReport(r.db, r.session, m,
                                     report::approvalPicture(r.settings.pictureFolder()), {},
                                     r.wantSheet);
            }};
    };
    return {make("monthly-by-customer", MonthlyKind::ByCustomer, " [--skip-zero]"),
            make("monthly-by-salesperson", MonthlyKind::BySalesperson, " [--skip-zero]"),
            make("monthly-by-sector", MonthlyKind::ByCustomerKind, {}),
            make("price-by-standard", MonthlyKind::PriceByStandard, {})};
}

}  // namespace mixdesk::statements
