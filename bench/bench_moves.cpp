// Writers that copy many book rows at once, on the large demo plant (SQLite): the move of a
// whole year of the sales book into the tax book, and the shipment closing of a day run again.
// Each run is rolled back, so the plant stays as it was; its floor is the same rows copied by
// one INSERT ... SELECT, rolled back too.
//
//   bench_moves [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program,
//                                        shared with the other benchmarks)

#include "bench_plant.h"

#include "books/sales_service.h"
#include "tax/tax_moves.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;
QString year, day;

void taxMoveOfAYear(benchmark::State& state) {
    MoveFilter f{year + "-01-01", year + "-12-31", false, {}, {}};
    for (auto _ : state) {
        Transaction undone(*db);
        const MoveOutcome o = TaxMoves(*db, session, BookKind::Tax).moveAll(f);
        if (!o.ok) state.SkipWithError(o.message.toStdString().c_str());
        state.counters["rows"] = o.count;
    }
}
BENCHMARK(taxMoveOfAYear)->Unit(benchmark::kMillisecond);

void taxMoveFloor(benchmark::State& state) {
    const char* columns =
        "ilja, seq, ul, yun, grcd, grcd_name, code, code_name, remi_code, kind, standard, m3, "
        "danga, vat, kum, vatkum, hap, man_code, man_name, misu, kawn_sa, memo";
    for (auto _ : state) {
        Transaction undone(*db);
        db->exec(QString("insert into tax_mast (saup, %1) select saup, %1 from r_mast "
                         "where ilja >= ? and ilja <= ?")
                     .arg(columns),
                 {year + "-01-01", year + "-12-31"});
    }
}
BENCHMARK(taxMoveFloor)->Unit(benchmark::kMillisecond);

void closeShipmentsAgain(benchmark::State& state) {
    for (auto _ : state) {
        Transaction undone(*db);
        const auto o = SalesBook(*db, session, BookKind::Sales).closeShipments(day, true);
        if (o.status != SalesBook::ShipmentClosing::Done)
            state.SkipWithError(o.message.toStdString().c_str());
        state.counters["rows"] = o.rows;
    }
}
BENCHMARK(closeShipmentsAgain)->Unit(benchmark::kMillisecond);

// The day's closing rows replaced by its shipped orders, with the sites and current products
// the rows take their figures from.
void closeShipmentsFloor(benchmark::State& state) {
    for (auto _ : state) {
        Transaction undone(*db);
        db->exec("delete from r_mast where ilja = ? and close_mark = 1", {day});
        db->exec(
            "insert into r_mast (saup, ilja, ul, yun, seq, grcd, grcd_name, code, code_name, "
            "remi_code, standard, kind, vat, m3, danga, kum, hap, yul, man_code, man_name, misu, "
            "kawn_sa, close_mark) "
            "select s.saup, s.ilja, substr(s.ilja, 1, 7), substr(s.ilja, 1, 4), s.seq, s.grcd, "
            "s.v_inout, s.code, s.v_station, s.remi_code, s.v_rule, s.kind, s.vat, s.v_outorder, "
            "s.danga, s.v_outorder * s.danga, s.v_outorder * s.danga, z.sa_danga, h.man_code, "
            "h.man_name, h.misu, h.kawn_sa, 1 from r_suju s "
            "left join r_hyunjang h on h.grcd = s.grcd and h.code = s.code "
            "left join r_size z on z.remi_code = s.remi_code and z.gubun = '0' "
            "where s.ilja = ? and s.v_outorder <> 0",
            {day});
    }
}
BENCHMARK(closeShipmentsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    db = bench::openLargePlant(session);
    // The first whole year, and the last day with shipped orders.
    year = QString::number(db->scalar("select min(yun) from r_mast").toInt() + 1);
    day = db->scalar("select max(ilja) from r_suju where v_outorder <> 0").toString();
    bench::say(QString("year %1, day %2").arg(year, day));
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("tax-move", "taxMoveOfAYear", "taxMoveFloor", {""});
    reporter.printRatio("closing", "closeShipmentsAgain", "closeShipmentsFloor", {""});
    benchmark::Shutdown();
    db.reset();  // the connection closes before the application object goes
    return 0;
}
