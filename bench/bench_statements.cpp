// The monthly sales-and-receipts printouts on the large demo plant (SQLite): the month of the
// last sale for all sites by customer (report 1) and by customer kind (report 3), each against
// the floor of the grouped sums it needs.
//
//   bench_statements [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program,
//                                        shared with the other benchmarks)

#include "bench_plant.h"

#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "statements/monthly_report.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;
QString lastMonth;

using bench::say;

void openPlant() {
    db = bench::openLargePlant(session);
    lastMonth = db->scalar("select max(ul) from r_mast").toString();
}

const char* const kPaid = bench::kPaidSum;

void runSums(const bench::SumQueries& queries) {
    bench::runSums(*db, queries);
}

statements::MonthlyRequest monthOf(statements::MonthlyKind kind) {
    statements::MonthlyRequest r;
    r.kind = kind;
    r.from = r.to = lastMonth;
    return r;
}

void report1_by_customer(benchmark::State& state) {
    const auto r = monthOf(statements::MonthlyKind::ByCustomer);
    for (auto _ : state)
        benchmark::DoNotOptimize(statements::monthlyReport(*db, session, r).pageCount());
}
BENCHMARK(report1_by_customer)->Unit(benchmark::kMillisecond);

// The rows alone, without the layout.
void report1_rows(benchmark::State& state) {
    const auto r = monthOf(statements::MonthlyKind::ByCustomer);
    for (auto _ : state) benchmark::DoNotOptimize(statements::monthlySites(*db, session, r).size());
}
BENCHMARK(report1_rows)->Unit(benchmark::kMillisecond);

// The month's sales and receipts per site, the year's before the month for the balances and the
// latest sale of each site.
void report1_floor(benchmark::State& state) {
    const QVariantList month{lastMonth + "-01", lastMonth + "-31"};
    const QVariantList before{lastMonth.left(4) + "-01-01", lastMonth + "-01"};
    const std::vector<std::pair<QString, QVariantList>> q = {
        {"select sum(hap), grcd, code from r_mast where ilja >= ? and ilja <= ? group by grcd, "
         "code",
         month},
        {QString("select %1, grcd, code from r_ipkum where ilja >= ? and ilja <= ? "
                 "group by grcd, code")
             .arg(kPaid),
         month},
        {"select sum(hap), grcd, code from r_mast where ilja >= ? and ilja < ? group by grcd, code",
         before},
        {QString("select %1, grcd, code from r_ipkum where ilja >= ? and ilja < ? "
                 "group by grcd, code")
             .arg(kPaid),
         before},
        // The latest sale of each site, over all time: a step down each site's index.
        {"select 1, (select m.ilja from r_mast m where m.grcd = h.grcd and m.code = h.code "
         "order by m.yun desc, m.ilja desc limit 1) from r_hyunjang h",
         {}}};
    for (auto _ : state) runSums(q);
}
BENCHMARK(report1_floor)->Unit(benchmark::kMillisecond);

void report3_by_customer_kind(benchmark::State& state) {
    const auto r = monthOf(statements::MonthlyKind::ByCustomerKind);
    for (auto _ : state)
        benchmark::DoNotOptimize(statements::monthlyReport(*db, session, r).pageCount());
}
BENCHMARK(report3_by_customer_kind)->Unit(benchmark::kMillisecond);

void report3_floor(benchmark::State& state) {
    const std::vector<std::pair<QString, QVariantList>> q = {
        {"select sum(hap), standard, kind, kawn_sa from r_mast where ilja >= ? and ilja <= ? "
         "group by standard, kind, kawn_sa",
         {lastMonth + "-01", lastMonth + "-31"}}};
    for (auto _ : state) runSums(q);
}
BENCHMARK(report3_floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    openPlant();
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("report1", "report1_by_customer", "report1_floor", {""});
    reporter.printRatio("report3", "report3_by_customer_kind", "report3_floor", {""});
    benchmark::Shutdown();
    db.reset();  // the connection closes before the application object goes
    return 0;
}
