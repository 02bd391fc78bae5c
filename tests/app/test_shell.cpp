/*
 * Runs the whole program through runShell with a timer standing in for the user, and checks which
 * windows appeared and in what order. Every 30 ms a User answers whichever modal window is in
 * front: message boxes, the first-run dialog or the login dialog. Each answer is recorded as a
 * step, and once logged in the User closes the main window. The tests cover a first start that
 * creates users and then logs in, two ways login ends the program, and a database that cannot be
 * opened.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/app_screens.h"
#include "app/first_run_dialog.h"
#include "app/login_dialog.h"
#include "app/shell.h"
#include "core/database.h"
#include "core/passwords.h"
#include "support/test_database.h"
#include "typing.h"
#include "ui/screen_registry.h"

using namespace mixdesk;

namespace {

QMainWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "TMIXDESK" && w->isVisible()) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

// Plays the user at start-up: answers whatever window is in front, one step at a time.
struct User {
    QStringList steps;
    std::function<void(LoginDialog*)> login;
    QString mainTitle;

    void act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            steps << "message: " + box->text();
            box->accept();
        } else if (auto* first = qobject_cast<FirstRunDialog*>(modal)) {
            steps << "first run: " + first->field("saup")->text() + " " +
                         first->field("saup_name")->text();
            for (const char* f : {"user_code", "user_name", "user_pass", "user_pass2", "pass610",
                                  "pass610_2", "pass111", "pass111_2"})
                first->field(f)->setText(f == QString("user_name") ? "김영희" : "55");
            first->findChild<QPushButton*>("savbtn")->click();
        } else if (auto* l = qobject_cast<LoginDialog*>(modal)) {
            steps << "login";
            login(l);
        } else if (!modal && mainWindow() && steps.contains("login")) {
            // Only after logging in: on a slow start the main window exists a moment before
            // the first-run dialog comes up, and closing it then would leave nothing to log in to.
            steps << "main window";
            mainTitle = mainWindow()->windowTitle();
            mainWindow()->close();
        }
    }
};

void typeLogin(LoginDialog* l, const QString& user, const QString& password) {
    test::typeText(l->findChild<QLineEdit*>("useredt"), user);
    test::typeText(l->findChild<QLineEdit*>("passedt"), password);
    // The third field also needs a value, "q", before Button1 is clicked.
    test::typeText(l->findChild<QLineEdit*>("chuli_l"), "q");
    l->findChild<QPushButton*>("Button1")->click();
}

int runProgram(const QString& url, User& user) {
    QTemporaryDir dir;
    ShellOptions o;
    o.config = dir.filePath("mixdesk.ini");
    o.dbUrl = url;
    ScreenRegistry registry;
    registerAppScreens(registry);
    QTimer driver;
    // Each step runs from its own event, so a message box opened by one step does not stop the
    // driver from answering it.
    QObject::connect(&driver, &QTimer::timeout,
                     [&] { QTimer::singleShot(0, &driver, [&] { user.act(); }); });
    driver.start(30);
    // runShell blocks until the program ends and returns its exit code, while the timer keeps
    // answering windows in the meantime.
    return runShell(o, registry);
}

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The test database's password is passed on under the variable name the shell reads.
        if (qEnvironmentVariableIsSet("PGPASSWORD"))
            qputenv("MIXDESK_DB_PASSWORD", qgetenv("PGPASSWORD"));
    }

    void firstStartSetsUpThenLogsIn() {
        test::TestDatabase t;
        t.db().insert("enrol", {{"saup", "07"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
        User user;
        user.login = [](LoginDialog* l) { typeLogin(l, "김영희", "55"); };
        QCOMPARE(runProgram(t.url(), user), 0);
        // The seeded enrol row shows up pre-filled as saup and name in the first-run dialog.
        QCOMPARE(user.steps, QStringList({"first run: 07 한빛레미콘", "login", "main window"}));
        QCOMPARE(user.mainTitle, QString("한빛레미콘"));
        // The display name is the company name followed by its japum in brackets.
        QCOMPARE(QApplication::applicationDisplayName(), QString("한빛레미콘[레미콘]"));
        QCOMPARE(t.db().scalar("select count(*) from youngup").toInt(), 3);
    }

    void loginEndsTheProgram_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("steps");
        const QString wrong = QString("message: ") + kLoginWrong;
        QTest::newRow("cancel") << true << QStringList{"login"};
        QTest::newRow("three wrong passwords")
            << false << QStringList{"login", wrong,   "login",
                                    wrong,   "login", QString("message: ") + kLoginThirdWrong};
    }
    void loginEndsTheProgram() {
        QFETCH(bool, cancel);
        QFETCH(QStringList, steps);
        test::TestDatabase t;
        t.db().insert("youngup",
                      {{"code", "001"}, {"man", "홍길동"}, {"pass", passwords::hash("1234")}});
        User user;
        user.login = [&](LoginDialog* l) {
            if (cancel)
                l->findChild<QPushButton*>("Button2")->click();
            else
                typeLogin(l, "홍길동", "0000");
        };
        // Both ways of leaving at the login still exit with 0, and no main window is left open.
        QCOMPARE(runProgram(t.url(), user), 0);
        QCOMPARE(user.steps, steps);
        QVERIFY(!mainWindow());
    }

    void unreachableDatabaseIsReported() {
        User user;
        QTemporaryDir dir;
        // The folder does not exist, so opening the database fails. Only the connection message
        // appears, and runShell returns 1.
        const int rc = runProgram("sqlite:" + dir.filePath("no/such/folder/x.db"), user);
        QCOMPARE(rc, 1);
        QCOMPARE(user.steps.size(), 1);
        QVERIFY(user.steps.first().startsWith("message: 데이터베이스에 연결할 수 없습니다"));
    }
};

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
