// Opening the order screen on the large demo plant: the four drop-down lists of the values in use
// (cement, gravel, product class, concrete type) and the day's order list. Runs on SQLite and,
// when a server is reachable through the PG* variables, on PostgreSQL; the plants are the ones
// bench_balances generates and keeps.
//
//   bench_orders [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program)
//   PGHOST/PGPORT/PGUSER/PGPASSWORD      server for the PostgreSQL plant (database mixdesk_bench)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "orders/order_service.h"

using namespace mixdesk;

namespace {

struct Plant {
    QString name;
    std::unique_ptr<Database> db;
    QString lastDay;
    int orders = 0;
};

std::vector<std::unique_ptr<Plant>> plants;

using bench::openPostgres;

using bench::say;

std::unique_ptr<Plant> openPlant(const QString& name, std::unique_ptr<Database> db) {
    bench::ensureLargePlant(*db);
    db->exec(db->backend() == Backend::Postgres ? "vacuum analyze" : "analyze");
    auto p = std::make_unique<Plant>();
    p->name = name;
    p->lastDay = db->scalar("select max(ilja) from r_suju").toString();
    p->orders = db->scalar("select count(*) from r_suju").toInt();
    p->db = std::move(db);
    say(QString("%1: %2 orders, the last on %3").arg(name).arg(p->orders).arg(p->lastDay));
    return p;
}

// What opening the screen asks of the database: the four lists of values in use.
void openingLists(benchmark::State& state, Plant* p) {
    Session session;
    OrderService orders(*p->db, session);
    for (auto _ : state) {
        int n = 0;
        for (const OrderTextList l : {OrderTextList::Cement, OrderTextList::Gravel,
                                      OrderTextList::Japum, OrderTextList::Con})
            n += int(orders.valuesInUse(l).size());
        benchmark::DoNotOptimize(n);
    }
    state.counters["orders"] = double(p->orders);
}

// The same four lists as one `select distinct` each, the way opening read them before (then
// without the indexes: a full scan each). With the indexes SQLite skips through them, while
// PostgreSQL still reads every entry; the walk above costs the same on both.
void distinctScans(benchmark::State& state, Plant* p) {
    for (auto _ : state) {
        int n = 0;
        for (const char* column : {"cement", "gravel", "japum", "con"}) {
            Query q = p->db->query(QString("select distinct %1 from r_suju where %1 is not null "
                                           "and %1 <> '' order by %1")
                                       .arg(column));
            while (q.next()) ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}

// The day's list shown on opening, for comparison: one date's orders by its key.
void dayList(benchmark::State& state, Plant* p) {
    Session session;
    OrderService orders(*p->db, session);
    for (auto _ : state) benchmark::DoNotOptimize(orders.day(p->lastDay).size());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        const QString file = qEnvironmentVariable(
            "MIXDESK_BENCH_SQLITE", QCoreApplication::applicationDirPath() + "/large-plant.db");
        plants.push_back(
            openPlant("sqlite", Database::open("sqlite:" + QFileInfo(file).absoluteFilePath())));
        if (auto pg = openPostgres())
            plants.push_back(openPlant("postgresql", std::move(pg)));
        else
            say("no PostgreSQL server in the PG* variables; SQLite only");
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    for (const auto& p : plants) {
        const std::string n = p->name.toStdString();
        benchmark::RegisterBenchmark(("order_opening_lists/" + n).c_str(), openingLists, p.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("order_lists_distinct_scans/" + n).c_str(), distinctScans,
                                     p.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("order_day_list/" + n).c_str(), dayList, p.get())
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plants.clear();  // connections close while the application object still exists
    return 0;
}
