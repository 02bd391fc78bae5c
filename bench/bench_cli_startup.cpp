// Start-up of mixdesk-cli as a whole process, against sqlite3 answering `select 1` on the same
// database file: the help, a command that prints no report (the day's sales lines), and a small
// report (the day's sales, as text) on the small demo plant. Each run starts a new process.
//
//   bench_cli_startup [--benchmark_filter=...]   (needs sqlite3 on the PATH)

#include "bench_plant.h"

#include <sys/resource.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace mixdesk;

namespace {

QString plantFile;

// Runs a program to its end; the run fails the benchmark when the program does.
void runProcess(benchmark::State& state, const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        state.SkipWithError((program + " " + args.join(' ') +
                             " failed: " + QString::fromUtf8(p.readAllStandardError()))
                                .toStdString()
                                .c_str());
    benchmark::DoNotOptimize(p.readAllStandardOutput().size());
}

// CPU seconds of the finished child processes so far: the benchmark's own CPU time is only the
// waiting parent's.
double childCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void countChildCpu(benchmark::State& state, double before) {
    state.counters["child_cpu_ms"] =
        benchmark::Counter((childCpu() - before) * 1000.0 / double(state.iterations()));
}

void cli(benchmark::State& state, QStringList args) {
    const QStringList withDb = QStringList{"--db", "sqlite:" + plantFile} + args;
    const double before = childCpu();
    for (auto _ : state) runProcess(state, MIXDESK_CLI_PATH, withDb);
    countChildCpu(state, before);
}

void sqliteSelectOne(benchmark::State& state) {
    const QString sqlite = QStandardPaths::findExecutable("sqlite3");
    if (sqlite.isEmpty()) {
        state.SkipWithError("no sqlite3 on the PATH");
        return;
    }
    const double before = childCpu();
    for (auto _ : state) runProcess(state, sqlite, {plantFile, "select 1"});
    countChildCpu(state, before);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    plantFile = dir.filePath("plant.db");
    QString day;
    try {
        auto db = Database::open("sqlite:" + plantFile);
        schema::migrate(*db);
        demo::generate(*db, {});
        day = db->scalar("select max(ilja) from r_mast").toString();
    } catch (const DbError& e) {
        bench::say(e.userMessage());
        return 1;
    }
    benchmark::RegisterBenchmark("cli_help", cli, QStringList{"--help"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("cli_sales_list", cli,
                                 QStringList{"sales", "list", "--book", "sales", "--date", day})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("cli_report_text", cli,
                                 QStringList{"report", "daily-sales", "--date", day, "--text"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("sqlite3_select_1", sqliteSelectOne)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Wall time is the figure; the cpu rows are the waiting parent's (see child_cpu_ms above).
    reporter.printRatio("help", "cli_help", "sqlite3_select_1", {""});
    reporter.printRatio("sales list", "cli_sales_list", "sqlite3_select_1", {""});
    reporter.printRatio("report", "cli_report_text", "sqlite3_select_1", {""});
    benchmark::Shutdown();
    return 0;
}
