// The whole-year closing on the large demo plant beside its floor: the grouped sums of the
// year's sales and receipts that any closing of every site must read. The closing replaces the
// year's rows each run (one transaction), so the plant is its own copy.
//
//   bench_closing [--benchmark_filter=...]
//   MIXDESK_BENCH_CLOSING=/path/plant.db  file of the SQLite plant (default beside the program)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "closing/year_closing.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;
int year = 0;

using bench::say;

// The first closing of the year: its rows are removed outside the measurement.
void closing(benchmark::State& state) {
    YearClosing c(*db, session.cur_saup, session.first_misu_date, balances::Book::Sales);
    int sites = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db->exec("delete from makam where ilja >= ? and ilja <= ?",
                 {QString::number(year) + "-01", QString::number(year) + "-13"});
        state.ResumeTiming();
        sites = c.closeYear(year, false).sitesClosed;
    }
    state.counters["sites"] = sites;
}

// Closing the year again: the replacement of every row.
void closingAgain(benchmark::State& state) {
    YearClosing c(*db, session.cur_saup, session.first_misu_date, balances::Book::Sales);
    for (auto _ : state) benchmark::DoNotOptimize(c.closeYear(year, true).sitesClosed);
}

// The least a closing of every site reads: the year's sales and receipts summed per site and
// month, and the openings.
void bareGroupedSums(benchmark::State& state) {
    const QString y = QString::number(year);
    for (auto _ : state) {
        double total = 0;
        Query o = db->query("select grcd, code, misu from makam where ilja = ?",
                            {QString::number(year - 1) + "-13"});
        while (o.next()) total += o.number(2);
        Query s = db->query(
            "select grcd, code, misu, ul, sum(m3), sum(kum), sum(vatkum), sum(hap) from r_mast "
            "where yun = ? group by grcd, code, misu, ul",
            {y});
        while (s.next()) total += s.number(7);
        Query r = db->query(
            "select grcd, code, ul, sum(hyun), sum(au), sum(gi), sum(hal), sum(dea), sum(lee) "
            "from r_ipkum where yun = ? group by grcd, code, ul",
            {y});
        while (r.next()) total -= r.number(3);
        benchmark::DoNotOptimize(total);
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
        db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
        schema::migrate(*db);
        if (!db->exists("select 1 from customer")) {
            say("generating the large demo plant (once)...");
            demo::Options o;
            o.large = true;
            say(demo::generate(*db, o).describe());
        }
        db->exec("analyze");
        session.loadFromDatabase(*db);
        year = db->scalar("select max(yun) from r_mast").toInt();
        // The years before are closed once, in order, so that the measured year may be.
        const int first = db->scalar("select min(yun) from r_mast").toInt();
        YearClosing c(*db, session.cur_saup, session.first_misu_date, balances::Book::Sales);
        for (int y = first; y < year; ++y) c.closeYear(y, true);
        say(QString("closing %1").arg(year));
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    benchmark::RegisterBenchmark("year_closing", closing)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("year_closing_again", closingAgain)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("bare_grouped_sums", bareGroupedSums)
        ->Unit(benchmark::kMillisecond);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("closing", "year_closing", "bare_grouped_sums", {""});
    reporter.printRatio("again", "year_closing_again", "bare_grouped_sums", {""});
    benchmark::Shutdown();
    db.reset();  // the connection closes before the application object goes
    return 0;
}
