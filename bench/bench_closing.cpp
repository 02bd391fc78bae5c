// The whole-year closing on the large demo plant beside its floor: the grouped sums of the
// year's sales and receipts that any closing of every site must read. The closing replaces the
// year's rows each run (one transaction), so the plant is its own copy.
//
//   bench_closing [--benchmark_filter=...]
//   MIXDESK_BENCH_CLOSING=/path/plant.db  file of the SQLite plant (default beside the program)
//   MIXDESK_BENCH_POSTGRES=postgresql://...  the same plant on PostgreSQL as well, a copy made with
//                                         `mixdesk-cli copy-database` (password: PGPASSWORD)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>
#include <string>
#include <vector>

#include "closing/year_closing.h"
#include "core/database.h"
#include "core/session.h"

using namespace mixdesk;

namespace {

struct Plant {
    std::string name;
    std::unique_ptr<Database> db;
    Session session;
    int year = 0;  // the last year of the books, the one closed
};

std::vector<std::unique_ptr<Plant>> plants;

using bench::say;

// Fresh planner statistics, and the years before the last closed once, in order, so that the
// measured year may be.
std::unique_ptr<Plant> preparePlant(const std::string& name, std::unique_ptr<Database> db) {
    auto p = std::make_unique<Plant>();
    p->name = name;
    p->db = std::move(db);
    p->db->exec(p->db->backend() == Backend::Postgres ? "vacuum analyze" : "analyze");
    p->session.loadFromDatabase(*p->db);
    p->year = p->db->scalar("select max(yun) from r_mast").toInt();
    const int first = p->db->scalar("select min(yun) from r_mast").toInt();
    YearClosing c(*p->db, p->session.cur_saup, p->session.first_misu_date, balances::Book::Sales);
    for (int y = first; y < p->year; ++y) c.closeYear(y, true);
    say(QString("%1: closing %2").arg(QString::fromStdString(name)).arg(p->year));
    return p;
}

YearClosing closingOf(Plant* p) {
    return YearClosing(*p->db, p->session.cur_saup, p->session.first_misu_date,
                       balances::Book::Sales);
}

// The first closing of the year: its rows are removed outside the measurement.
void closing(benchmark::State& state, Plant* p) {
    YearClosing c = closingOf(p);
    int sites = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p->db->exec("delete from makam where ilja >= ? and ilja <= ?",
                    {QString::number(p->year) + "-01", QString::number(p->year) + "-13"});
        state.ResumeTiming();
        sites = c.closeYear(p->year, false).sitesClosed;
    }
    state.counters["sites"] = sites;
}

// Closing the year again: the replacement of every row.
void closingAgain(benchmark::State& state, Plant* p) {
    YearClosing c = closingOf(p);
    for (auto _ : state) benchmark::DoNotOptimize(c.closeYear(p->year, true).sitesClosed);
}

// The least a closing of every site reads: the year's sales and receipts summed per site and
// month, and the openings.
void readSums(Plant* p) {
    bench::readClosingSums(*p->db, p->year);
}

void bareGroupedSums(benchmark::State& state, Plant* p) {
    for (auto _ : state) readSums(p);
}

// What closing again needs beyond that: the year's stored rows, to write only those that change
// (writing them all again instead costs more than reading them).
void sumsAndStoredRows(benchmark::State& state, Plant* p) {
    const QString y = QString::number(p->year);
    for (auto _ : state) {
        readSums(p);
        bench::readRows(*p->db,
                        "select grcd, code, ilja, saup, m3, kum, vatkum, hap, hyun, au, hal, gi, "
                        "dea, lee, misu from makam where ilja >= ? and ilja <= ?",
                        {y + "-01", y + "-13"}, 15);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        const QString file =
            qEnvironmentVariable("MIXDESK_BENCH_CLOSING", QCoreApplication::applicationDirPath() +
                                                              "/large-plant-closing.db");
        auto db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
        bench::ensureLargePlant(*db);
        plants.push_back(preparePlant("sqlite", std::move(db)));
        if (const QString url = qEnvironmentVariable("MIXDESK_BENCH_POSTGRES"); !url.isEmpty())
            plants.push_back(preparePlant("postgresql",
                                          Database::open(url, qEnvironmentVariable("PGPASSWORD"))));
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    std::vector<std::string> names;
    for (const auto& p : plants) {
        Plant* raw = p.get();
        names.push_back("/" + p->name);
        benchmark::RegisterBenchmark(("year_closing/" + p->name).c_str(), closing, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("year_closing_again/" + p->name).c_str(), closingAgain, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("bare_grouped_sums/" + p->name).c_str(), bareGroupedSums, raw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("sums_and_stored_rows/" + p->name).c_str(), sumsAndStoredRows,
                                     raw)
            ->Unit(benchmark::kMillisecond);
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("closing", "year_closing", "bare_grouped_sums", names);
    reporter.printRatio("again", "year_closing_again", "bare_grouped_sums", names);
    reporter.printRatio("again", "year_closing_again", "sums_and_stored_rows", names);
    benchmark::Shutdown();
    plants.clear();  // connections close before the application object goes
    return 0;
}
