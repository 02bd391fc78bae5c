/*
 * Tests the closing screens by driving their widgets through a ScreenFixture, typing codes,
 * pressing Return and clicking buttons by object name. A scripted prompter records each message
 * and supplies the answers and input texts. seed() gives every test the same account: customer
 * A001, site 001 and one sale of 330,000 on 2025-03-02. The tests check focus order, the grids
 * after a closing, the monthly view, the balance-confirmation list with its letter printed through
 * the command line, and the year-end closing run from the menu.
 */
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>

#include "closing/account_months_screen.h"
#include "closing/balance_confirmation_screen.h"
#include "closing/closing_screens.h"
#include "masters/screen_fixture.h"

using namespace mixdesk;

namespace {

// One customer, one site of that customer, and one sale whose total of 330,000 and 6 m3 are the
// figures the closing grids show.
void seed(Database& db) {
    db.insert(
        "customer",
        {{"saup", "01"}, {"grcd", "A001"}, {"name", "한빛건설"}, {"kawn_sa", "S"}, {"misu", "H"}});
    db.insert("r_hyunjang", {{"saup", "01"},
                             {"grcd", "A001"},
                             {"grcd_name", "한빛건설"},
                             {"code", "001"},
                             {"name", "강남 오피스텔"},
                             {"grcode", "A001001"},
                             {"misu", "H"}});
    // The sale falls on 2025-03-02, so a balance taken on the 1st still excludes it.
    db.insert("r_mast", {{"saup", "01"},
                         {"ilja", "2025-03-02"},
                         {"ul", "2025-03"},
                         {"yun", "2025"},
                         {"seq", "51"},
                         {"grcd", "A001"},
                         {"code", "001"},
                         {"m3", 6.0},
                         {"kum", 300000.0},
                         {"vatkum", 30000.0},
                         {"hap", 330000.0},
                         {"misu", "H"}});
}

}  // namespace

// The single-account closing screen and the whole-year closing of the menu.
class TestClosingScreens : public QObject {
    Q_OBJECT

private slots:
    void accountClosingByKeyboard() {
        test::ScreenFixture<AccountClosingScreen> f;
        seed(f.db());
        f.open();
        // The screen opens with focus on the year, and Return on each field moves focus to the
        // next.
        QCOMPARE(f.focused(), QString("edt_ilja"));
        auto* year = f.get<QSpinBox>("edt_ilja");
        year->setValue(2025);
        QTest::keyClick(year, Qt::Key_Return);
        QCOMPARE(f.focused(), QString("edt_cust"));
        // Closing before the account is chosen asks for it and writes nothing.
        f.click("btn_makam");
        // Closing before a customer and site are chosen only asks for them; no closing rows are
        // written.
        QCOMPARE(f.prompter.last(), QString("거래처와 현장을 선택하십시오."));
        f.keys("edt_cust", "A001");
        f.enter("edt_cust");
        // A confirmed code fills the name label beside it; after the site, focus moves to the find
        // button.
        QCOMPARE(f.get<QLabel>("lab_cust")->text(), QString("한빛건설"));
        QCOMPARE(f.focused(), QString("edt_hyun"));
        f.keys("edt_hyun", "001");
        f.enter("edt_hyun");
        QCOMPARE(f.get<QLabel>("lab_hyun")->text(), QString("강남 오피스텔"));
        QCOMPARE(f.focused(), QString("btn_find"));

        // Closing 2025 for the chosen account fills the grid with 13 rows, the last being the year
        // row 2025-13 with the total 330,000 and 6.00 m3.
        f.click("btn_makam");
        QCOMPARE(f.prompter.last(), QString(YearClosing::kDone));
        QStringList days = f.column("grd_makam", 0);
        QCOMPARE(days.size(), 13);
        QCOMPARE(days.last(), QString("2025-13"));
        QCOMPARE(f.column("grd_makam", 1).last(), QString("330,000"));
        QCOMPARE(f.column("grd_makam", 2).last(), QString("6.00"));

        // Closing again asks; Cancel keeps the rows.
        f.db().exec("update makam set misu = 1 where ilja = '2025-13'");
        // misu was set to 1 so a rewrite can be seen; answering No to the already-closed question
        // keeps the 1, and Yes rewrites it back to 330,000.
        f.prompter.answers = {false};
        f.click("btn_makam");
        QCOMPARE(f.prompter.last(), YearClosing::alreadyClosedQuestion(2025));
        QCOMPARE(f.db().scalar("select misu from makam where ilja = '2025-13'").toInt(), 1);
        f.prompter.answers = {true};
        f.click("btn_makam");
        QCOMPARE(f.db().scalar("select misu from makam where ilja = '2025-13'").toInt(), 330000);
    }

    // The monthly view by keyboard: year, customer, site; the site's salesperson and the
    // figures; 취소 empties everything.
    void accountMonthsByKeyboard() {
        test::ScreenFixture<AccountMonthsScreen> f;
        seed(f.db());
        // Gives the site a salesperson, which the screen shows once the site is chosen.
        f.db().exec("update r_hyunjang set man_code = '101', man_name = '김영업'");
        // Moves the sale into the current year, so the monthly view reads it from the sales book.
        f.db().exec("update r_mast set ilja = ?, ul = ?, yun = ?",
                    {QString("%1-03-02").arg(QDate::currentDate().year()),
                     QString("%1-03").arg(QDate::currentDate().year()),
                     QString::number(QDate::currentDate().year())});
        f.open();
        QCOMPARE(f.screen->objectName(), QString("Tmastipkum_f"));
        QCOMPARE(f.focused(), QString("yunl"));
        // Accepting the default year moves focus to the customer code.
        QTest::keyClick(f.get<QSpinBox>("yunl"), Qt::Key_Return);
        QCOMPARE(f.focused(), QString("hy01"));
        f.keys("hy01", "A001");
        f.enter("hy01");
        QCOMPARE(f.get("hy02")->text(), QString("한빛건설"));
        QCOMPARE(f.focused(), QString("hy03"));
        f.keys("hy03", "001");
        f.enter("hy03");
        QCOMPARE(f.get("hy05")->text(), QString("김영업"));
        // After the site is chosen focus returns to the year, ready for another search.
        QCOMPARE(f.focused(), QString("yunl"));
        // Thirteen rows, one per month starting with January plus a total row: February is 0,
        // March carries the 330,000 sale, and December still owes it.
        const QStringList misu = f.column("gridhord", 6);
        QCOMPARE(misu.size(), 13);
        QCOMPARE(misu[1], QString("0"));
        QCOMPARE(misu[2], QString("330,000"));
        QCOMPARE(misu[11], QString("330,000"));
        QCOMPARE(f.column("gridhord", 4).last(), QString("330,000"));
        // Cancel clears the codes and leaves the grid with its total row only.
        f.click("canbtn");
        QCOMPARE(f.get("hy01")->text(), QString());
        QCOMPARE(f.column("gridhord", 0), QStringList{"합계"});
        QCOMPARE(f.focused(), QString("yunl"));
    }

    // The balance list: customers marked for letters, data level, balances other than 0 as of
    // the date; one site when both codes are typed; the letter through the command line.
    void balanceConfirmation() {
        test::ScreenFixture<BalanceConfirmationScreen> f;
        seed(f.db());
        // Opening balances start in 2025-01, so dates before it list no balances.
        f.session.first_misu_date = "2025-01";
        f.db().exec("update customer set post_yn = 'Y'");
        // A second customer, also marked for letters, whose only balance is an opening of 5,000 in
        // January 2025.
        f.db().insert("customer", {{"saup", "01"},
                                   {"grcd", "T001"},
                                   {"name", "가람상사"},
                                   {"kawn_sa", "T"},
                                   {"post_yn", "Y"}});
        f.db().insert("r_hyunjang", {{"saup", "01"},
                                     {"grcd", "T001"},
                                     {"code", "001"},
                                     {"name", "본사"},
                                     {"grcode", "T001001"},
                                     {"misu", "H"}});
        f.db().insert("r_misu", {{"saup", "01"},
                                 {"grcd", "T001"},
                                 {"code", "001"},
                                 {"ilja", "2025-01"},
                                 {"kum", 5000.0}});
        f.open();
        auto* date = f.get<QDateEdit>("hy01");
        // On 2025-03-01 only T001 appears, because A001's sale falls on the 2nd and its balance is
        // still 0.
        date->setDate(QDate(2025, 3, 1));
        f.click("find_btn");
        QCOMPARE(f.column("DBGrid1", 1), (QStringList{"가람상사"}));  // the sale is on the 2nd
        date->setDate(QDate(2025, 3, 2));
        f.click("find_btn");
        // From the 2nd both accounts are listed, in this order, with balances of 5,000 and
        // 330,000.
        QCOMPARE(f.column("DBGrid1", 1), (QStringList{"가람상사", "한빛건설"}));
        QCOMPARE(f.column("DBGrid1", 4), (QStringList{"5,000", "330,000"}));
        // At login level P the customer with kawn_sa T is left out, so only A001 remains.
        f.session.login_level = "P";
        f.click("find_btn");
        QCOMPARE(f.column("DBGrid1", 1), (QStringList{"한빛건설"}));
        // A date before the first opening month lists nothing.
        date->setDate(QDate(2024, 12, 31));  // before the initial balances
        f.click("find_btn");
        QVERIFY(f.column("DBGrid1", 1).isEmpty());
        // Printing with no site selected only asks for one.
        f.click("prn_btn");
        QCOMPARE(f.prompter.last(), QString("출력할 현장을 선택하십시오."));

        // The letter goes to a PDF in a temporary directory and is read back as text with
        // pdftotext.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("letter.pdf");
        test::CliResult r =
            test::runCli(f.t.url(), {"report", "balance-confirmation", "--date", "2025-03-02",
                                     "--customer", "A001", "--site", "001", "--pdf", pdf});
        QCOMPARE(r.exitCode, 0);
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("(￦330,000)"), qPrintable(text));
        QVERIFY(text.contains("2025-03-02 부터"));
        // The letter holds its title twice, one copy for each party.
        QCOMPARE(text.count("확인서"), 2);  // two copies
        // On the 1st A001 owes nothing, and the letter command fails with exit code 2.
        r = test::runCli(f.t.url(), {"report", "balance-confirmation", "--date", "2025-03-01",
                                     "--customer", "A001", "--site", "001", "--pdf", pdf});
        QCOMPARE(r.exitCode, 2);
    }

    void yearEndFromTheMenu() {
        test::ScreenFixture<AccountClosingScreen> f;
        seed(f.db());
        // An empty year input cancels; a year that is not a number writes no closing rows.
        f.prompter.inputs = {QString()};
        runYearEndClosing(f.context, balances::Book::Sales);
        QCOMPARE(f.prompter.last(), QString(YearClosing::kCancelled));
        f.prompter.inputs = {"20x5"};
        runYearEndClosing(f.context, balances::Book::Sales);
        QCOMPARE(f.db().scalar("select count(*) from makam").toInt(), 0);
        // A valid year closes the sales book: 13 rows for the one account and none in the tax
        // book.
        f.prompter.inputs = {"2025"};
        runYearEndClosing(f.context, balances::Book::Sales);
        QCOMPARE(f.prompter.last(), QString(YearClosing::kDone));
        QCOMPARE(f.db().scalar("select count(*) from makam").toInt(), 13);
        QCOMPARE(f.db().scalar("select count(*) from tax_makam").toInt(), 0);
        f.prompter.inputs = {"2025"};
        // Closing the same year again asks first, and answering No stops there.
        f.prompter.answers = {false};
        runYearEndClosing(f.context, balances::Book::Sales);
        QCOMPARE(f.prompter.last(), YearClosing::alreadyClosedQuestion(2025));
    }
};

// Needs a full application object because the screens are widgets.
QTEST_MAIN(TestClosingScreens)
#include "test_closing_screens.moc"
