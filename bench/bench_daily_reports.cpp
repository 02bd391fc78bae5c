// The daily management reports and the shipment closing on the large demo plant (SQLite): the
// daily receivables (kind 1), the daily sales and receipts (kind 3) and the one-page journal
// (kind 4) of the last day of the books, each against the floor of the grouped sums it needs;
// and the closing of the busiest order day, replacing its rows each time.
//
//   bench_daily_reports [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (default beside the program,
//                                        shared with bench_balances)

#include "bench_plant.h"

#include <memory>

#include "books/daily_journal_report.h"
#include "books/daily_receivables_report.h"
#include "books/daily_sales_receipts_report.h"
#include "books/government_contracts_report.h"
#include "books/sales_service.h"
#include "core/database.h"
#include "core/session.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;
QString lastDay, busiestOrderDay;

using bench::say;

void openPlant() {
    db = bench::openLargePlant(session);
    lastDay = db->scalar("select max(ilja) from r_mast").toString();
    busiestOrderDay = db->scalar(
                            "select ilja from r_suju group by ilja "
                            "order by count(*) desc, ilja desc limit 1")
                          .toString();
}

const char* const kPaid = bench::kPaidSum;

void runSums(const bench::SumQueries& queries) {
    bench::runSums(*db, queries);
}

// What a site balance needs: the year's sales and receipts per site up to a bound.
std::vector<std::pair<QString, QVariantList>> siteSums(const QString& op, const QString& bound) {
    const QVariantList p = {lastDay.left(4) + "-01-01", bound};
    return {{"select sum(hap), grcd, code from r_mast where ilja >= ? and ilja " + op +
                 " ? group by grcd, code",
             p},
            {QString("select %1, grcd, code from r_ipkum where ilja >= ? and ilja %2 ? "
                     "group by grcd, code")
                 .arg(kPaid, op),
             p}};
}

// The day, month and year by class, for the summaries.
std::vector<std::pair<QString, QVariantList>> classSums() {
    const QVariantList p = {lastDay.left(4) + "-01-01", lastDay};
    return {
        {"select sum(hap), kawn_sa from r_mast where ilja >= ? and ilja <= ? group by kawn_sa", p},
        {QString("select %1, kawn_sa from r_ipkum where ilja >= ? and ilja <= ? "
                 "group by kawn_sa")
             .arg(kPaid),
         p}};
}

void kind1_daily_receivables(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(dailyReceivablesReport(*db, session, lastDay).pageCount());
}
BENCHMARK(kind1_daily_receivables)->Unit(benchmark::kMillisecond);

// What kind 1 reads: the sites, the closing rows and the year's sales and receipts per site
// before the month (the balances before the month), and the month's rows to the day grouped by
// site and class (the day, the balances before the day, the month by class).
void kind1_floor(benchmark::State& state) {
    const QString year = lastDay.left(4), month = lastDay.left(7);
    const QString monthStart = month + "-01";
    const bench::SumQueries q = {
        {"select 0, grcd, code, grcd_name, name, man_name, ground_tel from r_hyunjang "
         "where misu is null or misu <> 'G'",
         {}},
        {"select misu, grcd, code from makam where ilja = ?",
         {QString::number(year.toInt() - 1) + "-13"}},
        {"select sum(hap), grcd, code, misu from r_mast where yun = ? and ul < ? "
         "group by grcd, code, misu",
         {year, month}},
        {QString("select %1, grcd, code from r_ipkum where yun = ? and ul < ? group by grcd, code")
             .arg(kPaid),
         {year, month}},
        {"select sum(hap), sum(case when ilja = ? then kum end), sum(m3), sum(kum), sum(vatkum), "
         "grcd, code, misu, kawn_sa from r_mast where ilja >= ? and ilja <= ? "
         "group by grcd, code, misu, kawn_sa",
         {lastDay, monthStart, lastDay}},
        {QString("select %1, sum(case when ilja = ? then hyun end), grcd, code, kawn_sa from "
                 "r_ipkum where ilja >= ? and ilja <= ? group by grcd, code, kawn_sa")
             .arg(kPaid),
         {lastDay, monthStart, lastDay}}};
    for (auto _ : state) runSums(q);
}
BENCHMARK(kind1_floor)->Unit(benchmark::kMillisecond);

void kind3_daily_sales_receipts(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(dailySalesReceiptsReport(*db, session, lastDay).pageCount());
}
BENCHMARK(kind3_daily_sales_receipts)->Unit(benchmark::kMillisecond);

void kind4_daily_journal(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(dailyJournalReport(*db, session, lastDay).pageCount());
}
BENCHMARK(kind4_daily_journal)->Unit(benchmark::kMillisecond);

// Kinds 3 and 4: balances through the day and the periods by class.
void kind34_floor(benchmark::State& state) {
    auto q = siteSums("<=", lastDay);
    for (auto& s : classSums()) q.push_back(s);
    for (auto _ : state) runSums(q);
}
BENCHMARK(kind34_floor)->Unit(benchmark::kMillisecond);

// Kind 6 at the last day and eight years earlier: the contracts' shipped and invoiced rows to
// the day, against the grouped sums of exactly those rows.
QString contractDay(const benchmark::State& state) {
    return QString::number(lastDay.left(4).toInt() - int(state.range(0))) + lastDay.mid(4);
}

void kind6_government_contracts(benchmark::State& state) {
    const QString day = contractDay(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(governmentContractsReport(*db, session, day).pageCount());
}
BENCHMARK(kind6_government_contracts)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

void kind6_floor(benchmark::State& state) {
    const QString day = contractDay(state), monthStart = day.left(7) + "-01";
    const QString contracts =
        "(select distinct o.grcd, o.code, o.standard from r_hyun_order o join r_hyunjang h on "
        "h.grcd = o.grcd and h.code = o.code where h.kawn_sa = 'K') c";
    const bench::SumQueries q = {
        {"select sum(m.m3), sum(m.hap), sum(case when m.ilja >= ? then m.hap end) from " +
             contracts +
             " join r_mast m on m.grcd = c.grcd and m.code = c.code and m.standard = c.standard "
             "and m.ilja <= ? group by c.grcd, c.code, c.standard",
         {monthStart, day}},
        {"select sum(m.m3), sum(m.hap), sum(case when m.ilja >= ? then m.hap end) from " +
             contracts +
             " join tax_mast m on m.grcd = c.grcd and m.code = c.code and m.standard = c.standard "
             "and m.ilja <= ? and m.tax_ilja <> '' and m.tax_seq <> '' "
             "group by c.grcd, c.code, c.standard",
         {monthStart, day}},
        {"select sum(o.amount), max(o.order_num), h.name, h.build, h.ground_tel from r_hyunjang h "
         "join r_hyun_order o on o.grcd = h.grcd and o.code = h.code where h.kawn_sa = 'K' "
         "group by h.grcd, h.code, h.name, h.build, h.ground_tel, o.standard",
         {}}};
    for (auto _ : state) runSums(q);
}
BENCHMARK(kind6_floor)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

void shipment_closing(benchmark::State& state) {
    SalesBook(*db, session, BookKind::Sales).setApproved(busiestOrderDay, false);
    SalesBook book(*db, session, BookKind::Sales);
    int rows = 0;
    for (auto _ : state) {
        const SalesBook::ShipmentClosing r = book.closeShipments(busiestOrderDay, true);
        if (r.status != SalesBook::ShipmentClosing::Done) {
            state.SkipWithError(r.message.toStdString().c_str());
            return;
        }
        rows = r.rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(shipment_closing)->Unit(benchmark::kMillisecond);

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
    say(QString("last day %1, busiest order day %2").arg(lastDay, busiestOrderDay));
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("kind 1", "kind1_daily_receivables", "kind1_floor", {""});
    reporter.printRatio("kind 3", "kind3_daily_sales_receipts", "kind34_floor", {""});
    reporter.printRatio("kind 4", "kind4_daily_journal", "kind34_floor", {""});
    reporter.printRatio("kind 6", "kind6_government_contracts", "kind6_floor", {"/0", "/8"});
    benchmark::Shutdown();
    db.reset();  // the connection closes before the application object goes
    return 0;
}
