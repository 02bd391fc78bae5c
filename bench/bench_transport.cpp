// The transport-cost closing of one month of the large demo plant, the list of its rows and
// that list printed as text (laid out as `mixdesk-cli report transport-costs --text` does).
// Each closing run replaces the month's rows (one transaction), so the plant is its own copy.
//
//   bench_transport [--benchmark_filter=...]
//   MIXDESK_BENCH_TRANSPORT=/path/plant.db  file of the SQLite plant (default beside the program)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "report/frame.h"
#include "report/output.h"
#include "transport/carry_list_report.h"
#include "transport/transport_costs.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
QString from, to;

void say(const QString& text) {
    QTextStream(stderr) << text << "\n";
}

// Every truck per load except the first third, paid by the day.
transport::ClosingRequest monthRequest() {
    transport::ClosingRequest r;
    r.from = from;
    r.to = to;
    r.replace = true;
    const std::vector<transport::TruckTally> trucks =
        transport::TransportCosts(*db).trucks(from, to);
    for (size_t i = 0; i < trucks.size(); ++i) {
        if (i % 3 == 0)
            r.byDay.push_back({trucks[i].car, qint64(250000)});
        else
            r.perLoad << trucks[i].car;
    }
    return r;
}

void monthClosing(benchmark::State& state) {
    transport::TransportCosts costs(*db);
    const transport::ClosingRequest r = monthRequest();
    int written = 0;
    for (auto _ : state) {
        const transport::ClosingResult res = costs.close(r);
        if (res.status != transport::ClosingResult::Done) {
            state.SkipWithError(res.message.toStdString().c_str());
            return;
        }
        written = res.written;
    }
    state.counters["loads"] = written;
}

// The month's rows replaced by one row per ticket, with the order, truck class and contract
// price each load is priced from, in the closing's order.
void monthClosingFloor(benchmark::State& state) {
    for (auto _ : state) {
        Transaction t(*db);
        db->exec("delete from carprice where ilja >= ? and ilja <= ?", {from, to});
        db->exec(
            "insert into carprice (ilja, seq, car_num, car_num_1, grcd, grcd_name, code, "
            "code_name, ton, cont_dist, cont_danga, carry_kum) "
            "select c.o_date, cast(row_number() over (order by c.o_carnum, c.o_date, c.o_otime, "
            "c.o_ccode) as varchar(6)), c.o_carnum, c.o_carnum, s.grcd, s.v_inout, s.code, "
            "s.v_station, c.o_outorder, k.gubun, cc.danga, cc.danga from cholha c "
            "left join r_suju s on s.ilja = c.o_fdate and s.seq = c.o_scode "
            "left join car_code k on k.code = c.o_carnum "
            "left join cont_carry cc on cc.ilja = c.o_fdate and cc.seq = c.o_scode "
            "and cc.gubun = k.gubun where c.o_date >= ? and c.o_date <= ?",
            {from, to});
        t.commit();
    }
}

void monthList(benchmark::State& state) {
    transport::TransportCosts costs(*db);
    for (auto _ : state) benchmark::DoNotOptimize(costs.list(from, to).size());
}

void monthListFloor(benchmark::State& state) {
    for (auto _ : state)
        bench::readRows(*db,
                        "select ilja, seq, car_num, car_num_1, grcd, grcd_name, code, code_name, "
                        "ton, ton_dist, ton_danga, cont, cont_dist, cont_danga, ildang, il_danga, "
                        "add_kum, carry_kum from carprice where ilja >= ? and ilja <= ? "
                        "order by car_num, car_num_1, ilja, length(seq), seq",
                        {from, to}, 18);
}

// The month's list laid out on pages and read back as their text: its floor is the list's.
void monthPrintout(benchmark::State& state) {
    transport::TransportCosts costs(*db);
    const Session session;
    const QImage approval = report::approvalPicture({});
    int pages = 0;
    for (auto _ : state) {
        const report::ReportDocument doc =
            carryListReport(*db, session, from, to, costs.list(from, to), approval);
        benchmark::DoNotOptimize(report::documentText(doc).size());
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        const QString file =
            qEnvironmentVariable("MIXDESK_BENCH_TRANSPORT", QCoreApplication::applicationDirPath() +
                                                                "/large-plant-transport.db");
        db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
        schema::migrate(*db);
        if (!db->exists("select 1 from customer")) {
            say("generating the large demo plant (once)...");
            demo::Options o;
            o.large = true;
            say(demo::generate(*db, o).describe());
        }
        db->exec("analyze");
        // The last whole month with tickets.
        const QDate last = QDate::fromString(
            db->scalar("select max(o_date) from cholha").toString(), "yyyy-MM-dd");
        const QDate first(last.addMonths(-1).year(), last.addMonths(-1).month(), 1);
        from = first.toString("yyyy-MM-dd");
        to = first.addMonths(1).addDays(-1).toString("yyyy-MM-dd");
        say(QString("closing %1 .. %2").arg(from, to));
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    benchmark::RegisterBenchmark("transport_month_closing", monthClosing)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("transport_month_closing_floor", monthClosingFloor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("transport_month_list", monthList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("transport_month_list_floor", monthListFloor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("transport_month_printout", monthPrintout)
        ->Unit(benchmark::kMillisecond);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("closing", "transport_month_closing", "transport_month_closing_floor",
                        {""});
    reporter.printRatio("list", "transport_month_list", "transport_month_list_floor", {""});
    reporter.printRatio("printout", "transport_month_printout", "transport_month_list_floor", {""});
    benchmark::Shutdown();
    db.reset();  // closed while the application object still lives
    return 0;
}
