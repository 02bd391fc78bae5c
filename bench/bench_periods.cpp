// The period reports of the sales and receipts books on the large demo plant (SQLite): each of
// material usage, bills received, receipts by salesperson, sales by standard, the sales lists by
// date and by product and the receipt lists by date and by customer over the last full month
// and the last year of the books, side by side with the floor of its query (the grouped sums or
// the listed rows it needs, read and thrown away). A table of program, floor and ratio closes
// the run.
//
//   bench_periods [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  file of the SQLite plant (shared with the other benches)

#include <QDate>
#include <functional>

#include "bench_plant.h"
#include "books/receipts_report.h"
#include "books/sales_list_report.h"
#include "periods/period_reports.h"

using namespace mixdesk;

namespace {

std::unique_ptr<Database> db;
Session session;

struct Span {
    const char* name;
    QString from, to;
};
std::vector<Span> spans;

using Build = std::function<report::ReportDocument(const QString& from, const QString& to)>;

Build periodReport(report::ReportDocument (*build)(Database&, const Session&,
                                                   const PeriodReportRequest&)) {
    return [build](const QString& from, const QString& to) {
        return build(*db, session, {from, to, {}, {}, {}, false});
    };
}

Build salesList(SalesListKind kind) {
    return [kind](const QString& from, const QString& to) {
        SalesListRequest r;
        r.kind = kind;
        r.from = from;
        r.to = to;
        r.level = session.login_level;
        return kind == SalesListKind::Period ? salesPeriodReport(*db, session, r)
                                             : salesGroupedReport(*db, session, r);
    };
}

Build receiptList(ReceiptListKind kind) {
    return [kind](const QString& from, const QString& to) {
        ReceiptListRequest r;
        r.kind = kind;
        r.from = from;
        r.to = to;
        r.level = session.login_level;
        return kind == ReceiptListKind::Period ? receiptsPeriodReport(*db, session, r)
                                               : receiptsCustomerReport(*db, session, r);
    };
}

// What the sales lists print of a row, and the class they split their totals by.
const char* const kSalesListed =
    "select ilja, grcd_name, code_name, remi_code, standard, kind, m3, danga, vat, kum, vatkum, "
    "hap, memo, kawn_sa from r_mast where ilja >= ? and ilja <= ? order by ";
// What the receipt lists print of a receipt and the class they split their totals by.
const char* const kReceiptsListed =
    "select i.ilja, i.grcd_name, i.code_name, i.hyun, i.au, i.gi, i.hal, i.dea, i.card_num, "
    "i.last_date, i.bank, i.memo, i.man_name, i.kawn_sa from r_ipkum i ";

struct Kind {
    const char* name;
    Build build;
    QString floor;  // the query over ? .. ?
    int listing;    // columns the floor reads from every row; 0: the grouped sums
};

std::vector<Kind> kinds() {
    return {
        {"material_usage", periodReport(&materialUsageReport),
         "select sum(m3), ilja, remi_code, standard from r_mast where ilja >= ? and ilja <= ? "
         "group by ilja, remi_code, standard",
         0},
        {"bills_received", periodReport(&billsReceivedReport),
         "select au, grcd, code, code_name, card_num, last_date, bank, ilja, grcd_name, "
         "man_name, memo from r_ipkum where ilja >= ? and ilja <= ? and au <> 0",
         11},
        {"receipts_by_salesperson", periodReport(&receiptsBySalespersonReport),
         "select hyun, au, gi, hal, dea, lee, ilja, jun, man_code, man_name, grcd_name, "
         "code_name, card_num, last_date, bank from r_ipkum where ilja >= ? and ilja <= ? "
         "order by man_code, ilja, jun",
         15},
        {"sales_by_standard", periodReport(&salesByStandardReport),
         "select sum(hap), sum(kum), sum(vatkum), sum(m3), sum(danga), count(danga), standard, "
         "kind, kawn_sa from r_mast where ilja >= ? and ilja <= ? "
         "group by standard, kind, kawn_sa",
         0},
        {"sales_period", salesList(SalesListKind::Period),
         QString(kSalesListed) + "ilja, kawn_sa, grcd_name, seq", 14},
        {"sales_by_product", salesList(SalesListKind::Product),
         QString(kSalesListed) + "remi_code, ilja, seq", 14},
        {"receipts_period", receiptList(ReceiptListKind::Period),
         QString(kReceiptsListed) +
             "where i.ilja >= ? and i.ilja <= ? order by i.ilja, i.kawn_sa, i.grcd_name, i.jun",
         14},
        // Only receipts of a site, none of a grouping site.
        {"receipts_by_customer", receiptList(ReceiptListKind::Customer),
         QString(kReceiptsListed) +
             "join r_hyunjang h on h.grcd = i.grcd and h.code = i.code where i.ilja >= ? and "
             "i.ilja <= ? and coalesce(i.misu, '') <> 'G' "
             "order by i.kawn_sa, i.grcd_name, i.grcd, i.code, i.ilja, i.jun",
         14},
    };
}

void registerAll() {
    for (const Span& span : spans)
        for (const Kind& k : kinds()) {
            const QString from = span.from, to = span.to;
            benchmark::RegisterBenchmark(
                (QString("%1/%2").arg(k.name, span.name)).toStdString().c_str(),
                [build = k.build, from, to](benchmark::State& state) {
                    int pages = 0;
                    for (auto _ : state) pages = build(from, to).pageCount();
                    state.counters["pages"] = pages;
                })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                (QString("%1_floor/%2").arg(k.name, span.name)).toStdString().c_str(),
                [sql = k.floor, listing = k.listing, from, to](benchmark::State& state) {
                    for (auto _ : state) {
                        if (listing)
                            bench::readRows(*db, sql, {from, to}, listing);
                        else
                            bench::runSums(*db, {{sql, {from, to}}});
                    }
                })
                ->Unit(benchmark::kMillisecond);
        }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        db = bench::openLargePlant(session);
    } catch (const DbError& e) {
        bench::say(e.userMessage());
        return 1;
    }
    const QDate last =
        QDate::fromString(db->scalar("select max(ilja) from r_mast").toString(), "yyyy-MM-dd");
    const QDate monthStart = QDate(last.year(), last.month(), 1).addMonths(-1);
    spans = {
        {"month", monthStart.toString("yyyy-MM-dd"),
         monthStart.addMonths(1).addDays(-1).toString("yyyy-MM-dd")},
        {"year", last.addYears(-1).addDays(1).toString("yyyy-MM-dd"), last.toString("yyyy-MM-dd")}};
    bench::say(QString("month %1 .. %2, year %3 .. %4")
                   .arg(spans[0].from, spans[0].to, spans[1].from, spans[1].to));
    registerAll();
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<std::string> names;
    for (const Kind& k : kinds())
        for (const Span& span : spans) names.push_back(std::string(k.name) + "/" + span.name);
    reporter.printTable(names);
    benchmark::Shutdown();
    db.reset();
    return 0;
}
