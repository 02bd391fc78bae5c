/*
 * Drives the statement and monthly dialogs and the ledger actions of the customer and site screens
 * through ScreenFixture. The tests type codes, press Enter and click, then check focus, labels,
 * the request() each screen builds and the document it renders. The ledger test swaps the
 * context's printLedger for a recording lambda, so it sees which customer, site and mode each
 * action asks for.
 */
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "masters/customer_screen.h"
#include "masters/screen_fixture.h"
#include "masters/site_screen.h"
#include "report/output.h"
#include "statement_fixture.h"
#include "statements/monthly_dialog.h"
#include "statements/statement_dialog.h"

using namespace mixdesk;

class StatementDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Enter runs the customer lookup, then the site lookup, then moves through the dates; the
    // request carries what the screen shows and the menu's book.
    void keysAndRequest() {
        test::ScreenFixture<StatementDialog> f;
        test::seedStatementPlant(f.db());
        // A tax-book sale of 2 m3 at 50,000, or 110,000 with VAT; it must appear because book_kind
        // 1 is set.
        test::sale(f.db(), "tax_mast", "2026-03-10", "01", "A001", "002", "나현장", "25-21-120", 2,
                   50000);
        f.session.first_misu_date = "2026-01";
        f.session.login_level = "Q";
        // Report kind and book are set on the session before open(), so the screen starts with
        // them.
        f.session.report_kind = 3;
        f.session.book_kind = 1;
        f.open();
        QCOMPARE(f.focused(), QString("hy03"));
        f.keys("hy03", "A001");
        // Enter on the customer code fills the name into hy04 and moves focus to the site code
        // hy05.
        f.enter("hy03");
        QCOMPARE(f.get("hy04")->text(), QString("가나건설"));
        QCOMPARE(f.focused(), QString("hy05"));
        f.keys("hy05", "002");
        f.enter("hy05");
        QCOMPARE(f.get("hy06")->text(), QString("나현장"));
        QCOMPARE(f.focused(), QString("hy01"));
        f.get<QDateEdit>("hy01")->setDate(QDate(2026, 3, 1));
        f.enter("hy01");
        QCOMPARE(f.focused(), QString("hy02"));
        f.get<QDateEdit>("hy02")->setDate(QDate(2026, 3, 31));
        // The hyun box sets siteColumn in the request, and the last check shows it is written back
        // to session.statement_site_column.
        f.get<QCheckBox>("hyun")->setChecked(true);

        const statements::StatementRequest r = f.screen->request();
        QCOMPARE(r.grcd + r.code + r.from + r.to, QString("A0010022026-03-012026-03-31"));
        QCOMPARE(r.bookKind, 1);
        QVERIFY(r.siteColumn);
        const QString text = report::documentText(f.screen->document());
        QVERIFY2(text.contains("[레 미 콘 원 장 명 세 서]") && text.contains("110,000") &&
                     text.contains("나현장"),
                 qPrintable(text));
        QVERIFY(f.session.statement_site_column);
    }

    // Kind 1 on pre-printed paper makes no document at all.
    void withBalanceOnFormIsNothing() {
        test::ScreenFixture<StatementDialog> f;
        test::seedStatementPlant(f.db());
        f.session.report_kind = 1;
        f.open();
        // There are three paper choices; the third selects Paper::Form.
        auto buttons = f.screen->findChildren<QRadioButton*>();
        QCOMPARE(buttons.size(), 3);
        buttons[2]->setChecked(true);
        QCOMPARE(f.screen->paper(), statements::Paper::Form);
        f.keys("hy03", "A001");
        f.keys("hy05", "001");
        // With kind 1 on Form the document has zero pages, even once a customer and site are
        // typed.
        QCOMPARE(f.screen->document().pageCount(), 0);
    }

    // The monthly dialog: range labels by kind, Enter on the end code switches the range on and
    // moves to the start year, All switches it off; months print with two digits.
    void monthlyDialog_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("rangeFrom");
        // Kind 1 labels the start field by customer and kind 2 by salesperson, and the codes typed
        // are of the matching sort.
        QTest::newRow("by customer") << 1 << "시작 거래처"
                                     << "A001"
                                     << "B001"
                                     << "A001";
        QTest::newRow("by salesperson") << 2 << "시작 담당자"
                                        << "001"
                                        << "002"
                                        << "001";
    }
    void monthlyDialog() {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, rangeFrom);
        test::ScreenFixture<MonthlyDialog> f;
        test::seedStatementPlant(f.db());
        f.session.report_kind = kind;
        f.session.first_misu_date = "2026-01";
        f.open();
        QCOMPARE(f.get<QLabel>("start")->text(), start);
        auto* month = f.get<QSpinBox>("hy02");
        month->setValue(3);
        QCOMPARE(month->text(), QString("03"));
        f.keys("hy04", from);
        f.enter("hy04");
        QCOMPARE(f.focused(), QString("hy06"));
        f.keys("hy06", to);
        f.enter("hy06");
        QCOMPARE(f.focused(), QString("hy01"));
        statements::MonthlyRequest r = f.screen->request();
        QVERIFY(r.range);
        // rangeFrom comes back as the start code typed into hy04.
        QCOMPARE(r.rangeFrom, rangeFrom);
        QCOMPARE(r.kind, statements::MonthlyKind(kind));
        f.get<QSpinBox>("hy01")->setValue(2026);
        f.get<QSpinBox>("hy10")->setValue(2026);
        f.get<QSpinBox>("hy03")->setValue(3);
        // The years and month are set inside 2026, where the plant's data lies; the report must
        // give at least one page.
        QVERIFY(f.screen->document().pageCount() >= 1);
        f.click("All_btn");
        QCOMPARE(f.get("hy04")->text(), QString("처음"));
        QVERIFY(!f.screen->request().range);
    }

    // The customer screen's ledgers are of the customer shown, on "000", and only while it is
    // held as a whole; the site screen's of the site shown while it is kept per site.
    void ledgerButtons() {
        // The shell hands every screen the ledger printout the statements library registers.
        ScreenRegistry registry;
        registerStatementScreens(registry);
        // registerStatementScreens must install a non-null ledger printer in the registry.
        QVERIFY(registry.ledgerPrinter());

        QString printed;
        // Records the call as "grcd code mode text", where mode is 현장 or 메모 depending on
        // siteColumn and text is the ledgerReport rendering.
        const LedgerPrinter printer = [&printed](ScreenContext& c, const QString& grcd,
                                                 const QString& code, bool siteColumn) {
            printed = grcd + " " + code + (siteColumn ? " 현장 " : " 메모 ") +
                      report::documentText(statements::ledgerReport(c.db, c.session, c.settings,
                                                                    grcd, code, siteColumn));
        };
        {
            test::ScreenFixture<CustomerScreen> f;
            test::seedStatementPlant(f.db());
            // B001 is held as a whole (G) and A001 per site (H).
            f.db().exec("update customer set misu = 'G' where grcd = 'B001'");
            f.db().exec("update customer set misu = 'H' where grcd = 'A001'");
            // 1 m3 at 50,000 on B001's site 001, 55,000 with VAT, which should show under site
            // 000.
            test::sale(f.db(), "r_mast", "2026-03-02", "01", "B001", "001", "다현장", "25-21-120",
                       1, 50000, "G");
            f.session.first_misu_date = "2026-01";
            f.context.printLedger = printer;
            f.open();
            auto* memo = f.screen->findChild<QAction*>("N1");
            auto* withSite = f.screen->findChild<QAction*>("N2");
            f.selectRow("cust_grid", 0);  // A001, per site
            QVERIFY(!memo->isEnabled() && !withSite->isEnabled());
            f.selectRow("cust_grid", 1);  // B001, as a whole
            QVERIFY(memo->isEnabled() && withSite->isEnabled());
            // The site-column ledger goes to site 000 and lists 다현장 with its sale. The memo
            // version below leaves the site name out.
            withSite->trigger();
            QVERIFY2(printed.startsWith("B001 000 현장 ") && printed.contains("처  음") &&
                         printed.contains("다현장") && printed.contains("55,000"),
                     qPrintable(printed));
            memo->trigger();
            QVERIFY2(printed.startsWith("B001 000 메모 ") && !printed.contains("다현장"),
                     qPrintable(printed));
        }
        {
            test::ScreenFixture<SiteScreen> f;
            test::seedStatementPlant(f.db());
            // With every customer per site, the site screen's ledger action starts disabled and
            // only a click on a site row enables it.
            f.db().exec("update customer set misu = 'H'");
            f.session.first_misu_date = "2026-01";
            f.context.printLedger = printer;
            f.open();
            f.selectRow("cust_grid", 0);
            auto* grid = f.get<QTableWidget>("hyun_grid");
            QVERIFY(grid->rowCount() > 0);
            const QList<QAction*> actions = grid->actions();
            QVERIFY(!actions[0]->isEnabled());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(0, 0)).center());
            QVERIFY(actions[0]->isEnabled());
            const QString code = grid->item(0, 0)->text();
            actions[0]->trigger();
            // The ledger printed is for A001 and the clicked site's code, without the site column,
            // and includes the carried-over balance line.
            QVERIFY2(
                printed.startsWith("A001 " + code + " 메모 ") && printed.contains("[이월미수]"),
                qPrintable(printed));
        }
    }
};

QTEST_MAIN(StatementDialogTest)
#include "test_statement_dialog.moc"
