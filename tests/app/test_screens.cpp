/*
 * Tests the company-registration screen, the ISO document-number lookup and screen, the built-in
 * help pages and the screen registry against a test database. Each test builds a fresh Context,
 * which holds the database, a temporary settings file, a session and a scripted prompter, and
 * passes its ScreenContext to the screen under test. Screens are driven through their widgets,
 * found by object name. Results are then checked both in the widgets and in the database rows, and
 * the prompter records each message it was asked to show.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "app/app_screens.h"
#include "app/business_place.h"
#include "app/enrol_screen.h"
#include "app/help_window.h"
#include "app/iso_screen.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/iso.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "typing.h"

using namespace mixdesk;

namespace {

// Members are built in declaration order, so the temporary dir exists before settings takes a file
// path inside it, and ctx comes last because it holds references to session, the database,
// prompter and settings.
struct Context {
    test::TestDatabase t;
    QTemporaryDir dir;
    Settings settings{dir.filePath("mixdesk.ini")};
    Session session;
    test::ScriptedPrompter prompter;
    ScreenContext ctx{session, t.db(), prompter, settings, nullptr};
    Database& db() { return t.db(); }
};

// Reads back every iso row, ordered by code, as "code|name|num" strings, so it compares directly
// with gridRows.
QStringList isoRows(Database& db) {
    QStringList out;
    Query q = db.query("select code, name, num from iso order by code");
    while (q.next()) out << q.text(0) + "|" + q.text(1) + "|" + q.text(2);
    return out;
}

// Joins the first three columns of each grid row in the same "code|name|num" form as isoRows;
// every one of those cells must hold an item, or the call dereferences null.
QStringList gridRows(QTableWidget* g) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, 0)->text() + "|" + g->item(r, 1)->text() + "|" + g->item(r, 2)->text();
    return out;
}

}  // namespace

class ScreensTest : public QObject {
    Q_OBJECT
private slots:
    void businessPlaceScreenShowsAndReplacesTheRow() {
        Context c;
        c.db().insert("enrol", {{"saup", "01"}, {"name", "옛 회사"}, {"japum", "레미콘"}});
        EnrolScreen s(c.ctx);
        auto field = [&](int i) {
            // Field names are zero-padded to two digits, so i=1 finds "hy01" and i=12 finds
            // "hy12"; field hy(i) maps to BusinessPlace::values[i-1].
            return s.findChild<QLineEdit*>(QString("hy%1").arg(i, 2, 10, QChar('0')));
        };
        QCOMPARE(s.windowTitle(), QString("회사등록"));
        QCOMPARE(field(1)->text(), QString("01"));
        QCOMPARE(field(2)->text(), QString("옛 회사"));
        QCOMPARE(field(12)->text(), QString("레미콘"));
        QCOMPARE(field(9)->maxLength(), 50);

        field(1)->clear();
        // Typing lower-case "b2" must come out as "B2", so this field upper-cases what is typed.
        test::typeText(field(1), "b2");
        QCOMPARE(field(1)->text(), QString("B2"));
        field(2)->setText("새 회사");
        field(10)->setText("031-123-4567");
        auto* save = s.findChild<QPushButton*>("BitBtn1");
        QTest::mouseClick(save, Qt::LeftButton);
        // The second click must not add a row: the count check below expects saving to replace the
        // single enrol row.
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(c.prompter.shown.isEmpty());
        QCOMPARE(c.db().scalar("select count(*) from enrol").toInt(), 1);
        const BusinessPlace p = loadBusinessPlace(c.db());
        QCOMPARE(p.values[0], QString("B2"));
        QCOMPARE(p.values[1], QString("새 회사"));
        QCOMPARE(p.values[9], QString("031-123-4567"));
        QCOMPARE(p.values[11], QString("레미콘"));
    }

    // The contact an electronic invoice names is kept with the rest; a registration number
    // failing the check digit is warned about and saved all the same.
    void businessPlaceKeepsContactAndWarnsOnNumber() {
        Context c;
        EnrolScreen s(c.ctx);
        auto field = [&](int i) {
            return s.findChild<QLineEdit*>(QString("hy%1").arg(i, 2, 10, QChar('0')));
        };
        auto* save = s.findChild<QPushButton*>("BitBtn1");
        // This number passes the check digit, so the first save shows no message; the one set
        // later fails it.
        field(6)->setText("123-81-45672");
        field(13)->setText("영업부");
        field(14)->setText("박담당");
        field(15)->setText("sales@hanbit.example");
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(c.prompter.shown.isEmpty());
        const BusinessPlace p = loadBusinessPlace(c.db());
        QCOMPARE(p.values[12], QString("영업부"));
        QCOMPARE(p.values[13], QString("박담당"));
        QCOMPARE(p.values[14], QString("sales@hanbit.example"));
        field(6)->setText("123-81-45678");
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(c.prompter.last(), QString(codes::kBadBusinessNumber));
        QCOMPARE(loadBusinessPlace(c.db()).values[5], QString("123-81-45678"));
    }

    void businessPlaceFieldsFollowEnter() {
        Context c;
        EnrolScreen s(c.ctx);
        s.show();
        QApplication::setActiveWindow(&s);
        auto* first = s.findChild<QLineEdit*>("hy01");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("hy02"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("hy01"));
    }

    void failedInsertKeepsTheOldBusinessPlace() {
        Context c;
        c.db().insert("enrol", {{"saup", "01"}, {"name", "남을 회사"}});
        BusinessPlace p;
        p.values[0] = "02";
        p.values[1] = QString(31, QChar(u'가'));  // one past the width of name
        // A name of 31 characters makes the save throw DbError. The checks after it require the
        // earlier row to survive unchanged.
        QVERIFY_THROWS_EXCEPTION(DbError, saveBusinessPlace(c.db(), p));
        QCOMPARE(c.db().scalar("select count(*) from enrol").toInt(), 1);
        QCOMPARE(loadBusinessPlace(c.db()).values[1], QString("남을 회사"));
    }

    void isoNumberOfADocumentCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("num");
        QTest::newRow("code 0") << 0 << "QP-0";
        QTest::newRow("code 1") << 1 << "QP-7-01";
        // There is no iso row with code 2, so the lookup yields an empty string.
        QTest::newRow("no row") << 2 << "";
    }
    void isoNumberOfADocumentCode() {
        QFETCH(int, code);
        QFETCH(QString, num);
        Context c;
        c.db().insert("iso", {{"code", "0"}, {"name", "기본"}, {"num", "QP-0"}});
        c.db().insert("iso", {{"code", "1"}, {"name", "수주"}, {"num", "QP-7-01"}});
        // The row with code 10 makes sure code 1 matches only its own row and not one whose code
        // merely starts with "1".
        c.db().insert("iso", {{"code", "10"}, {"name", "열"}, {"num", "QP-10"}});
        QCOMPARE(iso_number(c.db(), code), num);
    }

    void isoScreenEditsRowsThroughTheNavigator() {
        Context c;
        c.db().insert("iso", {{"code", "0"}, {"name", "기본"}, {"num", "QP-0"}});
        IsoScreen s(c.ctx);
        s.show();
        auto* grid = s.findChild<QTableWidget*>("xDBGrid1");
        auto edit = [&](const char* n) { return s.findChild<QLineEdit*>(n); };
        auto press = [&](const char* n) {
            QTest::mouseClick(s.navigatorButton(n), Qt::LeftButton);
        };
        QCOMPARE(gridRows(grid), QStringList{"0|기본|QP-0"});
        QCOMPARE(edit("DBEdit2")->text(), QString("기본"));

        // Insert and post a new row; the number is kept in upper case.
        press("nbInsert");
        // Inserting clears the edit fields for the new row.
        QVERIFY(edit("DBEdit1")->text().isEmpty());
        test::typeText(edit("DBEdit1"), "1");
        test::typeText(edit("DBEdit2"), "수주 일정표");
        test::typeText(edit("DBEdit3"), "qp-7-01");
        press("nbPost");
        QCOMPARE(isoRows(c.db()), QStringList({"0|기본|QP-0", "1|수주 일정표|QP-7-01"}));
        QCOMPARE(gridRows(grid), isoRows(c.db()));

        // A second row with a taken code is refused and nothing changes.
        press("nbInsert");
        test::typeText(edit("DBEdit1"), "0");
        test::typeText(edit("DBEdit2"), "겹침");
        press("nbPost");
        // Posting a code that already exists shows this message and leaves the row unposted until
        // nbCancel discards it.
        QCOMPARE(c.prompter.last(), QString("코드가 이미 존재합니다.\r 다시 입력하시오."));
        press("nbCancel");
        QCOMPARE(isoRows(c.db()), QStringList({"0|기본|QP-0", "1|수주 일정표|QP-7-01"}));

        // Typing in a field edits the current row; moving on posts it.
        press("nbFirst");
        QCOMPARE(edit("DBEdit1")->text(), QString("0"));
        edit("DBEdit3")->selectAll();
        // selectAll first, so the typed text replaces the number instead of being appended to it.
        test::typeText(edit("DBEdit3"), "qp-0-02");
        // Moving to the next row posts the pending edit, which is why the database already shows
        // the new number.
        press("nbNext");
        QCOMPARE(isoRows(c.db()), QStringList({"0|기본|QP-0-02", "1|수주 일정표|QP-7-01"}));
        QCOMPARE(edit("DBEdit1")->text(), QString("1"));

        // Delete asks first; Cancel keeps the row.
        c.prompter.answers = {false, true};
        press("nbDelete");
        QCOMPARE(isoRows(c.db()).size(), 2);
        press("nbDelete");
        QCOMPARE(c.prompter.last(), QString("삭제하겠습니까?"));
        QCOMPARE(isoRows(c.db()), QStringList{"0|기본|QP-0-02"});
        QCOMPARE(gridRows(grid), isoRows(c.db()));
        // iso_number reads the edited number straight from the table, confirming the post reached
        // the database.
        QCOMPARE(iso_number(c.db(), 0), QString("QP-0-02"));
    }

    void helpPagesAreBuiltIn() {
        HelpWindow w;
        QTextBrowser* b = w.browser();
        // The browser opens on a start page that already contains this heading.
        QVERIFY(b->toPlainText().contains("Mixdesk 도움말"));
        for (const char* page :
             {"daywork.html", "menus.html", "login.html", "settings.html", "etax.html"}) {
            b->setSource(QUrl(QString("qrc:/help/") + page));
            // Requiring more than 100 characters catches a page that is missing from the resources
            // or empty.
            QVERIFY2(b->toPlainText().size() > 100, page);
        }
        b->setSource(QUrl("qrc:/help/settings.html"));
        for (const char* key : {"backup/folder", "backup/ask_on_exit", "menu/show_hidden",
                                "database/url", "mixdesk-cli backup"})
            QVERIFY2(b->toPlainText().contains(key), key);
        b->setSource(QUrl("qrc:/help/etax.html"));
        for (const char* step : {"&9.전자발행", "&0.승인번호", "invoice export", "invoice approval",
                                 "check business-numbers", "수정세금계산서"})
            QVERIFY2(b->toPlainText().contains(step), step);
    }

    void shellScreensAreRegistered() {
        ScreenRegistry r;
        registerAppScreens(r);
        Context c;
        for (const char* item : {"N47", "ISO1", "W1"}) {
            QVERIFY2(r.contains(item), item);
            // find returns the registered factory. Calling it with the context creates the dialog,
            // which the unique_ptr then owns and deletes.
            std::unique_ptr<QDialog> d((*r.find(item))(c.ctx));
            QVERIFY(d);
        }
    }
};

QTEST_MAIN(ScreensTest)
#include "test_screens.moc"
