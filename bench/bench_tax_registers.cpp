// The tax-book summaries and registers of the last month and the last twelve months of the
// large demo plant (SQLite), each against the floor of the grouped sums it prints or the rows it
// lists; a table of program, floor and ratio closes the run. The plant has no tax book of its own:
// the first run copies every sales row into the tax book, marks them as invoices of each month
// dated the 28th and writes those invoices, in a plant file of its own.
//
//   bench_tax_registers [--benchmark_filter=...]
//   MIXDESK_BENCH_TAX_SQLITE=/path/plant.db  file of the SQLite plant with its tax book
//                                            (default large-plant-tax.db beside the program)

#include "bench_plant.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTextStream>
#include <functional>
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
TaxRegisterPeriod month, year;

using bench::say;

// Every sales row into the tax book. An invoice number is unique in its year and runs to 50
// in each of 50 books: a month is one book (its number), and the customers sharing a number
// (their own number modulo 50) are one invoice of it on the 28th.
void fillTaxBook() {
    say("filling the tax book from the sales book (once)...");
    const QString cols =
        "saup, ilja, ul, yun, grcd, grcd_name, code, code_name, seq, remi_code, kind, standard, "
        "m3, danga, vat, kum, vatkum, hap, man_code, man_name, misu, kawn_sa, memo";
    Transaction t(*db);
    db->exec("insert into tax_mast (" + cols + ", tax_ilja, tax_seq) select " + cols +
             ", ul || '-28', substr(ul, 6, 2) || '-' || "
             "substr('0' || (cast(substr(grcd, 2) as integer) % 50 + 1), -2) from r_mast");
    db->exec(
        "insert into tax (ilja, kawn, ho, seq, grcd, grcd_name, code, code_name, hap_kum, "
        "hap_vatkum, hap, youngsu, jungsang) select tax_ilja, substr(tax_seq, 1, 2), "
        "substr(tax_seq, 4, 2), tax_seq, min(grcd), min(grcd_name), min(code), min(code_name), "
        "sum(kum), sum(vatkum), sum(hap), '1', '0' from tax_mast group by tax_ilja, tax_seq");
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
    // The last twelve months of invoices (each dated the 28th).
    const QDate end = QDate::fromString(month.to.left(8) + "01", "yyyy-MM-dd");
    year = {end.addMonths(-11).toString("yyyy-MM-dd"), month.to, BookKind::Tax, {}, {}, false};
}

// A work's program and its floor, each over the month and the year.
struct Work {
    const char* name;
    std::function<int(const TaxRegisterPeriod&)> pages;
    std::function<void(const TaxRegisterPeriod&)> floor;
};

// Grouped sums over the period, every row read.
std::function<void(const TaxRegisterPeriod&)> sums(const QString& sql) {
    return [sql](const TaxRegisterPeriod& p) { bench::runSums(*db, {{sql, {p.from, p.to}}}); };
}

// The rows a register lists, each column read.
std::function<void(const TaxRegisterPeriod&)> listing(const QString& sql, int columns) {
    return [sql, columns](const TaxRegisterPeriod& p) {
        bench::readRows(*db, sql, {p.from, p.to}, columns);
    };
}

template <class F>
std::function<int(const TaxRegisterPeriod&)> report(F build) {
    return [build](const TaxRegisterPeriod& p) { return build(*db, session, p).pageCount(); };
}

// The invoiced rows summed per invoice, class, customer and standard: the lines of kinds 10
// and 11 (kind 11 also names a public-sector invoice's first site).
const char* const kRegisterSums =
    "select sum(m3), sum(kum), sum(vatkum), min(code_name), tax_ilja, tax_seq, kawn_sa, "
    "grcd_name, standard from tax_mast where tax_ilja >= ? and tax_ilja <= ?";
const char* const kRegisterGroups = " group by tax_ilja, tax_seq, kawn_sa, grcd_name, standard";

std::vector<Work> works() {
    return {
        // Per customer and the names on the invoices, with the customer's details beside them.
        {"tax_summary", report(&invoiceSummaryReport),
         sums("select sum(ta.hap_kum), sum(ta.hap_vatkum), count(ta.grcd), ta.grcd_name, "
              "ta.code_name, cu.daepyo, cu.uptae, cu.jongmok, cu.saupja from tax ta "
              "join customer cu on cu.grcd = ta.grcd where ta.ilja >= ? and ta.ilja <= ? "
              "group by ta.grcd, ta.grcd_name, ta.code_name")},
        // The invoiced rows in invoice order, and the electronic state of each invoice.
        {"tax_statements", report(&issuedStatementsReport),
         [](const TaxRegisterPeriod& p) {
             bench::readRows(*db,
                             "select ilja, seq, grcd_name, code_name, standard, m3, danga, kum, "
                             "vatkum, hap, tax_ilja, tax_seq from tax_mast where tax_ilja >= ? "
                             "and tax_ilja <= ? order by tax_ilja, tax_seq, ilja, seq",
                             {p.from, p.to}, 12);
             bench::readRows(*db,
                             "select ilja, kawn, ho, etax_sent, etax_no from tax "
                             "where ilja >= ? and ilja <= ?",
                             {p.from, p.to}, 5);
         }},
        {"tax_by_standard", report(&standardSummaryReport),
         sums(QString(kRegisterSums) + " and kawn_sa <> 'K'" + kRegisterGroups)},
        {"sales_register", report(&salesRegisterReport),
         sums(QString(kRegisterSums) + kRegisterGroups)},
        {"issued_register",
         [](const TaxRegisterPeriod& p) {
             return salesBookRegisterReport(*db, session, p, true).pageCount();
         },
         listing("select ilja, seq, grcd_name, code_name, standard, m3, danga, kum, vatkum, hap, "
                 "memo, kawn_sa from r_mast where tax_ilja <> '' and ilja >= ? and ilja <= ? "
                 "order by kawn_sa desc, grcd_name, code_name, ilja, seq",
                 12)},
        {"unissued_register",
         [](const TaxRegisterPeriod& p) {
             return salesBookRegisterReport(*db, session, p, false).pageCount();
         },
         listing("select ilja, seq, grcd_name, code_name, standard, m3, danga, kum, vatkum, hap, "
                 "memo, kawn_sa from r_mast where tax_ilja is null and ilja >= ? and ilja <= ? "
                 "order by kawn_sa desc, grcd_name, code_name, ilja, seq",
                 12)},
    };
}

std::vector<std::string> registerAll() {
    std::vector<std::string> names;
    for (const Work& w : works())
        for (const auto& [span, period] : {std::pair{"month", month}, std::pair{"year", year}}) {
            const std::string name = std::string(w.name) + "/" + span;
            names.push_back(name);
            benchmark::RegisterBenchmark(name.c_str(), [pages = w.pages,
                                                        p = period](benchmark::State& state) {
                int n = 0;
                for (auto _ : state) n = pages(p);
                state.counters["pages"] = n;
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string(w.name) + "_floor/" + span).c_str(),
                                         [floor = w.floor, p = period](benchmark::State& state) {
                                             for (auto _ : state) floor(p);
                                         })
                ->Unit(benchmark::kMillisecond);
        }
    return names;
}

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
    say(QString("month %1 to %2, year %3 to %4").arg(month.from, month.to, year.from, year.to));
    const std::vector<std::string> names = registerAll();
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable(names);
    benchmark::Shutdown();
    db.reset();  // the connection closes before the application object goes
    return 0;
}
