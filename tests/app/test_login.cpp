/*
 * Checks the login dialog and the first-run dialog against test databases. Login bundles a
 * session, a scripted prompter and a shown LoginDialog, so each case starts from a fresh dialog on
 * the shared database holding the two users added in initTestCase. Cases type into fields, press
 * Return or click buttons, then compare the dialog's result, the session's login fields and the
 * messages the prompter recorded. The first-run cases each use their own empty database, so a
 * save, or its refusal, can be checked from nothing.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/business_place.h"
#include "app/first_run_dialog.h"
#include "app/login_dialog.h"
#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "typing.h"

using namespace mixdesk;

namespace {

// Stores only passwords::hash of the plain password; every user goes on business place 01 with
// status 정상.
void addUser(Database& db, const QString& code, const QString& man, const QString& plain) {
    db.insert("youngup", {{"saup", "01"},
                          {"code", code},
                          {"man", man},
                          {"pass", passwords::hash(plain)},
                          {"man_status", "정상"}});
}

// Members are built in declaration order, so session and prompter exist before the dialog that is
// given references to them.
struct Login {
    Session session;
    test::ScriptedPrompter prompter;
    LoginDialog dialog;
    Login(Database& db) : dialog(session, db, prompter) {
        // Shown and made active so focus and key clicks reach its fields.
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
    }
    QLineEdit* edit(const char* name) { return dialog.findChild<QLineEdit*>(name); }
    void type(const char* name, const QString& text) { test::typeText(edit(name), text); }
    // Confirms with a mouse click on Button1; the keyboard path is covered by
    // enterOnConfirmLogsIn.
    void confirm() { QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton); }
    bool accepted() const { return dialog.result() == QDialog::Accepted; }
};

}  // namespace

class LoginTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> t_;

private slots:
    void initTestCase() {
        t_ = std::make_unique<test::TestDatabase>();
        addUser(t_->db(), "001", "홍길동", "1234");
        addUser(t_->db(), "002", "o'neil", "4321");
    }

    void login_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typedLevel");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("level");
        // Columns: the user and password typed, the level letter typed, whether the dialog
        // accepts, and the level the session ends with; a refused login leaves the level empty.
        QTest::newRow("level P") << "홍길동"
                                 << "1234"
                                 << "P" << true << "P";
        QTest::newRow("lower case q becomes Q") << "홍길동"
                                                << "1234"
                                                << "q" << true << "Q";
        QTest::newRow("R") << "홍길동"
                           << "1234"
                           << "r" << true << "R";
        // A quote in the name must not break the lookup: the second user logs in with its own
        // password.
        QTest::newRow("quote in the name is data") << "o'neil"
                                                   << "4321"
                                                   << "Q" << true << "Q";
        QTest::newRow("wrong password") << "홍길동"
                                        << "1235"
                                        << "P" << false << "";
        QTest::newRow("password of another user") << "홍길동"
                                                  << "4321"
                                                  << "P" << false << "";
        // Quotes in the name and password are taken as plain text, so no row matches and the login
        // is refused.
        QTest::newRow("injection attempt") << "x' or '1'='1"
                                           << "1' or"
                                           << "P" << false << "";
        // Only P, Q and R are accepted levels.
        QTest::newRow("level outside P, Q, R") << "홍길동"
                                               << "1234"
                                               << "X" << false << "";
    }
    void login() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, typedLevel);
        QFETCH(bool, accepted);
        QFETCH(QString, level);
        Login l(t_->db());
        l.type("useredt", user);
        l.type("passedt", password);
        l.type("chuli_l", typedLevel);
        // The level field shows what was typed in upper case even before confirming, so q shows as
        // Q.
        QCOMPARE(l.edit("chuli_l")->text(), typedLevel.toUpper());
        l.confirm();
        QCOMPARE(l.accepted(), accepted);
        QCOMPARE(l.session.login_level, level);
        // login_user is filled only on success.
        QCOMPARE(l.session.login_user, accepted ? user : QString());
    }

    // An empty level is filled with P on confirm, and the dialog stays open. No message means the
    // wrong password 9999 was never checked. A second confirm with the right password then logs in
    // at level P.
    void emptyLevelBecomesPBeforeAnyCheck() {
        Login l(t_->db());
        l.type("useredt", "홍길동");
        l.type("passedt", "9999");
        l.confirm();
        QCOMPARE(l.edit("chuli_l")->text(), QString("P"));
        QVERIFY(l.dialog.isVisible());
        QVERIFY(l.prompter.shown.isEmpty());  // the password was not checked yet
        l.edit("passedt")->setText("1234");
        l.confirm();
        QVERIFY(l.accepted());
        QCOMPARE(l.session.login_level, QString("P"));
    }

    void thirdFailureEndsTheLogin() {
        Login l(t_->db());
        // Each of the first two failures clears all three fields and puts the focus back on the
        // user field; the third closes the dialog as rejected.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QVERIFY(l.dialog.isVisible());
            l.type("useredt", "홍길동");
            l.type("passedt", "0000");
            l.type("chuli_l", "P");
            l.confirm();
            if (attempt < 3) {
                for (const char* f : {"useredt", "passedt", "chuli_l"})
                    QVERIFY(l.edit(f)->text().isEmpty());
                QCOMPARE(QApplication::focusWidget(), l.edit("useredt"));
            }
        }
        // kLoginWrong twice, then kLoginThirdWrong on the third failure.
        QCOMPARE(l.prompter.shown, QStringList({kLoginWrong, kLoginWrong, kLoginThirdWrong}));
        QCOMPARE(l.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!l.dialog.isVisible());
        QVERIFY(l.session.login_user.isEmpty());
    }

    void cancelEndsTheLogin() {
        Login l(t_->db());
        // Button2 rejects without any check.
        QTest::mouseClick(l.dialog.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QCOMPARE(l.dialog.result(), int(QDialog::Rejected));
    }

    void enterInLevelField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("focus");
        // Rows give the letter typed, what the field keeps after Enter, and where the focus ends.
        // A valid letter is upper-cased and the focus moves on; anything else is cleared and keeps
        // the focus.
        QTest::newRow("P moves to the button") << "p"
                                               << "P"
                                               << "Button1";
        QTest::newRow("R moves to the button") << "R"
                                               << "R"
                                               << "Button1";
        QTest::newRow("other letter is cleared") << "X"
                                                 << ""
                                                 << "chuli_l";
        QTest::newRow("two letters are cleared") << "PQ"
                                                 << ""
                                                 << "chuli_l";
    }
    void enterInLevelField() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, focus);
        Login l(t_->db());
        l.edit("useredt")->setFocus();
        // Return moves on even with empty user and password fields; nothing is checked until
        // confirm.
        QTest::keyClick(l.edit("useredt"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l.edit("passedt"));
        QTest::keyClick(l.edit("passedt"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), l.edit("chuli_l"));
        l.type("chuli_l", typed);
        QTest::keyClick(l.edit("chuli_l"), Qt::Key_Return);
        QCOMPARE(l.edit("chuli_l")->text(), kept);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(l.dialog.isVisible());
        // No prompt appears in any case, since Enter in the level field does not log in.
        QVERIFY(l.prompter.shown.isEmpty());
    }

    // The whole login by keyboard: Enter through the fields, Enter on "확  인" logs in.
    void enterOnConfirmLogsIn() {
        Login l(t_->db());
        l.edit("useredt")->setFocus();
        l.type("useredt", "홍길동");
        QTest::keyClick(l.edit("useredt"), Qt::Key_Return);
        l.type("passedt", "1234");
        QTest::keyClick(l.edit("passedt"), Qt::Key_Return);
        l.type("chuli_l", "q");
        QTest::keyClick(l.edit("chuli_l"), Qt::Key_Return);
        auto* ok = l.dialog.findChild<QPushButton*>("Button1");
        QCOMPARE(QApplication::focusWidget(), ok);
        // Return on the focused button confirms, as a click does.
        QTest::keyClick(ok, Qt::Key_Return);
        QVERIFY(l.accepted());
        QCOMPARE(l.session.login_user, QString("홍길동"));
        QCOMPARE(l.session.login_level, QString("Q"));
    }

    void passwordFieldTakesFiveHiddenCharacters() {
        Login l(t_->db());
        // The field holds at most five characters: seven are typed, 12345 is kept, and it is shown
        // masked.
        l.type("passedt", "1234567");
        QCOMPARE(l.edit("passedt")->text(), QString("12345"));
        QCOMPARE(l.edit("passedt")->echoMode(), QLineEdit::Password);
    }

    void firstRunCreatesAUsableLogin() {
        test::TestDatabase fresh;
        QVERIFY(needsFirstRun(fresh.db()));
        test::ScriptedPrompter prompter;
        FirstRunDialog d(fresh.db(), prompter);
        // saup is typed in lower case and user_code as one digit; the checks below expect them
        // stored as AB and 007.
        const QList<std::pair<const char*, QString>> typed = {
            {"saup", "ab"},          {"saup_name", "한빛레미콘"}, {"user_code", "7"},
            {"user_name", "김영희"}, {"user_pass", "5555"},       {"user_pass2", "5555"},
            {"pass610", "6100"},     {"pass610_2", "6100"},       {"pass111", "1110"},
            {"pass111_2", "1110"}};
        for (const auto& [field, text] : typed) test::typeText(d.field(field), text);
        QTest::mouseClick(d.findChild<QPushButton*>("savbtn"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(prompter.shown.isEmpty());

        Database& db = fresh.db();
        QVERIFY(!needsFirstRun(db));
        QCOMPARE(db.scalar("select count(*) from enrol").toInt(), 1);
        QCOMPARE(db.scalar("select saup || '/' || name from enrol").toString(),
                 QString("AB/한빛레미콘"));
        // Three users: the one typed plus the accounts 610 and 111 that hold the supervisor and
        // approval passwords.
        QCOMPARE(db.scalar("select count(*) from youngup").toInt(), 3);
        QCOMPARE(db.scalar("select man from youngup where code = '007'").toString(),
                 QString("김영희"));
        Query q = db.query("select pass from youngup");
        while (q.next()) QVERIFY(passwords::isHash(q.text(0)));
        QVERIFY(passwords::verifyUser(db, "610", "6100"));
        QVERIFY(passwords::verifyUser(db, "111", "1110"));
        // Each password works only for its own code.
        QVERIFY(!passwords::verifyUser(db, "610", "1110"));

        // The created user can log in straight away on the same database.
        Login l(db);
        l.type("useredt", "김영희");
        l.type("passedt", "5555");
        l.type("chuli_l", "Q");
        l.confirm();
        QVERIFY(l.accepted());
    }

    void firstRunRefusesMismatchedPasswords_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Each row breaks one field of an otherwise valid form and names the single message
        // expected.
        QTest::newRow("user password") << "user_pass2" << kPasswordsDiffer;
        QTest::newRow("supervisor password") << "pass610_2" << kPasswordsDiffer;
        QTest::newRow("approval password") << "pass111_2" << kPasswordsDiffer;
        QTest::newRow("empty field") << "saup_name"
                                     << "데이타를 모두 입력하시오.";
        // 610 is the code of the supervisor account the dialog creates itself, and it is refused
        // as a user code.
        QTest::newRow("operation code as user") << "user_code"
                                                << "코드 등록이 잘못되었습니다.";
        // Not a field name: this tag makes the case put letters, ab, into user_code.
        QTest::newRow("letters as user code") << "user_code!"
                                              << "코드 등록이 잘못되었습니다.";
    }
    void firstRunRefusesMismatchedPasswords() {
        QFETCH(QString, field);
        QFETCH(QString, message);
        test::TestDatabase fresh;
        test::ScriptedPrompter prompter;
        FirstRunDialog d(fresh.db(), prompter);
        const char* names[] = {"saup",       "saup_name", "user_code", "user_name", "user_pass",
                               "user_pass2", "pass610",   "pass610_2", "pass111",   "pass111_2"};
        // Every field gets 1, so each password matches its confirmation, and user_code gets a
        // valid 001, before one field is broken below.
        for (const char* n : names) d.field(n)->setText("1");
        d.field("user_code")->setText("001");
        if (field == "user_code")
            d.field(field)->setText("610");
        else if (field == "user_code!")
            d.field("user_code")->setText("ab");
        else if (field == "saup_name")
            d.field(field)->clear();
        else
            d.field(field)->setText("2");
        QTest::mouseClick(d.findChild<QPushButton*>("savbtn"), Qt::LeftButton);
        // Exactly one message is shown, the expected one.
        QCOMPARE(prompter.shown, QStringList{message});
        QVERIFY(d.result() != QDialog::Accepted);
        // A refused save writes nothing: the database still needs the first run, and enrol is
        // empty.
        QVERIFY(needsFirstRun(fresh.db()));
        QCOMPARE(fresh.db().scalar("select count(*) from enrol").toInt(), 0);
    }
};

QTEST_MAIN(LoginTest)
#include "test_login.moc"
