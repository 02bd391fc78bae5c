// The busy plant on Firebird beside the same plant on PostgreSQL: the receivable balances of all
// sites at one period and the year-end closing of the last year, each beside its floor (the bare
// grouped sums over the same rows on the same database).
//
// The plants are copies of one SQLite plant, made with the program's own copy:
//   mixdesk-cli copy-database --from sqlite:/path/busy.db --to firebird:/path/busy.fdb
//   mixdesk-cli copy-database --from sqlite:/path/busy.db --to postgresql://user@host:port/db
// (an empty Firebird file first: isql-fb, SET SQL DIALECT 1; CREATE DATABASE ...). The closing
// writes its rows into the copies.
//
//   bench_firebird [--benchmark_filter=...]
//   MIXDESK_BENCH_FIREBIRD=firebird:/path/busy.fdb   the Firebird copy
//   MIXDESK_BENCH_POSTGRES=postgresql://...          the PostgreSQL copy (password: PGPASSWORD)

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "bench_plant.h"
#include "closing/year_closing.h"
#include "core/balances.h"
#include "core/database.h"
#include "core/session.h"

using namespace mixdesk;

namespace {

struct Plant {
    std::string name;
    std::unique_ptr<Database> db;
    Session session;
    balances::Period period;  // through the last day of the books
    int year = 0;             // the last year of the books, the one closed
};

std::vector<std::unique_ptr<Plant>> plants;

std::unique_ptr<Plant> openPlant(const std::string& name, const QString& url) {
    auto p = std::make_unique<Plant>();
    p->name = name;
    p->db = Database::open(url, qEnvironmentVariable("PGPASSWORD"));
    if (p->db->backend() == Backend::Postgres) p->db->exec("vacuum analyze");
    p->session.loadFromDatabase(*p->db);
    p->period = {balances::Span::ThroughDay,
                 p->db->scalar("select max(ilja) from r_mast").toString()};
    p->year = p->db->scalar("select max(yun) from r_mast").toInt();
    // The years before are closed once, in order, so that the last one may be.
    const QString before = QString::number(p->year - 1) + "-13";
    if (!p->db->exists("select 1 from makam where ilja = ?", {before})) {
        bench::say(QString::fromStdString(name) + ": closing the years before, once...");
        YearClosing c(*p->db, p->session.cur_saup, p->session.first_misu_date,
                      balances::Book::Sales);
        const int first = p->db->scalar("select min(yun) from r_mast").toInt();
        for (int y = first; y < p->year; ++y) c.closeYear(y, true);
    }
    return p;
}

void allSites(benchmark::State& state, Plant* p) {
    const balances::Balances b(*p->db, p->session.first_misu_date);
    size_t sites = 0;
    for (auto _ : state) {
        const auto list = b.allSites(p->period, balances::Book::Sales);
        sites = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["sites"] = double(sites);
}

// The least any all-sites answer reads: the year's sales and receipts summed per site.
void balancesFloor(benchmark::State& state, Plant* p) {
    const QVariantList params = {p->period.text.left(4), p->period.text};
    for (auto _ : state)
        bench::runSums(*p->db,
                       {{"select sum(hap), grcd, code from r_mast where yun = ? and ilja <= ? "
                         "group by grcd, code",
                         params},
                        {QString("select ") + bench::kPaidSum +
                             ", grcd, code from r_ipkum where yun = ? and ilja <= ? "
                             "group by grcd, code",
                         params}});
}

// Closing the last year again: every row of the year replaced in one transaction.
void yearClosing(benchmark::State& state, Plant* p) {
    YearClosing c(*p->db, p->session.cur_saup, p->session.first_misu_date, balances::Book::Sales);
    int sites = 0;
    for (auto _ : state) sites = c.closeYear(p->year, true).sitesClosed;
    state.counters["sites"] = sites;
}

// The least a closing of every site reads: the year's sales and receipts per site and month,
// and the openings.
void closingFloor(benchmark::State& state, Plant* p) {
    for (auto _ : state) bench::readClosingSums(*p->db, p->year);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        for (const auto& [name, variable] :
             {std::pair<std::string, const char*>{"firebird", "MIXDESK_BENCH_FIREBIRD"},
              {"postgresql", "MIXDESK_BENCH_POSTGRES"}}) {
            const QString url = qEnvironmentVariable(variable);
            if (url.isEmpty())
                bench::say(
                    QString("%1 not set: no %2 plant").arg(variable, QString::fromStdString(name)));
            else
                plants.push_back(openPlant(name, url));
        }
    } catch (const DbError& e) {
        bench::say(e.userMessage());
        return 1;
    }
    if (plants.empty()) return 1;
    std::vector<std::string> names;
    for (const auto& p : plants) {
        Plant* raw = p.get();
        names.push_back("/" + p->name);
        benchmark::RegisterBenchmark(("all_sites/" + p->name).c_str(), allSites, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("balances_floor/" + p->name).c_str(), balancesFloor, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("year_closing/" + p->name).c_str(), yearClosing, raw)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("closing_floor/" + p->name).c_str(), closingFloor, raw)
            ->Unit(benchmark::kMillisecond);
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("all sites", "all_sites", "balances_floor", names);
    reporter.printRatio("closing", "year_closing", "closing_floor", names);
    benchmark::Shutdown();
    plants.clear();  // connections close while the application object still exists
    return 0;
}
