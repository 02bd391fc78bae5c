// Receivable balances on the large demo plant: one site, all sites at one period, the bare grouped
// sums over the same rows (the floor for any all-sites answer) and the per-site function called
// for every site. Runs on SQLite and, when a server is reachable through the PG* variables, on
// PostgreSQL; the plants are generated once and kept.
//
//   bench_balances [--benchmark_filter=...]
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
#include <random>

#include "core/balances.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"

using namespace mixdesk;

namespace {

struct Plant {
    QString name;
    std::unique_ptr<Database> db;
    QString firstMisuDate;
    balances::Period period;  // through the last day of the books: the year's heaviest period
    std::vector<std::pair<QString, QString>> sites;
};

std::vector<std::unique_ptr<Plant>> plants;

using bench::openPostgres;

using bench::say;

void fillPlant(Database& db) {
    schema::migrate(db);
    if (db.exists("select 1 from customer")) return;
    say("generating the large demo plant (once)...");
    demo::Options o;
    o.large = true;
    o.progress = [](const QString& step) { say(step); };
    say(demo::generate(db, o).describe());
}

std::unique_ptr<Plant> openPlant(const QString& name, std::unique_ptr<Database> db) {
    fillPlant(*db);
    if (db->backend() == Backend::Postgres)
        db->exec("vacuum analyze");
    else
        db->exec("analyze");
    auto p = std::make_unique<Plant>();
    p->name = name;
    Session s;
    s.loadFromDatabase(*db);
    p->firstMisuDate = s.first_misu_date;
    p->period = {balances::Span::ThroughDay, db->scalar("select max(ilja) from r_mast").toString()};
    Query q = db->query("select grcd, code from r_hyunjang where misu is null or misu <> 'G'");
    while (q.next()) p->sites.emplace_back(q.text(0), q.text(1));
    p->db = std::move(db);
    say(QString("%1: %2 sites with balances, period through %3")
            .arg(name)
            .arg(p->sites.size())
            .arg(p->period.text));
    return p;
}

void oneSite(benchmark::State& state, Plant* p) {
    const balances::Balances b(*p->db, p->firstMisuDate);
    std::mt19937 rng(42);
    std::uniform_int_distribution<size_t> pick(0, p->sites.size() - 1);
    for (auto _ : state) {
        const auto& [grcd, code] = p->sites[pick(rng)];
        benchmark::DoNotOptimize(b.site(grcd, code, p->period, balances::Book::Sales));
    }
}

void allSites(benchmark::State& state, Plant* p) {
    const balances::Balances b(*p->db, p->firstMisuDate);
    for (auto _ : state) {
        const auto list = b.allSites(p->period, balances::Book::Sales);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["sites"] = double(p->sites.size());
}

// The least any all-sites answer must read: the year's sales and receipts summed per site.
void bareGroupedSums(benchmark::State& state, Plant* p) {
    const QVariantList params = {p->period.text.left(4), p->period.text};
    for (auto _ : state) {
        double total = 0;
        Query s = p->db->query(
            "select grcd, code, sum(hap) from r_mast where yun = ? and ilja <= ? "
            "group by grcd, code",
            params);
        while (s.next()) total += s.number(2);
        Query r = p->db->query(
            "select grcd, code, coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + "
            "coalesce(sum(gi), 0) + coalesce(sum(hal), 0) + coalesce(sum(dea), 0) "
            "from r_ipkum where yun = ? and ilja <= ? group by grcd, code",
            params);
        while (r.next()) total -= r.number(2);
        benchmark::DoNotOptimize(total);
    }
}

void perSiteLoop(benchmark::State& state, Plant* p) {
    const balances::Balances b(*p->db, p->firstMisuDate);
    for (auto _ : state) {
        qint64 total = 0;
        for (const auto& [grcd, code] : p->sites)
            total += b.site(grcd, code, p->period, balances::Book::Sales);
        benchmark::DoNotOptimize(total);
    }
}

// Keeps the time per iteration of every run so the three all-sites figures can be set side by
// side after the usual table: wall time, and the process's own CPU time, which is steadier on a
// busy machine but leaves out the server's work on PostgreSQL.
class SideBySide : public bench::TimingReporter {
public:
    void printSummary() const {
        std::printf("\n%-16s %12s %13s %13s %13s %11s %11s\n", "backend", "one site ms",
                    "all sites ms", "bare sums ms", "per-site ms", "all / bare", "loop / all");
        for (const auto& p : plants) {
            for (const bool cpu : {false, true}) {
                const std::string n = p->name.toStdString();
                const double one = value("one_site/" + n, cpu), all = value("all_sites/" + n, cpu),
                             bare = value("bare_grouped_sums/" + n, cpu),
                             loop = value("per_site_loop/" + n, cpu);
                std::printf("%-16s %12.3f %13.2f %13.2f %13.1f %11.2f %11.1f\n",
                            (n + (cpu ? " cpu" : " wall")).c_str(), one, all, bare, loop,
                            bare > 0 ? all / bare : 0, all > 0 ? loop / all : 0);
            }
        }
    }
};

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
        Plant* raw = p.get();
        benchmark::RegisterBenchmark(("one_site/" + n).c_str(), oneSite, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("all_sites/" + n).c_str(), allSites, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("bare_grouped_sums/" + n).c_str(), bareGroupedSums, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("per_site_loop/" + n).c_str(), perSiteLoop, raw)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    plants.clear();  // connections close while the application object still exists
    return 0;
}
