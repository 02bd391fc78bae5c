// The transport-cost closing of one month of the large demo plant, and the list of its rows.
// Each run replaces the month's rows (one transaction), so the plant is its own copy.
//
//   bench_transport [--benchmark_filter=...]
//   MIXDESK_BENCH_TRANSPORT=/path/plant.db  file of the SQLite plant (default beside the program)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "demo/demo_plant.h"
#include "transport/transport_costs.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
QString from, to;

void say(const QString& text) {
    QTextStream(stderr) << text << "\n";
}

// Every truck per load except the first third, paid by the day.
transport::ClosingRequest monthRequest() {
    transport::ClosingRequest r;
    r.from = from;
    r.to = to;
    r.replace = true;
    const std::vector<transport::TruckTally> trucks =
        transport::TransportCosts(*db).trucks(from, to);
    for (size_t i = 0; i < trucks.size(); ++i) {
        if (i % 3 == 0)
            r.byDay.push_back({trucks[i].car, qint64(250000)});
        else
            r.perLoad << trucks[i].car;
    }
    return r;
}

void monthClosing(benchmark::State& state) {
    transport::TransportCosts costs(*db);
    const transport::ClosingRequest r = monthRequest();
    int written = 0;
    for (auto _ : state) {
        const transport::ClosingResult res = costs.close(r);
        if (res.status != transport::ClosingResult::Done) {
            state.SkipWithError(res.message.toStdString().c_str());
            return;
        }
        written = res.written;
    }
    state.counters["loads"] = written;
}

void monthList(benchmark::State& state) {
    transport::TransportCosts costs(*db);
    for (auto _ : state) benchmark::DoNotOptimize(costs.list(from, to).size());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        const QString file =
            qEnvironmentVariable("MIXDESK_BENCH_TRANSPORT", QCoreApplication::applicationDirPath() +
                                                                "/large-plant-transport.db");
        db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
        schema::migrate(*db);
        if (!db->exists("select 1 from customer")) {
            say("generating the large demo plant (once)...");
            demo::Options o;
            o.large = true;
            say(demo::generate(*db, o).describe());
        }
        db->exec("analyze");
        // The last whole month with tickets.
        const QDate last = QDate::fromString(
            db->scalar("select max(o_date) from cholha").toString(), "yyyy-MM-dd");
        const QDate first(last.addMonths(-1).year(), last.addMonths(-1).month(), 1);
        from = first.toString("yyyy-MM-dd");
        to = first.addMonths(1).addDays(-1).toString("yyyy-MM-dd");
        say(QString("closing %1 .. %2").arg(from, to));
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    benchmark::RegisterBenchmark("transport_month_closing", monthClosing)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("transport_month_list", monthList)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db.reset();  // closed while the application object still lives
    return 0;
}
