/*
 * Drives the two receivables screens through their widgets. OverviewScreen computes and lists the
 * sites for a chosen date, and a double click on a row opens LedgerScreen modally for that site;
 * LedgerScreen can also be built directly from siteFigures. Both export spreadsheets through the
 * fixture's prompter, which supplies the file name and declines opening the file, so the tests
 * read the file back with readXlsx.
 */
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTimer>
#include <algorithm>

#include "masters/screen_fixture.h"
#include "receivables/ledger_screen.h"
#include "receivables/overview_screen.h"
#include "receivables/receivables_fixture.h"
#include "receivables/statistics.h"
#include "receivables/xlsx_reader.h"

using namespace mixdesk;

namespace {

// Clicks the middle of a column's header section, so the view's own sort handling runs as it would
// for a user.
void clickTitle(QTableView* grid, int column) {
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

}  // namespace

class ReceivablesScreensTest : public QObject {
    Q_OBJECT
private slots:
    // 검색일자 computes the statistics for the chosen date and lists them: balance order, lime
    // where the actual balance differs, the total; a title click sorts and a second reverses;
    // a double click opens the ledger of the row under the mouse, whatever the order.
    void overviewComputesSortsAndOpens() {
        test::ScreenFixture<OverviewScreen> f;
        test::seedStatisticsPlant(f.db());
        f.session.first_misu_date = "2025-01";
        f.open();
        // Nothing is listed until a search runs.
        QCOMPARE(f.column("grid", 0).size(), 0);
        f.get<QDateEdit>("edt_date")->setDate(QDate(2026, 3, 31));
        // No misu_ilja call precedes this: btn_search computes the statistics for edt_date itself
        // and fills the list.
        f.click("btn_search");
        QCOMPARE(f.get<QLabel>("lab_date")->text(), "마감일자 : 2026-03-31");
        QCOMPARE(f.get<QLabel>("lab_total")->text(), "1,200,000");
        QCOMPARE(f.column("grid", 3), (QStringList{"강남 오피스텔", "현장통합", "판교 사옥"}));
        auto* grid = f.get<QTableView>("grid");
        auto* model = qobject_cast<QStandardItemModel*>(grid->model());
        // Row 0 (A001 001) is lime because its actual balance of 1,390,000 differs from 1,190,000.
        // Row 1 (B001 000) has no background.
        QCOMPARE(model->item(0, 5)->background().color(), QColor(0, 255, 0));
        QVERIFY(model->item(1, 5)->background().style() == Qt::NoBrush);

        // The first click's direction is not fixed, so either direction is accepted. The order
        // must be numeric, though: −10,000, 20,000, 1,190,000. Text order would put "1,190,000"
        // before "20,000".
        clickTitle(grid, 4);  // 외매잔액, as numbers
        const QStringList ascending{"판교 사옥", "현장통합", "강남 오피스텔"};
        QStringList now = f.column("grid", 3);
        if (now != ascending) std::reverse(now.begin(), now.end());
        QCOMPARE(now, ascending);
        const QStringList before = f.column("grid", 3);
        // A second click on the same title must reverse the current order exactly.
        clickTitle(grid, 4);
        QStringList reversed = before;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(f.column("grid", 3), reversed);

        // The ledger runs modally: a watcher closes it as soon as it shows.
        QString opened;
        // The ledger's modal loop blocks mouseDClick until the window closes. A 10 ms timer
        // therefore finds the modal widget, records its title and closes it.
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&opened, &watcher] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->windowTitle();
                w->close();
                watcher.stop();
            }
        });
        watcher.start(10);
        // The row is found by site name because sorting has moved it. The ledger must belong to
        // the row under the mouse, not to the row that held that position before sorting.
        const int row = f.column("grid", 3).indexOf("현장통합");
        const QPoint at = grid->visualRect(model->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        watcher.stop();
        QCOMPARE(opened, "동해건설 [현장통합] 2026-03-31 현재");

        // Excel 변환: the file asked for, not opened.
        QTemporaryDir dir;
        const QString file = dir.filePath("list.xlsx");
        // The prompter answers the file request with this path and declines opening the file.
        f.prompter.inputs.push_back(file);
        f.prompter.answers.push_back(false);
        f.click("btn_excel");
        const auto cells = test::readXlsx(file);
        QCOMPARE(cells.value("A2").value, "코드");
        QCOMPARE(cells.value("E3").value, "1190000");
    }

    // The ledger of a site: its grid with coloured month lines, the figures handed over, the
    // product chart, and the spreadsheet of the product page.
    void ledgerPages() {
        test::ScreenFixture<OverviewScreen> f;
        test::seedStatisticsPlant(f.db());
        f.session.first_misu_date = "2025-01";
        // misu_ilja fills the figures that siteFigures hands to the screen, including the
        // 2026-03-31 shown in the title.
        receivables::misu_ilja(f.db(), "2025-01", QDate(2026, 3, 31));
        LedgerScreen s(f.context, receivables::siteFigures(f.db(), "A001", "001"));
        s.show();
        QCOMPARE(s.windowTitle(), "한빛건설 [강남 오피스텔] 2026-03-31 현재");
        auto* grid = s.findChild<QTableView*>("Reg_wonjang");
        auto* model = qobject_cast<QStandardItemModel*>(grid->model());
        // The 15 rows are the carry-over, six dated lines (02-15 split into cash and bill), and a
        // 월계 and a 누계 for each of the four months with movement.
        QCOMPARE(model->rowCount(), 15);
        QCOMPARE(model->item(2, 0)->text(), "월계");
        QCOMPARE(model->item(2, 6)->background().color(), QColor(0, 255, 255));
        QCOMPARE(model->item(3, 0)->text(), "누계");
        QCOMPARE(model->item(3, 6)->background().color(), QColor(0, 255, 0));
        // Row 8 is the 200,000 bill of 02-15, with its maturity in column 3.
        QCOMPARE(model->item(8, 3)->text(), "2026-05-31");
        QCOMPARE(model->item(14, 10)->text(), "1,190,000");
        QCOMPARE(s.findChild<QLabel*>("lab_balance")->text(), "1,190,000");
        // lab_net is the balance plus the 200,000 bill that only matures on 2026-05-31.
        QCOMPARE(s.findChild<QLabel*>("lab_net")->text(), "1,390,000");
        QCOMPARE(s.findChild<QLabel*>("lab_status1_0")->text(), "불량");
        QCOMPARE(s.findChild<QLabel*>("lab_status1_1")->text(), "987 / 1153");

        auto* chart = s.findChild<QChartView*>("chart");
        auto* series = qobject_cast<QBarSeries*>(chart->chart()->series().value(0));
        QVERIFY(series);
        // There is one bar per price group: 909,091, 300,000 and 100,000. The extra 25-21-120
        // sales of productSumsByPrice are not seeded here.
        QCOMPARE(series->barSets().value(0)->count(), 3);

        QTemporaryDir dir;
        const QString file = dir.filePath("products.xlsx");
        f.prompter.inputs.push_back(file);
        f.prompter.answers.push_back(false);
        s.exportProducts();
        const auto cells = test::readXlsx(file);
        QCOMPARE(cells.value("B2").value, "규격명");
        QCOMPARE(cells.value("A3").value, "0101");
        QCOMPARE(cells.value("C3").type, "n");
        // The product page starts at the highest price, 909,091, stored as a number.
        QCOMPARE(cells.value("C3").value, "909091");
    }
};

QTEST_MAIN(ReceivablesScreensTest)
#include "test_receivables_screens.moc"
