#include <QDate>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

#include "closing/year_closing.h"
#include "core/balances.h"
#include "core/database.h"
#include "support/test_database.h"

using namespace mixdesk;
using balances::Book;

namespace {

const char* salesTable(Book b) {
    return b == Book::Sales ? "r_mast" : "tax_mast";
}
const char* receiptsTable(Book b) {
    return b == Book::Sales ? "r_ipkum" : "tax_ipkum";
}
const char* closingTable(Book b) {
    return b == Book::Sales ? "makam" : "tax_makam";
}

void site(Database& db, const QString& grcd, const QString& code, const QString& misu) {
    db.insert(
        "r_hyunjang",
        {{"saup", "01"}, {"grcd", grcd}, {"code", code}, {"grcode", grcd + code}, {"misu", misu}});
}

void sale(Database& db, Book b, const QString& ilja, const QString& seq, const QString& grcd,
          const QString& code, double hap, const QString& misu = "H") {
    db.insert(salesTable(b), {{"saup", "01"},
                              {"ilja", ilja},
                              {"ul", ilja.left(7)},
                              {"yun", ilja.left(4)},
                              {"seq", seq},
                              {"grcd", grcd},
                              {"code", code},
                              {"m3", 1.5},
                              {"kum", hap},
                              {"vatkum", 0.0},
                              {"hap", hap},
                              {"misu", misu}});
}

void receipt(Database& db, Book b, const QString& ilja, const QString& jun, const QString& grcd,
             const QString& code, double hyun, double lee = 0) {
    db.insert(receiptsTable(b), {{"saup", "01"},
                                 {"ilja", ilja},
                                 {"ul", ilja.left(7)},
                                 {"yun", ilja.left(4)},
                                 {"jun", jun},
                                 {"grcd", grcd},
                                 {"code", code},
                                 {"hyun", hyun},
                                 {"lee", lee}});
}

void opening(Database& db, const QString& grcd, const QString& code, double kum,
             const QString& month = "2024-03") {
    db.insert("r_misu",
              {{"saup", "01"}, {"grcd", grcd}, {"code", code}, {"ilja", month}, {"kum", kum}});
}

qint64 closed(Database& db, Book b, const QString& grcd, const QString& code, const QString& ilja,
              const char* column = "misu") {
    const QVariant v = db.scalar(QString("select %1 from %2 where grcd = ? and code = ? and "
                                         "ilja = ?")
                                     .arg(column, closingTable(b)),
                                 {grcd, code, ilja});
    return v.isValid() ? qint64(v.toDouble()) : -999;
}

qint64 count(Database& db, const QString& sql) {
    return db.scalar(sql).toLongLong();
}

}  // namespace

// The year-end closing: every closing row equals the balance functions, whole or not at all.
class TestYearClosing : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    YearClosing closing(Book b) { return YearClosing(db(), "01", "2024-03", b); }

private slots:
    void init() { tdb = std::make_unique<test::TestDatabase>(); }
    void cleanup() { tdb.reset(); }

    // Three years of random movement on both books: after each closing the 'Y-13' row and
    // the month rows of every site are the balances through December and each month, and the
    // balance carried into the next year is the same before and after.
    void closingRowsEqualTheBalances_data() {
        QTest::addColumn<int>("book");
        QTest::newRow("sales") << int(Book::Sales);
        QTest::newRow("tax") << int(Book::Tax);
    }
    void closingRowsEqualTheBalances() {
        QFETCH(int, book);
        const Book b = Book(book);
        QRandomGenerator rng(7);
        const QStringList customers = {"A001", "B001", "C001"};
        for (const QString& c : customers) {
            site(db(), c, "000", "T");
            site(db(), c, "001", "H");
            site(db(), c, "002", c == "B001" ? "G" : "H");
            opening(db(), c, "001", 1000 * rng.bounded(1, 50));
        }
        opening(db(), "B001", "000", 77000);
        int n = 0;
        for (const char* year : {"2024", "2025", "2026"})
            for (int m = 1; m <= 12; m += 2)
                for (const QString& c : customers)
                    for (const char* code : {"001", "002", "000"}) {
                        const QString day = QString("%1-%2-1%3")
                                                .arg(year)
                                                .arg(m, 2, 10, QChar('0'))
                                                .arg(rng.bounded(10));
                        const QString seq = QString::number(10 + n++ % 80);
                        const QString letter = c == "B001" && QString(code) == "002" ? "G" : "H";
                        if (QString(code) != "000")
                            sale(db(), b, day, seq, c, code, 1000 * rng.bounded(100), letter);
                        receipt(db(), b, day, seq, c, code, 1000 * rng.bounded(60),
                                rng.bounded(3) == 0 ? 500 : 0);
                    }
        const balances::Balances bal(db(), QString("2024-03"));
        for (int year : {2024, 2025, 2026}) {
            const QString y = QString::number(year);
            const auto carriedBefore =
                bal.allSites({balances::Span::CarriedIn, QString::number(year + 1)}, b);
            const ClosingOutcome r = closing(b).closeYear(year, false);
            QCOMPARE(r.status, ClosingOutcome::Done);
            QVERIFY(r.sitesClosed > 0);
            for (const balances::SiteBalance& s :
                 bal.allSites({balances::Span::ThroughMonth, y + "-12"}, b)) {
                QCOMPARE(closed(db(), b, s.grcd, s.code, y + "-13"), s.misu);
                const QString month = y + "-05";
                QCOMPARE(closed(db(), b, s.grcd, s.code, month),
                         bal.misu_through_month(s.grcd, s.code, month, b));
            }
            QCOMPARE(bal.allSites({balances::Span::CarriedIn, QString::number(year + 1)}, b),
                     carriedBefore);
        }
        // 'G' sites have no row of their own; the other book is untouched.
        QCOMPARE(count(db(), QString("select count(*) from %1 where code = '002' and grcd = "
                                     "'B001'")
                                 .arg(closingTable(b))),
                 0LL);
        QCOMPARE(count(db(), QString("select count(*) from %1")
                                 .arg(closingTable(b == Book::Sales ? Book::Tax : Book::Sales))),
                 0LL);
    }

    // Which accounts get a row, and what it holds.
    void accountsAndTheirRows() {
        site(db(), "A001", "001", "H");  // idle, zero opening: no row
        site(db(), "A001", "002", "H");  // opening only: a row with D = opening
        site(db(), "B001", "000", "T");  // the sales of its G site
        site(db(), "B001", "001", "G");
        site(db(), "C001", "001", "H");  // income alone: a row, the balance unchanged
        opening(db(), "A001", "002", 30000, "2024-11");
        sale(db(), Book::Sales, "2024-05-02", "51", "B001", "001", 40000, "G");
        receipt(db(), Book::Sales, "2024-06-02", "01", "B001", "000", 15000);
        receipt(db(), Book::Sales, "2024-06-02", "02", "B001", "001", 1000);  // not on 000
        receipt(db(), Book::Sales, "2024-07-02", "01", "C001", "001", 0, 500000);
        const ClosingOutcome r = closing(Book::Sales).closeYear(2024, false);
        QCOMPARE(r.sitesClosed, 3);
        QCOMPARE(closed(db(), Book::Sales, "A001", "001", "2024-13"), -999LL);
        QCOMPARE(closed(db(), Book::Sales, "A001", "002", "2024-13"), 30000LL);
        QCOMPARE(closed(db(), Book::Sales, "A001", "002", "2024-13", "hap"), 0LL);
        QCOMPARE(closed(db(), Book::Sales, "B001", "000", "2024-13"), 25000LL);
        QCOMPARE(closed(db(), Book::Sales, "B001", "000", "2024-13", "hap"), 40000LL);
        QCOMPARE(closed(db(), Book::Sales, "B001", "001", "2024-13"), -999LL);
        QCOMPARE(closed(db(), Book::Sales, "C001", "001", "2024-13"), 0LL);
        QCOMPARE(closed(db(), Book::Sales, "C001", "001", "2024-13", "lee"), 500000LL);
        // Month rows: the balance at each month's end.
        QCOMPARE(closed(db(), Book::Sales, "B001", "000", "2024-05"), 40000LL);
        QCOMPARE(closed(db(), Book::Sales, "B001", "000", "2024-06", "hyun"), 15000LL);
        QCOMPARE(closed(db(), Book::Sales, "B001", "000", "2024-12"), 25000LL);

        // A closed year is left alone unless replaced; a replacement takes new sales in.
        QCOMPARE(closing(Book::Sales).closeYear(2024, false).status, ClosingOutcome::AlreadyClosed);
        sale(db(), Book::Sales, "2024-12-30", "51", "A001", "001", 9000);
        QCOMPARE(closing(Book::Sales).closeYear(2024, true).sitesClosed, 4);
        QCOMPARE(closed(db(), Book::Sales, "A001", "001", "2024-13"), 9000LL);
        QCOMPARE(closed(db(), Book::Sales, "A001", "001", "2024-12"), 9000LL);
        QCOMPARE(closed(db(), Book::Sales, "B001", "000", "2024-13"), 25000LL);  // unchanged
        // An account whose year comes to nothing loses its rows on the next replacement.
        db().exec("delete from r_mast where grcd = 'A001'");
        QCOMPARE(closing(Book::Sales).closeYear(2024, true).sitesClosed, 3);
        QCOMPARE(count(db(), "select count(*) from makam where grcd = 'A001' and code = '001'"),
                 0LL);
        QCOMPARE(count(db(), "select count(*) from makam where ilja like '2024-%'"), 3LL * 13);

        // The next year opens from the closing rows; one account alone, site '000' included.
        receipt(db(), Book::Sales, "2025-01-05", "01", "B001", "000", 5000);
        const ClosingOutcome one = closing(Book::Sales).closeAccount(2025, "B001", "000", false);
        QCOMPARE(one.sitesClosed, 1);
        QCOMPARE(closed(db(), Book::Sales, "B001", "000", "2025-13"), 20000LL);
        QCOMPARE(count(db(), "select count(*) from makam where ilja = '2025-13'"), 1LL);
        QCOMPARE(closing(Book::Sales).closeAccount(2025, "B001", "000", false).status,
                 ClosingOutcome::AlreadyClosed);
    }

    // Re-closing a year closes the later closed years again in the same transaction and says
    // which, so a sale added to Y reaches the balance carried into Y+3. One account re-closes
    // its own later years only.
    void reclosingCarriesIntoTheLaterClosedYears() {
        site(db(), "A001", "001", "H");
        site(db(), "B001", "001", "H");
        opening(db(), "A001", "001", 1000);
        sale(db(), Book::Sales, "2024-05-01", "51", "A001", "001", 5000);
        sale(db(), Book::Sales, "2024-05-01", "52", "B001", "001", 100);
        sale(db(), Book::Sales, "2025-05-01", "51", "A001", "001", 2000);
        for (int year : {2024, 2025, 2026})
            QCOMPARE(closing(Book::Sales).closeYear(year, false).status, ClosingOutcome::Done);
        QCOMPARE(closed(db(), Book::Sales, "A001", "001", "2026-13"), 8000LL);

        sale(db(), Book::Sales, "2024-12-20", "53", "A001", "001", 700);
        const test::CliResult r = test::runCli(
            tdb->url(), {"year-end", "--year", "2024", "--book", "sales", "--replace"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("2\nreclosed 2025 2026\n"));
        const balances::Balances bal(db(), QString("2024-03"));
        for (const char* ilja : {"2025-13", "2026-13", "2026-12"})
            QCOMPARE(closed(db(), Book::Sales, "A001", "001", ilja), 8700LL);
        QCOMPARE(bal.misu_carried_in("A001", "001", "2027", Book::Sales), 8700LL);
        QCOMPARE(bal.misu_carried_in("B001", "001", "2027", Book::Sales), 100LL);

        sale(db(), Book::Sales, "2025-07-01", "51", "B001", "001", 40);
        sale(db(), Book::Sales, "2025-07-01", "52", "A001", "001", 9);
        const ClosingOutcome one = closing(Book::Sales).closeAccount(2025, "B001", "001", true);
        QCOMPARE(one.reclosedYears, std::vector<int>{2026});
        QCOMPARE(closed(db(), Book::Sales, "B001", "001", "2026-13"), 140LL);
        QCOMPARE(closed(db(), Book::Sales, "A001", "001", "2026-13"), 8700LL);
        QCOMPARE(YearClosing::reclosedNote(one.reclosedYears),
                 QString("다음 마감년도도 다시 마감하였습니다: 2026"));
        // The last closed year has no later one to close.
        QVERIFY(closing(Book::Sales).closeYear(2026, true).reclosedYears.empty());
    }

    // A site carried on its customer's "000" has no closing row of its own: closing it alone
    // is refused by name, and nothing is written.
    void aMergedSiteIsNotClosedAlone() {
        site(db(), "B001", "000", "T");
        site(db(), "B001", "001", "G");
        sale(db(), Book::Sales, "2024-05-02", "51", "B001", "001", 40000, "G");
        const ClosingOutcome r = closing(Book::Sales).closeAccount(2024, "B001", "001", true);
        QCOMPARE(r.status, ClosingOutcome::Refused);
        QCOMPARE(r.message, QString(balances::kMergedSite));
        const test::CliResult cli =
            test::runCli(tdb->url(), {"close-account", "--year", "2024", "--customer", "B001",
                                      "--site", "001", "--book", "tax", "--replace"});
        QCOMPARE(cli.exitCode, 2);
        QVERIFY2(cli.err.contains("\"000\""), qPrintable(cli.err));
        QCOMPARE(count(db(), "select count(*) from makam"), 0LL);
        QCOMPARE(count(db(), "select count(*) from tax_makam"), 0LL);
        QCOMPARE(closing(Book::Sales).closeAccount(2024, "B001", "000", false).sitesClosed, 1);
    }

    // A clerk books a sale and then a receipt while the closing reads: the closing counts both
    // or neither, never the receipt without the sale. The clerk writes on a second connection
    // between the closing's read of the sales and its read of the receipts.
    void theClosingReadsOneMoment() {
        site(db(), "A001", "001", "H");
        opening(db(), "A001", "001", 0);
        sale(db(), Book::Sales, "2024-05-01", "51", "A001", "001", 10000);
        std::unique_ptr<Database> clerk = tdb->openAnother();
        // SQLite: the closing holds the write lock; the clerk is refused at once, not after
        // the busy wait.
        if (clerk->backend() == Backend::Sqlite) clerk->query("pragma busy_timeout = 0");
        bool clerkWrote = false;
        YearClosing c = closing(Book::Sales);
        c.setAfterSalesRead([&] {
            try {
                sale(*clerk, Book::Sales, "2024-06-01", "52", "A001", "001", 3000);
                receipt(*clerk, Book::Sales, "2024-06-02", "01", "A001", "001", 1000);
                clerkWrote = true;
            } catch (const DbError&) {
            }
        });
        QCOMPARE(c.closeYear(2024, false).status, ClosingOutcome::Done);
        const qint64 hap = closed(db(), Book::Sales, "A001", "001", "2024-13", "hap");
        const qint64 hyun = closed(db(), Book::Sales, "A001", "001", "2024-13", "hyun");
        const qint64 misu = closed(db(), Book::Sales, "A001", "001", "2024-13");
        QVERIFY2((hap == 10000 && hyun == 0 && misu == 10000) ||
                     (hap == 13000 && hyun == 1000 && misu == 12000),
                 qPrintable(QString("hap %1 hyun %2 misu %3").arg(hap).arg(hyun).arg(misu)));
        // The server backends let the clerk write beside the closing's snapshot.
        QCOMPARE(clerkWrote, clerk->backend() != Backend::Sqlite);
    }

    // A year after one with movement but no closing is refused; a failure leaves all as before.
    void orderAndFailure() {
        site(db(), "A001", "001", "H");
        site(db(), "B001", "001", "H");
        opening(db(), "A001", "001", 1000);
        sale(db(), Book::Sales, "2025-02-01", "51", "A001", "001", 5000);
        sale(db(), Book::Sales, "2025-02-01", "52", "B001", "001", 7000);
        const ClosingOutcome r = closing(Book::Sales).closeYear(2025, false);
        QCOMPARE(r.status, ClosingOutcome::Refused);
        QVERIFY(r.message.contains("2024년도를 먼저 마감"));
        QCOMPARE(closing(Book::Sales).closeYear(2024, false).sitesClosed, 1);
        QCOMPARE(closing(Book::Sales).closeYear(2025, false).sitesClosed, 2);
        const qint64 before = count(db(), "select count(*) from makam");

        // The insert of B001's rows fails half-way through a replacement.
        if (db().backend() == Backend::Sqlite) {
            db().exec(
                "create trigger no_b before insert on makam when new.grcd = 'B001' "
                "begin select raise(abort, 'locked'); end");
        } else if (db().backend() == Backend::Firebird) {
            // A key part left empty fails the insert.
            db().exec(
                "create trigger no_b for makam before insert as begin "
                "if (new.grcd = 'B001') then new.grcd = null; end");
        } else {
            db().exec(
                "create function no_b() returns trigger language plpgsql as "
                "$$ begin if new.grcd = 'B001' then raise exception 'locked'; end if; "
                "return new; end $$");
            db().exec(
                "create trigger no_b before insert on makam for each row execute "
                "function no_b()");
        }
        // Both accounts change, so both are rewritten: A001's rows go in before B001's fail.
        sale(db(), Book::Sales, "2025-03-01", "51", "A001", "001", 100);
        sale(db(), Book::Sales, "2025-03-01", "52", "B001", "001", 100);
        QVERIFY_THROWS_EXCEPTION(DbError, closing(Book::Sales).closeYear(2025, true));
        QCOMPARE(count(db(), "select count(*) from makam"), before);
        QCOMPARE(closed(db(), Book::Sales, "A001", "001", "2025-13"), 6000LL);
    }

    // One account's year month by month: the current year from the books, a past year from
    // the closing rows.
    void accountMonths() {
        const QString y = QString::number(QDate::currentDate().year());
        const QString past = QString::number(QDate::currentDate().year() - 1);
        site(db(), "A001", "001", "H");
        opening(db(), "A001", "001", 50000, y + "-03");
        sale(db(), Book::Sales, y + "-01-10", "51", "A001", "001", 7000);  // before the opening
        sale(db(), Book::Sales, y + "-03-10", "51", "A001", "001", 20000);
        receipt(db(), Book::Sales, y + "-03-11", "01", "A001", "001", 4000);
        receipt(db(), Book::Sales, y + "-04-11", "01", "A001", "001", 0, 900);  // income only
        receipt(db(), Book::Tax, y + "-04-11", "01", "A001", "001", 99);        // the other book
        const auto months = [&](const QString& year, const char* book = "sales") {
            const test::CliResult r =
                test::runCli(tdb->url(), {"account-months", "--year", year, "--customer", "A001",
                                          "--site", "001", "--book", book});
            return r.out.split('\n', Qt::SkipEmptyParts);
        };
        QStringList out = months(y);
        QCOMPARE(out.size(), 26);
        QCOMPARE(out[0], QString("ul,chul,kum,vatkum,hap,ipkum,misu"));
        QCOMPARE(out[1], QString("1,1.5,7000,0,7000,0,7000"));
        // The initial month starts from the initial balance, whatever came before.
        QCOMPARE(out[3], QString("3,1.5,20000,0,20000,4000,66000"));
        QCOMPARE(out[4], QString("4,0,0,0,0,0,66000"));
        QCOMPARE(out[12], QString("12,0,0,0,0,0,66000"));
        QCOMPARE(out[13], QString("ul,hyun,au,gi,dea,hal,lee,hap"));
        QCOMPARE(out[17], QString("4,0,0,0,0,0,900,0"));
        QCOMPARE(months(y, "tax")[17], QString("4,99,0,0,0,0,0,99"));

        // A past year without closing rows shows thirteen empty rows; with them, the closing.
        db().exec("delete from r_misu");
        opening(db(), "A001", "001", 50000, past + "-03");
        YearClosing c(db(), "01", past + "-03", Book::Sales);
        sale(db(), Book::Sales, past + "-06-10", "51", "A001", "001", 3000);
        QCOMPARE(c.closeYear(past.toInt(), false).sitesClosed, 1);
        out = months(past);
        QCOMPARE(out.size(), 28);
        QCOMPARE(out[6], QString("6,1.5,3000,0,3000,0,53000"));
        QCOMPARE(out[13], QString("13,1.5,3000,0,3000,0,53000"));
        // Carried into this year from the closing row.
        QCOMPARE(months(y)[2], QString("2,0,0,0,0,0,60000"));
    }

    // The command line: counts, the question as a refusal, bad input.
    void commandLine() {
        site(db(), "A001", "001", "H");
        sale(db(), Book::Tax, "2024-04-01", "51", "A001", "001", 5000);
        db().insert(
            "r_misu",
            {{"saup", "01"}, {"grcd", "A001"}, {"code", "001"}, {"ilja", "2024-03"}, {"kum", 0.0}});
        test::CliResult r =
            test::runCli(tdb->url(), {"year-end", "--year", "2024", "--book", "tax"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QString("1"));
        QCOMPARE(closed(db(), Book::Tax, "A001", "001", "2024-13"), 5000LL);
        r = test::runCli(tdb->url(), {"year-end", "--year", "2024", "--book", "tax"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("2024년도는 이미 마감되었습니다. 갱신하시겠습니까?"),
                 qPrintable(r.err));
        r = test::runCli(tdb->url(), {"close-account", "--year", "2024", "--customer", "A001",
                                      "--site", "001", "--book", "tax", "--replace"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QString("1"));
        r = test::runCli(tdb->url(), {"year-end", "--year", "24", "--book", "tax"});
        QCOMPARE(r.exitCode, 2);
        r = test::runCli(tdb->url(), {"year-end", "--year", "2024", "--book", "union"});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestYearClosing)
#include "test_year_closing.moc"
