#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTest>

#include "masters/screen_fixture.h"
#include "report/output.h"
#include "statement_fixture.h"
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
        test::sale(f.db(), "tax_mast", "2026-03-10", "01", "A001", "002", "나현장", "25-21-120", 2,
                   50000);
        f.session.first_misu_date = "2026-01";
        f.session.login_level = "Q";
        f.session.report_kind = 3;
        f.session.book_kind = 1;
        f.open();
        QCOMPARE(f.focused(), QString("hy03"));
        f.keys("hy03", "A001");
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
        auto buttons = f.screen->findChildren<QRadioButton*>();
        QCOMPARE(buttons.size(), 3);
        buttons[2]->setChecked(true);
        QCOMPARE(f.screen->paper(), statements::Paper::Form);
        f.keys("hy03", "A001");
        f.keys("hy05", "001");
        QCOMPARE(f.screen->document().pageCount(), 0);
    }
};

QTEST_MAIN(StatementDialogTest)
#include "test_statement_dialog.moc"
