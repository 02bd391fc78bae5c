// The receivables statistics of every site (misu_ilja, written into r_hyunjang) on the large demo
// plant, against the floor of its grouped sums: the year's sales and receipts per site for the
// balance, the closing rows for the carried balance, and per site the first and last sale, the
// sales of the 365 days, the last receipt and the bills not yet due. Runs on SQLite and, when a
// server is reachable through the PG* variables, on PostgreSQL; the plants are generated once and
// kept (shared with bench_balances). Then the overview of every site as a spreadsheet, against
// the floor of reading the rows it lists; it reads the figures the statistics wrote.
//
//   bench_receivables [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program)
//   PGHOST/PGPORT/PGUSER/PGPASSWORD      server for the PostgreSQL plant (database mixdesk_bench)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "receivables/overview.h"
#include "receivables/overview_report.h"
#include "receivables/statistics.h"
#include "report/xlsx.h"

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

// What the statistics read: the sites; the balances through the day (the closing rows and the
// year's sales and receipts per site) and carried in (the year before's closing rows, or its
// sales and receipts); the window of at most two years for the year's and the 365 days' sales;
// each site's first and last sale and last receipt, a few index steps each; the bills running at
// the day.
void bareGroupedSums(benchmark::State& state, Plant* p) {
    const QString day = p->day.toString("yyyy-MM-dd");
    const QString year = day.left(4), before = QString::number(year.toInt() - 1);
    const QString yearAgo = p->day.addDays(-365).toString("yyyy-MM-dd");
    const QString windowAfter = std::min(yearAgo, before + "-12-31");
    const QString receipts = bench::kPaidSum;
    const QString firstOrLast =
        "(select m.ilja from r_mast m where m.grcd = h.grcd and m.code = h.code and m.yun <= ? "
        "and m.ilja <= ? order by m.yun %1, m.ilja %1 limit 1)";
    const bench::SumQueries q = {
        {"select 0, grcd, code, misu from r_hyunjang", {}},
        {"select sum(hap), grcd, code, misu from r_mast where yun = ? and ilja <= ? "
         "group by grcd, code, misu",
         {year, day}},
        {"select " + receipts +
             ", grcd, code from r_ipkum where yun = ? and ilja <= ? "
             "group by grcd, code",
         {year, day}},
        {"select misu, grcd, code from makam where ilja = ? or ilja = ?",
         {before + "-13", QString::number(year.toInt() - 2) + "-13"}},
        {"select sum(hap), grcd, code, misu from r_mast where yun = ? and ul <= ? "
         "group by grcd, code, misu",
         {before, before + "-12"}},
        {"select " + receipts +
             ", grcd, code from r_ipkum where yun = ? and ul <= ? "
             "group by grcd, code",
         {before, before + "-12"}},
        {"select sum(case when yun = ? then hap end), sum(case when ilja > ? then hap end), grcd, "
         "code, misu from r_mast where ilja > ? and ilja <= ? group by grcd, code, misu",
         {year, yearAgo, windowAfter, day}},
        {"select 0, " + firstOrLast.arg("asc") + ", " + firstOrLast.arg("desc") +
             ", (select r.ilja from r_ipkum r where r.grcd = h.grcd and r.code = h.code and "
             "r.yun <= ? and r.ilja <= ? order by r.yun desc, r.ilja desc limit 1) "
             "from r_hyunjang h",
         {year, day, year, day, year, day}},
        {"select au, grcd, code, ilja from r_ipkum where last_date > ?", {day}}};
    for (auto _ : state) bench::runSums(*p->db, q);
}

void overviewXlsx(benchmark::State& state, Plant* p) {
    QTemporaryDir dir;
    const QString file = dir.filePath("overview.xlsx");
    size_t rows = 0;
    for (auto _ : state) {
        const receivables::Overview o = receivables::loadOverview(*p->db);
        QString error;
        if (!report::writeXlsxFrom(receivables::overviewSheet(o), file, 0, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        rows = o.rows.size();
    }
    state.counters["rows"] = double(rows);
}

// The sites the overview lists, every column read.
void overviewXlsxFloor(benchmark::State& state, Plant* p) {
    for (auto _ : state)
        bench::readRows(
            *p->db,
            "select h.grcd, c.name, h.code, h.name, h.misu_kum, h.sil_misukum, h.man_name, "
            "h.first_sale_date, h.last_sale_date, h.last_sukum_date, h.oemae_receive, "
            "h.sil_receive, h.year_maechul, h.year_sukum, h.mido_au, h.jun_year_misu, h.pan_bu, "
            "h.sukum_bu, h.man_code, h.order_nul, c.daepyo, c.post, c.address1, c.address2 "
            "from r_hyunjang h inner join customer c on c.grcd = h.grcd "
            "where (h.misu is null or h.misu <> 'G') and (coalesce(h.misu_kum, 0) <> 0 "
            "or coalesce(h.jun_year_misu, 0) <> 0 or coalesce(h.year_maechul, 0) <> 0 "
            "or coalesce(h.sil_misukum, 0) <> 0)",
            {}, 24);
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
    for (const auto& p : plants) {
        const std::string n = p->name.toStdString();
        benchmark::RegisterBenchmark(("overview_xlsx/" + n).c_str(), overviewXlsx, p.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("overview_xlsx_floor/" + n).c_str(), overviewXlsxFloor,
                                     p.get())
            ->Unit(benchmark::kMillisecond);
    }
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<std::string> backends;
    for (const auto& p : plants) backends.push_back(p->name.toStdString());
    reporter.printRatio("misu_ilja", "misu_ilja_all_sites/", "bare_grouped_sums/", backends);
    reporter.printRatio("overview xlsx", "overview_xlsx/", "overview_xlsx_floor/", backends);
    benchmark::Shutdown();
    plants.clear();
    return 0;
}
