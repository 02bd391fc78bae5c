/*
 * Drives the tax screens through simulated keys and clicks against a real test database, and
 * checks the results both on the widgets and in SQL counts and sums. Before each test, init builds
 * a fresh database with the tax plant, one price-list row and two sales rows, a settings file in a
 * temporary folder, and a new session; cleanup drops the database. Each screen gets a
 * ScreenContext that bundles the session, database, scripted prompter and settings. The prompter
 * records every message shown and answers questions from scripted values. Hooks such as
 * runInvoice, showDocument, chooseFile and showList are replaced by lambdas, so nested dialogs,
 * files and printouts are caught and inspected instead of being shown to a user.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/database.h"
#include "core/invoice_lock.h"
#include "core/session.h"
#include "core/settings.h"
#include "etax_fixture.h"
#include "report/output.h"
#include "support/scripted_prompter.h"
#include "support/test_database.h"
#include "tax/invoice_list_dialog.h"
#include "tax/invoice_screen.h"
#include "tax/invoice_search_dialog.h"
#include "tax/tax_move_screen.h"
#include "tax/tax_screens.h"
#include "tax_fixture.h"

using namespace mixdesk;

// The move screen and the invoice screen driven by keys and clicks, on a real database.
class TestTaxScreens : public QObject {
    Q_OBJECT

private:
    // Recreated in init and released in cleanup, so every test starts from the same seeded data.
    std::unique_ptr<test::TestDatabase> tdb;
    // Lives as long as the test object, so the settings file and any e-tax XML written there stay
    // on disk for the whole run.
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    // Kept across tests; init clears only its shown list, so a test that reads shown sees nothing
    // from earlier tests.
    test::ScriptedPrompter prompter;
    Session session;
    Database& db() { return tdb->db(); }
    // The context holds references to these members, so a screen built from it reads and writes
    // the same session the test checks afterwards, for example move_from_date.
    ScreenContext context() { return {session, db(), prompter, *settings, nullptr}; }

    // Looks a widget up by object name; qFatal stops the whole run, so a renamed widget fails at
    // once instead of letting a null pointer be used.
    template <class W>
    static W* child(QWidget* w, const char* name) {
        W* c = w->findChild<W*>(name);
        if (!c) qFatal("no %s", name);
        return c;
    }
    // Gives the widget focus first, because the screens move focus on Enter and tests then compare
    // focusWidget against the expected next field.
    static void enter(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Reads a grid cell's display text, so numbers come back as the screen formats them, e.g.
    // "102,502".
    static QString cell(QTableView* v, int row, int column) {
        return v->model()->index(row, column).data().toString();
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedTaxPlant(db());
        // Price-list entry for remi code 0101; handRowByKeys types 0101 and expects this row's
        // standard 25-24-150 to be filled in.
        db().insert("r_size", {{"saup", "01"},
                               {"remi_code", "0101"},
                               {"ilja", "2026-01-01"},
                               {"kind", "레미콘"},
                               {"standard", "25-24-150"},
                               {"gubun", "0"},
                               {"sa_danga", 70000.0}});
        // A fresh Settings object per test, backed by an ini file inside the temporary folder.
        settings = std::make_unique<Settings>(dir.filePath("mixdesk.ini"));
        session = Session();
        session.cur_saup = "01";
        session.book_kind = 1;
        prompter.shown.clear();
        // Two sales rows, 01 and 02, on 2026-03-02, each 2 m3 at 60,000; together they give the 4
        // m3, 240,000 supply and 264,000 total that moveAndInvoice expects once both are moved and
        // invoiced.
        for (const char* s : {"01", "02"})
            test::bookRow(db(), "r_mast", "2026-03-02", s, "A001", "001", "25-24-150", 2, 60000);
    }
    void cleanup() { tdb.reset(); }

    // By keys alone: an arrow or Enter on 거래처 shows the customer panel with the focus in
    // cu01, Tab from the choice reaches it, and every button shows its Alt shortcut.
    void customerPanelByKeys() {
        ScreenContext c = context();
        TaxMoveScreen s(c);
        s.show();
        // Waiting for activation lets the key events below reach the focused widget.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        child<QLineEdit>(&s, "hy01")->setText("2026-03-01");
        child<QLineEdit>(&s, "hy02")->setText("2026-03-31");
        enter(child<QLineEdit>(&s, "hy01"));
        enter(child<QLineEdit>(&s, "hy02"));
        const QList<QRadioButton*> radios = s.findChildren<QRadioButton*>();
        auto* cu01 = child<QLineEdit>(&s, "cu01");
        // Enter on the second date leaves focus on the first choice (radio 0).
        QCOMPARE(s.focusWidget(), radios.at(0));
        // Right arrow checks the customer choice, which must both show the cust panel and move
        // focus into cu01.
        QTest::keyClick(radios.at(0), Qt::Key_Right);
        QVERIFY(radios.at(1)->isChecked());
        QVERIFY(child<QWidget>(&s, "cust")->isVisible());
        QCOMPARE(s.focusWidget(), cu01);
        // Focus arrives on the choice as if by Shift+Tab, so the following Tab is checked to go
        // forward into the panel.
        radios.at(1)->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(radios.at(1), Qt::Key_Tab);
        QCOMPARE(s.focusWidget(), cu01);
        // Left returns to the first choice, which hides the customer panel again.
        QTest::keyClick(radios.at(1), Qt::Key_Left);
        QVERIFY(!child<QWidget>(&s, "cust")->isVisible());
        enter(radios.at(1));
        QVERIFY(child<QWidget>(&s, "cust")->isVisible());
        QCOMPARE(s.focusWidget(), cu01);
        // Customer A001, then site "000"; after Enter on the site, focus must be on the search
        // button.
        QTest::keyClicks(cu01, "A001");
        enter(cu01);
        QTest::keyClicks(s.focusWidget(), "000");
        enter(s.focusWidget());
        QCOMPARE(s.focusWidget(), child<QPushButton>(&s, "findbtn"));
        // Return on the search button runs the search; only the two seeded sales rows fall in
        // March.
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        auto* upper = child<QTableView>(&s, "gridhord");
        QCOMPARE(upper->model()->rowCount(), 2);
        upper->selectAll();
        child<QPushButton>(&s, "movebtn")->setFocus();
        QTest::keyClick(s.focusWidget(), Qt::Key_Return);
        // The move button copies every selected upper row into the lower grid.
        QCOMPARE(child<QTableView>(&s, "gridhord1")->model()->rowCount(), 2);
        // Collects the object names of buttons whose caption has no '&' mnemonic, so a failure
        // names the buttons that lack an Alt shortcut.
        QStringList captions;
        for (QPushButton* b : s.findChildren<QPushButton*>())
            if (!b->text().contains('&')) captions << b->objectName();
        QCOMPARE(captions, QStringList());
    }

    // Search by customer, move the selected rows, pre-fill a one-line invoice and save it:
    // the rows it was built from show its mark.
    void moveAndInvoice() {
        ScreenContext c = context();
        TaxMoveScreen s(c);
        s.show();
        // Each step below uses click() or setText directly; only cu01 and cu03 get Enter, because
        // their lookups run on Enter.
        QCOMPARE(s.windowTitle(), QString("세금계산서 자료이동"));
        child<QLineEdit>(&s, "hy01")->setText("2026-03-01");
        child<QLineEdit>(&s, "hy02")->setText("2026-03-31");
        // Radio 1 is the by-customer choice; clicking it shows the cu01 to cu04 fields.
        s.findChildren<QRadioButton*>().at(1)->click();
        auto* cu01 = child<QLineEdit>(&s, "cu01");
        cu01->setText("A001");
        enter(cu01);
        // Enter on a customer code fills the name into cu02 and moves focus on to the site code
        // cu03.
        QCOMPARE(child<QLineEdit>(&s, "cu02")->text(), QString("한빛건설"));
        auto* cu03 = child<QLineEdit>(&s, "cu03");
        QCOMPARE(s.focusWidget(), cu03);
        // The customer row "000" stands for the sites kept on it (misu 'G'), here site 001.
        cu03->setText("000");
        enter(cu03);
        QCOMPARE(child<QLineEdit>(&s, "cu04")->text(), QString("현장통합"));
        QCOMPARE(s.focusWidget(), child<QPushButton>(&s, "findbtn"));
        child<QPushButton>(&s, "findbtn")->click();
        auto* upper = child<QTableView>(&s, "gridhord");
        auto* lower = child<QTableView>(&s, "gridhord1");
        QCOMPARE(upper->model()->rowCount(), 2);
        // The search stores its from-date in the session.
        QCOMPARE(session.move_from_date, QString("2026-03-01"));

        // Moving with no selection is refused with this message.
        child<QPushButton>(&s, "movebtn")->click();
        QCOMPARE(prompter.last(), QString("선택된 자료가 없습니다."));
        upper->selectAll();
        child<QPushButton>(&s, "movebtn")->click();
        QCOMPARE(lower->model()->rowCount(), 2);

        bool ran = false;
        // The screen hands its invoice screen to this hook instead of showing it, so the
        // pre-filled fields can be checked: book 01, number 01, unit price 60,000, supply 2 rows ×
        // 2 m3 × 60,000 = 240,000, total 240,000 + 24,000 VAT = 264,000.
        s.runInvoice = [&](TaxInvoiceScreen& inv) {
            ran = true;
            QCOMPARE(inv.windowTitle(), QString("세금계산서"));
            QCOMPARE(child<QLineEdit>(&inv, "hy02")->text(), QString("01"));
            QCOMPARE(child<QLineEdit>(&inv, "hy03")->text(), QString("01"));
            QCOMPARE(child<QLineEdit>(&inv, "hy05")->text(), QString("한빛건설"));
            QCOMPARE(child<QLineEdit>(&inv, "hy07")->text(), QString("123-45-67890"));
            QCOMPARE(child<QLineEdit>(&inv, "hy13")->text(), QString("25-24-150"));
            QCOMPARE(child<QLineEdit>(&inv, "hy15")->text(), QString("60,000"));
            QCOMPARE(child<QLineEdit>(&inv, "hy16")->text(), QString("240,000"));
            QCOMPARE(child<QLineEdit>(&inv, "hy36")->text(), QString("264,000"));
            QCOMPARE(child<QLineEdit>(&inv, "hy06")->text(), QString("현장통합"));
            QCOMPARE(child<QLineEdit>(&inv, "hy41")->text(), QString());
            QCOMPARE(child<QComboBox>(&inv, "hy37")->currentText(), QString("청구"));
            // After saving, the invoice screen returns to browsing with its fields disabled.
            child<QPushButton>(&inv, "savbtn")->click();
            QVERIFY(!inv.fieldsEnabled());
            // The statement of the saved invoice: an empty remark becomes "현장통합".
            QString printed;
            // Catches the printed statement instead of displaying it.
            inv.showDocument = [&](const report::ReportDocument& d) {
                printed = report::documentText(d);
            };
            // Printing fills the empty remark with the site-merge text, lists the site name on
            // both lines, and sets statement_site_column in the session.
            child<QPushButton>(&inv, "BitBtn1")->click();
            QCOMPARE(child<QLineEdit>(&inv, "hy41")->text(), QString("현장통합"));
            QCOMPARE(printed.count("강남 오피스텔"), 2);
            QVERIFY(session.statement_site_column);
        };
        // The invoice button runs the hook above; afterwards both moved rows show the new mark
        // 01-01, and exactly one invoice 01-01 is stored.
        child<QPushButton>(&s, "sekumbtn")->click();
        QVERIFY(ran);
        QCOMPARE(cell(lower, 0, TaxMoveScreen::TaxSeq), QString("01-01"));
        QCOMPARE(cell(lower, 1, TaxMoveScreen::TaxSeq), QString("01-01"));
        QCOMPARE(db().scalar("select count(*) from tax where kawn = '01' and ho = '01'").toInt(),
                 1);

        // Invoiced rows stay as they are.
        lower->setCurrentIndex(lower->model()->index(0, 0));
        // Deleting a row that already carries an invoice mark is refused, and both moved rows stay
        // in tax_mast.
        child<QPushButton>(&s, "delbtn")->click();
        QCOMPARE(prompter.last(),
                 QString("이미 세금계산서가 발행된 자료이므로 \r 삭제할 수 없습니다."));
        QCOMPARE(db().scalar("select count(*) from tax_mast").toInt(), 2);
    }

    // A hand row typed into the lower grid: Enter on each column fills it, the VAT letter
    // computes the amounts, and the save numbers it above the sales book's numbers.
    void handRowByKeys() {
        ScreenContext c = context();
        TaxMoveScreen s(c);
        s.show();
        child<QLineEdit>(&s, "hy01")->setText("2026-03-01");
        child<QLineEdit>(&s, "hy02")->setText("2026-03-31");
        // A search with no customer, so the lower grid is ready; insbtn then appends one empty row
        // at its end.
        child<QPushButton>(&s, "findbtn")->click();
        child<QPushButton>(&s, "insbtn")->click();
        auto* lower = child<QTableView>(&s, "gridhord1");
        // The lower grid is backed by a QStandardItemModel, so the test writes cell text directly
        // and then presses Enter to mimic typing.
        auto* model = qobject_cast<QStandardItemModel*>(lower->model());
        const int r = model->rowCount() - 1;
        // Sets a cell, makes it current and presses Enter, as a clerk finishing that column would.
        auto type = [&](int column, const QString& text) {
            model->item(r, column)->setText(text);
            lower->setCurrentIndex(model->index(r, column));
            QTest::keyClick(lower, Qt::Key_Return);
        };
        // Entering a date numbers the row 51 and moves to the customer column.
        type(TaxMoveScreen::Ilja, "2026-03-02");
        QCOMPARE(cell(lower, r, TaxMoveScreen::Seq), QString("51"));
        QCOMPARE(lower->currentIndex().column(), int(TaxMoveScreen::Grcd));
        type(TaxMoveScreen::Grcd, "A001");
        QCOMPARE(cell(lower, r, TaxMoveScreen::GrcdName), QString("한빛건설"));
        QCOMPARE(lower->currentIndex().column(), int(TaxMoveScreen::Code));
        type(TaxMoveScreen::Code, "003");
        QCOMPARE(cell(lower, r, TaxMoveScreen::CodeName), QString("판교 사옥"));
        // Remi code 0101 takes its standard from the price-list row seeded in init and jumps to
        // the quantity column.
        type(TaxMoveScreen::RemiCode, "0101");
        QCOMPARE(cell(lower, r, TaxMoveScreen::Standard), QString("25-24-150"));
        QCOMPARE(lower->currentIndex().column(), int(TaxMoveScreen::M3));
        // A unit or a letter in a number cell is refused where it stands, on Enter and at 저장.
        type(TaxMoveScreen::M3, "2.5m");
        QCOMPARE(prompter.shown, QStringList{"수량을 숫자로 입력하시오."});
        QCOMPARE(lower->currentIndex().column(), int(TaxMoveScreen::M3));
        prompter.shown.clear();
        // Quantity and price are set without Enter; only the VAT letter below triggers the
        // computation.
        model->item(r, TaxMoveScreen::M3)->setText("2.5");
        model->item(r, TaxMoveScreen::Danga)->setText("41001");
        // Lower-case v is stored as V; 2.5 × 41,001 = 102,502.5 is shown as 102,502, VAT 10% of
        // 102,502 = 10,250.2 as 10,250, total 102,502 + 10,250 = 112,752.
        type(TaxMoveScreen::Vat, "v");
        QCOMPARE(cell(lower, r, TaxMoveScreen::Vat), QString("V"));
        QCOMPARE(cell(lower, r, TaxMoveScreen::Kum), QString("102,502"));
        QCOMPARE(cell(lower, r, TaxMoveScreen::VatKum), QString("10,250"));
        QCOMPARE(cell(lower, r, TaxMoveScreen::Hap), QString("112,752"));
        // Enter on the memo column leaves the grid for the save button.
        type(TaxMoveScreen::Memo, "");
        QCOMPARE(s.focusWidget(), child<QPushButton>(&s, "savbtn"));
        // The letter O in place of a zero; save refuses the amount, moves the current cell back to
        // it and stores nothing.
        model->item(r, TaxMoveScreen::Kum)->setText("102,5O2");
        child<QPushButton>(&s, "savbtn")->click();
        QCOMPARE(prompter.shown, QStringList{"금액을 숫자로 입력하시오."});
        QCOMPARE(lower->currentIndex().column(), int(TaxMoveScreen::Kum));
        QCOMPARE(
            db().scalar("select count(*) from tax_mast where ilja = '2026-03-02' and seq = '51'")
                .toInt(),
            0);
        prompter.shown.clear();
        // With the amount corrected, save succeeds without a message and stores the row's total
        // under site 003.
        model->item(r, TaxMoveScreen::Kum)->setText("102,502");
        child<QPushButton>(&s, "savbtn")->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.last()));
        QCOMPARE(db().scalar("select hap from tax_mast where ilja = '2026-03-02' and seq = '51' "
                             "and code = '003'")
                     .toDouble(),
                 112752.0);
    }

    // The invoice screen by hand: Enter in the first line's price computes its amounts in
    // whole won, Enter in the remark goes to the print button; a stored number asks before it
    // is replaced.
    void invoiceByHand() {
        ScreenContext c = context();
        TaxInvoiceScreen s(c);
        s.show();
        // The screen opens for browsing; only the edit button enables the fields.
        QVERIFY(!s.fieldsEnabled());
        child<QPushButton>(&s, "edtbtn")->click();
        QVERIFY(s.fieldsEnabled());
        child<QLineEdit>(&s, "hy01")->setText("2026-03-31");
        child<QLineEdit>(&s, "hy02")->setText("02");
        child<QLineEdit>(&s, "hy03")->setText("07");
        child<QLineEdit>(&s, "hy13")->setText("25-24-150");
        child<QLineEdit>(&s, "hy14")->setText("2.5");
        auto* hy15 = child<QLineEdit>(&s, "hy15");
        hy15->setText("41001");
        // Enter in the unit price computes the same whole-won amounts as the grid: 102,502 supply,
        // 10,250 VAT, 112,752 total.
        enter(hy15);
        QCOMPARE(child<QLineEdit>(&s, "hy16")->text(), QString("102,502"));
        QCOMPARE(child<QLineEdit>(&s, "hy17")->text(), QString("10,250"));
        QCOMPARE(child<QLineEdit>(&s, "hy36")->text(), QString("112,752"));
        QCOMPARE(s.focusWidget(), child<QLineEdit>(&s, "hy16"));
        enter(child<QLineEdit>(&s, "hy41"));
        QCOMPARE(s.focusWidget(), child<QPushButton>(&s, "prnbtn"));
        // Stores a new invoice as book 02, number 07.
        child<QPushButton>(&s, "savbtn")->click();
        QCOMPARE(db().scalar("select hap from tax where kawn = '02' and ho = '07'").toDouble(),
                 112752.0);

        // Quantity 1 now: 41,001 supply + 4,100 VAT = 45,101 total.
        child<QPushButton>(&s, "edtbtn")->click();
        child<QLineEdit>(&s, "hy14")->setText("1");
        enter(hy15);
        // Saving over a stored number asks first; answering no keeps the stored 112,752.
        prompter.answers = {false};
        child<QPushButton>(&s, "savbtn")->click();
        QCOMPARE(prompter.last(), QString("자료가 이미 존재합니다.\r 갱신하시겠습니까?"));
        QCOMPARE(db().scalar("select hap from tax where kawn = '02' and ho = '07'").toDouble(),
                 112752.0);
        // Answering yes replaces the stored invoice with the new total.
        prompter.answers = {true};
        child<QPushButton>(&s, "savbtn")->click();
        QCOMPARE(db().scalar("select hap from tax where kawn = '02' and ho = '07'").toDouble(),
                 45101.0);

        // Loading by number, then deleting.
        child<QPushButton>(&s, "canbtn")->click();
        child<QPushButton>(&s, "edtbtn")->click();
        // The typed date is not the stored one; Enter on the number loads invoice 02/07 anyway and
        // shows its own date, 2026-03-31.
        child<QLineEdit>(&s, "hy01")->setText("2026-01-01");
        child<QLineEdit>(&s, "hy02")->setText("02");
        auto* hy03 = child<QLineEdit>(&s, "hy03");
        hy03->setText("07");
        enter(hy03);
        QCOMPARE(child<QLineEdit>(&s, "hy01")->text(), QString("2026-03-31"));
        QCOMPARE(child<QLineEdit>(&s, "hy16")->text(), QString("41,001"));
        // The delete confirmation is answered yes, which removes the only invoice.
        prompter.answers = {true};
        child<QPushButton>(&s, "delbtn")->click();
        QCOMPARE(db().scalar("select count(*) from tax").toInt(), 0);
    }

    // A line's number typed with a unit ("12t") or a letter is refused on Enter and again at
    // 저장, naming the field; the text stays for the clerk, and neither the stored invoice nor
    // the totals on the screen turn it into 0: the totals follow each key and stand at the last
    // number typed ("12" of "12t", never the 240,000 of a 0 amount).
    void lineNumbersRefuseText_data() {
        // The QLineEdit's object name that receives the typed text.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // After the fixture's invoice is saved, the fields start at 240,000 supply and 264,000
        // total, from 4 m3 at 60,000 plus 24,000 VAT.
        QTest::addColumn<QString>("amounts");  // 공급가액 합계 shown
        QTest::addColumn<QString>("total");    // 합계 shown
        // Only typing into the amount moves the totals; "12t" leaves the amount at 12, so the
        // total is 12 + 24,000 = 24,012.
        QTest::newRow("수량 12t") << "hy14"
                                  << "12t"
                                  << "수량을 숫자로 입력하시오."
                                  << "240,000"
                                  << "264,000";
        // The amount row is the only one whose typed digits change the shown totals.
        QTest::newRow("금액 12t") << "hy16"
                                  << "12t"
                                  << "금액을 숫자로 입력하시오."
                                  << "12"
                                  << "24,012";
        // A VAT with a won fraction gets its own message instead of the not-a-number one.
        QTest::newRow("세액 with won fraction") << "hy17"
                                                << "24000.5"
                                                << "세액을 소수점 없이 입력하시오."
                                                << "240,000"
                                                << "264,000";
        // hy21 is the second line's price; the letter O stands where a zero belongs.
        QTest::newRow("second line 단가 letter O") << "hy21"
                                                   << "6O000"
                                                   << "단가를 숫자로 입력하시오."
                                                   << "240,000"
                                                   << "264,000";
    }
    void lineNumbersRefuseText() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, amounts);
        QFETCH(QString, total);
        // Stores the fixture's one-line invoice through the service, under book 03 number 12,
        // which the screen then loads.
        QCOMPARE(InvoiceService(db(), BookKind::Tax)
                     .save(test::oneLineInvoice("2026-03-31"), false)
                     .status,
                 InvoiceOutcome::Saved);
        ScreenContext c = context();
        TaxInvoiceScreen s(c);
        s.show();
        // Keyboard events need the active window; selectAll below makes the typed text replace the
        // loaded value.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.loadInvoice("2026-03-31", "03", "12");
        child<QPushButton>(&s, "edtbtn")->click();
        auto* e = child<QLineEdit>(&s, qPrintable(field));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, typed);
        // The total is checked after every key has been typed but before Enter.
        QCOMPARE(child<QLineEdit>(&s, "hy36")->text(), total);
        QTest::keyClick(e, Qt::Key_Return);
        // Exactly one refusal; focus stays on the field and the typed text is kept.
        QCOMPARE(prompter.shown, QStringList{refusal});
        QCOMPARE(s.focusWidget(), e);
        QCOMPARE(e->text(), typed);

        // Focus is moved to the remark first, so the second refusal comes from the save's own
        // check, which puts focus back on the bad field.
        child<QLineEdit>(&s, "hy41")->setFocus();
        child<QPushButton>(&s, "savbtn")->click();
        QCOMPARE(prompter.shown, (QStringList{refusal, refusal}));
        QCOMPARE(s.focusWidget(), e);
        QVERIFY(s.fieldsEnabled());
        // The stored invoice is unchanged: hap 264,000 and quantity 4.
        QCOMPARE(db().scalar("select hap from tax where kawn = '03' and ho = '12'").toDouble(),
                 264000.0);
        QCOMPARE(db().scalar("select m3_1 from tax where kawn = '03' and ho = '12'").toDouble(),
                 4.0);
        QCOMPARE(child<QLineEdit>(&s, "hy36")->text(), total);
        QCOMPARE(child<QLineEdit>(&s, "hy39")->text(), amounts);

        // Printing does not read the text as 0 either.
        int printed = 0;
        // Counts printouts; the refusal must stop the print before any document reaches this hook.
        s.showDocument = [&](const report::ReportDocument&) { ++printed; };
        child<QPushButton>(&s, "prnbtn")->click();
        QCOMPARE(printed, 0);
        QCOMPARE(prompter.last(), refusal);
    }

    // The electronic path on the invoice screen by keys: "&9.전자발행" writes the document of the
    // invoice shown, "&0.승인번호" records its approval number; after that "&1.수정" and
    // "&2.삭제" are refused and the invoice and its marks stay.
    void approvedInvoiceByKeys() {
        // Sets up business numbers that the electronic document writer accepts.
        test::validBusinessNumbers(db());
        // A tax-book row that the invoice saved next links to itself, so the row carries the mark
        // 03-12.
        test::bookRow(db(), "tax_mast", "2026-03-02", "01", "A001", "001", "25-24-150", 2, 60000);
        QCOMPARE(InvoiceService(db(), BookKind::Tax)
                     .save(test::oneLineInvoice("2026-03-31", {{"2026-03-02", "01"}}), false)
                     .status,
                 InvoiceOutcome::Saved);
        ScreenContext c = context();
        TaxInvoiceScreen s(c);
        QString suggested;
        // Records the suggested file name and writes into the temporary folder instead of asking
        // the user for a path.
        s.chooseFile = [&](const QString& name) {
            suggested = name;
            return dir.filePath(name);
        };
        s.show();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.loadInvoice("2026-03-31", "03", "12");
        // Each button by the keyboard: focus, then Space.
        const auto press = [&](const char* name) {
            auto* b = child<QPushButton>(&s, name);
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        };
        auto* state = child<QLabel>(&s, "etaxstate");
        QCOMPARE(state->text(), QString("미작성"));
        press("xmlbtn");
        // The suggested name is built from the invoice date, the word tax and book-number; the
        // file must exist, and the state label turns to "작성 ...".
        QCOMPARE(suggested, QString("2026-03-31_tax_03-12.xml"));
        QVERIFY(QFile::exists(dir.filePath(suggested)));
        QVERIFY2(state->text().startsWith("작성 "), qPrintable(state->text()));

        // The approval number is given with dashes; the state label shows it with the dashes
        // removed.
        prompter.inputs = {"20260331-41000012-34567890"};
        press("apvbtn");
        QCOMPARE(state->text(), QString("승인 202603314100001234567890"));
        // Once approved, editing is refused with the lock message and the fields stay disabled.
        press("edtbtn");
        QCOMPARE(prompter.last(), QString(invoice_lock::kLocked));
        QVERIFY(!s.fieldsEnabled());
        // The delete confirmation is answered yes, so the lock alone must stop the delete.
        prompter.answers = {true};
        press("delbtn");
        QCOMPARE(prompter.last(), QString(invoice_lock::kLocked));
        // The invoice, the tax-book row's mark and the shown amount all stay as they were.
        QCOMPARE(db().scalar("select count(*) from tax").toInt(), 1);
        QCOMPARE(db().scalar("select tax_seq from tax_mast").toString(), QString("03-12"));
        QCOMPARE(child<QLineEdit>(&s, "hy16")->text(), QString("240,000"));
    }

    // "&3.조회": the search lists the period's invoices by date, by book and number, or for one
    // customer and site (an empty site matches only an empty site code); confirming a row
    // loads it, of two invoices of one number the first; an empty list leaves the screen
    // cleared and browsing.
    void searchAndConfirm_data() {
        // Index of the search-kind radio inside find_gubun: 0 by date, 1 by number, 2 by customer.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("grcd");
        QTest::addColumn<QString>("code");
        // Book-number pairs of the listed rows, in the order they appear.
        QTest::addColumn<QStringList>("listed");
        // Row of the list that is made current before confirming.
        QTest::addColumn<int>("confirm");
        QTest::addColumn<QString>("loaded");
        // By date: 03-05, then 03-07, then the two 03-09 invoices, book 01 before 02; the April
        // invoice falls outside the period.
        QTest::newRow("by date") << 0 << ""
                                 << "" << QStringList{"01-02", "01-01", "01-03", "02-03"} << 0
                                 << "2026-03-05 01 02 11-0002 한빛건설 강남 오피스텔";
        // Sorted by book and number; row 2 is 01-03, not 02-03, which has the same number in the
        // other book.
        QTest::newRow("by number, one number in two books")
            << 1 << ""
            << "" << QStringList{"01-01", "01-02", "01-03", "02-03"} << 2
            << "2026-03-09 01 03 11-0003 대한토건 수원 공장 첫째";
        // An empty site code matches only 01-01, whose code is empty, and not 01-02 with site 001;
        // the expected text ends with the empty site.
        QTest::newRow("customer, empty site")
            << 2 << "A001"
            << "" << QStringList{"01-01"} << 0 << "2026-03-07 01 01 11-0001 한빛건설 ";
        QTest::newRow("customer and site") << 2 << "A001"
                                           << "001" << QStringList{"01-02"} << 0
                                           << "2026-03-05 01 02 11-0002 한빛건설 강남 오피스텔";
        // B001's invoices all have site 001, so an empty site lists nothing.
        QTest::newRow("nothing") << 2 << "B001"
                                 << "" << QStringList{} << 0 << "";
    }
    void searchAndConfirm() {
        QFETCH(int, kind);
        QFETCH(QString, grcd);
        QFETCH(QString, code);
        QFETCH(QStringList, listed);
        QFETCH(int, confirm);
        QFETCH(QString, loaded);
        const struct {
            const char *ilja, *kawn, *ho, *seq, *grcd, *name, *code, *site, *bigo;
        } invoices[] = {
            {"2026-03-05", "01", "02", "11-0002", "A001", "한빛건설", "001", "강남 오피스텔", ""},
            {"2026-03-07", "01", "01", "11-0001", "A001", "한빛건설", "", "", ""},
            {"2026-03-09", "02", "03", "11-0004", "B001", "대한토건", "001", "수원 공장", "둘째"},
            {"2026-03-09", "01", "03", "11-0003", "B001", "대한토건", "001", "수원 공장", "첫째"},
            {"2026-04-01", "01", "04", "11-0005", "A001", "한빛건설", "001", "강남 오피스텔", ""}};
        // Every invoice gets the same amount; youngsu is stored as "0" on each, and a loaded
        // invoice is expected to show 영수 in hy37.
        for (const auto& i : invoices)
            db().insert("tax", {{"ilja", i.ilja},
                                {"kawn", i.kawn},
                                {"ho", i.ho},
                                {"seq", i.seq},
                                {"grcd", i.grcd},
                                {"grcd_name", i.name},
                                {"code", i.code},
                                {"code_name", i.site},
                                {"hap_kum", 1000.0},
                                {"youngsu", "0"},
                                {"jungsang", "0"},
                                {"bigo", i.bigo}});
        ScreenContext c = context();
        TaxInvoiceScreen s(c);
        s.show();
        // Starts from browsing, which the closing checks expect the screen to keep.
        s.showBrowse();
        InvoiceSearchDialog* search = s.searchDialog();
        QStringList shown;
        // Lists book and number (columns 1 and 2) of every row, makes the chosen row current when
        // there is one, and confirms with BitBtn1.
        search->showList = [&](InvoiceListDialog& list) {
            QTableView* g = list.grid();
            for (int r = 0; r < g->model()->rowCount(); ++r)
                shown << cell(g, r, 1) + "-" + cell(g, r, 2);
            if (!listed.isEmpty()) g->setCurrentIndex(g->model()->index(confirm, 0));
            child<QPushButton>(&list, "BitBtn1")->click();
        };
        // Queued before the fndbtn click, so it runs once that click has opened the search dialog;
        // it picks the kind, sets March, the customer and site, and presses OK.
        QTimer::singleShot(0, search, [&] {
            QCOMPARE(search->windowTitle(), QString("세금계산서 조회"));
            qobject_cast<QRadioButton*>(
                child<QWidget>(search, "find_gubun")->findChildren<QRadioButton*>().at(kind))
                ->click();
            child<QDateEdit>(search, "hy01")->setDate(QDate(2026, 3, 1));
            child<QDateEdit>(search, "hy02")->setDate(QDate(2026, 3, 31));
            child<QLineEdit>(search, "hy03")->setText(grcd);
            child<QLineEdit>(search, "hy04")->setText(code);
            child<QPushButton>(search, "okbtn")->click();
        });
        child<QPushButton>(&s, "fndbtn")->click();
        QCOMPARE(shown, listed);
        QStringList fields;
        // Joins the non-empty header fields; hy06 is always taken, so an invoice with an empty
        // site still yields its trailing blank.
        for (const char* f : {"hy01", "hy02", "hy03", "hy04", "hy05", "hy06", "hy41"})
            if (!child<QLineEdit>(&s, f)->text().isEmpty() || QString(f) == "hy06")
                fields << child<QLineEdit>(&s, f)->text();
        // An empty list clears the screen, so no number is shown.
        if (loaded.isEmpty()) {
            QCOMPARE(child<QLineEdit>(&s, "hy02")->text(), QString());
        } else {
            QCOMPARE(fields.join(' ').trimmed(), loaded.trimmed());
            QCOMPARE(child<QComboBox>(&s, "hy37")->currentText(), QString("영수"));
        }
        // Confirming a row still leaves the screen browsing.
        QVERIFY(!s.fieldsEnabled());
        // The business number is checked only for the by-date case, where the loaded invoice is
        // customer A001's.
        if (kind == 0) QCOMPARE(child<QLineEdit>(&s, "hy07")->text(), QString("123-45-67890"));
    }

    // "출   력" of the list: its rows and the sums of supply, VAT and total.
    void listPrintout() {
        // Sums of the two rows: 100,000 + 20,001 = 120,001 supply, 10,000 + 2,000 = 12,000 VAT,
        // 110,000 + 22,001 = 132,001 total.
        db().insert("tax", {{"ilja", "2026-03-05"},
                            {"kawn", "01"},
                            {"ho", "01"},
                            {"grcd", "A001"},
                            {"grcd_name", "한빛건설"},
                            {"code_name", "강남 오피스텔"},
                            {"hap_kum", 100000.0},
                            {"hap_vatkum", 10000.0},
                            {"hap", 110000.0}});
        db().insert("tax", {{"ilja", "2026-03-06"},
                            {"kawn", "01"},
                            {"ho", "02"},
                            {"grcd", "B001"},
                            {"grcd_name", "대한토건"},
                            {"code_name", "수원 공장"},
                            {"hap_kum", 20001.0},
                            {"hap_vatkum", 2000.0},
                            {"hap", 22001.0}});
        ScreenContext c = context();
        // The list is built from a by-number search over March, which returns both invoices.
        InvoiceListDialog list(
            c, InvoiceService(db(), BookKind::Tax)
                   .search({"2026-03-01", "2026-03-31", InvoiceSearch::Number, {}, {}}));
        QString text;
        list.showDocument = [&](const report::ReportDocument& d) {
            text = report::documentText(d);
        };
        // BitBtn3 is the list's print button; its document goes to the hook above.
        child<QPushButton>(&list, "BitBtn3")->click();
        QVERIFY2(
            text.contains("01 - 01 2026-03-05 한빛건설 강남 오피스텔 100,000 10,000 110,000") &&
                text.contains("합  계 120,001 12,000 132,001"),
            qPrintable(text));
    }

    // The period dialog of each tax menu entry: its caption, whether it may print directly;
    // OK of 미발행이동 marks the sales rows of the period and closes.
    void periodMenuEntries() {
        // Maps menu item codes to factories; registerTaxScreens adds the tax entries checked here.
        ScreenRegistry registry;
        registerTaxScreens(registry);
        const struct {
            const char *item, *caption;
            bool printable;
        } entries[] = {{"N74", "세금계산서 합계표", true},
                       {"N291", "명세서 발행 내역", true},
                       {"N59", "출 력", true},
                       {"N39", "출 력", true},
                       {"N64", "출 력", false},
                       {"N63", "출 력", false},
                       {"N60", "출 력", true}};
        ScreenContext c = context();
        for (const auto& e : entries) {
            QVERIFY2(registry.find(e.item), e.item);
            // Each factory builds a dialog from the context; the unique_ptr deletes it at the end
            // of each loop pass.
            std::unique_ptr<QDialog> d((*registry.find(e.item))(c));
            QCOMPARE(d->windowTitle(), QString(e.caption));
            QRadioButton* print = nullptr;
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text() == "프린트") print = r;
            QVERIFY(print);
            QCOMPARE(print->isEnabled(), e.printable);
        }
        // A tax-book row 02 marked 2026-03-31 / 01-01; its sales twin is the r_mast row 02 seeded
        // in init.
        test::bookRow(db(), "tax_mast", "2026-03-02", "02", "A001", "001", "25-24-150", 2, 60000,
                      "2026-03-31", "01-01");
        std::unique_ptr<QDialog> d((*registry.find("N60"))(c));
        d->show();
        child<QDateEdit>(d.get(), "hy01")->setDate(QDate(2026, 3, 1));
        child<QDateEdit>(d.get(), "hy02")->setDate(QDate(2026, 3, 31));
        // OK copies the period's marks into the sales book, and the dialog closes accepted.
        child<QPushButton>(d.get(), "okbtn")->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Only the twin row 02 is marked; sales row 01 has no marked tax row and stays unmarked.
        QCOMPARE(db().scalar("select count(*) from r_mast where tax_seq = '01-01'").toInt(), 1);
        QCOMPARE(db().scalar("select tax_ilja from r_mast where seq = '02'").toString(),
                 QString("2026-03-31"));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets shown in these tests need.
QTEST_MAIN(TestTaxScreens)
#include "test_tax_screens.moc"
