/*
 * Checks the shipment closing, which turns one day's orders in r_suju into rows of the sales book
 * r_mast. Each test gets a fresh database from init, adds orders through order(), runs
 * SalesBook::closeShipments through close() or the command line, and reads the written rows back
 * as text with stored(). Cases cover the amount and VAT arithmetic, rates against list prices, and
 * a replacing run that keeps hand-entered and invoiced rows. Refusals and a failing insert must
 * leave r_mast unchanged. A vehicle-runs report and the password and approval checks of the
 * command line are tested as well.
 */
#include <QTest>
#include <memory>

#include "books/sales_service.h"
#include "core/database.h"
#include "core/session.h"
#include "sales_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// Every order is placed on this day and every closing runs for it, so each closing sees all orders
// a test inserts.
const QString kDay = "2026-12-10";

// Inserts one order for kDay in business place "01", with shipped as the shipped volume, danga as
// the unit price and vat as the VAT letter the closing reads; the customer name depends only on
// grcd.
void order(Database& db, const QString& seq, const QString& grcd, const QString& remi,
           double shipped, double danga, const QString& vat) {
    db.insert("r_suju", {{"ilja", kDay},
                         {"seq", seq},
                         {"saup", "01"},
                         {"grcd", grcd},
                         {"v_inout", grcd == "A001" ? "한빛건설" : "서울시청"},
                         {"code", "001"},
                         {"v_station", "현장"},
                         {"remi_code", remi},
                         {"v_rule", "25-24-150"},
                         {"kind", "레미콘"},
                         {"danga", danga},
                         {"vat", vat},
                         {"v_outorder", shipped}});
}

// Runs a single-value query and returns it as text, so numbers, NULL and concatenated figures can
// all be compared as plain strings.
QString stored(Database& db, const QString& sql, const QVariantList& p = {}) {
    return db.scalar(sql, p).toString();
}

}  // namespace

// The shipment closing: the day's orders into the sales book, whole or not at all.
class TestShipmentClosing : public QObject {
    Q_OBJECT

private:
    // Recreated in init and dropped in cleanup, so no rows or triggers carry over from one test to
    // the next.
    std::unique_ptr<test::TestDatabase> tdb;
    Session session;
    Database& db() { return tdb->db(); }
    // Builds a new SalesBook over the shared database and session on every call and closes kDay;
    // replace chooses whether rows the day already has may be replaced.
    SalesBook::ShipmentClosing close(bool replace = false) {
        return SalesBook(db(), session, BookKind::Sales).closeShipments(kDay, replace);
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedSalesPlant(db());
        // List price for remi code 0202 only, with a sale price of 80,000; orders on 0101 or 0999
        // find no price row.
        db().insert("r_size", {{"saup", "01"},
                               {"remi_code", "0202"},
                               {"ilja", "2026-01-01"},
                               {"gubun", "0"},
                               {"kwan_danga", 70000.0},
                               {"sa_danga", 80000.0}});
        // Logged-in business place; rowsCarryTheOrdersPlace shows the closing does not stamp rows
        // with it.
        session.cur_saup = "01";
    }
    void cleanup() { tdb.reset(); }

    // Amounts by the one amount rule, rates, and no row for an order shipped 0.
    void rowsOfTheDay_data() {
        QTest::addColumn<QString>("grcd");
        QTest::addColumn<QString>("remi");
        QTest::addColumn<double>("shipped");
        QTest::addColumn<double>("danga");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("expected");  // kum,vatkum,hap,yul or empty for no row
        // VAT letter N treats the price as VAT-inclusive: 6.5 × 55,000 = 357,500 is the total,
        // split into 325,000 supply and 32,500 VAT.
        QTest::newRow("N") << "A001"
                           << "0101" << 6.5 << 55000.0 << "N"
                           << "325000,32500,357500";
        // V adds VAT on top: 61,111 supply, a tenth of 6,111.1 kept as 6,111, and 67,222 in all.
        QTest::newRow("V") << "A001"
                           << "0101" << 1.0 << 61111.0 << "V"
                           << "61111,6111,67222";
        // 1.5 × 1,001 = 1,501.5; the expected total is 1,502, split as 1,365 supply and the 137
        // between them as VAT.
        QTest::newRow("N odd") << "A001"
                               << "0101" << 1.5 << 1001.0 << "N"
                               << "1365,137,1502";
        // X carries no VAT: 2 × 50,000 stays 100,000 with a VAT of 0.
        QTest::newRow("X") << "A001"
                           << "0101" << 2.0 << 50000.0 << "X"
                           << "100000,0,100000";
        // A zero shipment writes no row, yet the closing still ends as Done.
        QTest::newRow("nothing shipped") << "A001"
                                         << "0101" << 0.0 << 50000.0 << "V"
                                         << "";
    }
    void rowsOfTheDay() {
        QFETCH(QString, grcd);
        QFETCH(QString, remi);
        QFETCH(double, shipped);
        QFETCH(double, danga);
        QFETCH(QString, vat);
        QFETCH(QString, expected);
        order(db(), "01", grcd, remi, shipped, danga, vat);
        const auto r = close();
        QCOMPARE(r.status, SalesBook::ShipmentClosing::Done);
        // rows counts only the rows written, so the zero-shipment case expects 0.
        QCOMPARE(r.rows, expected.isEmpty() ? 0 : 1);
        if (expected.isEmpty()) return;
        QCOMPARE(stored(db(),
                        "select cast(kum as integer) || ',' || cast(vatkum as integer) || "
                        "',' || cast(hap as integer) from r_mast where seq = '01'"),
                 expected);
        // Rows written by the closing carry close_mark 1; the later tests show this mark is what
        // lets a replacing run treat a row as its own.
        QCOMPARE(stored(db(), "select close_mark from r_mast"), QString("1"));
    }

    void ratesByClassAndListPrice() {
        // The rate is the price against the list price: 60,000 of 80,000 is stored as 75.
        order(db(), "01", "A001", "0202", 1.0, 60000.0, "V");  // private: 60,000 of 80,000
        // The same price and item for customer G001 gives a rate of 100, not 75.
        order(db(), "02", "G001", "0202", 1.0, 60000.0, "V");  // government
        // Remi code 0999 has no price row, so the rate is 0 and the row is still written.
        order(db(), "03", "A001", "0999", 1.0, 60000.0, "V");  // no price row
        QCOMPARE(close().rows, 3);
        QCOMPARE(stored(db(), "select cast(yul as integer) from r_mast where seq = '01'"),
                 QString("75"));
        QCOMPARE(stored(db(), "select cast(yul as integer) from r_mast where seq = '02'"),
                 QString("100"));
        QCOMPARE(stored(db(), "select cast(yul as integer) from r_mast where seq = '03'"),
                 QString("0"));
        // order() sets no salesperson, so this name reaches the row from data other than the
        // order.
        QCOMPARE(stored(db(), "select man_name from r_mast where seq = '01'"), QString("김영업"));
    }

    // A busy day closes twice; hand rows stay whatever their number; a hand row on an order's
    // number, a wrong VAT letter and an approved day refuse with nothing written.
    void replacementAndRefusals() {
        // Two-digit zero-padded numbers 01 to 80, so the order numbered "07" or "40" can be found
        // below.
        for (int i = 1; i <= 80; ++i)
            order(db(), QString("%1").arg(i, 2, 10, QChar('0')), "A001", "0101", 1.0, 50000.0, "V");
        SalesBook book(db(), session, BookKind::Sales);
        // A hand-entered row on number 85, which no order uses yet; its memo marks it as not the
        // closing's.
        SalesRow hand = book.draft(kDay, "A001", "001", "0101", 2, {}, "V", "직접").row;
        hand.seq = "85";
        QVERIFY(book.add(hand).ok);
        // Without replace, any existing row for the day stops the closing with Exists.
        QCOMPARE(close().status, SalesBook::ShipmentClosing::Exists);
        // With replace the 80 order rows are rewritten; running it again after order 07 grows to 2
        // m3 still writes 80, and the count of 81 shows the hand row was neither replaced nor
        // duplicated.
        QCOMPARE(close(true).rows, 80);
        db().exec("update r_suju set v_outorder = 2 where seq = '07'");
        QCOMPARE(close(true).rows, 80);
        QCOMPARE(stored(db(), "select count(*) from r_mast"), QString("81"));
        QCOMPARE(stored(db(), "select cast(m3 as integer) from r_mast where seq = '07'"),
                 QString("2"));
        // The hand row survives both replacements untouched.
        QCOMPARE(stored(db(), "select memo from r_mast where seq = '85'"), QString("직접"));

        // An order numbered like the hand row: nothing is replaced.
        order(db(), "85", "A001", "0101", 1.0, 50000.0, "V");
        // An order now shares number 85 with the hand row, so the whole closing is refused, names
        // the number, and nothing is deleted or written; the order is removed to go on.
        auto r = close(true);
        QCOMPARE(r.status, SalesBook::ShipmentClosing::Refused);
        QVERIFY2(r.message.contains("85"), qPrintable(r.message));
        QCOMPARE(stored(db(), "select count(*) from r_mast"), QString("81"));
        db().exec("delete from r_suju where seq = '85'");

        // An unknown VAT letter on one order refuses the whole day the same way and names that
        // order; the letter is then restored.
        db().exec("update r_suju set vat = 'Z' where seq = '40'");
        r = close(true);
        QCOMPARE(r.status, SalesBook::ShipmentClosing::Refused);
        QVERIFY(r.message.contains("40"));
        QCOMPARE(stored(db(), "select count(*) from r_mast"), QString("81"));
        db().exec("update r_suju set vat = 'V' where seq = '40'");

        // Once the day is approved the closing is refused with the approval message, even with
        // replace.
        book.setApproved(kDay, true);
        QCOMPARE(close(true).message, QString(SalesBook::kApproved));
    }

    // A closing again keeps an invoiced row exactly (amounts and invoice link) and leaves its
    // order out; the rows it may replace follow the orders. A row is invoiced with both marks:
    // NULL and '' are not.
    void invoicedRowsStayAsTheyAre_data() {
        QTest::addColumn<QVariant>("taxIlja");
        QTest::addColumn<QVariant>("taxSeq");
        QTest::addColumn<QVariant>("closeMark");
        QTest::addColumn<bool>("kept");
        // A NULL of string type, bound so the marks are stored as NULL rather than as empty text.
        const QVariant null(QMetaType(QMetaType::QString));
        // A NULL close_mark: a closing row that lacks the mark must still be kept when it is
        // invoiced.
        const QVariant unmarked(QMetaType(QMetaType::Int));  // a closing row of older data
        QTest::newRow("invoiced") << QVariant("2026-12-31") << QVariant("01-01") << QVariant(1)
                                  << true;
        QTest::newRow("invoiced, older data")
            << QVariant("2026-12-31") << QVariant("01-01") << unmarked << true;
        QTest::newRow("empty marks") << QVariant("") << QVariant("") << QVariant(1) << false;
        QTest::newRow("no marks") << null << null << QVariant(1) << false;
        QTest::newRow("date without number")
            << QVariant("2026-12-31") << QVariant("") << QVariant(1) << false;
    }
    void invoicedRowsStayAsTheyAre() {
        QFETCH(QVariant, taxIlja);
        QFETCH(QVariant, taxSeq);
        QFETCH(QVariant, closeMark);
        QFETCH(bool, kept);
        // Order 01 is 2 × 60,000 plus VAT = 132,000; order 02 is 1 × 50,000 plus VAT.
        order(db(), "01", "G001", "0101", 2.0, 60000.0, "V");
        order(db(), "02", "A001", "0101", 1.0, 50000.0, "V");
        QCOMPARE(close().rows, 2);
        // Sets this case's invoice date, invoice number and close mark on row 01 only.
        db().exec("update r_mast set tax_ilja = ?, tax_seq = ?, close_mark = ? where seq = '01'",
                  {taxIlja, taxSeq, closeMark});
        // A new price of 70,000 changes every amount, so a kept row is told apart by its old
        // figures.
        db().exec("update r_suju set danga = 70000");
        const auto r = close(true);
        QCOMPARE(r.status, SalesBook::ShipmentClosing::Done);
        // Only the case with both marks filled keeps row 01: the closing then writes only row 02,
        // counts one kept row and names 01 in its message; otherwise both rows are rewritten with
        // no message.
        QCOMPARE(r.rows, kept ? 1 : 2);
        QCOMPARE(r.kept, kept ? 1 : 0);
        QCOMPARE(r.message, kept ? QString("세금계산서가 발행된 판매 1건(01)은 그대로 두었습니다.")
                                 : QString());
        // Kept: 132,000 with its marks; replaced: 2 × 70,000 plus VAT = 154,000 with both marks
        // empty.
        QCOMPARE(stored(db(),
                        "select cast(hap as integer) || ' ' || coalesce(tax_ilja, '') || ' ' || "
                        "coalesce(tax_seq, '') from r_mast where seq = '01'"),
                 kept ? QString("132000 2026-12-31 01-01") : QString("154000  "));
        // Row 02 always follows the new price: 70,000 + 7,000.
        QCOMPARE(stored(db(), "select cast(hap as integer) from r_mast where seq = '02'"),
                 QString("77000"));
        // Keeping a row never adds a second one for its order.
        QCOMPARE(stored(db(), "select count(*) from r_mast"), QString("2"));
    }

    // A closing row saved again under its own number (등록, then 갱신) is still the closing's:
    // the next closing replaces it instead of stopping on it.
    void closingRowSavedAgainStaysTheClosings() {
        order(db(), "01", "A001", "0101", 2.0, 50000.0, "V");
        QCOMPARE(close().rows, 1);
        SalesBook book(db(), session, BookKind::Sales);
        // A draft on the closing's own number 01; a plain add reports that the row exists, and an
        // add with overwrite succeeds.
        SalesRow again = book.draft(kDay, "A001", "001", "0101", 3, {}, "V", "다시").row;
        again.seq = "01";
        QVERIFY(book.add(again).exists);
        QVERIFY(book.add(again, true).ok);
        // Saving over the row kept close_mark 1, so it still counts as the closing's.
        QCOMPARE(stored(db(), "select close_mark from r_mast"), QString("1"));
        // Unlike hand row 85 above, this row is replaced from its order: 2 m3 and no memo again.
        const auto r = close(true);
        QCOMPARE(r.status, SalesBook::ShipmentClosing::Done);
        QCOMPARE(
            stored(db(), "select cast(m3 as integer) || ' ' || coalesce(memo, '') from r_mast"),
            QString("2 "));
    }

    // The rows carry the business place of their orders, not the one logged in.
    void rowsCarryTheOrdersPlace() {
        order(db(), "01", "A001", "0101", 1.0, 50000.0, "V");
        order(db(), "02", "A001", "0101", 1.0, 50000.0, "V");
        // Moves order 02 to business place 02 while the session stays on 01; the closing still
        // writes both rows, each with the place of its order.
        db().exec("update r_suju set saup = '02' where seq = '02'");
        QCOMPARE(close().rows, 2);
        QCOMPARE(stored(db(), "select saup from r_mast where seq = '01'"), QString("01"));
        QCOMPARE(stored(db(), "select saup from r_mast where seq = '02'"), QString("02"));
    }

    // An insert that fails half-way leaves the day as it was.
    void failureLeavesTheDay() {
        // Twenty orders closed once give the sums a failed replacement must leave unchanged.
        for (int i = 1; i <= 20; ++i)
            order(db(), QString("%1").arg(i, 2, 10, QChar('0')), "A001", "0101", 1.0, 50000.0, "V");
        QCOMPARE(close().rows, 20);
        const QString before = stored(db(), "select sum(hap) from r_mast");
        // Every order now ships 3, so a replacement that got through would change every row.
        db().exec("update r_suju set v_outorder = 3");
        // Each backend gets a trigger that makes the insert of row 15 fail, so the closing fails
        // after the day's old rows are removed and rows 01 to 14 are written.
        if (db().backend() == Backend::Sqlite) {
            db().exec(
                "create trigger no_15 before insert on r_mast when new.seq = '15' "
                "begin select raise(abort, 'locked'); end");
        } else if (db().backend() == Backend::Firebird) {
            // A key part left empty fails the insert.
            db().exec(
                "create trigger no_15 for r_mast before insert as begin "
                "if (new.seq = '15') then new.seq = null; end");
        } else {
            // The remaining backend is PostgreSQL: a PL/pgSQL function raises the error, and a
            // trigger on r_mast calls it.
            db().exec(
                "create function no_15() returns trigger language plpgsql as "
                "$$ begin if new.seq = '15' then raise exception 'locked'; end if; "
                "return new; end $$");
            db().exec(
                "create trigger no_15 before insert on r_mast for each row execute "
                "function no_15()");
        }
        // The error reaches the caller, and count and total equal the first closing, so the
        // deletions and partial inserts were all rolled back.
        QVERIFY_THROWS_EXCEPTION(DbError, close(true));
        QCOMPARE(stored(db(), "select count(*) from r_mast"), QString("20"));
        QCOMPARE(stored(db(), "select sum(hap) from r_mast"), before);
    }

    // Vehicle runs: the day and the month to the day per truck; a truck that ran earlier in
    // the month shows 0 for the day; other months and later days stay out.
    void vehicleRuns() {
        // Two trucks with their drivers; the report lists them in this order.
        db().insert("car_code", {{"saup", "01"}, {"code", "70-1"}, {"name", "김기사"}});
        db().insert("car_code", {{"saup", "01"}, {"code", "71-2"}, {"name", "이운전"}});
        // Each run needs its own o_ccode, taken from this counter.
        int n = 0;
        const auto run = [&](const QString& car, const QString& day, double m3) {
            db().insert("cholha", {{"o_ccode", QString::number(++n)},
                                   {"o_fdate", day},
                                   {"o_carnum", car},
                                   {"o_outorder", m3}});
        };
        run("70-1", "2026-11-30", 6);  // last month
        run("70-1", "2026-12-02", 6);
        run("70-1", "2026-12-10", 6.5);
        run("70-1", "2026-12-10", 6);
        run("71-2", "2026-12-03", 5);
        run("71-2", "2026-12-11", 5);  // after the day
        // Runs the report as a separate process over the same database and reads its text output.
        const test::CliResult r =
            test::runCli(tdb->url(), {"report", "vehicle-runs", "--date", kDay, "--text"});
        QCOMPARE(r.exitCode, 0);
        QStringList lines;
        // Blank lines are dropped and runs of spaces collapsed, so the checks do not depend on
        // column widths.
        for (const QString& l : r.out.split('\n'))
            if (!l.simplified().isEmpty()) lines << l.simplified();
        const QString all = lines.join('\n');
        // Truck 70-1: 2 runs and 6.5 + 6 = 12.5 m3 on the day; 3 runs and 18.5 m3 from the 1st to
        // the day, the November run left out.
        QVERIFY2(all.contains("1 70-1 김기사 2 12.5 3 18.5"), qPrintable(all));
        // Truck 71-2 ran only on the 3rd within the range, so the day shows 0 and the month 1 run
        // of 5.0; the run on the 11th is after the day.
        QVERIFY(all.contains("2 71-2 이운전 0 0.0 1 5.0"));
        // Totals: 2 runs and 12.5 m3 on the day, 4 runs and 23.5 m3 in the month.
        QVERIFY(all.contains("[ 총 합 계 ] 2 12.5 4 23.5"));
    }

    // From the command line, after the invoice path: the invoiced row and its tax row keep
    // their figures after a price change and a closing again, which names the row it kept. An
    // approved date is refused before the password is looked at.
    void invoicedRowFromTheCommandLine() {
        order(db(), "01", "G001", "0101", 2.0, 60000.0, "V");
        order(db(), "02", "A001", "0101", 1.0, 50000.0, "V");
        // Runs a command with optional standard input and prints its error output as a warning
        // when it fails, to make a failing comparison easier to read.
        const auto cli = [&](const QStringList& args, const QString& input = {}) {
            const test::CliResult r = test::runCli(tdb->url(), args, input);
            if (r.exitCode != 0) qWarning("%s", qPrintable(r.err));
            return r;
        };
        const QStringList day = {"--from", kDay, "--to", kDay};
        // The password goes in on standard input; the output is the number of rows written.
        QCOMPARE(cli({"close-shipments", "--date", kDay}, "super\n").out, QString("2\n"));
        // The following commands move the day's rows to the tax book, save an invoice for G001
        // site 001, and copy the invoice marks back to r_mast, where one row gets them.
        QCOMPARE(cli(QStringList{"tax-move", "--book", "tax", "--all"} + day).exitCode, 0);
        QCOMPARE(cli(QStringList{"invoice", "save", "--book", "tax", "--date", kDay, "--customer",
                                 "G001", "--site", "001"} +
                     day)
                     .exitCode,
                 0);
        QCOMPARE(cli(QStringList{"copy-invoice-marks"} + day).out, QString("1\n"));
        // Row 01 now has an invoice number, which later comparisons look for.
        const QString mark = stored(db(), "select tax_seq from r_mast where seq = '01'");
        QVERIFY(!mark.isEmpty());
        db().exec("update r_suju set danga = 70000");
        // After the price change the replacing run rewrites only row 02 and prints the kept-row
        // notice after the count.
        test::CliResult r = cli({"close-shipments", "--date", kDay, "--replace"}, "super\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("1\n세금계산서가 발행된 판매 1건(01)은 그대로 두었습니다.\n"));
        const QString figures =
            "select cast(hap as integer) || ' ' || tax_seq from %1 where seq = '01'";
        // Both the sales row and its tax row keep 132,000 and the same invoice number.
        QCOMPARE(stored(db(), figures.arg("r_mast")), "132000 " + mark);
        QCOMPARE(stored(db(), figures.arg("tax_mast")), "132000 " + mark);
        QCOMPARE(stored(db(), "select cast(hap as integer) from r_mast where seq = '02'"),
                 QString("77000"));

        // Approving a later date also covers kDay; the next run with a wrong password fails on the
        // approval, which shows approval is checked before the password.
        QCOMPARE(cli({"approve", "--date", "2026-12-31"}, "boss\n").exitCode, 0);
        r = test::runCli(tdb->url(), {"close-shipments", "--date", kDay, "--replace"}, "wrong\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(SalesBook::kApproved), qPrintable(r.err));
    }

    void commandLine() {
        // 6.5 m3 at 55,000 with VAT letter N: one row to write.
        order(db(), "01", "A001", "0101", 6.5, 55000.0, "N");
        test::CliResult r =
            test::runCli(tdb->url(), {"close-shipments", "--date", kDay}, "wrong\n");
        // A wrong password fails with exit code 2 and writes nothing, so the next run still counts
        // 1 row.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(SalesBook::kWrongPassword));
        r = test::runCli(tdb->url(), {"close-shipments", "--date", kDay}, "super\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QString("1"));
        // A second run without --replace stops on the existing row and prints the question as an
        // error with exit code 2.
        r = test::runCli(tdb->url(), {"close-shipments", "--date", kDay}, "super\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("자료가 이미 존재합니다. 갱신하시겠습니까?"), qPrintable(r.err));
        r = test::runCli(tdb->url(), {"close-shipments", "--date", kDay, "--replace"}, "super\n");
        QCOMPARE(r.exitCode, 0);
    }
};

// Runs the tests without a GUI application object; nothing here opens a window.
QTEST_GUILESS_MAIN(TestShipmentClosing)
#include "test_shipment_closing.moc"
