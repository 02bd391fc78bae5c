// The tax-book summaries and registers of the last month of the large demo plant (SQLite),
// each against the floor of the grouped sums it prints. The plant has no tax book of its own:
// the first run copies every sales row into the tax book, marks each month's rows of a site
// as one invoice dated the 28th and writes those invoices, in a plant file of its own.
//
//   bench_tax_registers [--benchmark_filter=...]
//   MIXDESK_BENCH_TAX_SQLITE=/path/plant.db  file of the SQLite plant with its tax book
//                                            (default large-plant-tax.db beside the program)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "tax/tax_register_report.h"
#include "tax/tax_registers.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;
TaxRegisterPeriod month;

using bench::say;

// Every sales row into the tax book, a site's month as one invoice on the 28th.
void fillTaxBook() {
    say("filling the tax book from the sales book (once)...");
    const QString cols =
        "saup, ilja, ul, yun, grcd, grcd_name, code, code_name, seq, remi_code, kind, standard, "
        "m3, danga, vat, kum, vatkum, hap, man_code, man_name, misu, kawn_sa, memo";
    Transaction t(*db);
    db->exec("insert into tax_mast (" + cols + ", tax_ilja, tax_seq) select " + cols +
             ", ul || '-28', substr(ul, 6, 2) || '-' || code from r_mast");
    db->exec(
        "insert into tax (ilja, kawn, ho, seq, grcd, grcd_name, code, code_name, hap_kum, "
        "hap_vatkum, hap, youngsu, jungsang) select tax_ilja, substr(tax_seq, 1, 2), "
        "substr(code, 2, 2), substr(tax_seq, 1, 2) || '-' || grcd, grcd, min(grcd_name), code, "
        "min(code_name), sum(kum), sum(vatkum), sum(hap), '1', '0' from tax_mast "
        "group by tax_ilja, tax_seq, grcd, code");
    t.commit();
}

void openPlant() {
    const QString file = qEnvironmentVariable(
        "MIXDESK_BENCH_TAX_SQLITE", QCoreApplication::applicationDirPath() + "/large-plant-tax.db");
    db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
    bench::ensureLargePlant(*db);
    if (!db->exists("select 1 from tax_mast")) fillTaxBook();
    db->exec("analyze");
    session.loadFromDatabase(*db);
    session.login_level = Session::kLevelQ;
    const QString last = db->scalar("select max(ilja) from r_mast").toString();
    month = {last.left(7) + "-01", last.left(7) + "-31", BookKind::Tax, {}, {}, false};
}

// Runs grouped sums and reads every row.
void runSums(const std::vector<QString>& queries) {
    double total = 0;
    for (const QString& sql : queries) {
        Query q = db->query(sql, {month.from, month.to});
        while (q.next()) total += q.number(0);
    }
    benchmark::DoNotOptimize(total);
}

void kind5_invoice_summary(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(invoiceSummaryReport(*db, session, month).pageCount());
}
BENCHMARK(kind5_invoice_summary)->Unit(benchmark::kMillisecond);

void kind5_floor(benchmark::State& state) {
    for (auto _ : state)
        runSums(
            {"select sum(hap_kum), grcd, code from tax where ilja >= ? and ilja <= ? "
             "group by grcd, code"});
}
BENCHMARK(kind5_floor)->Unit(benchmark::kMillisecond);

// The sums of the lines kind 5 prints: per customer and the names on the invoices, with the
// customer's details beside them.
void kind5_lines_floor(benchmark::State& state) {
    for (auto _ : state)
        runSums(
            {"select sum(ta.hap_kum), sum(ta.hap_vatkum), count(ta.grcd), ta.grcd_name, "
             "ta.code_name, cu.daepyo, cu.uptae, cu.jongmok, cu.saupja from tax ta "
             "join customer cu on cu.grcd = ta.grcd where ta.ilja >= ? and ta.ilja <= ? "
             "group by ta.grcd, ta.grcd_name, ta.code_name"});
}
BENCHMARK(kind5_lines_floor)->Unit(benchmark::kMillisecond);

void kind6_issued_statements(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(issuedStatementsReport(*db, session, month).pageCount());
}
BENCHMARK(kind6_issued_statements)->Unit(benchmark::kMillisecond);

// Kinds 6, 10 and 11: the invoiced rows summed per invoice and standard.
void kind6_10_11_floor(benchmark::State& state) {
    for (auto _ : state)
        runSums(
            {"select sum(kum), tax_ilja, tax_seq, kawn_sa, grcd_name, standard from tax_mast "
             "where tax_ilja >= ? and tax_ilja <= ? "
             "group by tax_ilja, tax_seq, kawn_sa, grcd_name, standard"});
}
BENCHMARK(kind6_10_11_floor)->Unit(benchmark::kMillisecond);

void kind10_by_standard(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(standardSummaryReport(*db, session, month).pageCount());
}
BENCHMARK(kind10_by_standard)->Unit(benchmark::kMillisecond);

void kind11_sales_register(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(salesRegisterReport(*db, session, month).pageCount());
}
BENCHMARK(kind11_sales_register)->Unit(benchmark::kMillisecond);

void kind12_issued_register(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(salesBookRegisterReport(*db, session, month, true).pageCount());
}
BENCHMARK(kind12_issued_register)->Unit(benchmark::kMillisecond);

void kind14_unissued_register(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(salesBookRegisterReport(*db, session, month, false).pageCount());
}
BENCHMARK(kind14_unissued_register)->Unit(benchmark::kMillisecond);

// Kinds 12 and 14: the month's sales rows summed per class and site.
void kind12_14_floor(benchmark::State& state) {
    for (auto _ : state)
        runSums(
            {"select sum(hap), kawn_sa, grcd_name, code_name from r_mast "
             "where ilja >= ? and ilja <= ? group by kawn_sa, grcd_name, code_name"});
}
BENCHMARK(kind12_14_floor)->Unit(benchmark::kMillisecond);

// The registers list rows: the floor of a listing is reading the rows it prints.
void kind14_rows_floor(benchmark::State& state) {
    for (auto _ : state)
        bench::readRows(*db,
                        "select ilja, seq, grcd_name, code_name, standard, m3, danga, kum, "
                        "vatkum, hap, memo, kawn_sa from r_mast where tax_ilja is null and "
                        "ilja >= ? and ilja <= ? order by kawn_sa desc, grcd_name, code_name, "
                        "ilja, seq",
                        {month.from, month.to}, 12);
}
BENCHMARK(kind14_rows_floor)->Unit(benchmark::kMillisecond);

// Kind 13 on the month: one joined update (rolled back, so each run does the same work).
void kind13_copy_marks(benchmark::State& state) {
    int marked = 0;
    for (auto _ : state) {
        marked = copyInvoiceMarks(*db, month.from, month.to);
        state.PauseTiming();
        db->exec(
            "update r_mast set tax_ilja = null, tax_seq = null where ilja >= ? and "
            "ilja <= ?",
            {month.from, month.to});
        state.ResumeTiming();
    }
    state.counters["rows"] = marked;
}
BENCHMARK(kind13_copy_marks)->Unit(benchmark::kMillisecond);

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
    say(QString("month %1 to %2").arg(month.from, month.to));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db.reset();  // the connection closes before the application object goes
    return 0;
}
