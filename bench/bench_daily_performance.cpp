// The daily sales performance on the large demo plant against the floor of any all-sites answer:
// the year's sales and receipts summed per site. Its receivables come from one grouped pass of
// the balance service and should stay within 3x of that floor.
//
//   bench_daily_performance [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (shared with bench_balances)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "staff/daily_performance.h"

using namespace mixdesk;

namespace {

// Times the daily sales performance and its receivables step on the SQLite large demo plant,
// against two grouped-sum queries over the year's sales and receipts per site. main fills the
// shared plant, session and last day before any benchmark is registered, and every benchmark reads
// them. The Ratio reporter records each run's mean wall time per iteration by name. After the run
// it prints the receivables time and the whole computation's time as multiples of the bare sums.
std::unique_ptr<Database> plant;
Session session;
QString lastDay;

void say(const QString& text) {
    QTextStream(stderr) << text << "\n";
}

// The service is built once outside the loop, so only compute is timed.
void dailyPerformance(benchmark::State& state) {
    DailyPerformanceService service(*plant, session);
    for (auto _ : state) benchmark::DoNotOptimize(service.compute(lastDay).priReceivable);
}

// The receivables after the day: the all-sites pass of the balance service and the site list.
void dailyReceivables(benchmark::State& state) {
    DailyPerformanceService service(*plant, session);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.receivables(balances::Span::ThroughDay, lastDay));
}

void bareGroupedSums(benchmark::State& state) {
    // The year is the first four characters of the day, and the day itself is the upper bound on
    // ilja.
    const QVariantList params = {lastDay.left(4), lastDay};
    for (auto _ : state) {
        double total = 0;
        Query s = plant->query(
            "select grcd, code, sum(hap) from r_mast where yun = ? and ilja <= ? "
            "group by grcd, code",
            params);
        while (s.next()) total += s.number(2);
        // Receipts are subtracted from sales; each coalesce turns an all-null column into 0, so
        // one empty kind of receipt cannot make the whole row null.
        Query r = plant->query(
            "select grcd, code, coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + "
            "coalesce(sum(gi), 0) + coalesce(sum(hal), 0) + coalesce(sum(dea), 0) "
            "from r_ipkum where yun = ? and ilja <= ? group by grcd, code",
            params);
        while (r.next()) total -= r.number(2);
        benchmark::DoNotOptimize(total);
    }
}

class Ratio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Only per-iteration rows with iterations are kept, so aggregate rows such as mean or
        // median never overwrite a figure and nothing divides by zero; the unit cancels in the
        // ratios.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                millis_[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    void print() const {
        const double bare = value("bare_grouped_sums");
        // When the bare sums were filtered out or took no time, no ratio is printed.
        if (bare <= 0) return;
        std::printf("\nreceivables / bare sums: %.2f\nwhole computation / bare sums: %.2f\n",
                    value("daily_receivables") / bare, value("daily_performance") / bare);
    }

private:
    double value(const std::string& name) const {
        // Returns the first key that starts with the name, in map order; a missing benchmark gives
        // 0, so its ratio prints as 0.
        for (const auto& [k, v] : millis_)
            if (k.rfind(name, 0) == 0) return v;
        return 0;
    }
    std::map<std::string, double> millis_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        const QString file = qEnvironmentVariable(
            "MIXDESK_BENCH_SQLITE", QCoreApplication::applicationDirPath() + "/large-plant.db");
        plant = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
        schema::migrate(*plant);
        // The plant is generated only when it has no customers, so the file is reused across runs.
        if (!plant->exists("select 1 from customer")) {
            say("generating the large demo plant (once)...");
            demo::Options o;
            o.large = true;
            o.progress = [](const QString& step) { say(step); };
            say(demo::generate(*plant, o).describe());
        }
        // Planner statistics are refreshed before timing so the queries run on plans that fit the
        // data.
        plant->exec("analyze");
        session.loadFromDatabase(*plant);
        session.login_level = Session::kLevelQ;
        lastDay = plant->scalar("select max(ilja) from r_mast").toString();
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    benchmark::RegisterBenchmark("daily_performance", dailyPerformance)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("daily_receivables", dailyReceivables)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bare_grouped_sums", bareGroupedSums)
        ->Unit(benchmark::kMillisecond);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print();
    benchmark::Shutdown();
    // The connection closes while the application object still exists.
    plant.reset();
    return 0;
}
