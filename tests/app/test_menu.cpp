/*
 * Checks the main window's menu and its commands. menuRows lays out the full expected menu as data
 * rows keyed by each item's object name. itemsMatchTheMenuTable checks the caption, visibility,
 * shortcut, place and following separator of every item, then runs each leaf command through a
 * screen registered in a ScreenRegistry to see which session mode values it sets. Each case builds
 * a Fixture with its own settings file, session, prompter and registry, and a MainWindow over
 * them; the registered screens are dialogs that accept themselves from a zero timer, so run()
 * returns without input. The remaining cases cover hidden menus, items without a screen, screens
 * that throw, a screen kept after closing, and the built-in utility, backup and exit commands.
 */
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/utilities.h"
#include "core/backup.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "ui/screen_registry.h"

using namespace mixdesk;

namespace {

// The menu as the plant's documentation lists it, row by row.
void menuRows() {
    // Columns: caption, parent object name (empty for the menu bar), hidden, separator after,
    // shortcut, and the report_kind and book_kind the command sets, where -1 means it leaves that
    // value alone.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("separatorAfter");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("reportKind");
    QTest::addColumn<int>("bookKind");
    // The data tag of each row is the item's object name, which the check reads back with
    // currentDataTag.
    const auto row = [](const char* name, const char* caption, const char* parent, bool hidden,
                        bool separatorAfter, const char* shortcut, int reportKind, int bookKind) {
        QTest::newRow(name) << QString::fromUtf8(caption) << QString(parent) << hidden
                            << separatorAfter << QString(shortcut) << reportKind << bookKind;
    };
    // clang-format off
        row("N1", "[&A]종합코드", "", true, false, "", -1, -1);
        row("Menu_cust", "거래처", "N1", false, false, "", -1, -1);
        row("Menu_hyun", "현장", "N1", false, false, "", -1, -1);
        row("Menu_remi_size", "제품규격", "N1", false, false, "", -1, -1);
        row("Menu_car", "차량코드", "N1", false, false, "", -1, -1);
        row("Menu_man", "담당자", "N1", false, false, "", -1, -1);
        row("menu_carcust", "운반회사코드", "N1", false, false, "", -1, -1);
        row("N21", "초기잔액", "N1", false, false, "", -1, -1);
        row("N22", "거리 단가", "N1", false, false, "", -1, -1);
        row("N47", "사업장등록", "N1", false, false, "", -1, -1);
        row("ISO1", "ISO 문서 번호", "N1", true, false, "", -1, -1);
        row("N54", "종료", "N1", false, false, "", -1, -1);
        row("N7", "[&B]수주", "", false, false, "", -1, -1);
        row("N8", "수주등록", "N7", false, false, "", -1, -1);
        row("N11", "[&C]출하", "", false, false, "", -1, -1);
        row("N90", "[조회] 출하현황", "N11", false, false, "", -1, -1);
        // Leading spaces in captions are part of the text and are compared exactly.
        row("N92", "           차량현황", "N11", false, true, "", -1, -1);
        // 출하마감 sets report_kind 2 and leaves book_kind as it was.
        row("N94", "           출하마감", "N11", false, true, "", 2, -1);
        row("N12", "[출력] 거래처별  출하현황", "N11", false, false, "", 8, -1);
        row("N13", "           거래처별  출하일지", "N11", false, false, "", 7, -1);
        row("N17", "              차량별  출하현황", "N11", false, false, "", 9, -1);
        row("N29", "              차량운행현황", "N11", false, false, "", 5, -1);
        row("N2", "[&D]영업관리", "", true, false, "", -1, -1);
        row("N19", "판매관리", "N2", false, false, "", -1, 0);
        row("N20", "입금관리", "N2", false, true, "", -1, 0);
        row("N24", "원재료사용현황", "N2", false, false, "", 1, 0);
        row("N4", "기간별 어음 입금", "N2", false, false, "", 2, 0);
        row("N10", "담당자별 입금현황", "N2", false, false, "", 3, 0);
        row("N88", "규격별 출력", "N2", true, false, "", 4, 0);
        row("N26", "일일미수금", "N2", false, false, "", 1, 0);
        row("N30", "일일영업실적현황", "N2", false, false, "", -1, -1);
        row("N87", "[보고용] 판매 및 입금", "N2", false, false, "", 3, -1);
        row("N25", "[보고용] 통합", "N2", false, false, "", 4, -1);
        row("N31", "관급현황", "N2", false, false, "", 6, -1);
        row("N65", "거래처 종합 현황", "N2", false, false, "", -1, -1);
        row("N501", "여신 위험 현황", "N2", false, false, "", -1, -1);
        row("N502", "여신 보류 해제 내역", "N2", false, false, "", -1, -1);
        row("D1", "[&E]종합자료", "", true, false, "", -1, -1);
        row("N37", "[&1] 월말자료", "D1", false, false, "", -1, -1);
        row("N40", "[&1]  거래처 판매 및 입금", "N37", false, true, "", -1, 0);
        row("N43", "[&2]  [출력][거래처][판매및 입금](17)", "N37", false, false, "", 1, 0);
        row("N310", "[&3]                         [미수(월별)](18)", "N37", false, false, "", 1, -1);
        row("N44", "[&4]                         [잔액확인서](19)", "N37", false, true, "", -1, -1);
        row("N52", "[&5]  [출력][담당자][판매및입금](20)", "N37", false, false, "", 2, 0);
        row("N62", "[&6]                         [미수(월별)](21)", "N37", false, true, "", 2, -1);
        row("N91", "[&7]  [출력][거래명세서][전일미수](22)", "N37", false, false, "", 1, 0);
        row("N101", "[&8]                                [판매내역만](23)", "N37", false, false, "", 2, 0);
        row("B1", "[&9]                                [원장](24)", "N37", false, true, "", 3, 0);
        row("B2", "[&A]  [출력] [계약량 대 출하량](25)", "N37", false, false, "", -1, 0);
        row("N38", "[&2] 원가", "D1", false, false, "", -1, -1);
        row("N111", "[&1] [입력] [원가계산전 금액입력]", "N38", false, false, "", -1, -1);
        row("N212", "[&2] [출력] [원가계산](26)", "N38", false, false, "", 4, -1);
        row("N41", "[&3] 규격별 관, 사", "D1", false, false, "", -1, -1);
        row("N112", "[&1] [확인] [규격별사용]", "N41", false, false, "", -1, 0);
        row("N213", "[&2] [출력] [관,사급](27)", "N41", false, false, "", 3, 0);
        row("N61", "[&4] 년 판매계획입력", "D1", false, false, "", -1, -1);
        row("N48", "담당자별목표등록", "N61", false, false, "", -1, -1);
        row("N36", "월별 담당자 조회", "N61", false, false, "", -1, -1);
        row("N49", "사업장 목표 등록", "N61", false, false, "", -1, -1);
        row("N33", "[&F]마감", "", true, false, "", -1, -1);
        row("N28", "년마감", "N33", false, false, "", -1, -1);
        row("N34", "년마감(전체)", "N33", false, true, "", -1, -1);
        row("N51", "운반비 마감", "N33", false, false, "", -1, -1);
        row("N98", "운반비 조회", "N33", false, false, "", -1, -1);
        row("N27", "백          업", "N33", false, false, "", -1, -1);
        row("N3", "[&G]세금계산서", "", true, false, "", -1, -1);
        row("N50", "판매 및 입금", "N3", false, false, "", -1, -1);
        // Items under the tax book N3 set book_kind 1, and those under G2 set book_kind 2.
        row("N58", "자료 이동", "N50", false, false, "", -1, 1);
        row("N5", "판매 관리", "N50", false, false, "", -1, 1);
        row("N6", "입금 관리", "N50", false, false, "", -1, 1);
        row("N60", "미발행이동", "N50", false, false, "", 13, -1);
        row("N63", "미발행출력", "N50", false, false, "", 14, -1);
        row("N64", "   발행출력", "N50", false, false, "", 12, -1);
        row("N55", "계산서", "N3", false, false, "", -1, -1);
        row("N70", "입력 및 발행", "N55", false, true, "", -1, 1);
        row("N74", "[세금계산서 합계표](28)", "N55", false, false, "", 5, 1);
        row("N75", "[명세서 발행 내역](29)", "N55", false, false, "", 6, 1);
        row("N59", "[매출장]", "N55", false, false, "", 11, 1);
        row("N56", "자료 출력물", "N3", false, false, "", -1, -1);
        row("N15", "거래명세서", "N56", false, false, "", -1, -1);
        row("N14", "판매내역만", "N15", false, false, "", 2, 1);
        row("N16", "원장", "N15", false, false, "", 3, 1);
        row("N77", "월말자료", "N56", false, false, "", -1, -1);
        row("N80", "[확인] [거래처 판매및입금]", "N77", false, false, "", -1, 1);
        row("N81", "[출력] [거래처 판매및입금]", "N77", false, false, "", 1, 1);
        row("N78", "규격별 관.민수", "N56", false, false, "", -1, -1);
        row("N83", "[확인] [규격별 사용]", "N78", false, false, "", -1, 1);
        row("N84", "[출력] [관.민수]", "N78", false, false, "", 3, 1);
        row("N79", "계약량 대 출하량", "N56", false, false, "", -1, 1);
        row("N57", "마감", "N3", false, false, "", -1, -1);
        row("G2", "[&H]조합자료", "", true, false, "", -1, -1);
        row("N105", "판매 및 입금", "G2", false, false, "", -1, -1);
        row("N108", "자료 이동", "N105", false, false, "", -1, 2);
        row("N107", "판매 관리", "N105", false, false, "", -1, 2);
        row("N102", "계산서", "G2", false, false, "", -1, -1);
        row("N104", "입력 및 발행", "N102", false, true, "", -1, 2);
        row("N281", "[세금계산서 합계표](28)", "N102", false, false, "", 5, 2);
        row("N291", "[명세서 발행 내역](29)", "N102", false, false, "", 6, 2);
        row("N32", "[매출장]", "N102", false, false, "", 11, 2);
        row("N39", "[규격별 집계표]", "N102", false, false, "", 10, 2);
        row("N18", "자료 출력물", "G2", false, false, "", -1, -1);
        row("N53", "규격별 가격거래현황", "N18", false, false, "", 5, -1);
        row("I1", "[&I]매입자료", "", true, false, "", -1, 3);
        row("menu_t13", "[&U]유틸리티", "", false, false, "", -1, -1);
        // Only the utility items carry shortcuts.
        row("menu_s33", "Printer Setup", "menu_t13", false, false, "Ctrl+P", -1, -1);
        row("menu_s34", "국가별날짜설정", "menu_t13", false, false, "Ctrl+T", -1, -1);
        row("menu_s35", "디스플레이설정", "menu_t13", false, false, "Ctrl+D", -1, -1);
        row("menu_s36", "시간.일자 설정", "menu_t13", false, false, "Ctrl+E", -1, -1);
        row("menu_s37", "전자계산기", "menu_t13", false, false, "Ctrl+C", -1, -1);
        row("V1", "[&V]규격관리", "", false, false, "", -1, -1);
        row("W1", "[&W] 도움말", "", false, false, "", -1, -1);
        row("Z1", "[&Z] 종료", "", false, false, "", -1, -1);
    // clang-format on
}

// Commands the main window carries out itself: backup, the two exits and the utilities; the leaf
// check does not route them through the registry.
const QStringList kBuiltIn = {"N27",      "N54",      "Z1",       "menu_s33",
                              "menu_s34", "menu_s35", "menu_s36", "menu_s37"};

// A screen that closes itself as soon as the menu shows it.
QDialog* selfClosing(QWidget* parent) {
    // Owned by the parent; the zero timer fires once an event loop runs for the dialog, so it
    // accepts without input.
    auto* d = new QDialog(parent);
    QTimer::singleShot(0, d, &QDialog::accept);
    return d;
}

struct Fixture {
    QTemporaryDir dir;
    // Built after dir, whose temporary folder holds the ini file.
    Settings settings{dir.filePath("mixdesk.ini")};
    Session session;
    test::ScriptedPrompter prompter;
    ScreenRegistry registry;
};

}  // namespace

class MenuTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> t_;

private slots:
    // One database shared by every case that sets one on the window.
    void initTestCase() { t_ = std::make_unique<test::TestDatabase>(); }

    void itemsMatchTheMenuTable_data() { menuRows(); }
    void itemsMatchTheMenuTable() {
        QFETCH(QString, caption);
        QFETCH(QString, parent);
        QFETCH(bool, hidden);
        QFETCH(bool, separatorAfter);
        QFETCH(QString, shortcut);
        QFETCH(int, reportKind);
        QFETCH(int, bookKind);
        const QString name = QTest::currentDataTag();

        test::TestDatabase& t = *t_;
        Fixture f;
        int opened = 0;
        Session seen;
        // The screen for this item only: it counts how often the command opens it and copies the
        // session it got, so the mode values can be checked after the run.
        f.registry.add(name, [&](ScreenContext& ctx) {
            ++opened;
            seen = ctx.session;
            return selfClosing(ctx.parent);
        });
        // The last argument false builds the delivered menu, with the hidden items hidden.
        MainWindow w(f.session, f.prompter, f.settings, f.registry, false);
        w.setDatabase(&t.db());

        QAction* a = w.menuItem(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->isVisible(), !hidden);
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));

        // Where the item sits, and whether a separator follows it there.
        QWidget* container = nullptr;
        // An action is associated with the widgets that hold it and, for a submenu, with its own
        // menu; skipping a->menu() leaves the container it sits in.
        for (QObject* o : a->associatedObjects())
            if (o != a->menu()) container = qobject_cast<QWidget*>(o);
        QVERIFY(container);
        if (parent.isEmpty()) {
            QCOMPARE(container, static_cast<QWidget*>(w.menuBar()));
        } else {
            QCOMPARE(container->objectName(), parent);
            const QList<QAction*> siblings = container->actions();
            const qsizetype i = siblings.indexOf(a);
            // A separator counts only when it is the very next action in the same container; the
            // last item has none.
            QCOMPARE(i + 1 < siblings.size() && siblings.at(i + 1)->isSeparator(), separatorAfter);
        }

        // Submenus and built-in commands have nothing to open through the registry.
        if (a->menu() || kBuiltIn.contains(name)) return;
        // The command sets its mode values and leaves the other one as an earlier command left it.
        f.session.report_kind = 77;
        f.session.book_kind = 88;
        // A hidden item is disabled with its menu; the command itself is ready.
        QCOMPARE(a->isEnabled(), !hidden);
        // run() works even for a hidden, disabled item.
        w.run(name);
        QCOMPARE(opened, 1);
        // For example, N94 has reportKind 2, so the screen sees 2, and bookKind -1, so it still
        // sees 88.
        QCOMPARE(seen.report_kind, reportKind < 0 ? 77 : reportKind);
        QCOMPARE(seen.book_kind, bookKind < 0 ? 88 : bookKind);
        // No prompt means the command found its screen and opened it.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void deliveredMenuBarShowsSixMenus() {
        Fixture f;
        MainWindow w(f.session, f.prompter, f.settings, f.registry, false);
        QStringList visible;
        // Only the top-level entries of the menu bar; hidden menus are left out.
        for (QAction* a : w.menuBar()->actions())
            if (a->isVisible()) visible << a->text();
        QCOMPARE(visible, QStringList({"[&B]수주", "[&C]출하", "[&U]유틸리티", "[&V]규격관리",
                                       "[&W] 도움말", "[&Z] 종료"}));
    }

    void hiddenMenusShownOnRequest() {
        Fixture f;
        // true shows the hidden menus, and the hidden items inside them such as ISO1 and N88.
        MainWindow w(f.session, f.prompter, f.settings, f.registry, true);
        for (const char* name : {"N1", "N2", "D1", "N33", "N3", "G2", "I1", "ISO1", "N88"})
            QVERIFY2(w.menuItem(name)->isVisible(), name);
    }

    void itemWithoutScreenIsDisabled() {
        Fixture f;
        // Only N8 gets a screen.
        f.registry.add("N8", [](ScreenContext& ctx) { return selfClosing(ctx.parent); });
        MainWindow w(f.session, f.prompter, f.settings, f.registry, false);
        QVERIFY(w.menuItem("N8")->isEnabled());
        // N90 has no screen registered and is disabled; the built-in N27 and Z1 stay enabled
        // without one.
        QVERIFY(!w.menuItem("N90")->isEnabled());
        QVERIFY(w.menuItem("N27")->isEnabled());
        QVERIFY(w.menuItem("Z1")->isEnabled());
    }

    void failingScreenIsReportedAndTheMenuStaysUsable() {
        test::TestDatabase& t = *t_;
        Fixture f;
        f.registry.add("N8", [](ScreenContext&) -> QDialog* {
            // A DbError from a screen's factory becomes one prompt whose text contains the
            // database's reason.
            throw DbError("select * from r_suju", "relation r_suju is locked");
        });
        f.registry.add(
            "N90", [](ScreenContext&) -> QDialog* { throw std::runtime_error("screen failed"); });
        QPointer<QDialog> last;
        f.registry.add("N92", [&](ScreenContext& ctx) {
            last = selfClosing(ctx.parent);
            return last.data();
        });
        MainWindow w(f.session, f.prompter, f.settings, f.registry, false);
        w.setDatabase(&t.db());
        w.run("N8");
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(f.prompter.last().contains("relation r_suju is locked"));
        w.run("N90");
        QCOMPARE(f.prompter.last(), QString("screen failed"));
        w.run("N92");
        // After both failures the window is still enabled, and the next command still runs.
        QVERIFY(w.isEnabled());
        QVERIFY(last.isNull());  // freed after it closed
    }

    void screenKeptForTheWholeRunIsNotFreed() {
        test::TestDatabase& t = *t_;
        Fixture f;
        QDialog kept;
        // keepAfterClose tells the main window not to delete the dialog after it closes; the
        // dialog lives in this stack frame and is opened twice.
        kept.setProperty("keepAfterClose", true);
        f.registry.add("N70", [&](ScreenContext&) {
            QTimer::singleShot(0, &kept, &QDialog::accept);
            return &kept;
        });
        MainWindow w(f.session, f.prompter, f.settings, f.registry, true);
        w.setDatabase(&t.db());
        w.run("N70");
        w.run("N70");
        // N70 sets book_kind 1 on each run.
        QCOMPARE(f.session.book_kind, 1);
        QVERIFY(!kept.isVisible());
    }

    void utilityThatCannotStartSaysSo() {
        test::TestDatabase& t = *t_;
        Fixture f;
        // A program path that does not exist; the prompt repeats kCannotStart followed by the
        // whole configured command line.
        f.settings.setValue("commands/calculator", "/nonexistent/mixdesk-calculator --x");
        MainWindow w(f.session, f.prompter, f.settings, f.registry, false);
        w.setDatabase(&t.db());
        w.run("menu_s37");
        QCOMPARE(f.prompter.shown,
                 QStringList{QString(kCannotStart) + "/nonexistent/mixdesk-calculator --x"});
    }

    void backupCommandWritesTheDaysFile() {
        test::TestDatabase& t = *t_;
        Fixture f;
        // The backup target sits inside the fixture's temporary folder.
        f.settings.setValue("backup/folder", f.dir.filePath("backup"));
        MainWindow w(f.session, f.prompter, f.settings, f.registry, false);
        w.setDatabase(&t.db());
        w.run("N27");
        QCOMPARE(f.prompter.shown, QStringList{kBackupDone});
        // The file is named by backupFileName for the database and today's date.
        QVERIFY(QFile::exists(
            QDir(f.dir.filePath("backup")).filePath(backupFileName(t.db(), QDate::currentDate()))));
        // The progress gauge is hidden again once the backup ends.
        QVERIFY(!w.gauge(1)->isVisible());
    }

    void exitOffersBackupOnlyWhenSwitchedOn_data() {
        QTest::addColumn<bool>("askOnExit");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("fileWritten");
        // The question asked on exit when backup/ask_on_exit is on.
        const QString q = "종료버튼을 누르셨읍니다. 백업하시겠읍니까?";
        // With the setting off, no question is asked, the scripted answer is never read, and no
        // file is written.
        QTest::newRow("off") << false << true << QStringList() << false;
        QTest::newRow("on, no") << true << false << QStringList{q} << false;
        QTest::newRow("on, yes") << true << true << QStringList{q, kBackupDone} << true;
    }
    void exitOffersBackupOnlyWhenSwitchedOn() {
        QFETCH(bool, askOnExit);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(bool, fileWritten);
        test::TestDatabase& t = *t_;
        Fixture f;
        const QString folder = f.dir.filePath("exit-backup");
        f.settings.setValue("backup/folder", folder);
        // Stored as the strings true and false.
        f.settings.setValue("backup/ask_on_exit", askOnExit ? "true" : "false");
        // The prompter answers the exit question with this value.
        f.prompter.answers = {answer};
        MainWindow w(f.session, f.prompter, f.settings, f.registry, false);
        w.setDatabase(&t.db());
        w.setLoggedIn(true);
        w.show();
        w.run("Z1");
        // Z1 hides the window in every row, whether or not a backup was made.
        QVERIFY(!w.isVisible());
        QCOMPARE(f.prompter.shown, shown);
        // A file exists only when the answer was yes.
        QCOMPARE(QDir(folder).exists(backupFileName(t.db(), QDate::currentDate())), fileWritten);
    }
};

QTEST_MAIN(MenuTest)
#include "test_menu.moc"
