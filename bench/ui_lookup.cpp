// The code lookup popup on a plant with 10,000 customers: the query alone, and the popup
// opened with its list (query, model, window shown and painted). Goal: under 50 ms.
//
//   bench_ui_lookup [--benchmark_filter=...]   (runs on the offscreen platform by default)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include "core/database.h"
#include "core/lookup.h"
#include "core/schema.h"
#include "ui/code_lookup.h"
#include "ui/prompter.h"

using namespace mixdesk;

namespace {

constexpr int kCustomers = 10000;

Database& plant() {
    static QTemporaryDir dir;
    static std::unique_ptr<Database> db = [] {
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
    }();
    return *db;
}

void BM_LookupQueryFullList(benchmark::State& state) {
    LookupService service(plant());
    for (auto _ : state) {
        LookupOutcome o = service.find({lookup_kind::Customer, "Z999", {}, {}});
        benchmark::DoNotOptimize(o.rows.rows.data());
        if (o.rows.size() != kCustomers) state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_LookupQueryFullList)->Unit(benchmark::kMillisecond);

void BM_LookupPopupOpens(benchmark::State& state) {
    Database& db = plant();
    LookupService service(db);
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
