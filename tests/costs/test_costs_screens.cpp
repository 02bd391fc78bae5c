#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "costs/cost_statement_dialog.h"
#include "costs/costs_fixture.h"
#include "costs/unit_cost_screen.h"
#include "masters/screen_fixture.h"
#include "report/output.h"
#include "ui/target_grid.h"

using namespace mixdesk;
using namespace mixdesk::test;

namespace {

// Types into the cell's editor and presses Enter there.
void typeCell(TargetGrid* grid, int row, const QString& column, const QString& text) {
    grid->setFocus();
    grid->setCurrentCell(row, grid->columnOf(column));
    QTest::keyClicks(grid, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

QString cell(TargetGrid* grid, int row, const QString& column) {
    return grid->item(row, grid->columnOf(column))->text();
}

struct CostsScreen : ScreenFixture<UnitCostScreen> {
    TargetGrid* grid() { return screen->grid(); }
    void yearTo(int year) { get<QSpinBox>("yunl")->setValue(year); }
};

}  // namespace

class CostsScreensTest : public QObject {
    Q_OBJECT
private slots:
    // A year without costs shows twelve zero months; the third sand is the gravel group's
    // column "4".
    void emptyYear() {
        CostsScreen f;
        f.open();
        f.yearTo(2026);
        QCOMPARE(f.screen->windowTitle(), QString("원가계산 원자재 입력 현황"));
        QCOMPARE(f.grid()->rowCount(), 12);
        for (int r = 0; r < 12; ++r) {
            QCOMPARE(cell(f.grid(), r, "ilja"), QString("%1").arg(r + 1, 2, 10, QChar('0')));
            QCOMPARE(cell(f.grid(), r, "cement_1"), QString("0"));
            QCOMPARE(cell(f.grid(), r, "kyungbi"), QString("0"));
        }
        const int sand3 = f.grid()->columnOf("sand_3");
        QCOMPARE(sand3, f.grid()->columnOf("gravel_3") + 1);
        QCOMPARE(f.grid()->horizontalHeaderItem(sand3)->text(), QString("4"));
        QCOMPARE(f.get<QTableWidget>("groups")->item(0, f.grid()->columnOf("gravel_1"))->text(),
                 QString("자       갈"));
    }

    // Entered with the keyboard: Enter walks the month's cells and from 경비 goes to 저장;
    // text in a number cell is refused and the cell keeps its number; 저장 inserts that month
    // only, the fourth gravel column into sand_3.
    void enterAndSaveOneMonth() {
        CostsScreen f;
        f.open();
        f.yearTo(2026);
        f.click("newbtn");
        typeCell(f.grid(), 2, "cement_1", "95");
        QCOMPARE(f.grid()->currentColumn(), f.grid()->columnOf("cement_2"));
        typeCell(f.grid(), 2, "cement_2", "9O");
        QCOMPARE(f.prompter.last(), QString("시멘트2단가를 숫자로 입력하시오."));
        QCOMPARE(cell(f.grid(), 2, "cement_2"), QString("0"));
        typeCell(f.grid(), 2, "sand_3", "13");
        typeCell(f.grid(), 2, "ad_1", "1.75");
        typeCell(f.grid(), 2, "ad_2", "1.755");
        QCOMPARE(cell(f.grid(), 2, "ad_2"), QString("0"));
        typeCell(f.grid(), 2, "nomu", "1000001");
        QCOMPARE(f.grid()->currentColumn(), f.grid()->columnOf("kyungbi"));
        typeCell(f.grid(), 2, "kyungbi", "999999");
        QCOMPARE(f.focused(), QString("savbtn"));
        QTest::keyClick(f.get<QPushButton>("savbtn"), Qt::Key_Return);

        QCOMPARE(f.stored("select count(*) from r_wonga"), QString("1"));
        QCOMPARE(f.stored("select ilja || '/' || saup from r_wonga"), QString("2026-03/01"));
        QCOMPARE(f.db().scalar("select cement_1 from r_wonga").toDouble(), 95.0);
        QCOMPARE(f.db().scalar("select cement_2 from r_wonga").toDouble(), 0.0);
        QCOMPARE(f.db().scalar("select sand_3 from r_wonga").toDouble(), 13.0);
        QCOMPARE(f.db().scalar("select gravel_3 from r_wonga").toDouble(), 0.0);
        QCOMPARE(f.db().scalar("select ad_1 from r_wonga").toDouble(), 1.75);
        QCOMPARE(f.db().scalar("select kyungbi from r_wonga").toDouble(), 999999.0);
        QVERIFY(!f.grid()->editing());
    }

    // A bad text left in the open cell is refused by the click on 저장, which then saves
    // nothing; the next click saves what the grid shows.
    void clickSaveOverARefusedCell() {
        CostsScreen f;
        f.open();
        f.yearTo(2026);
        f.click("newbtn");
        typeCell(f.grid(), 4, "cement_1", "95");
        f.grid()->setCurrentCell(4, f.grid()->columnOf("nomu"));
        QTest::keyClicks(f.grid(), "1");
        QTest::keyClicks(QApplication::focusWidget(), "2x");
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("노무비를 숫자로 입력하시오."));
        QCOMPARE(f.stored("select count(*) from r_wonga"), QString("0"));
        QVERIFY(f.grid()->editing());
        f.click("savbtn");
        QCOMPARE(f.stored("select count(*) from r_wonga"), QString("1"));
        QCOMPARE(f.db().scalar("select cement_1 from r_wonga where ilja = '2026-05'").toDouble(),
                 95.0);
        QCOMPARE(f.db().scalar("select nomu from r_wonga").toDouble(), 0.0);
    }

    // A month with costs asks "수정하시겠습니까?": Cancel leaves the row and the grid in
    // editing; OK updates it.
    void replaceAsks() {
        CostsScreen f;
        costRow(f.db(), "2026-03", 95, 13, 0.5, 1.75, 1000, 2000);
        f.open();
        f.yearTo(2026);
        QCOMPARE(cell(f.grid(), 2, "sand_3"), QString("13"));
        QCOMPARE(cell(f.grid(), 2, "ad_1"), QString("1.75"));
        f.click("newbtn");
        typeCell(f.grid(), 2, "cement_1", "120");
        f.prompter.answers = {false};
        f.click("savbtn");
        QCOMPARE(f.prompter.last(), QString("수정하시겠습니까?"));
        QCOMPARE(f.db().scalar("select cement_1 from r_wonga").toDouble(), 95.0);
        QVERIFY(f.grid()->editing());

        f.prompter.answers = {true};
        f.click("savbtn");
        QCOMPARE(f.db().scalar("select cement_1 from r_wonga").toDouble(), 120.0);
        QCOMPARE(f.db().scalar("select sand_3 from r_wonga").toDouble(), 13.0);
        QCOMPARE(f.stored("select count(*) from r_wonga"), QString("1"));
        QVERIFY(!f.grid()->editing());
    }

    // The months dialog builds the statement of its months; a period that ends before it
    // starts is refused.
    void statementDialog() {
        ScreenFixture<CostStatementDialog> f;
        seedMarch(f.db());
        f.open();
        f.get<QSpinBox>("hy01")->setValue(2026);
        f.get<QSpinBox>("hy02")->setValue(3);
        f.get<QSpinBox>("hy10")->setValue(2026);
        f.get<QSpinBox>("hy03")->setValue(3);
        QCOMPARE(f.screen->from(), QString("2026-03"));
        QCOMPARE(f.screen->to(), QString("2026-03"));
        const QString text = report::documentText(f.screen->document()).simplified();
        QVERIFY(text.contains("2,322,438"));
        f.get<QSpinBox>("hy02")->setValue(4);
        QVERIFY(!f.screen->run());
        QCOMPARE(f.prompter.last(), QString("끝 월이 시작 월보다 앞설 수 없습니다."));
    }
};

QTEST_MAIN(CostsScreensTest)
#include "test_costs_screens.moc"
