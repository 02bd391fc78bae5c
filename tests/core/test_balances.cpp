/*
 * Checks the receivable-balance service against a small hand-built plant of sites, sales lines,
 * receipts, initial rows and closing rows, and then against a generated demo plant. buildPlant
 * fills one shared database once in initTestCase, and the data-driven siteBalance rows trace the
 * expected numbers from those rows. The allSites comparisons require the all-sites listing to
 * agree with the one-site function for every book and period. A final table runs the command-line
 * tool against the same database and checks its exit codes and output.
 */
#include <QTest>
#include <memory>

#include "core/balances.h"
#include "core/database.h"
#include "core/session.h"
#include "demo/demo_plant.h"
#include "support/test_database.h"

using namespace mixdesk;
using balances::Book;
using balances::Period;
using balances::Span;

// Registers the two enums with the meta-type system so QTest data columns can carry them.
Q_DECLARE_METATYPE(balances::Book)
Q_DECLARE_METATYPE(balances::Span)

namespace {

// The initial month passed to most Balances objects; initial() also stamps it on every r_misu row,
// so it sets the initial year as 2024.
const QString kFirstMonth = "2024-03";

// Every helper writes business unit "01"; misu is the site's class (T, G, H or null here), not an
// amount.
void site(Database& db, const QString& grcd, const QString& code, const QVariant& misu) {
    db.insert("r_hyunjang", {{"saup", "01"}, {"grcd", grcd}, {"code", code}, {"misu", misu}});
}

// Derives the month and year columns from the day, so "2024-03-05" stores ul "2024-03" and yun
// "2024"; vat is zero, so kum and hap carry the same amount.
void sale(Database& db, const QString& table, const QString& ilja, const QString& seq,
          const QString& grcd, const QString& code, const QString& misu, double hap) {
    db.insert(table, {{"saup", "01"},
                      {"ilja", ilja},
                      {"ul", ilja.left(7)},
                      {"yun", ilja.left(4)},
                      {"seq", seq},
                      {"grcd", grcd},
                      {"code", code},
                      {"misu", misu},
                      {"kum", hap},
                      {"vatkum", 0.0},
                      {"hap", hap}});
}

// The receipt kinds as six amounts; only the first five enter hap_kum and reduce a balance.
struct Paid {
    double hyun = 0, au = 0, gi = 0, hal = 0, dea = 0, lee = 0;
};

// hap_kum leaves out lee, so the receipt at 2024-03-20 with hyun 1000 and lee 50000 stores 1000.
void receipt(Database& db, const QString& table, const QString& ilja, const QString& jun,
             const QString& grcd, const QString& code, const Paid& p) {
    db.insert(table, {{"saup", "01"},
                      {"ilja", ilja},
                      {"ul", ilja.left(7)},
                      {"yun", ilja.left(4)},
                      {"jun", jun},
                      {"grcd", grcd},
                      {"code", code},
                      {"hyun", p.hyun},
                      {"au", p.au},
                      {"gi", p.gi},
                      {"hal", p.hal},
                      {"dea", p.dea},
                      {"lee", p.lee},
                      {"hap_kum", p.hyun + p.au + p.gi + p.hal + p.dea}});
}

// Closing rows are keyed by a month text; the fixture uses "2024-13", and the tests expect such a
// row to open 2025.
void closing(Database& db, const QString& table, const QString& grcd, const QString& code,
             const QString& ilja, double misu) {
    db.insert(table,
              {{"saup", "01"}, {"grcd", grcd}, {"code", code}, {"ilja", ilja}, {"misu", misu}});
}

// Initial balances always go into r_misu at the initial month and are shared by both books.
void initial(Database& db, const QString& grcd, const QString& code, double kum) {
    db.insert(
        "r_misu",
        {{"saup", "01"}, {"grcd", grcd}, {"code", code}, {"ilja", kFirstMonth}, {"kum", kum}});
}

// A01 holds its receivables as a whole on '000'; its sites 001 and 002 are marked G. B02 and C03
// keep them per site. Initial balances start in 2024-03; 2024 is closed for some sites only.
void buildPlant(Database& db) {
    // All fixture rows are inserted inside one transaction, committed at the end of the function.
    Transaction tx(db);
    site(db, "A01", "000", "T");
    site(db, "A01", "001", "G");
    site(db, "A01", "002", "G");
    site(db, "A01", "003", "H");
    site(db, "B02", "001", "H");
    // A site with a null class still gets its own balance, as the allSites expectations show for
    // B02 002.
    site(db, "B02", "002", QVariant());
    site(db, "C03", "001", "H");

    initial(db, "A01", "000", 5000);
    initial(db, "A01", "003", 700);
    initial(db, "B02", "001", 1000);

    sale(db, "r_mast", "2023-06-10", "01", "A01", "001", "G", 9999);  // before the initial year
    sale(db, "r_mast", "2024-03-05", "01", "A01", "001", "G", 1100);
    sale(db, "r_mast", "2024-03-05", "02", "A01", "002", "G", 2200);
    sale(db, "r_mast", "2024-03-05", "03", "A01", "003", "H", 330);
    sale(db, "r_mast", "2024-04-10", "01", "A01", "001", "G", 440);
    sale(db, "r_mast", "2024-04-10", "02", "B02", "001", "H", 5000);
    // 2.5 and then 1 give 2.5 and 3.5 through May and June, the exact halves used by the rounding
    // rows.
    sale(db, "r_mast", "2024-05-02", "01", "B02", "002", "", 2.5);
    sale(db, "r_mast", "2024-06-02", "01", "B02", "002", "", 1);
    sale(db, "r_mast", "2024-12-31", "01", "A01", "001", "G", 1000);
    sale(db, "r_mast", "2025-01-15", "01", "A01", "002", "G", 3000);
    sale(db, "r_mast", "2025-01-15", "02", "A01", "003", "H", 400);
    sale(db, "r_mast", "2025-01-15", "03", "B02", "001", "H", 600);
    sale(db, "r_mast", "2025-02-01", "01", "C03", "001", "H", 800);

    Paid p;
    p.hyun = 1000;
    p.lee = 50000;  // income, never a payment
    receipt(db, "r_ipkum", "2024-03-20", "01", "A01", "000", p);
    p = {};
    p.gi = 100;  // booked on a G site: counts for that site, not for '000'
    receipt(db, "r_ipkum", "2024-03-20", "02", "A01", "001", p);
    p = {};
    p.au = 2000;
    p.hal = 10;
    p.dea = 5;
    receipt(db, "r_ipkum", "2024-04-30", "01", "B02", "001", p);
    p = {};
    p.gi = 500;
    receipt(db, "r_ipkum", "2025-01-20", "01", "A01", "000", p);
    p = {};
    p.hyun = 300;
    p.lee = 7;
    receipt(db, "r_ipkum", "2025-01-20", "02", "B02", "001", p);

    // Stored closing balances differ from what the movements give, so a test sees which is used.
    closing(db, "makam", "A01", "000", "2024-13", 12345);
    closing(db, "makam", "B02", "001", "2024-13", 4000);

    // The tax book gets its own sale, receipt and closing, with amounts that differ from the sales
    // book so a test can see which book was read.
    sale(db, "tax_mast", "2024-03-05", "01", "A01", "001", "G", 777);
    p = {};
    p.hyun = 77;
    receipt(db, "tax_ipkum", "2024-03-20", "01", "A01", "000", p);
    closing(db, "tax_makam", "A01", "000", "2024-13", 999);
    tx.commit();
}

// Periods that cross every opening rule of the fixture.
QList<Period> fixturePeriods() {
    // Eleven days, each turned into four day and month spans, plus four carried-in years, give 48
    // periods.
    QList<Period> out;
    for (const char* day :
         {"2023-12-31", "2024-02-29", "2024-03-01", "2024-03-05", "2024-03-20", "2024-04-30",
          "2024-12-31", "2025-01-15", "2025-01-20", "2025-12-31", "2026-01-01"}) {
        const QString d = day;
        out << Period{Span::BeforeDay, d} << Period{Span::ThroughDay, d};
        // left(7) turns a day such as "2024-02-29" into its month "2024-02".
        out << Period{Span::BeforeMonth, d.left(7)} << Period{Span::ThroughMonth, d.left(7)};
    }
    for (const char* year : {"2023", "2024", "2025", "2026"}) out << Period{Span::CarriedIn, year};
    return out;
}

// Builds the label used in failure messages, with the enums printed as their integer values.
QString describe(const Period& p, Book book) {
    return QString("span %1 %2 book %3").arg(int(p.span)).arg(p.text).arg(int(book));
}

// Every listed site of the all-sites service against the one-site function.
void compareAllSites(const balances::Balances& b, const QList<Period>& periods) {
    // For every site that allSites lists, the one-site call must return the same amount; QFAIL
    // stops at the first mismatch and names the site and period.
    for (const Book book : {Book::Sales, Book::Tax}) {
        for (const Period& p : periods) {
            for (const balances::SiteBalance& s : b.allSites(p, book)) {
                const qint64 one = b.site(s.grcd, s.code, p, book);
                if (one != s.misu)
                    QFAIL(qPrintable(QString("%1 %2 %3: one site %4, all sites %5")
                                         .arg(s.grcd, s.code, describe(p, book))
                                         .arg(one)
                                         .arg(s.misu)));
            }
        }
    }
}

}  // namespace

class TestBalances : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void siteBalance_data();
    void siteBalance();
    void namedFunctionsMatchTheirSpans();
    void allSitesListsTheSitesThatHoldBalances();
    void allSitesEqualsOneSiteOnEveryPeriod();
    void allSitesEqualsOneSiteOnTheDemoPlant();
    void repeatedCallsSeeAnotherClerksRows();
    void cli_data();
    void cli();

private:
    // The hand-built plant shared by the tests that read the fixture; the demo and
    // other-connection tests build their own databases.
    std::unique_ptr<test::TestDatabase> plant_;
};

// Builds the fixture once for all tests, so no test may write to plant_.
void TestBalances::initTestCase() {
    plant_ = std::make_unique<test::TestDatabase>();
    buildPlant(plant_->db());
    // The CLI reads the server password from the environment, like the program.
    if (qEnvironmentVariableIsSet("PGPASSWORD"))
        qputenv("MIXDESK_DB_PASSWORD", qgetenv("PGPASSWORD"));
}

// Each row gives the book, customer, site, span, period text and the expected balance in whole
// units.
void TestBalances::siteBalance_data() {
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("grcd");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Span>("span");
    QTest::addColumn<QString>("period");
    QTest::addColumn<qint64>("expected");
    auto row = [](const char* name, Book book, const char* grcd, const char* code, Span span,
                  const char* period, qint64 expected) {
        QTest::newRow(name) << book << QString(grcd) << QString(code) << span << QString(period)
                            << expected;
    };
    // Short names keep the rows on one line each.
    const Book S = Book::Sales, T = Book::Tax;
    // Opening rules around the initial month and year.
    row("year before the initial year", S, "A01", "001", Span::ThroughDay, "2023-12-31", 0);
    row("initial year, month before", S, "A01", "000", Span::ThroughDay, "2024-02-29", 0);
    // Before the first movement only the initial row counts, 5000.
    row("initial month, before any movement", S, "A01", "000", Span::BeforeDay, "2024-03-05", 5000);
    // 5000 plus the G lines of sites 001 and 002 that day, 1100 and 2200, gives 8300; the H line
    // of 003 is not included.
    row("initial month through the day", S, "A01", "000", Span::ThroughDay, "2024-03-05", 8300);
    // 1100 + 440 + 1000 from the 2024 lines, minus the gi 100 receipt, gives 2440; the 2023 line
    // of 9999 is ignored.
    row("no initial row starts from 0", S, "A01", "001", Span::ThroughMonth, "2024-12", 2440);
    row("site without rows in the initial year", S, "C03", "001", Span::ThroughMonth, "2024-12", 0);
    // Site '000' counts the G lines of its customer and only the receipts booked on '000'; lee
    // never reduces a balance.
    row("whole customer after receipt", S, "A01", "000", Span::ThroughDay, "2024-03-20", 7300);
    row("whole customer before month", S, "A01", "000", Span::BeforeMonth, "2024-04", 7300);
    row("whole customer through month", S, "A01", "000", Span::ThroughMonth, "2024-04", 7740);
    row("whole customer year end", S, "A01", "000", Span::ThroughMonth, "2024-12", 8740);
    row("H site of a G customer", S, "A01", "003", Span::ThroughMonth, "2024-12", 1030);
    // 1000 + 5000 less au 2000, hal 10 and dea 5 gives 3985, so hal and dea reduce a balance like
    // payments.
    row("all receipt kinds", S, "B02", "001", Span::ThroughDay, "2024-04-30", 3985);
    row("receipt day excluded before", S, "B02", "001", Span::BeforeDay, "2024-04-30", 6000);
    // Later years open from the closing row of the year before, 0 when it is missing.
    row("closing row opens the year", S, "A01", "000", Span::ThroughMonth, "2025-01", 14845);
    row("closing row, before the first day", S, "B02", "001", Span::BeforeDay, "2025-01-01", 4000);
    row("missing closing row opens at 0", S, "A01", "003", Span::ThroughMonth, "2025-01", 400);
    row("missing closing row, new site", S, "C03", "001", Span::ThroughDay, "2025-02-01", 800);
    // Carried in: the closing row when present, else the balance through December.
    row("carried into the initial year", S, "A01", "000", Span::CarriedIn, "2024", 0);
    row("carried in from the closing row", S, "A01", "000", Span::CarriedIn, "2025", 12345);
    row("carried in without closing row", S, "A01", "003", Span::CarriedIn, "2025", 1030);
    // No closing row exists for 2025, so 2026 carries the balance through December 2025, 14845.
    row("carried in two years on", S, "A01", "000", Span::CarriedIn, "2026", 14845);
    // Only the year of a longer text is used: "2025-06-30" reads the 2024 closing row, 4000.
    row("carried in from a longer text", S, "B02", "001", Span::CarriedIn, "2025-06-30", 4000);
    // Exact halves of a balance go to the even neighbour.
    row("half down to even", S, "B02", "002", Span::ThroughMonth, "2024-05", 2);
    row("half up to even", S, "B02", "002", Span::ThroughMonth, "2024-06", 4);
    // The tax-invoice book has its own lines, receipts and closing rows, the same initial rows.
    row("tax book initial year", T, "A01", "000", Span::ThroughMonth, "2024-12", 5700);
    row("tax book G site", T, "A01", "001", Span::ThroughMonth, "2024-12", 777);
    row("tax book closing row", T, "A01", "000", Span::ThroughMonth, "2025-01", 999);
    row("tax book carried in", T, "A01", "000", Span::CarriedIn, "2025", 999);
    // The sales closing row of 4000 is not read for the tax book, and no tax rows exist for B02,
    // so it opens at 0.
    row("tax book has no sales closing", T, "B02", "001", Span::ThroughMonth, "2025-01", 0);
    row("unknown site", S, "Z99", "001", Span::ThroughMonth, "2024-12", 0);
}

void TestBalances::siteBalance() {
    QFETCH(Book, book);
    QFETCH(QString, grcd);
    QFETCH(QString, code);
    QFETCH(Span, span);
    QFETCH(QString, period);
    QFETCH(qint64, expected);
    // A fresh Balances object per row, built on the fixture with the initial month.
    const balances::Balances b(plant_->db(), kFirstMonth);
    QCOMPARE(b.site(grcd, code, {span, period}, book), expected);
}

// Each named function must return the same value as the matching span in siteBalance.
void TestBalances::namedFunctionsMatchTheirSpans() {
    const balances::Balances b(plant_->db(), kFirstMonth);
    QCOMPARE(b.misu_before_day("B02", "001", "2024-04-30", Book::Sales), 6000);
    QCOMPARE(b.misu_through_day("B02", "001", "2024-04-30", Book::Sales), 3985);
    QCOMPARE(b.misu_before_month("A01", "000", "2024-04", Book::Sales), 7300);
    QCOMPARE(b.misu_through_month("A01", "000", "2024-04", Book::Sales), 7740);
    // The expected values show kind 1 selecting the tax closing row of 999 and kind 0 the sales
    // row of 12345.
    QCOMPARE(b.misu_carried_in("A01", "000", "2025", balances::bookFromKind(1)), 999);
    QCOMPARE(b.misu_carried_in("A01", "000", "2025", balances::bookFromKind(0)), 12345);
    // The session carries the initial month read from the database.
    Session s;
    // The session reads the initial month from the database instead of taking kFirstMonth.
    s.loadFromDatabase(plant_->db());
    QCOMPARE(s.first_misu_date, kFirstMonth);
    QCOMPARE(balances::Balances(plant_->db(), s)
                 .misu_through_month("A01", "000", "2024-12", Book::Sales),
             8740);
}

// Sites are expected in customer then site order; A01's G sites 001 and 002 are absent because
// their amounts sit on '000'.
void TestBalances::allSitesListsTheSitesThatHoldBalances() {
    const balances::Balances b(plant_->db(), kFirstMonth);
    const std::vector<balances::SiteBalance> got =
        b.allSites({Span::ThroughMonth, "2025-01"}, Book::Sales);
    // G sites are carried on '000'; a site without a class still holds its own balance.
    const std::vector<balances::SiteBalance> expected = {{"A01", "000", 14845},
                                                         {"A01", "003", 400},
                                                         {"B02", "001", 4300},
                                                         {"B02", "002", 0},
                                                         {"C03", "001", 0}};
    // Compared field by field, so a mismatch reports which field differs.
    QCOMPARE(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].grcd, expected[i].grcd);
        QCOMPARE(got[i].code, expected[i].code);
        QCOMPARE(got[i].misu, expected[i].misu);
    }
    // findSite gives the listed balance and an empty optional for a site that allSites does not
    // list.
    QCOMPARE(balances::findSite(got, "B02", "001"), std::optional<qint64>(4300));
    QVERIFY(!balances::findSite(got, "A01", "001"));
}

// Runs the comparison over all 48 fixture periods in both books.
void TestBalances::allSitesEqualsOneSiteOnEveryPeriod() {
    compareAllSites(balances::Balances(plant_->db(), kFirstMonth), fixturePeriods());
    // Without initial balances every year opens from the closing rows.
    compareAllSites(balances::Balances(plant_->db(), QString()), fixturePeriods());
}

void TestBalances::allSitesEqualsOneSiteOnTheDemoPlant() {
    // A separate generated database, so the shared fixture stays unchanged.
    test::TestDatabase demoDb;
    demo::Options o;
    o.seed = 7;
    demo::generate(demoDb.db(), o);
    Database& db = demoDb.db();
    // With no sites allSites would list nothing and the comparison would pass vacuously, so the
    // test is skipped instead.
    if (db.scalar("select count(*) from r_hyunjang").toInt() == 0)
        QSKIP("the demo plant generator made no sites");
    Session s;
    s.loadFromDatabase(db);
    const QString first = db.scalar("select min(yun) from r_mast").toString();
    const QString last = db.scalar("select max(ilja) from r_mast").toString();
    QVERIFY(!first.isEmpty());
    QList<Period> periods;
    // Covers every sales year plus one year past the last, with carried-in, mid-year month and
    // mid-March day spans.
    for (int y = first.toInt(); y <= last.left(4).toInt() + 1; ++y) {
        const QString year = QString::number(y);
        periods << Period{Span::CarriedIn, year} << Period{Span::ThroughMonth, year + "-06"}
                << Period{Span::BeforeDay, year + "-03-15"};
    }
    // Adds the last sale day and month and the session's initial month, including the day before
    // it begins.
    periods << Period{Span::ThroughDay, last} << Period{Span::BeforeMonth, last.left(7)}
            << Period{Span::ThroughMonth, s.first_misu_date}
            << Period{Span::BeforeDay, s.first_misu_date + "-01"};
    compareAllSites(balances::Balances(db, s), periods);
}

// One object answers many calls from its prepared statements; each call must still read the
// books as they are now, with rows another connection has just committed.
void TestBalances::repeatedCallsSeeAnotherClerksRows() {
    // An empty database holding only one initial row of 1000 for A01 001.
    test::TestDatabase t;
    initial(t.db(), "A01", "001", 1000);
    const balances::Balances b(t.db(), kFirstMonth);
    QCOMPARE(b.misu_through_day("A01", "001", "2024-05-31", Book::Sales), 1000);
    // With no closing row, the 2025 carried-in amount is the 2024 year-end balance, still 1000.
    QCOMPARE(b.misu_carried_in("A01", "001", "2025", Book::Sales), 1000);
    // Rows written through this second connection must show up in the next call on b.
    auto clerk = t.openAnother();
    sale(*clerk, "r_mast", "2024-05-02", "01", "A01", "001", "H", 500);
    Paid p;
    p.gi = 200;
    receipt(*clerk, "r_ipkum", "2024-05-03", "01", "A01", "001", p);
    closing(*clerk, "makam", "A01", "001", "2024-13", 777);
    // 1000 + 500 − 200 gives 1300, read after the other connection's insertions.
    QCOMPARE(b.misu_through_day("A01", "001", "2024-05-31", Book::Sales), 1300);
    // The newly stored closing row of 777 now replaces the computed 1300.
    QCOMPARE(b.misu_carried_in("A01", "001", "2025", Book::Sales), 777);
}

// Rejected arguments must end with exit code 2 and print nothing on standard output.
void TestBalances::cli_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::newRow("balance whole customer")
        << QStringList{"balance", "--book", "sales",           "--grcd", "A01",
                       "--site",  "000",    "--through-month", "2024-12"}
        << 0 << "8740\n";
    QTest::newRow("balance before day")
        << QStringList{"balance", "--book", "sales",        "--grcd",    "B02",
                       "--site",  "001",    "--before-day", "2024-04-30"}
        << 0 << "6000\n";
    QTest::newRow("balance tax carried in")
        << QStringList{"balance", "--book", "tax",          "--grcd", "A01",
                       "--site",  "000",    "--carried-in", "2025"}
        << 0 << "999\n";
    // The all-sites command prints a CSV header and one line per listed site in the order allSites
    // returns.
    QTest::newRow("balances")
        << QStringList{"balances", "--book", "sales", "--through-month", "2025-01"} << 0
        << "grcd,code,balance\nA01,000,14845\nA01,003,400\nB02,001,4300\nB02,002,0\nC03,001,0\n";
    QTest::newRow("balances before the initial month")
        << QStringList{"balances", "--book", "tax", "--before-day", "2024-02-29"} << 0
        << "grcd,code,balance\nA01,000,0\nA01,003,0\nB02,001,0\nB02,002,0\nC03,001,0\n";
    // The tax book shows the shared initial rows on the first day of the initial month.
    QTest::newRow("tax balances open from the initial rows")
        << QStringList{"balances", "--book", "tax", "--before-day", "2024-03-01"} << 0
        << "grcd,code,balance\nA01,000,5000\nA01,003,700\nB02,001,1000\nB02,002,0\nC03,001,0\n";
    // February 30 does not exist, so the day is rejected.
    QTest::newRow("malformed day")
        << QStringList{"balance", "--book", "sales",         "--grcd",    "A01",
                       "--site",  "000",    "--through-day", "2024-02-30"}
        << 2 << "";
    // The command line rejects month 13 even though closing rows are stored under that month text.
    QTest::newRow("malformed month")
        << QStringList{"balances", "--book", "sales", "--through-month", "2024-13"} << 2 << "";
    QTest::newRow("malformed year")
        << QStringList{"balances", "--book", "sales", "--carried-in", "24"} << 2 << "";
    // Exactly one period option is accepted; both two options and none fail.
    QTest::newRow("two periods") << QStringList{"balances",     "--book", "sales",
                                                "--carried-in", "2025",   "--through-month",
                                                "2025-01"}
                                 << 2 << "";
    QTest::newRow("no period") << QStringList{"balances", "--book", "sales"} << 2 << "";
    QTest::newRow("unknown book") << QStringList{"balances", "--book", "union", "--through-month",
                                                 "2025-01"}
                                  << 2 << "";
    // A four-character site code is rejected.
    QTest::newRow("site too long")
        << QStringList{"balance", "--book", "sales",           "--grcd", "A01",
                       "--site",  "0001",   "--through-month", "2024-12"}
        << 2 << "";
}

void TestBalances::cli() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    // Runs the tool against the shared fixture's database URL.
    const test::CliResult r = test::runCli(plant_->url(), args);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, out);
    // Every rejection must also explain itself on standard error.
    if (exitCode == 2) QVERIFY(!r.err.trimmed().isEmpty());
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestBalances)
#include "test_balances.moc"
