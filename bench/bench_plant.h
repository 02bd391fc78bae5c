// The large demo plant in SQLite that most benchmarks run on, generated once beside the program
// (or at MIXDESK_BENCH_SQLITE) and shared between them; and the grouped-sums floor they measure
// against.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"

namespace mixdesk::bench {

inline void say(const QString& text) {
    QTextStream(stderr) << text << "\n";
}

// Brings the schema up to date and generates the large plant into an empty database.
inline void ensureLargePlant(Database& db) {
    schema::migrate(db);
    if (!db.exists("select 1 from customer")) {
        say("generating the large demo plant (once)...");
        demo::Options o;
        o.large = true;
        o.progress = [](const QString& step) { say(step); };
        say(demo::generate(db, o).describe());
    }
}

// The bench database `mixdesk_bench` on the PostgreSQL server of the PG* variables (created
// when missing); null when no server is named.
inline std::unique_ptr<Database> openPostgres() {
    const auto env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("PGPORT") && !env.contains("PGHOST")) return nullptr;
    QString host = env.value("PGHOST", "localhost");
    if (host.startsWith('/')) host = "localhost";
    const QString base =
        QString("postgresql://%1@%2:%3/")
            .arg(env.value("PGUSER", "postgres"), host, env.value("PGPORT", "5432"));
    const QString password = env.value("PGPASSWORD");
    {
        auto admin = Database::open(base + env.value("PGDATABASE", "postgres"), password);
        if (!admin->exists("select 1 from pg_database where datname = 'mixdesk_bench'"))
            admin->exec("create database mixdesk_bench");
    }
    return Database::open(base + "mixdesk_bench", password);
}

// Opens the plant, generating it the first time, with fresh planner statistics; `session` is
// loaded from it for a level-Q bench user.
inline std::unique_ptr<Database> openLargePlant(Session& session) {
    const QString file = qEnvironmentVariable(
        "MIXDESK_BENCH_SQLITE", QCoreApplication::applicationDirPath() + "/large-plant.db");
    auto db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
    ensureLargePlant(*db);
    db->exec("analyze");
    session.loadFromDatabase(*db);
    session.login_user = "bench";
    session.login_level = Session::kLevelQ;
    return db;
}

using SumQueries = std::vector<std::pair<QString, QVariantList>>;

// Runs grouped sums and reads every row (the sum in the first column): the floor a report that
// needs those sums cannot go under.
inline void runSums(Database& db, const SumQueries& queries) {
    double total = 0;
    for (const auto& [sql, params] : queries) {
        Query q = db.query(sql, params);
        while (q.next()) total += q.number(0);
    }
    benchmark::DoNotOptimize(total);
}

// Reads every column of every row: the floor of a printout that lists rows.
// The least a year-end closing of every site reads: the openings of `year`, and its sales and
// receipts summed per site and month.
inline void readClosingSums(Database& db, int year) {
    const QString y = QString::number(year);
    runSums(db, {{"select misu, grcd, code from makam where ilja = ?",
                  {QString::number(year - 1) + "-13"}},
                 {"select sum(hap), grcd, code, misu, ul, sum(m3), sum(kum), sum(vatkum) from "
                  "r_mast where yun = ? group by grcd, code, misu, ul",
                  {y}},
                 {"select sum(hyun), grcd, code, ul, sum(au), sum(gi), sum(hal), sum(dea), "
                  "sum(lee) from r_ipkum where yun = ? group by grcd, code, ul",
                  {y}}});
}

inline void readRows(Database& db, const QString& sql, const QVariantList& params, int columns) {
    qsizetype size = 0;
    Query q = db.query(sql, params);
    while (q.next())
        for (int i = 0; i < columns; ++i) size += q.value(i).toString().size();
    benchmark::DoNotOptimize(size);
}

inline const char* const kPaidSum =
    "coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + coalesce(sum(gi), 0) + "
    "coalesce(sum(hal), 0) + coalesce(sum(dea), 0)";

// A console reporter that remembers each benchmark's mean wall and CPU milliseconds, for a
// summary table after the run.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                millis_[r.benchmark_name()] = {
                    r.real_accumulated_time * 1000.0 / double(r.iterations),
                    r.cpu_accumulated_time * 1000.0 / double(r.iterations)};
        ConsoleReporter::ReportRuns(runs);
    }

    // The first benchmark whose name starts with `name`; 0 when none ran.
    double value(const std::string& name, bool cpu) const {
        for (const auto& [k, v] : millis_)
            if (k.rfind(name, 0) == 0) return cpu ? v.second : v.first;
        return 0;
    }

    // Per backend and clock: the benchmark `measured + backend` beside `floor + backend`.
    void printRatio(const std::string& label, const std::string& measured, const std::string& floor,
                    const std::vector<std::string>& backends) const {
        std::printf("\n%-16s %13s %13s %13s\n", "backend", (label + " ms").c_str(), "bare sums ms",
                    (label + " / bare").c_str());
        for (const std::string& n : backends)
            for (const bool cpu : {false, true}) {
                const double all = value(measured + n, cpu), bare = value(floor + n, cpu);
                std::printf("%-16s %13.2f %13.2f %13.2f\n", (n + (cpu ? " cpu" : " wall")).c_str(),
                            all, bare, bare > 0 ? all / bare : 0);
            }
    }

    // Per work "name/span": its milliseconds beside those of "name_floor/span", wall and CPU
    // (on a shared machine the CPU figures hold when the wall ones drift).
    void printTable(const std::vector<std::string>& works) const {
        std::printf("\n%-32s %10s %10s %6s %10s %10s %6s\n", "work", "wall ms", "floor", "ratio",
                    "cpu ms", "floor", "ratio");
        for (const std::string& w : works) {
            const size_t slash = w.find('/');
            const std::string floor = w.substr(0, slash) + "_floor" + w.substr(slash);
            if (value(w, false) <= 0) continue;
            std::printf("%-32s", w.c_str());
            for (const bool cpu : {false, true}) {
                const double all = value(w, cpu), bare = value(floor, cpu);
                std::printf(" %10.1f %10.1f %6.2f", all, bare, bare > 0 ? all / bare : 0);
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::pair<double, double>> millis_;
};

}  // namespace mixdesk::bench
