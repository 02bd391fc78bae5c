/*
 * Tests ContractLines against a test database: the per-line detail and the summary of a site, add,
 * removeLine and governmentPrice. One database serves the whole class and is cleared before each
 * test. The helpers write contract lines and sales for customer K001, site 001 directly with SQL
 * inserts, and periods reads the stored date ranges back in start order.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "masters/contract_lines.h"
#include "support/test_database.h"
#include "test_customer_fixture.h"

using namespace mixdesk;
using money::Exact;

namespace {

// Dereferences the parse result unchecked; only valid literals are passed.
Exact ex(const char* text) {
    return *Exact::parse(text);
}

void storeLine(Database& db, const QString& standard, const QString& d1, const QString& d2,
               double amount, double cost) {
    db.insert("r_hyun_order", {{"saup", "01"},
                               {"grcd", "K001"},
                               {"code", "001"},
                               {"standard", standard},
                               {"demand1", d1},
                               {"demand2", d2},
                               {"amount", amount},
                               {"cost", cost}});
}

// Writes a row to r_mast with kum and hap set to the same amount.
void sale(Database& db, const QString& ilja, const QString& seq, const QString& standard, double m3,
          double hap) {
    db.insert("r_mast", {{"ilja", ilja},
                         {"seq", seq},
                         {"grcd", "K001"},
                         {"code", "001"},
                         {"remi_code", "0101"},
                         {"standard", standard},
                         {"kind", "레미콘"},
                         {"m3", m3},
                         {"kum", hap},
                         {"hap", hap}});
}

// Gives "demand1..demand2" for each line of the standard, earliest first, so tests can compare
// whole period chains.
QStringList periods(Database& db, const QString& standard) {
    QStringList out;
    Query q = db.query(
        "select demand1, demand2 from r_hyun_order where grcd = 'K001' and "
        "code = '001' and standard = ? order by demand1",
        {standard});
    while (q.next()) out << q.text(0) + ".." + q.text(1);
    return out;
}

// demand2 is left unset, so add decides the new line's end.
ContractLine newLine(const QString& demand1, const char* amount, const char* cost) {
    ContractLine l;
    l.grcd = "K001";
    l.code = "001";
    l.standard = "25-24-150";
    l.demand1 = demand1;
    l.amount = ex(amount);
    l.cost = ex(cost);
    return l;
}

}  // namespace

class TestContractLines : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> tdb_;
    Database& db() { return tdb_->db(); }

private slots:
    // init clears the tables before each test, so rows from one test never reach the next.
    void initTestCase() { tdb_ = std::make_unique<test::TestDatabase>(); }
    void init() { test::clearAll(db()); }

    // Lines 100 m³ at 100, 50 at the second price, 30 at the third; 60, 40 and 10 m³ shipped
    // in their periods, and 5 m³ before the first period began (counted by the first line).
    void priceRule_data() {
        QTest::addColumn<QList<double>>("costs");
        QTest::addColumn<QList<qint64>>("haps");
        QTest::addColumn<QStringList>("unshipped");
        // A new price is the difference on the quantity carried: 10 x (35 + 50 - 40).
        QTest::newRow("100 100 110")
            << QList<double>{100, 100, 110} << QList<qint64>{10000, 5000, 450}
            << QStringList{"35", "45", "65"};
        // The price rises at the second line: hap is 20 x the 35 m³ carried = 700; the third keeps
        // the price, so hap is 30 x 120 = 3600.
        QTest::newRow("100 120 120")
            << QList<double>{100, 120, 120} << QList<qint64>{10000, 700, 3600}
            << QStringList{"35", "45", "65"};
        // With the price never changing, each hap is amount x cost: 100 x 90, 50 x 90, 30 x 90.
        QTest::newRow("one price") << QList<double>{90, 90, 90} << QList<qint64>{9000, 4500, 2700}
                                   << QStringList{"35", "45", "65"};
    }
    void priceRule() {
        QFETCH(QList<double>, costs);
        QFETCH(QList<qint64>, haps);
        QFETCH(QStringList, unshipped);
        storeLine(db(), "25-24-150", "2026-01-01", "2026-03-31", 100, costs[0]);
        storeLine(db(), "25-24-150", "2026-04-01", "2026-06-30", 50, costs[1]);
        storeLine(db(), "25-24-150", "2026-07-01", "9999-12-31", 30, costs[2]);
        // Shipped before any period began; the first line counts it, so its chul is 5 + 60 = 65.
        sale(db(), "2025-12-20", "01", "25-24-150", 5, 500);
        sale(db(), "2026-03-31", "01", "25-24-150", 60, 6000);  // last day of the first period
        sale(db(), "2026-04-01", "01", "25-24-150", 40, 4000);
        sale(db(), "2026-08-01", "01", "25-24-150", 10, 1100);
        const std::vector<ContractRow> d = ContractLines(db()).detail("K001", "001", "25-24-150");
        QCOMPARE(int(d.size()), 3);
        QCOMPARE((QStringList{d[0].chul.toString(), d[1].chul.toString(), d[2].chul.toString()}),
                 (QStringList{"65", "40", "10"}));
        // Unshipped is carried: 100 - 65 = 35, then 35 + 50 - 40 = 45, then 45 + 30 - 10 = 65;
        // each line's chulkum is chul x its cost, rounded half-even.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(d[size_t(i)].hap, haps[i]);
            QCOMPARE(d[size_t(i)].michul.toString(), unshipped[i]);
            QCOMPARE(d[size_t(i)].chulkum,
                     (d[size_t(i)].chul * Exact::fromDouble(costs[i])).roundHalfEven());
        }
        // The upper row: everything shipped, at the last price.
        const ContractSummary s = ContractLines(db()).summary("K001", "001");
        QCOMPARE(int(s.rows.size()), 1);
        QCOMPARE(s.rows[0].chul.toString(), QString("115"));
        QCOMPARE(s.rows[0].michul.toString(), QString("65"));
        // 115 m³ (5 + 60 + 40 + 10) at the last price, e.g. 115 x 110 = 12650 in the first row.
        QCOMPARE(s.rows[0].chulkum, qint64(115 * costs[2]));
        // 180 m³ (100 + 50 + 30) contracted, at the last price.
        QCOMPARE(s.hap, qint64(180 * costs[2]));
        // The sales' own amounts, 500 + 6000 + 4000 + 1100, whatever the prices.
        QCOMPARE(s.rows[0].booked, qint64(11600));
    }

    // A new line closes the open one on the day before its first day, in the same transaction:
    // a refused or failed save leaves the open line as it was.
    void addClosesTheOpenLine_data() {
        QTest::addColumn<QString>("demand1");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("stored");
        const QString first = "2026-01-01..";
        QTest::newRow("later line")
            << "2026-05-01"
            << "증량"
            << "done" << QStringList{first + "2026-04-30", "2026-05-01..9999-12-31"};
        QTest::newRow("next day") << "2026-01-02"
                                  << ""
                                  << "done"
                                  << QStringList{first + "2026-01-01", "2026-01-02..9999-12-31"};
        QTest::newRow("same first day") << "2026-01-01"
                                        << ""
                                        << "refused" << QStringList{first + "9999-12-31"};
        QTest::newRow("earlier") << "2025-12-01"
                                 << ""
                                 << "refused" << QStringList{first + "9999-12-31"};
        QTest::newRow("no date") << ""
                                 << ""
                                 << "refused" << QStringList{first + "9999-12-31"};
        // Fails at the insert, after the open line was closed: rolled back.
        QTest::newRow("memo too long") << "2026-05-01" << QString(31, QChar('x')) << "error"
                                       << QStringList{first + "9999-12-31"};
    }
    void addClosesTheOpenLine() {
        QFETCH(QString, demand1);
        QFETCH(QString, memo);
        QFETCH(QString, outcome);
        QFETCH(QStringList, stored);
        storeLine(db(), "25-24-150", "2026-01-01", "9999-12-31", 100, 100);
        ContractLine l = newLine(demand1, "30", "110");
        l.memo = memo;
        QString got;
        // ok() maps to done or refused, a DbError to error; any other exception fails the test.
        try {
            got = ContractLines(db()).add("01", l).ok() ? "done" : "refused";
        } catch (const DbError&) {
            got = "error";
        }
        QCOMPARE(got, outcome);
        QCOMPARE(periods(db(), "25-24-150"), stored);
    }

    // Deleting a line hands its period to the line before; the only line takes the product
    // off the upper grid, leaving a product sold without a line with its sales only.
    void removeKeepsPeriodsConsecutive() {
        storeLine(db(), "25-24-150", "2026-01-01", "2026-03-31", 100, 100);
        storeLine(db(), "25-24-150", "2026-04-01", "9999-12-31", 50, 110);
        storeLine(db(), "25-21-120", "2026-01-01", "9999-12-31", 20, 90);
        sale(db(), "2026-02-01", "01", "25-21-120", 5, 450);
        sale(db(), "2026-02-01", "02", "25-18-80", 3, 240);  // never contracted
        ContractLines lines(db());
        // 1 here, where the line before takes over 2026-04-01 onward, as the next check shows.
        QCOMPARE(lines.removeLine("K001", "001", "25-24-150", "2026-04-01"), 1);
        QCOMPARE(periods(db(), "25-24-150"), QStringList{"2026-01-01..9999-12-31"});
        // 0 for a line with none before it; the summary below still drops its contract amount.
        QCOMPARE(lines.removeLine("K001", "001", "25-21-120", "2026-01-01"), 0);
        const ContractSummary s = lines.summary("K001", "001");
        QStringList shown;
        for (const ContractRow& r : s.rows)
            shown << r.standard + " " + r.amount.toString() + " " + r.chul.toString() + " " +
                         QString::number(r.chulkum);
        // The contracted product comes first with its amount and no sales; products sold without a
        // line follow with amount 0 and their sales only.
        QCOMPARE(shown,
                 (QStringList{"25-24-150 100 0 0", "25-18-80 0 3 240", "25-21-120 0 5 450"}));
        // 100 x 100 from the one remaining 25-24-150 line; chulkum 690 is the two uncontracted
        // sales, 240 + 450.
        QCOMPARE(s.hap, qint64(10000));
        QCOMPARE(s.chulkum, qint64(690));
    }

    void governmentPrice_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("ksOnly");
        QTest::addColumn<QString>("price");
        QTest::newRow("before any") << "2025-12-31" << false << "0";
        QTest::newRow("first day") << "2026-01-01" << false << "60000";
        QTest::newRow("later, any row") << "2026-08-01" << false << "65000";
        QTest::newRow("later, KS rows") << "2026-08-01" << true << "60000";
    }
    // Two price rows: a KS row from 2026-01-01 at 60000 and a non-KS row from 2026-07-01 at 65000.
    // A date before both gives 0, and a later date takes the latest row on or before it. With
    // ksOnly the non-KS row is skipped, so 2026-08-01 falls back to 60000.
    void governmentPrice() {
        QFETCH(QString, date);
        QFETCH(bool, ksOnly);
        QFETCH(QString, price);
        db().insert("r_size", {{"remi_code", "0101"},
                               {"ilja", "2026-01-01"},
                               {"standard", "25-24-150"},
                               {"rul_ks", "KS"},
                               {"kwan_danga", 60000.0}});
        db().insert("r_size", {{"remi_code", "0101"},
                               {"ilja", "2026-07-01"},
                               {"standard", "25-24-150"},
                               {"rul_ks", ""},
                               {"kwan_danga", 65000.0}});
        QCOMPARE(ContractLines(db()).governmentPrice("25-24-150", date, ksOnly).toString(), price);
    }
};

// The contract logic needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestContractLines)
#include "test_contract_lines.moc"
