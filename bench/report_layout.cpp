// Laying out a long report: a daily-sales-like landscape layout with a group per customer,
// rules every third line and the common page footer, over enough rows for 1,000 pages.
#include <benchmark/benchmark.h>

#include "report/engine.h"
#include "report/frame.h"
#include "report/output.h"

using namespace mixdesk::report;

namespace {

// What the laid-out pages hold, in bytes: the cells and shapes with their texts.
double documentBytes(const ReportDocument& doc) {
    double bytes = 0;
    for (const Page& p : doc.pages) {
        bytes += sizeof(Page) + p.texts.capacity() * sizeof(TextCell) +
                 p.lines.capacity() * sizeof(LineShape) + p.boxes.capacity() * sizeof(BoxShape) +
                 p.images.capacity() * sizeof(ImageShape);
        for (const TextCell& t : p.texts) bytes += t.text.capacity() * sizeof(QChar);
    }
    return bytes;
}

Rows salesRows(int count) {
    Rows rows(
        {"grcd_name", "code_name", "standard", "m3", "danga", "kum", "vatkum", "hap", "man_name"});
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double m3 = 6 + (i % 40) * 0.25;
        const double kum = m3 * 68000;
        rows.append({QString("거래처%1").arg(i / 25, 4, 10, QChar('0')),
                     QString("현장 %1").arg(i % 7), "25-21-150", m3, 68000.0, kum,
                     double(qint64(kum / 10)), kum + double(qint64(kum / 10)), "김담당"});
    }
    return rows;
}

Layout salesLayout() {
    Layout l;
    l.setLandscape();
    l.pageHeader.height = 25;
    l.pageHeader.text(0, 2, l.bodyWidth(), 10, "[ 판   매   일   보 ]").size(18).bold().center();
    l.columnHeader.height = 8;
    l.columnHeader.text(0, 1.5, 40, 5, "거래처");
    l.detail.height = 5.5;
    const char* fields[] = {"grcd_name", "code_name", "standard", "m3",      "danga",
                            "kum",       "vatkum",    "hap",      "man_name"};
    const char* masks[] = {"", "", "", "#,##0.00", "#,##0", "#,##0", "#,##0", "#,##0", ""};
    for (int i = 0; i < 9; ++i) l.detail.field(i * 30, 0.25, 29, 5, fields[i], masks[i]);
    l.rowRule.every = 3;
    l.sum("m3", "m3", 2, "customer");
    l.sum("kum", "kum", 0, "customer");
    l.sum("total", "hap", 0);
    Group& g = l.addGroup("customer", "grcd_name");
    g.footer.height = 5.5;
    g.footer.computed(
        90, 0.25, 29, 5, [](const Context& c) { return QVariant::fromValue(c.sum("m3")); }, "%.2n");
    g.footer.computed(
        150, 0.25, 29, 5, [](const Context& c) { return QVariant::fromValue(c.sum("kum")); },
        "%.0n");
    addCommonPageFooter(l, {"대한레미콘(주)", "QP-702-01"});
    return l;
}

void BM_LayOutThousandPages(benchmark::State& state) {
    const Rows rows = salesRows(int(state.range(0)));
    const Layout layout = salesLayout();
    int pages = 0;
    double bytes = 0;
    for (auto _ : state) {
        ReportDocument doc = layOut(layout, rows);
        pages = doc.pageCount();
        bytes = documentBytes(doc);
        benchmark::DoNotOptimize(doc);
    }
    // Memory grows by the same small amount per page kept for the preview.
    state.counters["pages"] = pages;
    state.counters["kb_per_page"] = bytes / 1024 / std::max(pages, 1);
}
// About 27 lines and a footer per page: 27,000 rows make roughly 1,000 pages.
BENCHMARK(BM_LayOutThousandPages)->Arg(27000)->Unit(benchmark::kMillisecond);

void BM_PageText(benchmark::State& state) {
    const ReportDocument doc = layOut(salesLayout(), salesRows(2700));
    for (auto _ : state) benchmark::DoNotOptimize(documentText(doc));
    state.counters["pages"] = doc.pageCount();
}
BENCHMARK(BM_PageText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
