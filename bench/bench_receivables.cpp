// The receivables statistics of every site (misu_ilja, written into r_hyunjang) on the large demo
// plant, against the floor of its grouped sums: the year's sales and receipts per site for the
// balance, the closing rows for the carried balance, and per site the first and last sale, the
// sales of the 365 days, the last receipt and the bills not yet due. Runs on SQLite and, when a
// server is reachable through the PG* variables, on PostgreSQL; the plants are generated once and
// kept (shared with bench_balances).
//
//   bench_receivables [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program)
//   PGHOST/PGPORT/PGUSER/PGPASSWORD      server for the PostgreSQL plant (database mixdesk_bench)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "receivables/statistics.h"

using namespace mixdesk;

namespace {

struct Plant {
    QString name;
    std::unique_ptr<Database> db;
    Session session;
    QDate day;  // the last day of the books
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
    p->day = QDate::fromString(db->scalar("select max(ilja) from r_mast").toString(), "yyyy-MM-dd");
    p->db = std::move(db);
    say(QString("%1: statistics as of %2, initial balances from %3")
            .arg(name, p->day.toString("yyyy-MM-dd"), p->session.first_misu_date));
    return p;
}

void misuIljaAllSites(benchmark::State& state, Plant* p) {
    int sites = 0;
    for (auto _ : state) {
        sites = receivables::misu_ilja(*p->db, p->session.first_misu_date, p->day);
        benchmark::DoNotOptimize(sites);
    }
    state.counters["sites"] = double(sites);
}

// The least the statistics must read, each sum grouped per site.
void bareGroupedSums(benchmark::State& state, Plant* p) {
    const QString day = p->day.toString("yyyy-MM-dd");
    const QString year = day.left(4);
    const QString closing = QString::number(year.toInt() - 1) + "-13";
    const QString yearAgo = p->day.addDays(-365).toString("yyyy-MM-dd");
    const char* const receipts =
        "coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + coalesce(sum(gi), 0) + "
        "coalesce(sum(hal), 0) + coalesce(sum(dea), 0)";
    for (auto _ : state) {
        double total = 0;
        for (const auto& [sql, params] :
             {std::pair{QString("select grcd, code, misu, sum(hap) from r_mast where yun = ? and "
                                "ilja <= ? group by grcd, code, misu"),
                        QVariantList{year, day}},
              {QString("select grcd, code, %1 from r_ipkum where yun = ? and ilja <= ? "
                       "group by grcd, code")
                   .arg(receipts),
               QVariantList{year, day}},
              {QString("select grcd, code, misu from makam where ilja = ?"), QVariantList{closing}},
              {QString("select grcd, code, misu, min(ilja), max(ilja), sum(case when ilja > ? "
                       "then hap end) from r_mast where ilja <= ? group by grcd, code, misu"),
               QVariantList{yearAgo, day}},
              {QString("select grcd, code, max(ilja), sum(case when last_date > ? then au end) "
                       "from r_ipkum where ilja <= ? group by grcd, code"),
               QVariantList{day, day}}}) {
            Query q = p->db->query(sql, params);
            while (q.next()) total += q.number(2);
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
        benchmark::RegisterBenchmark(("misu_ilja_all_sites/" + n).c_str(), misuIljaAllSites,
                                     p.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("bare_grouped_sums/" + n).c_str(), bareGroupedSums, p.get())
            ->Unit(benchmark::kMillisecond);
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<std::string> backends;
    for (const auto& p : plants) backends.push_back(p->name.toStdString());
    reporter.printRatio("misu_ilja", "misu_ilja_all_sites/", "bare_grouped_sums/", backends);
    benchmark::Shutdown();
    plants.clear();
    return 0;
}
