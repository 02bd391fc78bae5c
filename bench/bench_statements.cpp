// The monthly sales-and-receipts printouts on the large demo plant (SQLite): the month of the
// last sale for all sites by customer (report 1) and by customer kind (report 3), each against
// the floor of the grouped sums it needs.
//
//   bench_statements [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program,
//                                        shared with the other benchmarks)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "statements/monthly_report.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;
QString lastMonth;

void say(const QString& text) {
    QTextStream(stderr) << text << "\n";
}

void openPlant() {
    const QString file = qEnvironmentVariable(
        "MIXDESK_BENCH_SQLITE", QCoreApplication::applicationDirPath() + "/large-plant.db");
    db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
    schema::migrate(*db);
    if (!db->exists("select 1 from customer")) {
        say("generating the large demo plant (once)...");
        demo::Options o;
        o.large = true;
        o.progress = [](const QString& step) { say(step); };
        say(demo::generate(*db, o).describe());
    }
    db->exec("analyze");
    session.loadFromDatabase(*db);
    session.login_level = Session::kLevelQ;
    lastMonth = db->scalar("select max(ul) from r_mast").toString();
}

const char* const kPaid =
    "coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + coalesce(sum(gi), 0) + "
    "coalesce(sum(hal), 0) + coalesce(sum(dea), 0)";

void runSums(const std::vector<std::pair<QString, QVariantList>>& queries) {
    double total = 0;
    for (const auto& [sql, params] : queries) {
        Query q = db->query(sql, params);
        while (q.next()) total += q.number(0);
    }
    benchmark::DoNotOptimize(total);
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
        // The latest sale of each site, over all time.
        {"select count(*), max(ilja), grcd, code from r_mast group by grcd, code", {}}};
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
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
