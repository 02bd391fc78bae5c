/*
 * Drives an entry screen with simulated clicks and key presses, then checks its mode, enabled
 * buttons, field contents, status bar panels and the rows in a test database. A Fixture builds a
 * fresh database holding two customers and some salespeople, a session, settings in a temporary
 * directory and a scripted prompter. It then shows a screen made from customerSpec, whose service
 * lambdas run SQL against that same database. Messages the screen raises go to the prompter: its
 * shown list is what the tests compare, and its answers list scripts replies to questions. Each
 * slot builds its own Fixture, so nothing carries over between tests.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "typing.h"
#include "ui/code_lookup.h"
#include "ui/entry_screen.h"
#include "ui/password_panel.h"
#include "ui/screen_registry.h"
#include "ui/status_bar.h"

using namespace mixdesk;

namespace {

// A small customer screen built on the kit, as a master-data screen would be: the test plays
// the service.
EntrySpec customerSpec(Database& db, const QString& password) {
    EntrySpec s;
    s.objectName = "TTest_f";
    s.windowTitle = "Tervane";
    s.title = "거래처";
    // Each pair is an object name and a caption, where the ampersand marks the keyboard mnemonic.
    // The tests find buttons by these object names, and Fixture::buttons reads six of them in this
    // order.
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
                 {"prnbtn", "&5.출력"}, {"savbtn", "&6.저장"}, {"canbtn", "&7.취소"},
                 {"hlpbtn", "&8.도움"}, {"clsbtn", "&9.닫기"}};
    // The code holds up to four digits. Shorter input is padded, so "9" is saved as "0009"
    // (codeIsPaddedAtSave) and "7" becomes "0007" on Enter (codeFieldKeys).
    EntryField code = EntryField::digitCode("KEY", "코드", "grcd", 4);
    // Labels and stored codes pair up by index: a stored "K" shows as the first label, and picking
    // index 1 stores "L", as newRowIsProposedTypedAndSaved checks.
    EntryField kind =
        EntryField::choice("KIND", "관급,사급 구분", "kawn_sa",
                           {"관수1", "관수2", "민수1", "민수2"}, {"K", "L", "S", "T"});
    // The label a new row starts with; the new-row test expects it right after newbtn is clicked.
    kind.defaultValue = "민수1";
    // A salesperson looked up by code, shown but not stored.
    EntryField man = EntryField::text("MAN", "담당자", {}, 3);
    // The empty braces leave the lookup's customer and site unset, which a salesperson lookup does
    // not need.
    man.lookup = LookupField{lookup_kind::Salesperson, {}, {}};
    // Names the field that receives the name found for the typed code, so a hit on "002" fills
    // MAN_NAME.
    man.lookupName = "MAN_NAME";
    EntryField manName = EntryField::text("MAN_NAME", {}, {});
    // The lookup fills this field, and lookupFieldOnTheScreen expects it to stay disabled even in
    // new mode.
    manName.readOnly = true;
    // Field order is also the Enter order: KEY to NAME to KIND, and MAN jumps to DATE, passing
    // over the read-only MAN_NAME.
    s.fields = {code,    EntryField::text("NAME", "거래처명", "name", 30), kind, man,
                manName, EntryField::date("DATE", "최초등록일자", "ilja")};
    // Each column is a title, a record field and an empty format. numberFieldsShowTheirMask shows
    // a format string filled in here.
    s.columns = {{"코드", "grcd", {}}, {"거래처명", "name", {}}};
    s.listName = "cust_grid";
    // search adds the find edit and button used in searchAndTitleClick, and sortByTitle lets a
    // header click reorder the list.
    s.search = true;
    s.sortByTitle = true;
    s.password = password;
    // KEY is filled from nextCode each time a new row starts.
    s.numberedField = "KEY";
    // The lambdas keep a raw pointer, so the database must outlive the screen. Fixture declares t
    // before screen, so the screen is destroyed first.
    Database* d = &db;
    // The trailing space lets the where and order by clauses be appended directly.
    const QString cols = "select grcd, name, kawn_sa, ilja from customer ";
    // Reads the four selected columns by position into records keyed by column name, draining the
    // query until next() fails.
    auto rowsOf = [](Query q) {
        std::vector<Record> out;
        while (q.next())
            out.push_back({{"grcd", q.text(0)},
                           {"name", q.text(1)},
                           {"kawn_sa", q.text(2)},
                           {"ilja", q.text(3)}});
        return out;
    };
    // A non-empty search filters names with a bound like pattern: "가나" becomes "%가나%" and matches
    // only 가나토건. Without a search, byName picks the order.
    s.services.loadList = [d, cols, rowsOf](const ListRequest& r) {
        if (!r.search.isEmpty())
            return rowsOf(
                d->query(cols + "where name like ? order by name", {"%" + r.search + "%"}));
        return rowsOf(d->query(cols + (r.byName ? "order by name" : "order by grcd")));
    };
    // No match yields nullopt; otherwise it returns the first row for that grcd.
    s.services.loadRow = [d, cols, rowsOf](const Record& key) -> std::optional<Record> {
        auto rows = rowsOf(d->query(cols + "where grcd = ?", {key.value("grcd")}));
        if (rows.empty()) return std::nullopt;
        return rows.front();
    };
    // The refused name returns before any write, which is what failedSaveKeepsInputAndMode relies
    // on. New mode inserts grcd plus the shared values; any other mode updates them by grcd and
    // never changes grcd itself.
    s.services.save = [d](const Record& r, int mode) {
        if (r.value("name").toString() == "거부") return SaveResult::refused("거부된 이름입니다.");
        const RowValues v = {
            {"name", r.value("name")}, {"kawn_sa", r.value("kawn_sa")}, {"ilja", r.value("ilja")}};
        // Both branches run inside the transaction. commit is reached only after the insert or
        // update returns, and the dropped-table case in failedSaveKeepsInputAndMode makes this
        // block fail.
        Transaction tx(*d);
        if (mode == ModeNew) {
            // grcd comes first, and the three shared values are appended after it.
            RowValues all = {{"grcd", r.value("grcd")}};
            all.insert(all.end(), v.begin(), v.end());
            d->insert("customer", all);
        } else {
            d->update("customer", v, "grcd = ?", {r.value("grcd")});
        }
        tx.commit();
        return SaveResult::ok();
    };
    s.services.remove = [d](const Record& r) {
        d->exec("delete from customer where grcd = ?", {r.value("grcd")});
    };
    // max over an empty table is null, and its text is empty, so the first code is "0001".
    // Otherwise the last code plus one is padded to four digits: "0002" becomes "0003".
    s.services.nextCode = [d]() {
        const QString last = d->scalar("select max(grcd) from customer").toString();
        return last.isEmpty() ? QString("0001")
                              : QString("%1").arg(last.toInt() + 1, 4, 10, QChar('0'));
    };
    return s;
}

// A screen that starts a new row at the name: the hook runs after the kit placed its focus.
class NameFirstScreen : public EntryScreen {
public:
    using EntryScreen::EntryScreen;
    // Records every mode the hook sees. modeHookRunsLast expects Browse from opening, New, then
    // Browse after cancel.
    QList<int> modes;

protected:
    // The hook moves focus away from KEY; the test's NAME focus proves it runs after the kit has
    // placed its own focus.
    void enteredMode(int mode) override {
        modes << mode;
        if (mode == ModeNew) lineEdit("NAME")->setFocus();
    }
};

// Members are initialised in declaration order, so context is built from session, t.db(), prompter
// and settings only after they exist.
struct Fixture {
    test::TestDatabase t;
    QTemporaryDir dir;
    // The settings file lives in a fresh temporary directory, so no test sees another's settings.
    Settings settings{dir.filePath("mixdesk.ini")};
    Session session;
    test::ScriptedPrompter prompter;
    ScreenContext context{session, t.db(), prompter, settings};
    std::unique_ptr<EntryScreen> screen;

    // rows=false leaves the customer table empty. password becomes the spec's screen password, and
    // an empty string turns the check off (withoutPasswordEditStartsAtOnce).
    explicit Fixture(bool rows = true, const QString& password = "610") {
        session.cur_saup_name = "한빛레미콘";
        session.login_user = "김영업";
        // The password tests pass by typing "6100", the text hashed into this row, while the spec
        // holds "610". A wrong text such as "1234" is refused.
        t.db().insert("youngup",
                      {{"code", "610"}, {"man", "관리"}, {"pass", passwords::hash("6100")}});
        if (rows) {
            t.db().insert(
                "customer",
                {{"grcd", "0001"}, {"name", "대한건설"}, {"kawn_sa", "K"}, {"ilja", "2026-01-05"}});
            t.db().insert(
                "customer",
                {{"grcd", "0002"}, {"name", "가나토건"}, {"kawn_sa", "T"}, {"ilja", "2026-02-01"}});
        }
        // The salespeople for the MAN lookup. The popup in lookupFieldOnTheScreen lists only "001"
        // and "002", not the "610" row.
        t.db().insert("youngup", {{"code", "001"}, {"man", "김영업"}});
        t.db().insert("youngup", {{"code", "002"}, {"man", "박영업"}});
        screen = std::make_unique<EntryScreen>(context, customerSpec(t.db(), password));
        screen->show();
        // The window must be active before simulated keys and focus checks mean anything.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }
    QLineEdit* edit(const char* name) { return screen->lineEdit(name); }
    QPushButton* button(const char* name) { return screen->button(name); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Clicks the centre of the row's first cell, the same way a user picks a row.
    void selectRow(int row) {
        QTableView* list = screen->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }
    // 등록 수정 삭제 출력 저장 취소, as the enabling table reads.
    QString buttons() {
        QString s;
        for (const char* b : {"newbtn", "edtbtn", "delbtn", "prnbtn", "savbtn", "canbtn"})
            s += button(b)->isEnabled() ? '1' : '0';
        return s;
    }
    int count() { return t.db().scalar("select count(*) from customer").toInt(); }
    // column is joined straight into the SQL, so only fixed column names from the tests are
    // passed. A missing row gives an empty string.
    QString stored(const QString& grcd, const QString& column) {
        return t.db()
            .scalar("select " + column + " from customer where grcd = ?", {grcd})
            .toString();
    }
    // Requires the password panel to be shown and focused before typing, then confirms the text
    // with Return.
    void typePassword(const QString& text) {
        PasswordPanel* p = screen->passwordPanel();
        QVERIFY(p->isVisible());
        QVERIFY(p->edit()->hasFocus());
        QTest::keyClicks(p->edit(), text);
        QTest::keyClick(p->edit(), Qt::Key_Return);
    }
};

}  // namespace

class EntryScreenTest : public QObject {
    Q_OBJECT
private slots:
    // On opening, the list has focus and only new is enabled. The status bar shows company, user,
    // the browse caption and the window title in panels 0 to 3.
    void opening() {
        Fixture f;
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(f.screen->list()->model()->rowCount(), 2);
        QCOMPARE(f.buttons(), QString("100000"));
        QVERIFY(f.screen->list()->isEnabled());
        QVERIFY(f.screen->list()->hasFocus());
        QVERIFY(!f.edit("NAME")->isEnabled());
        EntryStatusBar* bar = f.screen->entryStatusBar();
        QCOMPARE(bar->panelText(0), QString("한빛레미콘"));
        QCOMPARE(bar->panelText(1), QString("김영업"));
        QCOMPARE(bar->panelText(2), QString("조회및 등록"));
        QCOMPARE(bar->panelText(3), QString("Tervane"));
    }

    // Selecting a row fills the fields but leaves them disabled. "111101" enables everything
    // except save.
    void selectingARowFillsTheFields() {
        Fixture f;
        f.selectRow(0);
        QCOMPARE(f.edit("KEY")->text(), QString("0001"));
        QCOMPARE(f.edit("NAME")->text(), QString("대한건설"));
        QCOMPARE(f.screen->combo("KIND")->currentText(), QString("관수1"));  // K
        QCOMPARE(f.screen->findChild<QDateEdit*>("DATE")->date(), QDate(2026, 1, 5));
        QCOMPARE(f.buttons(), QString("111101"));
        QVERIFY(!f.edit("NAME")->isEnabled());
        // Arrow keys move the selection and the fields follow.
        QTest::keyClick(f.screen->list(), Qt::Key_Down);
        QCOMPARE(f.edit("NAME")->text(), QString("가나토건"));
        QCOMPARE(f.screen->combo("KIND")->currentText(), QString("민수2"));
    }

    // The largest stored code is "0002", so the proposed code is "0003". The list is disabled and
    // the status picture switches to 1 while in new mode.
    void newRowIsProposedTypedAndSaved() {
        Fixture f;
        f.click("newbtn");
        QCOMPARE(f.screen->mode(), int(ModeNew));
        QCOMPARE(f.edit("KEY")->text(), QString("0003"));
        QCOMPARE(f.buttons(), QString("000011"));
        QVERIFY(!f.screen->list()->isEnabled());
        QCOMPARE(f.screen->entryStatusBar()->pictureMode(), 1);
        QVERIFY(f.edit("KEY")->hasFocus());
        QCOMPARE(f.screen->combo("KIND")->currentText(), QString("민수1"));

        // Return on each field moves focus to the next one in spec order.
        QTest::keyClick(f.edit("KEY"), Qt::Key_Return);
        QVERIFY(f.edit("NAME")->hasFocus());
        test::typeText(f.edit("NAME"), "새거래처");
        QTest::keyClick(f.edit("NAME"), Qt::Key_Return);
        QVERIFY(f.screen->combo("KIND")->hasFocus());
        f.screen->combo("KIND")->setCurrentIndex(1);
        f.click("savbtn");

        // A clean save raises no messages. The untouched date field saves today's date, so a new
        // row's date starts at today.
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(f.stored("0003", "name"), QString("새거래처"));
        QCOMPARE(f.stored("0003", "kawn_sa"), QString("L"));
        QCOMPARE(f.stored("0003", "ilja"), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QCOMPARE(f.screen->list()->model()->rowCount(), 3);
        QCOMPARE(f.buttons(), QString("100000"));
        QVERIFY(f.edit("NAME")->text().isEmpty());
        QVERIFY(!f.edit("NAME")->isEnabled());
        QCOMPARE(f.screen->entryStatusBar()->panelText(2), QString("조회및 등록"));
    }

    // Return on a focused button presses it.
    void enterOnAFocusedButtonPressesIt() {
        Fixture f;
        f.click("newbtn");
        f.edit("NAME")->setText("엔터저장");
        f.button("savbtn")->setFocus();
        QTest::keyClick(f.button("savbtn"), Qt::Key_Return);
        QCOMPARE(f.stored("0003", "name"), QString("엔터저장"));
        // Esc does not close the screen.
        QTest::keyClick(f.screen->list(), Qt::Key_Escape);
        QVERIFY(f.screen->isVisible());
    }

    // The single hit on "002" fills the name and sends focus past the read-only name field to
    // DATE.
    void lookupFieldOnTheScreen() {
        Fixture f;
        f.click("newbtn");
        QLineEdit* man = f.edit("MAN");
        QLineEdit* name = f.edit("MAN_NAME");
        QVERIFY(!name->isEnabled());
        man->setFocus();
        man->setText("002");
        QTest::keyClick(man, Qt::Key_Return);  // a single hit: no popup
        QCOMPARE(name->text(), QString("박영업"));
        QVERIFY(f.screen->findChild<QDateEdit*>("DATE")->hasFocus());

        // An unknown code opens the list; Esc keeps the typed code and the last name.
        QStringList listed;
        // Return below blocks in the popup's modal loop. This zero-delay timer runs inside that
        // loop, while the popup is the active modal widget.
        QTimer::singleShot(0, [&]() {
            auto* popup = qobject_cast<TP_Formf*>(QApplication::activeModalWidget());
            QVERIFY(popup);
            for (int r = 0; r < popup->grid()->model()->rowCount(); ++r)
                listed << popup->grid()->model()->index(r, 0).data().toString();
            QTest::keyClick(popup->grid(), Qt::Key_Escape);
        });
        man->setFocus();
        // "9" matches no salesperson, so the popup lists them all.
        man->setText("9");
        QTest::keyClick(man, Qt::Key_Return);
        QCOMPARE(listed, (QStringList{"001", "002"}));
        QCOMPARE(man->text(), QString("9"));
        QCOMPARE(name->text(), QString("박영업"));

        // Enter in the list takes its current row.
        QTimer::singleShot(0, []() {
            auto* popup = qobject_cast<TP_Formf*>(QApplication::activeModalWidget());
            QVERIFY(popup);
            QTest::keyClick(popup->grid(), Qt::Key_Return);
        });
        // The popup starts on its first row, so Return takes "001".
        man->setFocus();
        man->setText("9");
        QTest::keyClick(man, Qt::Key_Return);
        QCOMPARE(man->text(), QString("001"));
        QCOMPARE(name->text(), QString("김영업"));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // This screen is built separately with an empty password, and owner deletes it when the test
    // ends.
    void modeHookRunsLast() {
        Fixture f;
        auto* screen = new NameFirstScreen(f.context, customerSpec(f.t.db(), {}));
        std::unique_ptr<EntryScreen> owner(screen);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QTest::mouseClick(screen->button("newbtn"), Qt::LeftButton);
        QVERIFY(screen->lineEdit("NAME")->hasFocus());
        QCOMPARE(screen->lineEdit("KEY")->text(), QString("0003"));
        QTest::mouseClick(screen->button("canbtn"), Qt::LeftButton);
        QCOMPARE(screen->modes, (QList<int>{ModeBrowse, ModeNew, ModeBrowse}));
    }

    // This spec has no numbered field, so CODE is typed by hand. The Fixture only supplies the
    // context here.
    void numberFieldsShowTheirMask() {
        Fixture f;
        EntrySpec spec;
        spec.buttons = {{"newbtn", "&1.등록"}, {"savbtn", "&2.저장"}};
        spec.fields = {EntryField::text("CODE", "코드", "code"),
                       EntryField::number("RATE", "계약율", "order_nul", "#,##0.##")};
        spec.columns = {{"코드", "code", {}}, {"금액", "kum", "#,##0"}};
        spec.services.loadList = [](const ListRequest&) {
            return std::vector<Record>{{{"code", "001"}, {"kum", 1234567.0}, {"order_nul", 97.5}}};
        };
        Record saved;
        spec.services.save = [&](const Record& r, int) {
            saved = r;
            return SaveResult::ok();
        };
        EntryScreen screen(f.context, spec);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The "#,##0" column format shows 1234567.0 with thousands separators.
        QCOMPARE(screen.list()->model()->index(0, 1).data().toString(), QString("1,234,567"));
        screen.list()->setCurrentIndex(screen.list()->model()->index(0, 0));
        QCOMPARE(screen.lineEdit("RATE")->text(), QString("97.5"));
        QTest::mouseClick(screen.button("newbtn"), Qt::LeftButton);
        screen.lineEdit("CODE")->setText("002");
        // The typed grouping is stripped on save, so "1,234.25" reaches the service as the double
        // 1234.25.
        screen.lineEdit("RATE")->setText("1,234.25");
        QTest::mouseClick(screen.button("savbtn"), Qt::LeftButton);
        QCOMPARE(saved.value("order_nul").toDouble(), 1234.25);
        QCOMPARE(saved.value("code").toString(), QString("002"));
    }

    // With an empty table nextCode returns its first code.
    void emptyTableProposesTheFirstCode() {
        Fixture f(false);
        f.click("newbtn");
        QCOMPARE(f.edit("KEY")->text(), QString("0001"));
    }

    void codeIsPaddedAtSave() {
        Fixture f;
        f.click("newbtn");
        f.edit("KEY")->setText("9");
        f.edit("NAME")->setText("구번");
        f.click("savbtn");
        QCOMPARE(f.stored("0009", "name"), QString("구번"));
    }

    // An empty key stops the save with a message. The screen stays in new mode with the input
    // kept, and nothing is written.
    void saveWithEmptyKeyStays() {
        Fixture f;
        f.click("newbtn");
        f.edit("KEY")->clear();
        f.edit("NAME")->setText("이름만");
        f.click("savbtn");
        QCOMPARE(f.prompter.shown, QStringList{"데이타를 모두 입력하시오."});
        QCOMPARE(f.screen->mode(), int(ModeNew));
        QCOMPARE(f.edit("NAME")->text(), QString("이름만"));
        QCOMPARE(f.count(), 2);
    }

    // "1" pads to "0001", which already exists. Only the key is cleared, and the stored row keeps
    // its name.
    void duplicateKeyIsRefusedAtSave() {
        Fixture f;
        f.click("newbtn");
        f.edit("KEY")->setText("1");
        f.edit("NAME")->setText("겹침");
        f.click("savbtn");
        QCOMPARE(f.prompter.shown, QStringList{"코드가 이미 존재합니다.\r 다시 입력하시오."});
        QVERIFY(f.edit("KEY")->text().isEmpty());
        QCOMPARE(f.edit("NAME")->text(), QString("겹침"));
        QCOMPARE(f.screen->mode(), int(ModeNew));
        QCOMPARE(f.stored("0001", "name"), QString("대한건설"));
    }

    // Each row gives the typed text, the leading messages expected, the key text afterwards and
    // whether focus reached NAME. "5a" refuses the letter but keeps the 5, which pads to "0005";
    // "2" pads to an existing code, so the key is cleared and focus stays.
    void codeFieldKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("movedOn");
        QTest::newRow("letter refused, digits kept")
            << "5a" << QStringList{"코드 등록이 잘못되었습니다."} << "0005" << true;
        QTest::newRow("empty enter") << "" << QStringList{"코드를 입력하시오"} << "" << false;
        QTest::newRow("padded on enter") << "7" << QStringList() << "0007" << true;
        QTest::newRow("existing code in new mode")
            << "2" << QStringList{"이미 코드가 존재합니다."} << "" << false;
    }
    void codeFieldKeys() {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, text);
        QFETCH(bool, movedOn);
        Fixture f;
        f.click("newbtn");
        QLineEdit* key = f.edit("KEY");
        key->clear();
        QTest::keyClicks(key, typed);
        QTest::keyClick(key, Qt::Key_Return);
        // Only the first messages.size() entries are compared, so later messages are not checked,
        // and an empty list checks nothing.
        QCOMPARE(f.prompter.shown.mid(0, messages.size()), messages);
        QCOMPARE(key->text(), text);
        QCOMPARE(f.edit("NAME")->hasFocus(), movedOn);
    }

    // PageDown moves to the next field only on key release; PageUp moves back one field. keyClick
    // sends both press and release.
    void pageKeysMoveOnRelease() {
        Fixture f;
        f.click("newbtn");
        QLineEdit* name = f.edit("NAME");
        name->setFocus();
        QTest::keyPress(name, Qt::Key_PageDown);
        QVERIFY(name->hasFocus());  // nothing happens until the key comes up
        QTest::keyRelease(name, Qt::Key_PageDown);
        QComboBox* kind = f.screen->combo("KIND");
        QVERIFY(kind->hasFocus());
        QTest::keyClick(kind, Qt::Key_PageUp);
        QVERIFY(name->hasFocus());
        QTest::keyClick(name, Qt::Key_PageUp);
        QVERIFY(f.edit("KEY")->hasFocus());
    }

    // Edit waits for the password panel and stays in browse mode until the right text is entered.
    // In edit mode KEY is disabled and focus starts on NAME.
    void editAfterTheRightPassword() {
        Fixture f;
        f.selectRow(1);
        f.click("edtbtn");
        QCOMPARE(f.screen->mode(), int(ModeBrowse));  // not before the password
        f.typePassword("6100");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        QVERIFY(!f.screen->passwordPanel()->isVisible());
        QVERIFY(!f.edit("KEY")->isEnabled());
        QVERIFY(f.edit("NAME")->hasFocus());
        QCOMPARE(f.buttons(), QString("000011"));
        QCOMPARE(f.screen->entryStatusBar()->pictureMode(), 2);
        f.edit("NAME")->setText("가나건설");
        f.click("savbtn");
        QCOMPARE(f.stored("0002", "name"), QString("가나건설"));
        // Only the changed name is written: kawn_sa keeps "T", and no row is added.
        QCOMPARE(f.stored("0002", "kawn_sa"), QString("T"));
        QCOMPARE(f.count(), 2);
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
    }

    // A wrong password leaves browse mode in place, hides the panel and empties its edit.
    void wrongPasswordLeavesTheMode() {
        Fixture f;
        f.selectRow(0);
        f.click("edtbtn");
        f.typePassword("1234");
        QCOMPARE(f.prompter.shown, QStringList{"암호가 틀렸습니다."});
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QVERIFY(!f.screen->passwordPanel()->isVisible());
        QVERIFY(!f.edit("NAME")->isEnabled());
        QVERIFY(f.screen->passwordPanel()->edit()->text().isEmpty());
        // A deletion is refused the same way.
        f.click("delbtn");
        // An empty password is refused with a second message, and nothing is deleted.
        f.typePassword("");
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.count(), 2);
    }

    // The confirmation comes after the password. A false answer keeps the row and restores the
    // selected-row state "111101".
    void deleteAsksFirst() {
        Fixture f;
        f.selectRow(0);
        f.prompter.answers = {false};
        f.click("delbtn");
        f.typePassword("6100");
        QCOMPARE(f.prompter.shown, QStringList{"삭제하겠습니까?"});
        QCOMPARE(f.count(), 2);
        QCOMPARE(f.edit("NAME")->text(), QString("대한건설"));
        QCOMPARE(f.screen->entryStatusBar()->panelText(2), QString("조회및 등록"));
        QCOMPARE(f.buttons(), QString("111101"));

        // A true answer deletes the row, reloads the list to one row, clears the fields and
        // returns to "100000".
        f.prompter.answers = {true};
        f.click("delbtn");
        f.typePassword("6100");
        QVERIFY(f.stored("0001", "name").isEmpty());
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.screen->list()->model()->rowCount(), 1);
        QVERIFY(f.edit("NAME")->text().isEmpty());
        QCOMPARE(f.buttons(), QString("100000"));
    }

    // Cancel discards the typed name, returns to browse mode and writes nothing.
    void cancelDiscardsTheInput() {
        Fixture f;
        f.click("newbtn");
        f.edit("NAME")->setText("버릴 이름");
        f.click("canbtn");
        QCOMPARE(f.screen->mode(), int(ModeBrowse));
        QVERIFY(f.edit("NAME")->text().isEmpty());
        QVERIFY(!f.edit("NAME")->isEnabled());
        QCOMPARE(f.buttons(), QString("100000"));
        QCOMPARE(f.count(), 2);
        QCOMPARE(f.screen->entryStatusBar()->panelText(2), QString("조회및 등록"));
    }

    // A refusal from the save service is shown through the prompter, and the screen keeps its
    // mode, proposed key and input.
    void failedSaveKeepsInputAndMode() {
        Fixture f;
        f.click("newbtn");
        f.edit("NAME")->setText("거부");
        f.click("savbtn");
        QCOMPARE(f.prompter.shown, QStringList{"거부된 이름입니다."});
        QCOMPARE(f.screen->mode(), int(ModeNew));
        QCOMPARE(f.edit("KEY")->text(), QString("0003"));
        QCOMPARE(f.edit("NAME")->text(), QString("거부"));

        // A database error is shown and changes nothing either.
        f.t.db().exec("drop table customer");
        f.edit("NAME")->setText("오류");
        f.click("savbtn");
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.screen->mode(), int(ModeNew));
        QCOMPARE(f.edit("NAME")->text(), QString("오류"));
        QVERIFY(f.button("savbtn")->isEnabled());
    }

    // Return in the find edit reloads the list through the search and then moves focus to the
    // list.
    void searchAndTitleClick() {
        Fixture f;
        QLineEdit* find = f.screen->findEdit();
        find->setFocus();
        test::typeText(find, "가나");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(f.screen->list()->model()->rowCount(), 1);
        QCOMPARE(f.screen->rows().front().value("grcd").toString(), QString("0002"));
        QVERIFY(f.screen->list()->hasFocus());

        find->clear();
        QTest::mouseClick(f.screen->findChild<QPushButton*>("find_btn"), Qt::LeftButton);
        // Empty search: every row, by name.
        QCOMPARE(f.screen->rows().front().value("name").toString(), QString("가나토건"));
        // Clicking the code title sorts by grcd, so "0001" comes first. The name title sorts by
        // name, so 가나토건 ("0002") comes first.
        QHeaderView* h = f.screen->list()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
        QCOMPARE(f.screen->rows().front().value("grcd").toString(), QString("0001"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
        QCOMPARE(f.screen->rows().front().value("grcd").toString(), QString("0002"));
    }

    // The help button puts its own caption into status panel 2.
    void helpShowsItsText() {
        Fixture f;
        f.click("hlpbtn");
        QCOMPARE(f.screen->entryStatusBar()->panelText(2), QString("도 움 말"));
    }

    // With no password set, edit enters ModeEdit at once and the panel stays hidden.
    void withoutPasswordEditStartsAtOnce() {
        Fixture f(true, QString());
        f.selectRow(0);
        f.click("edtbtn");
        QCOMPARE(f.screen->mode(), int(ModeEdit));
        QVERIFY(!f.screen->passwordPanel()->isVisible());
    }
};

QTEST_MAIN(EntryScreenTest)
#include "test_entry_screen.moc"
