/*
 * Builds the printed and spreadsheet forms of the daily sales performance report from one set of
 * figures. sections turns the computed figures and the month's extras into four captioned tables
 * of labelled lines, each cell a decimal with its display mask. layout draws those tables one
 * below another in the summary band under a page header, and sheet flattens the same sections into
 * rows, so page and spreadsheet show the same numbers. build computes figures and extras for a
 * date, lays the page out without record rows and attaches the sheet; dailyPerformanceDefinition
 * exposes build to the command line.
 */
#include "staff/daily_performance_report.h"

#include "core/dates.h"
#include "core/iso.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/rows.h"
#include "staff/staff_numbers.h"

namespace mixdesk::reports {

using money::Exact;

namespace {

// Height of each table row and width of the label column, in the layout's units.
constexpr double kRow = 6.5;
constexpr double kLabel = 42;

struct Cell {
    // The mask is used only when the value is drawn as text; the spreadsheet takes the bare value.
    report::Decimal value;
    const char* mask;
};
Cell qty(const Exact& v) {
    return {decimalOf(v, 2), "#,##0.00"};
}
Cell amount(qint64 v) {
    return {decimalOf(v), "#,##0"};
}
// A failed division (no target) prints "0.0".
Cell rate(const Exact& month, const Exact& target) {
    return {decimalOf(performanceRate(month, target), 1), "#,##0.0"};
}

struct Line {
    QString label;
    std::vector<Cell> cells;
};

struct Section {
    QString caption;
    QStringList heads;
    std::vector<Line> lines;
};

// Each line carries exactly one cell per heading of its section (5, 5, 3 and 3), which table
// relies on to place cells in columns.
std::vector<Section> sections(const DailyPerformance& f, const PerformanceExtras& e) {
    using P = DailyPerformance::Period;
    std::vector<Section> out;
    // The month quantities feed both the month column and the achievement rate.
    const Exact govMonth = f.govSales[P::Month].m3, priMonth = f.priSales[P::Month].m3;
    out.push_back({"1. 판매수량 실적 대비",
                   {"월 목 표 량", "금 일 실 적", "당 월 실 적", "년 총 실 적", "판 매 실 적(%)"},
                   {{"관      수",
                     {qty(e.targetGov), qty(f.govSales[P::Day].m3), qty(govMonth),
                      qty(f.govSales[P::Year].m3), rate(govMonth, e.targetGov)}},
                    {"민      수",
                     {qty(e.targetPri), qty(f.priSales[P::Day].m3), qty(priMonth),
                      qty(f.priSales[P::Year].m3), rate(priMonth, e.targetPri)}},
                    {"합      계",
                     {qty(e.targetGov + e.targetPri), qty(f.totalSales(P::Day).m3),
                      qty(f.totalSales(P::Month).m3), qty(f.totalSales(P::Year).m3),
                      rate(govMonth + priMonth, e.targetGov + e.targetPri)}}}});

    const auto moneyLine = [](const QString& label, qint64 broughtIn,
                              const std::array<SalesSums, 3>& sales) {
        return Line{
            label,
            {amount(broughtIn), amount(sales[P::Month].hap - sales[P::Day].hap),
             amount(sales[P::Day].hap), amount(sales[P::Month].hap), amount(sales[P::Year].hap)}};
    };
    // Sector totals per period in the same shape as one sector's sales, so moneyLine can take them
    // as a third line.
    const std::array<SalesSums, 3> all = {f.totalSales(P::Day), f.totalSales(P::Month),
                                          f.totalSales(P::Year)};
    out.push_back(
        {"2. 판매 금액",
         {"전 월 잔 액", "전일 누 계 액", "금 일 판 매 액", "당 월 판 매 액", "년 총 매 출 액"},
         {moneyLine("관      수", e.govBroughtIn, f.govSales),
          moneyLine("민      수", e.priBroughtIn, f.priSales),
          moneyLine("합      계", e.govBroughtIn + e.priBroughtIn, all)}});

    const auto receiptLine = [](const QString& label, const auto& value) {
        Line line{label, {}};
        // p runs over Day, Month and Year in that order, matching the three headings.
        for (int p = 0; p < 3; ++p) line.cells.push_back(amount(value(p)));
        return line;
    };
    const auto& g = f.govReceipts;
    const auto& r = f.priReceipts;
    // The public sector shows only cash, other and total, the private sector each kind; total()
    // leaves out lee, so the 합계 lines do not include the 이익 line shown above them.
    out.push_back({"3. 입금 현황",
                   {"금 일 입 금 액", "당 월 입 금 액", "년 총 입 금 액"},
                   {receiptLine("관수  현     금", [&](int p) { return g[p].hyun; }),
                    receiptLine("관수  기     타", [&](int p) { return g[p].other(); }),
                    receiptLine("관수  합     계", [&](int p) { return g[p].total(); }),
                    receiptLine("민수  현     금", [&](int p) { return r[p].hyun; }),
                    receiptLine("민수  어     음", [&](int p) { return r[p].au; }),
                    receiptLine("민수  기     타", [&](int p) { return r[p].gi; }),
                    receiptLine("민수  할     인", [&](int p) { return r[p].hal; }),
                    receiptLine("민수  대     체", [&](int p) { return r[p].dea; }),
                    receiptLine("민수  이     익", [&](int p) { return r[p].lee; }),
                    receiptLine("민수  합     계", [&](int p) { return r[p].total(); }),
                    receiptLine("총    합    계", [&](int p) { return f.totalReceipts(P(p)); })}});

    out.push_back({"4. 미수 현황",
                   {"관수 미수", "민수 미수", "총  합  계"},
                   {{"현 재 미 수",
                     {amount(f.govReceivable), amount(f.priReceivable),
                      amount(f.govReceivable + f.priReceivable)}}}});
    return out;
}

// A ruled table: a heading row of column titles over the lines; returns the y below it.
double table(report::Band& b, double y, double width, const Section& section) {
    b.text(0, y, width, 6, section.caption).bold().size(11);
    // The ruled table starts 7 below the caption's top.
    y += 7;
    const qsizetype columns = section.heads.size();
    // The label column keeps its width and the rest is split evenly: a width of 190 with 5 columns
    // gives (190 − 42) / 5 = 29.6.
    const double cellW = (width - kLabel) / double(columns);
    // One heading row plus one row per line: 3 lines give 4 × 6.5 = 26.
    const double bottom = y + kRow * double(section.lines.size() + 1);
    b.box(0, y, width, bottom - y);
    for (qsizetype i = 0; i < columns; ++i) {
        // A vertical rule at the left edge of each value column, the first one closing the label
        // column.
        b.line(kLabel + double(i) * cellW, y, kLabel + double(i) * cellW, bottom);
        b.text(kLabel + double(i) * cellW, y + 0.75, cellW, 5, section.heads[i]).center().bold();
    }
    for (size_t r = 0; r < section.lines.size(); ++r) {
        const Line& line = section.lines[r];
        const double top = y + kRow * double(r + 1);
        // Each line gets a rule above it, separating it from the heading or the previous line.
        b.line(0, top, width, top);
        b.text(1, top + 0.75, kLabel - 2, 5, line.label).center();
        for (size_t i = 0; i < line.cells.size(); ++i)
            b.text(kLabel + double(i) * cellW, top + 0.75, cellW - 2, 5,
                   report::formatNumber(line.cells[i].value, line.cells[i].mask))
                .right();
    }
    // The next section's caption starts 6 below this table.
    return bottom + 6;
}

}  // namespace

report::Layout DailyPerformanceReport::layout(const DailyPerformance& f, const PerformanceExtras& e,
                                              const QString& dateText,
                                              const QImage& approval) const {
    report::Layout l;
    l.title = "일일영업실적현황";
    l.setMargins(10, 10, 10, 10);
    // The width inside the margins, used for every section.
    const double w = l.bodyWidth();

    report::Band& h = l.pageHeader;
    h.height = 32;
    h.text(0, 4, w, 10, "  일 일 영 업 실 적 현 황").size(18).bold().center();
    h.text(0, 24, 22, 5, "작업 일자:");
    h.text(22, 24, 60, 5, dateText);
    report::addApprovalPicture(l, approval, report::ImageWhen::FirstPage);

    report::Band& s = l.summary;
    double y = 2;
    // y is threaded through the sections and the band's height is set to where the last one ends,
    // so all four fit.
    for (const Section& section : sections(f, e)) y = table(s, y, w, section);
    s.height = y;

    report::addCommonPageFooter(l,
                                {session_.cur_saup_name, iso_number(db_, session_.iso_doc_code)});
    return l;
}

report::Sheet DailyPerformanceReport::sheet(const DailyPerformance& f, const PerformanceExtras& e) {
    report::Sheet sheet;
    // Generic value headings leave room for the widest section's five columns; three-column
    // sections leave the last two empty.
    sheet.headings = {"구분", "항목", "1", "2", "3", "4", "5"};
    sheet.masks = {{}, {}, {}, {}, {}, {}, {}};
    for (const Section& section : sections(f, e)) {
        // Every section opens with a row holding its caption, an empty item and its column titles.
        QVariantList heads = {section.caption, QString()};
        for (const QString& head : section.heads) heads << head;
        sheet.rows.push_back(heads);
        for (const Line& line : section.lines) {
            // simplified collapses the runs of spaces of the printed labels, so "관      수" becomes
            // "관 수".
            QVariantList row = {section.caption, line.label.simplified()};
            for (const Cell& cell : line.cells) row << cell.value.toDouble();
            sheet.rows.push_back(row);
        }
    }
    return sheet;
}

report::ReportDocument DailyPerformanceReport::build(const QString& date, const QImage& approval,
                                                     const QDateTime& printedAt) const {
    DailyPerformanceService service(db_, session_);
    const DailyPerformance figures = service.compute(date);
    const PerformanceExtras extras = service.extras(date);
    report::Layout l = layout(figures, extras, date, approval);
    // An invalid time leaves the layout's own print time.
    if (printedAt.isValid()) l.printedAt = printedAt;
    // Everything is drawn in the bands, so no record rows are passed.
    report::ReportDocument doc = report::layOut(l, report::Rows());
    doc.sheet = sheet(figures, extras);
    return doc;
}

report::ReportDefinition dailyPerformanceDefinition() {
    return {"daily-performance",
            "--date YYYY-MM-DD [--level P|Q|R]",
            {"--date", "--level"},
            {},
            [](report::ReportRequest& r) {
                // The date and the level option are taken from the request before the report is
                // built and its figures are computed.
                const QString date = report::dayOption(r);
                report::applyLevelOption(r);
                return DailyPerformanceReport(r.db, r.session)
                    .build(date, report::approvalPicture(r.settings.pictureFolder()));
            }};
}

}  // namespace mixdesk::reports
