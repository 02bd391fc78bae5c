// The period reports of the sales and receipts books on the large demo plant (SQLite): each of
// material usage, bills received, receipts by salesperson and sales by standard over the last
// full month and the last year of the books, side by side with the floor of its query (the
// grouped sums or the listed rows it needs, read and thrown away).
//
//   bench_periods [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (shared with the other benches)

#include <QDate>

#include "bench_plant.h"
#include "periods/period_reports.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;

struct Span {
    const char* name;
    QString from, to;
};
std::vector<Span> spans;

using Build = report::ReportDocument (*)(Database&, const Session&, const PeriodReportRequest&);
struct Kind {
    const char* name;
    Build build;
    QString floor;  // the query over ? .. ?
    int listing;    // columns the floor reads from every row; 0: the grouped sums
};

const Kind kinds[] = {
    {"material_usage", &materialUsageReport,
     "select sum(m3), ilja, remi_code, standard from r_mast where ilja >= ? and ilja <= ? "
     "group by ilja, remi_code, standard",
     0},
    {"bills_received", &billsReceivedReport,
     "select au, grcd, code, code_name, card_num, last_date, bank, ilja, grcd_name, man_name, "
     "memo from r_ipkum where ilja >= ? and ilja <= ? and au <> 0",
     11},
    {"receipts_by_salesperson", &receiptsBySalespersonReport,
     "select hyun, au, gi, hal, dea, lee, ilja, jun, man_code, man_name, grcd_name, code_name, "
     "card_num, last_date, bank from r_ipkum where ilja >= ? and ilja <= ? "
     "order by man_code, ilja, jun",
     15},
    {"sales_by_standard", &salesByStandardReport,
     "select sum(hap), sum(kum), sum(vatkum), sum(m3), sum(danga), count(danga), standard, "
     "kind, kawn_sa from r_mast where ilja >= ? and ilja <= ? group by standard, kind, kawn_sa",
     0},
};

void registerAll() {
    for (const Span& span : spans)
        for (const Kind& k : kinds) {
            const PeriodReportRequest r{span.from, span.to, {}, {}, {}, false};
            benchmark::RegisterBenchmark(
                (QString("%1/%2").arg(k.name, span.name)).toStdString().c_str(),
                [build = k.build, r](benchmark::State& state) {
                    int pages = 0;
                    for (auto _ : state) pages = build(*db, session, r).pageCount();
                    state.counters["pages"] = pages;
                })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                (QString("%1_floor/%2").arg(k.name, span.name)).toStdString().c_str(),
                [sql = k.floor, listing = k.listing, r](benchmark::State& state) {
                    for (auto _ : state) {
                        if (listing)
                            bench::readRows(*db, sql, {r.from, r.to}, listing);
                        else
                            bench::runSums(*db, {{sql, {r.from, r.to}}});
                    }
                })
                ->Unit(benchmark::kMillisecond);
        }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        db = bench::openLargePlant(session);
    } catch (const DbError& e) {
        bench::say(e.userMessage());
        return 1;
    }
    const QDate last =
        QDate::fromString(db->scalar("select max(ilja) from r_mast").toString(), "yyyy-MM-dd");
    const QDate monthStart = QDate(last.year(), last.month(), 1).addMonths(-1);
    spans = {
        {"month", monthStart.toString("yyyy-MM-dd"),
         monthStart.addMonths(1).addDays(-1).toString("yyyy-MM-dd")},
        {"year", last.addYears(-1).addDays(1).toString("yyyy-MM-dd"), last.toString("yyyy-MM-dd")}};
    bench::say(QString("month %1 .. %2, year %3 .. %4")
                   .arg(spans[0].from, spans[0].to, spans[1].from, spans[1].to));
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db.reset();
    return 0;
}
