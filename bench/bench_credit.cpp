// What the credit check adds to an order save on the busy plant: the save of an order for a
// site without limits (no check beyond reading its limits), the same save for the busiest site
// with a credit limit and a maximum age, and the check on its own. Writes orders (removed
// again) and limits, so it runs on a copy of the plant:
//
//   cp /work/large.db /tmp/credit-plant.db
//   MIXDESK_BENCH_SQLITE=/tmp/credit-plant.db bench_credit

#include "bench_plant.h"

#include "orders/credit_service.h"
#include "orders/order_service.h"

using namespace mixdesk;

namespace {

struct Plant {
    Session session;
    std::unique_ptr<Database> db;
    QString day;                       // the last order date
    std::pair<QString, QString> busy;  // the site with the most sales lines, with limits
    std::pair<QString, QString> free;  // another site, without limits
};

std::unique_ptr<Plant> plant;

std::pair<QString, QString> siteWithMostSales(Database& db, const QString& year,
                                              const QString& other) {
    Query q = db.query(
        "select m.grcd, m.code from r_mast m join r_hyunjang h on h.grcd = m.grcd and "
        "h.code = m.code where m.yun = ? and h.misu = 'H' and m.grcd <> coalesce(?, '') "
        "group by m.grcd, m.code order by count(*) desc limit 1",
        {year, other});
    if (!q.next()) throw DbError({}, "the plant has no sales in " + year);
    return {q.text(0), q.text(1)};
}

Order orderFor(const Plant& p, const std::pair<QString, QString>& site) {
    Order o;
    o.ilja = p.day;
    o.grcd = site.first;
    o.code = site.second;
    o.v_inout = "벤치";
    o.v_station = "벤치 현장";
    o.remi_code = "0101";
    o.order_m3 = 6;
    o.danga = 60000;
    o.vat = "V";
    return o;
}

// One save, its removal outside the timing, so every round saves into the same day.
void save(benchmark::State& state, const std::pair<QString, QString>* site) {
    OrderService orders(*plant->db, plant->session);
    const Order o = orderFor(*plant, *site);
    int held = 0;
    for (auto _ : state) {
        const OrderOutcome r = orders.insert(o);
        state.PauseTiming();
        if (!r.ok) state.SkipWithError(r.message.toStdString().c_str());
        held += r.v_okno == "NO";
        plant->db->exec("delete from r_suju where ilja = ? and seq = ?", {o.ilja, r.seq});
        state.ResumeTiming();
    }
    state.counters["held"] = double(held);
}

// The check alone, in a transaction as the save runs it.
void check(benchmark::State& state) {
    credit::CreditService credit(*plant->db, plant->session);
    qint64 total = 0;
    for (auto _ : state) {
        Transaction t(*plant->db);
        credit.lockAccount(plant->busy.first);
        const credit::Exposure e =
            credit.exposure({plant->busy.first, plant->busy.second, plant->day, {}, 396000});
        total += e.total();
        t.commit();
    }
    benchmark::DoNotOptimize(total);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        plant = std::make_unique<Plant>();
        plant->db = bench::openLargePlant(plant->session);
        plant->day = plant->db->scalar("select max(ilja) from r_suju").toString();
        plant->busy = siteWithMostSales(*plant->db, plant->day.left(4), {});
        plant->free = siteWithMostSales(*plant->db, plant->day.left(4), plant->busy.first);
        for (const char* t : {"customer", "r_hyunjang"})
            plant->db->exec(QString("update %1 set credit_limit = null, credit_days = null "
                                    "where grcd = ?")
                                .arg(t),
                            {plant->free.first});
        plant->db->exec(
            "update r_hyunjang set credit_limit = 50000000, credit_days = 60 where grcd = ? "
            "and code = ?",
            {plant->busy.first, plant->busy.second});
        bench::say(QString("orders of %1; checked site %2-%3, unchecked site %4-%5")
                       .arg(plant->day, plant->busy.first, plant->busy.second, plant->free.first,
                            plant->free.second));
    } catch (const DbError& e) {
        bench::say(e.userMessage());
        return 1;
    }
    benchmark::RegisterBenchmark("order_save_alone", save, &plant->free)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("order_save_with_check", save, &plant->busy)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("credit_check", check)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plant.reset();  // the connection closes while the application object still exists
    return 0;
}
