// The sales day sheet on the large demo plant (SQLite): opening the busiest date of the book,
// saving a hand row on it (added, then deleted again so every iteration sees the same day) and
// the period list of its month.
//
//   bench_sales [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program,
//                                        shared with bench_balances)

#include "bench_plant.h"

#include <memory>

#include "books/sales_list.h"
#include "books/sales_service.h"
#include "core/database.h"
#include "core/session.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;
QString busiestDay;
QString grcd, code, remi;

using bench::say;

void openPlant() {
    db = bench::openLargePlant(session);
    Query q = db->query(
        "select ilja, count(*) from r_mast group by ilja order by count(*) desc, ilja desc");
    if (q.next()) busiestDay = q.text(0);
    Query s = db->query(
        "select m.grcd, m.code, m.remi_code from r_mast m join r_hyunjang h "
        "on h.grcd = m.grcd and h.code = m.code where m.ilja = ?",
        {busiestDay});
    if (s.next()) {
        grcd = s.text(0);
        code = s.text(1);
        remi = s.text(2);
    }
    // The bench writes to the day: it must be open.
    SalesBook(*db, session, BookKind::Sales).setApproved(busiestDay, false);
}

void open_day(benchmark::State& state) {
    SalesBook book(*db, session, BookKind::Sales);
    for (auto _ : state) {
        const std::vector<SalesRow> rows = book.day(busiestDay);
        benchmark::DoNotOptimize(rows.size());
        benchmark::DoNotOptimize(book.approved(busiestDay));
        benchmark::DoNotOptimize(book.history(busiestDay).size());
    }
}
BENCHMARK(open_day)->Unit(benchmark::kMillisecond);

void save_row(benchmark::State& state) {
    SalesBook book(*db, session, BookKind::Sales);
    const SalesBook::Draft d =
        book.draft(busiestDay, grcd, code, remi, money::Exact(6), std::nullopt, {}, {});
    if (!d.error.isEmpty()) {
        state.SkipWithError(d.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const SalesOutcome r = book.add(d.row);
        if (!r.ok) {
            state.SkipWithError(r.message.toStdString().c_str());
            return;
        }
        state.PauseTiming();
        db->exec("delete from r_mast where ilja = ? and seq = ?", {busiestDay, r.seq});
        state.ResumeTiming();
    }
}
BENCHMARK(save_row)->Unit(benchmark::kMillisecond);

// The period list of the busiest day's whole month with its 월계 and 년계: bounded queries, so
// its cost does not grow with the years of history before the month.
void month_list(benchmark::State& state) {
    SalesListRequest r;
    r.from = busiestDay.left(7) + "-01";
    r.to = busiestDay.left(7) + "-31";
    r.level = "Q";
    for (auto _ : state) benchmark::DoNotOptimize(buildSalesList(*db, r).size());
}
BENCHMARK(month_list)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        openPlant();
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    say(QString("busiest day %1").arg(busiestDay));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db.reset();  // the connection closes before the application object goes
    return 0;
}
