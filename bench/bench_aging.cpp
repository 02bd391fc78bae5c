// The monthly receivables aging of every site on the large demo plant, against the floor of its
// grouped sums: the sales and receipts summed per site for the balance at the end of M5 and per
// site and month for M4 ... M1. Runs on SQLite and, when a server is reachable through the PG*
// variables, on PostgreSQL; the plants are generated once and kept (shared with bench_balances).
//
//   bench_aging [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program)
//   PGHOST/PGPORT/PGUSER/PGPASSWORD      server for the PostgreSQL plant (database mixdesk_bench)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>

#include "aging/aging_service.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"

using namespace mixdesk;

namespace {

struct Plant {
    QString name;
    std::unique_ptr<Database> db;
    Session session;
    QString month;  // the last month of the books
};

std::vector<std::unique_ptr<Plant>> plants;

using bench::openPostgres;

using bench::say;

std::unique_ptr<Plant> openPlant(const QString& name, std::unique_ptr<Database> db) {
    bench::ensureLargePlant(*db);
    db->exec(db->backend() == Backend::Postgres ? "vacuum analyze" : "analyze");
    auto p = std::make_unique<Plant>();
    p->name = name;
    p->session.loadFromDatabase(*db);
    p->session.login_level = Session::kLevelQ;
    p->month = db->scalar("select max(ul) from r_mast").toString();
    p->db = std::move(db);
    say(QString("%1: aging of %2, initial balances from %3")
            .arg(name, p->month, p->session.first_misu_date));
    return p;
}

void agingAllSites(benchmark::State& state, Plant* p) {
    aging::AgingRequest request;
    request.month = p->month;
    request.level = Session::kLevelQ;
    size_t rows = 0;
    for (auto _ : state) {
        const aging::AgingList list = aging::buildAging(*p->db, p->session, request);
        rows = list.rows.size();
        benchmark::DoNotOptimize(list.rows.data());
    }
    state.counters["rows"] = double(rows);
}

// The least the aging must read: the balance at the end of M5 (its year's sales and receipts per
// site) and the sales and receipts of M4 ... M1 per site and month.
void bareGroupedSums(benchmark::State& state, Plant* p) {
    const auto m = aging::agingMonths(p->month);
    const QVariantList balance = {m[4].left(4), m[4]};
    const QVariantList months = {m[3].left(4), m[0].left(4), m[3], m[0]};
    const char* const receipts =
        "coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + coalesce(sum(gi), 0) + "
        "coalesce(sum(hal), 0) + coalesce(sum(dea), 0)";
    for (auto _ : state) {
        double total = 0;
        for (const auto& [sql, params] :
             {std::pair{QString("select grcd, code, sum(hap) from r_mast where yun = ? and ul <= ? "
                                "group by grcd, code"),
                        balance},
              {QString("select grcd, code, %1 from r_ipkum where yun = ? and ul <= ? "
                       "group by grcd, code")
                   .arg(receipts),
               balance},
              {QString("select grcd, code, ul, sum(hap) from r_mast where yun >= ? and yun <= ? "
                       "and ul >= ? and ul <= ? group by grcd, code, ul"),
               months},
              {QString("select grcd, code, ul, %1 from r_ipkum where yun >= ? and yun <= ? "
                       "and ul >= ? and ul <= ? group by grcd, code, ul")
                   .arg(receipts),
               months}}) {
            Query q = p->db->query(sql, params);
            const int last = sql.contains(", ul,") ? 3 : 2;
            while (q.next()) total += q.number(last);
        }
        benchmark::DoNotOptimize(total);
    }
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
        benchmark::RegisterBenchmark(("aging_all_sites/" + n).c_str(), agingAllSites, p.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("bare_grouped_sums/" + n).c_str(), bareGroupedSums, p.get())
            ->Unit(benchmark::kMillisecond);
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<std::string> backends;
    for (const auto& p : plants) backends.push_back(p->name.toStdString());
    reporter.printRatio("aging", "aging_all_sites/", "bare_grouped_sums/", backends);
    benchmark::Shutdown();
    plants.clear();
    return 0;
}
