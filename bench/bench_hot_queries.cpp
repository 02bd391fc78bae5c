// The queries that used to walk the whole history on the large demo plant: the daily sales
// report's totals of the last day, a product's rows in the four books (what an edit or delete
// rewrites), one truck's trips of a year and the order inquiry of one customer over a year.
//
//   bench_hot_queries [--benchmark_filter=...]
//   MIXDESK_BENCH_SQLITE=/path/plant.db  the large SQLite plant (default beside the program;
//                                        generated once when missing)
//   MIXDESK_BENCH_WITHOUT_INDEXES=1      drops the indexes of migration 2 for the run and puts
//                                        them back afterwards: the figures before them

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "books/daily_sales_report.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "orders/shipment_inquiry.h"

using namespace mixdesk;

namespace {

struct Plant {
    std::unique_ptr<Database> db;
    QString lastDay, yearStart, product, truck, customer;
};

Plant plant;

void say(const QString& text) {
    QTextStream(stderr) << text << "\n";
}

QStringList newIndexStatements() {
    QStringList out;
    for (const QString& s : schema::migrationStatements(2))
        if (s.startsWith("create index")) out << s;
    return out;
}

QString indexName(const QString& createStatement) {
    return createStatement.section(' ', 2, 2);
}

// A frequent value of a column in the last year, so the case reads a realistic share of rows.
QString frequent(Database& db, const QString& sql) {
    return db.scalar(sql, {plant.yearStart, plant.lastDay}).toString();
}

void dailySalesTotals(benchmark::State& state) {
    Session s;
    s.loadFromDatabase(*plant.db);
    s.login_level = Session::kLevelP;
    const reports::DailySalesReport report(*plant.db, s);
    for (auto _ : state) benchmark::DoNotOptimize(report.totals(plant.lastDay));
}

// The month and year sums as they were: one end only.
void dailySalesTotalsOneEnded(benchmark::State& state) {
    const QString sql =
        "select coalesce(sum(m3), 0), coalesce(sum(kum), 0), coalesce(sum(vatkum), 0), "
        "coalesce(sum(hap), 0) from r_mast where kawn_sa = ? and ";
    for (auto _ : state) {
        for (const char* cls : {"=", "<>"}) {
            const QString base =
                QString(sql).replace("kawn_sa = ?", QString("kawn_sa %1 ?").arg(cls));
            benchmark::DoNotOptimize(plant.db->scalar(base + "ilja = ?", {"K", plant.lastDay}));
            benchmark::DoNotOptimize(plant.db->scalar(base + "ilja <= ? and ul = ?",
                                                      {"K", plant.lastDay, plant.lastDay.left(7)}));
            benchmark::DoNotOptimize(plant.db->scalar(base + "ilja <= ? and yun = ?",
                                                      {"K", plant.lastDay, plant.lastDay.left(4)}));
        }
    }
}

// What a product's edit rewrites: its rows in the three sales books and the orders.
void productRowsInTheBooks(benchmark::State& state) {
    for (auto _ : state) {
        qint64 n = 0;
        for (const char* book : {"r_mast", "tax_mast", "jo_mast", "r_suju"})
            n += plant.db
                     ->scalar(QString("select count(*) from %1 where remi_code = ?").arg(book),
                              {plant.product})
                     .toLongLong();
        benchmark::DoNotOptimize(n);
    }
}

void truckTripsOfAYear(benchmark::State& state) {
    ShipmentInquiry inquiry(*plant.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(inquiry.trips(plant.truck, plant.yearStart, plant.lastDay));
}

void orderInquiryOfACustomer(benchmark::State& state) {
    ShipmentInquiry inquiry(*plant.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(inquiry.orders(plant.yearStart, plant.lastDay,
                                                ShipmentInquiry::Filter::Customer, plant.customer));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool withoutIndexes = qEnvironmentVariableIsSet("MIXDESK_BENCH_WITHOUT_INDEXES");
    try {
        const QString file = qEnvironmentVariable(
            "MIXDESK_BENCH_SQLITE", QCoreApplication::applicationDirPath() + "/large-plant.db");
        plant.db = Database::open("sqlite:" + QFileInfo(file).absoluteFilePath());
        schema::migrate(*plant.db);
        if (!plant.db->exists("select 1 from customer")) {
            say("generating the large demo plant (once)...");
            demo::Options o;
            o.large = true;
            o.progress = [](const QString& step) { say(step); };
            say(demo::generate(*plant.db, o).describe());
        }
        if (withoutIndexes)
            for (const QString& s : newIndexStatements())
                plant.db->exec("drop index if exists " + indexName(s));
        plant.db->exec("analyze");
        plant.lastDay = plant.db->scalar("select max(ilja) from r_mast").toString();
        plant.yearStart = plant.lastDay.left(4) + "-01-01";
        plant.product = frequent(*plant.db,
                                 "select remi_code from r_suju where ilja >= ? and ilja <= ? "
                                 "group by remi_code order by count(*) desc, remi_code");
        plant.truck = frequent(*plant.db,
                               "select o_carnum from cholha where o_date >= ? and o_date <= ? "
                               "group by o_carnum order by count(*) desc, o_carnum");
        plant.customer = frequent(*plant.db,
                                  "select v_inout from r_suju where ilja >= ? and ilja <= ? "
                                  "group by v_inout order by count(*) desc, v_inout");
        say(QString("last day %1, product %2, truck %3, customer %4%5")
                .arg(plant.lastDay, plant.product, plant.truck, plant.customer,
                     withoutIndexes ? ", without the indexes of migration 2" : ""));
    } catch (const DbError& e) {
        say(e.userMessage());
        return 1;
    }
    benchmark::RegisterBenchmark("daily_sales_totals", dailySalesTotals);
    benchmark::RegisterBenchmark("daily_sales_totals_one_ended", dailySalesTotalsOneEnded);
    benchmark::RegisterBenchmark("product_rows_in_the_books", productRowsInTheBooks);
    benchmark::RegisterBenchmark("truck_trips_of_a_year", truckTripsOfAYear);
    benchmark::RegisterBenchmark("order_inquiry_of_a_customer", orderInquiryOfACustomer);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (withoutIndexes)
        for (const QString& s : newIndexStatements()) plant.db->exec(s);
    plant.db.reset();  // the connection closes before the application object goes
    return 0;
}
