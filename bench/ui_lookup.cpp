// Screens that open on a query: the code lookup popup on a plant with 10,000 customers (the
// query alone, and the popup opened with its list: query, model, window shown and painted; goal
// under 50 ms), and the plant-targets screen `Tcust_yejung_f` opened on the large demo plant
// against the grouped sums it shows.
//
//   bench_ui_lookup [--benchmark_filter=...]   (runs on the offscreen platform by default)
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the large plant (default beside the program)

#include "bench_plant.h"

#include <QApplication>
#include <QDate>
#include <QTableView>
#include <QTemporaryDir>

#include "core/database.h"
#include "core/lookup.h"
#include "core/schema.h"
#include "core/settings.h"
#include "staff/plan_screen.h"
#include "ui/code_lookup.h"
#include "ui/prompter.h"
#include "ui/target_grid.h"

using namespace mixdesk;

namespace {

constexpr int kCustomers = 10000;

// The databases live in main(), between the application object's birth and death.
struct Plants {
    QTemporaryDir dir;
    std::unique_ptr<Database> lookup;
    std::unique_ptr<Database> large;
    Session session;
};
Plants* plants = nullptr;

std::unique_ptr<Database> lookupPlant(const QTemporaryDir& dir) {
    auto d = Database::open("sqlite:" + dir.filePath("lookup.db"));
    schema::migrate(*d);
    const QStringList syllables = {"대", "한", "건", "설", "토", "목", "산", "업", "개", "발"};
    Transaction tx(*d);
    for (int i = 0; i < kCustomers; ++i) {
        const QString grcd =
            QString("%1%2").arg(QChar('A' + i / 1000)).arg(i % 1000, 3, 10, QChar('0'));
        QString name;
        for (int n = i; name.size() < 4; n /= 10) name += syllables[n % 10];
        d->exec(
            "insert into customer (grcd, name, kawn_sa, vat, rank, julsa) "
            "values (?, ?, ?, 'V', 'A', '1')",
            {grcd, name + "상사", i % 4 == 0 ? "K" : "S"});
    }
    tx.commit();
    d->exec("analyze");
    return d;
}

void BM_LookupQueryFullList(benchmark::State& state) {
    LookupService service(*plants->lookup);
    for (auto _ : state) {
        LookupOutcome o = service.find({lookup_kind::Customer, "Z999", {}, {}});
        benchmark::DoNotOptimize(o.rows.rows.data());
        if (o.rows.size() != kCustomers) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_LookupQueryFullList)->Unit(benchmark::kMillisecond);

void BM_LookupPopupOpens(benchmark::State& state) {
    LookupService service(*plants->lookup);
    MessageBoxPrompter prompter;
    const LookupRequest request{lookup_kind::Customer, state.range(0) ? "대한" : "Z999", {}, {}};
    for (auto _ : state) {
        TP_Formf popup(service, prompter);
        popup.setGeometry(defaultLookupRect());
        popup.present(request, service.find(request));
        popup.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(popup.grid()->model()->rowCount());
        popup.hide();
    }
}
BENCHMARK(BM_LookupPopupOpens)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"by_name"})
    ->Unit(benchmark::kMillisecond);

// The screen opens on the current year, built, loaded and painted.
void plan_screen_opens(benchmark::State& state) {
    MessageBoxPrompter prompter;
    Settings settings;
    for (auto _ : state) {
        ScreenContext context{plants->session, *plants->large, prompter, settings, nullptr};
        PlanScreen screen(context);
        screen.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen.grid()->rowCount());
        screen.hide();
    }
}
BENCHMARK(plan_screen_opens)->Unit(benchmark::kMillisecond);

// What the screen shows: the year's targets and, per month, the public and the private sector's
// sales and collections.
void plan_floor(benchmark::State& state) {
    const QString year = QString::number(QDate::currentDate().year());
    const QVariantList gov = {"K", year + "-01", year + "-12"};
    const char* const paid = bench::kPaidSum;
    const bench::SumQueries q = {
        {"select m3, ilja, gubun from yejung where ilja >= ? and ilja <= ?",
         {year + "-01", year + "-12"}},
        {"select sum(m3), ul, sum(hap) from r_mast where kawn_sa = ? and ul >= ? and ul <= ? "
         "group by ul",
         gov},
        {"select sum(m3), ul, sum(hap) from r_mast where kawn_sa <> ? and ul >= ? and ul <= ? "
         "group by ul",
         gov},
        {QString("select %1, ul from r_ipkum where kawn_sa = ? and ul >= ? and ul <= ? group by ul")
             .arg(paid),
         gov},
        {QString("select %1, ul from r_ipkum where kawn_sa <> ? and ul >= ? and ul <= ? "
                 "group by ul")
             .arg(paid),
         gov}};
    for (auto _ : state) bench::runSums(*plants->large, q);
}
BENCHMARK(plan_floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Plants p;
    try {
        p.lookup = lookupPlant(p.dir);
        p.large = bench::openLargePlant(p.session);
    } catch (const DbError& e) {
        bench::say(e.userMessage());
        return 1;
    }
    plants = &p;
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("plan screen", "plan_screen_opens", "plan_floor", {""});
    benchmark::Shutdown();
    plants = nullptr;
    return 0;
}
