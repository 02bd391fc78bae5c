/*
 * Builds the daily sales journal. It takes the day, month and year figures of daily_figures and
 * forms private, government and total rows from them. It draws three blocks in the page header
 * band: sales quantity and amount, receipts in cash and bills, and the balance grid. The report is
 * then laid out with no detail rows, and the same figures are collected as rows for an optional
 * spreadsheet. dailyJournalDefinition exposes it as the daily-journal report, with the date read
 * from the request.
 */
#include "books/daily_journal_report.h"

#include "books/daily_figures.h"
#include "books/daily_receivables_report.h"
#include "core/database.h"
#include "core/session.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk {

namespace {

// Height of one text row, in the same units as the layout's positions. Each row of every block
// advances y by this amount.
constexpr double kLine = 7;
// Row labels in the order private, government, total, matching r = 0, 1 and 2 below.
const char* const kRows[] = {"사 급", "관 급", "합 계"};
const char* const kPeriods[] = {"일 계", "월 누 계", "년 누 계"};

}  // namespace

report::ReportDocument dailyJournalReport(Database& db, const Session& session, const QString& date,
                                          const QDateTime& printedAt, bool sheet) {
    const QString level = session.login_level;
    // Government is exactly class K, and private is every other class the login level shows, so
    // the level filters only the private figures.
    const auto gov = [](const QString& c) { return c == "K"; };
    const auto pri = [&](const QString& c) { return c != "K" && daily::levelShows(level, c); };
    const auto bySales = daily::salesByClass(db, date);
    const auto byReceipts = daily::receiptsByClass(db, date);
    const auto priSales = daily::addClasses(bySales, pri),
               govSales = daily::addClasses(bySales, gov);
    const auto priPaid = daily::addClasses(byReceipts, pri),
               govPaid = daily::addClasses(byReceipts, gov);
    // Cash and bills of all receipts, whatever the class or level.
    const auto allPaid = daily::addClasses(byReceipts, [](const QString&) { return true; });
    const daily::BalanceSplit split = daily::balanceSplit(db, session.first_misu_date, level, date);
    // Receipts here leave out discounts and other income.
    const auto total = [](const daily::ReceiptSums& r) { return r.hyun + r.au + r.gi + r.dea; };

    report::Layout l;
    l.title = "판매일지";
    l.setLandscape();
    l.setMargins(33, 10, 5, 10);
    l.scale = 0.8;
    // Every horizontal position below is derived from this width.
    const double w = l.bodyWidth();
    report::Band& h = l.pageHeader;
    h.text(0, 3, w, 12, "레 미 콘    판 매 일 지").size(22).bold().center();
    h.text(0, 20, 24, 6, "판 매 일 :");
    h.text(24, 20, 60, 6, date);

    // Sales: quantity and amount blocks, one column per period.
    const double labelW = 24, cell = (w - labelW) / 6;
    // The six columns after the label are three periods of quantity followed by three of amount.
    double y = 30;
    h.line(0, y, w, y);
    h.text(labelW, y + 0.5, cell * 3, 6, "판  매  량").bold().center();
    h.text(labelW + cell * 3, y + 0.5, cell * 3, 6, "판 매 금 액").bold().center();
    y += kLine;
    // Block b's period p lands in column b*3+p, so the amount's year heading is column 5.
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 3; ++p)
            h.text(labelW + cell * (b * 3 + p), y + 0.5, cell, 6, kPeriods[p]).center();
    y += kLine;
    h.line(0, y, w, y);
    // The figures as a table too, for the spreadsheet: what, row, day, month, year.
    std::vector<QVariantList> table;
    for (int r = 0; r < 3; ++r) {
        h.text(0, y + 0.5, labelW, 6, kRows[r]).bold().center();
        QVariantList m3{"판매량", kRows[r]}, amount{"판매금액", kRows[r]};
        for (int p = 0; p < 3; ++p) {
            const daily::SalesSums& a = priSales[size_t(p)];
            const daily::SalesSums& g = govSales[size_t(p)];
            // The total row copies the private sums and adds the government ones, leaving both
            // inputs unchanged.
            const daily::SalesSums s = r == 0 ? a : r == 1 ? g : daily::SalesSums(a) += g;
            // Quantities print with two decimals, although they are summed with three.
            h.text(labelW + cell * p, y + 0.5, cell - 2, 6, report::formatNumber(s.m3, "%.2n"))
                .right();
            h.text(labelW + cell * (3 + p), y + 0.5, cell - 2, 6,
                   report::formatNumber(double(s.hap), "%.0n"))
                .right();
            // Each table row reads kind, row label, then day, month and year, in line with the
            // sheet headings.
            m3 << QVariant::fromValue(s.m3);
            amount << s.hap;
        }
        table.push_back(m3);
        table.push_back(amount);
        y += kLine;
    }
    h.line(0, y, w, y);

    // Receipts: per period cash, bills and the total.
    y += 4;
    h.line(0, y, w, y);
    h.text(labelW, y + 0.5, w - labelW, 6, "수 금 금 액").bold().center();
    y += kLine;
    // Nine columns: cash, bills and total for each of the three periods.
    const double part = (w - labelW) / 9;
    for (int p = 0; p < 3; ++p) {
        h.text(labelW + part * 3 * p, y + 0.5, part * 3, 6, kPeriods[p]).center();
        const char* const heads[] = {"현 금", "어 음", "계"};
        for (int k = 0; k < 3; ++k)
            h.text(labelW + part * (3 * p + k), y + kLine + 0.5, part, 6, heads[k]).center();
    }
    // This skips two lines, the period headings and the cash/bills/total subheadings beneath them.
    y += 2 * kLine;
    h.line(0, y, w, y);
    for (int r = 0; r < 3; ++r) {
        h.text(0, y + 0.5, labelW, 6, kRows[r]).bold().center();
        QVariantList cells[3] = {{"현금", kRows[r]}, {"어음", kRows[r]}, {"수금계", kRows[r]}};
        for (int p = 0; p < 3; ++p) {
            const daily::ReceiptSums& a = priPaid[size_t(p)];
            const daily::ReceiptSums& g = govPaid[size_t(p)];
            // In the total row, cash and bills come from allPaid, covering every class and level.
            // Its total column, however, adds only the private and government totals.
            const qint64 values[3] = {r == 0   ? a.hyun
                                      : r == 1 ? g.hyun
                                               : allPaid[size_t(p)].hyun,
                                      r == 0   ? a.au
                                      : r == 1 ? g.au
                                               : allPaid[size_t(p)].au,
                                      r == 0   ? total(a)
                                      : r == 1 ? total(g)
                                               : total(a) + total(g)};
            for (int k = 0; k < 3; ++k) {
                h.text(labelW + part * (3 * p + k), y + 0.5, part - 2, 6,
                       report::formatNumber(double(values[k]), "%.0n"))
                    .right();
                cells[k] << values[k];
            }
        }
        for (const QVariantList& c : cells) table.push_back(c);
        y += kLine;
    }
    h.line(0, y, w, y);

    // Balances of the day.
    y += 4;
    h.line(0, y, w, y);
    // names has the grid's shape, so names[r][k] labels values[r][k].
    const auto values = split.grid();
    const char* const names[3][3] = {{"관수선수", "민수선수", "선수 합계"},
                                     {"관수미수", "민수미수", "미수 합계"},
                                     {"관수합계", "민수합계", "총  합  계"}};
    // Each row holds three label and value pairs a third of the width apart. The label takes 30,
    // and the value is right-aligned in the rest less 6.
    const double third = w / 3;
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            h.text(third * k, y + 0.5, 30, 6, names[r][k]).bold();
            h.text(third * k + 30, y + 0.5, third - 36, 6,
                   report::formatNumber(double(values[size_t(r)][size_t(k)]), "%.0n"))
                .right();
            // Balance rows carry one value, which falls in the sheet's day column.
            table.push_back({"잔액", names[r][k], values[size_t(r)][size_t(k)]});
        }
        y += kLine;
    }
    h.line(0, y, w, y);
    // The header band grows to hold every block, since the report body stays empty.
    h.height = y + 2;

    report::addCommonPageFooter(l, {session.cur_saup_name, {}});
    // An invalid time leaves the layout's own printed-at value in place.
    if (printedAt.isValid()) l.printedAt = printedAt;
    // With empty Rows, each page consists of just the header and the footer.
    report::ReportDocument doc = report::layOut(l, report::Rows());
    // Only the three figure columns get a number mask. The kind and label columns stay plain text.
    if (sheet) {
        doc.sheet.headings = {"구분", "항목", "일 계", "월 누 계", "년 누 계"};
        doc.sheet.masks = {"", "", "#,##0.##", "#,##0.##", "#,##0.##"};
        doc.sheet.rows = std::move(table);
    }
    return doc;
}

report::ReportDefinition dailyJournalDefinition() {
    return {"daily-journal",
            "--date YYYY-MM-DD [--level P|Q|R] ([보고용] 통합)",
            {"--date", "--level"},
            {},
            [](report::ReportRequest& r) {
                // No print time is passed, so the invalid QDateTime keeps the layout's default.
                const QString date = dailyReportDate(r);
                return dailyJournalReport(r.db, r.session, date, {}, r.wantSheet);
            }};
}

}  // namespace mixdesk
