#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "masters/screen_fixture.h"
#include "periods/standard_year_fixture.h"
#include "periods/standard_year_screen.h"
#include "report/output.h"
#include "ui/code_lookup.h"

using namespace mixdesk;
using namespace mixdesk::test;

namespace {

// Grid columns as the screen lays them out.
enum { CMonth, CClass, CM3, CKum, CVat, CHap, CTotLabel, CTot };

QString cell(QTableWidget* t, int row, int column) {
    const QTableWidgetItem* i = t->item(row, column);
    return i ? i->text() : QString();
}

// Runs `step` on the lookup popup as soon as it is shown modally; `seen` tells it was.
void onPopup(bool* seen, std::function<void(TP_Formf*)> step) {
    QTimer::singleShot(0, [seen, step]() {
        auto* popup = qobject_cast<TP_Formf*>(QApplication::activeModalWidget());
        if (!popup) return;
        *seen = true;
        step(popup);
    });
}

struct Screen : ScreenFixture<StandardYearScreen> {
    explicit Screen(const QString& level, int book = 0) {
        session.login_level = level;
        session.book_kind = book;
        seedStandardYear(db());
    }
    QTableWidget* grid() { return screen->grid(); }
    // Year typed, Enter to the product, the product text and Enter.
    void choose(int year, const QString& text) {
        get<QSpinBox>("yunl")->setFocus();
        get<QSpinBox>("yunl")->setValue(year);
        enter("yunl");
        QCOMPARE(focused(), QString("hy01"));
        type("hy01", text);
        enter("hy01");
    }
};

}  // namespace

class StandardYearScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The window opens empty on the current year; a KS standard found from part of its text
    // fills code and standard and loads twelve month blocks, the footer and 총합계.
    void lookupLoadsTheYear() {
        Screen f("Q");
        ksProduct(f.db(), "0909", "25-24-999", "");  // not KS: never offered
        f.open();
        QCOMPARE(f.screen->windowTitle(), QString("규격별 년 판매 현황"));
        QCOMPARE(f.focused(), QString("yunl"));
        QCOMPARE(f.get<QSpinBox>("yunl")->value(), QDate::currentDate().year());
        QCOMPARE(f.grid()->rowCount(), 0);
        QVERIFY(!f.get<QPushButton>("prnbtn")->isEnabled());

        bool popup = false;
        onPopup(&popup, [](TP_Formf* p) { p->reject(); });
        f.choose(2026, "24-");
        QVERIFY(!popup);
        QCOMPARE(f.get("hy01")->text(), QString("0101"));
        QCOMPARE(f.get<QLabel>("standard")->text(), QString("25-24-150"));

        QTableWidget* g = f.grid();
        QCOMPARE(g->rowCount(), 12);
        QCOMPARE(g->rowHeight(2), 80);
        QCOMPARE(cell(g, 2, CMonth), QString("03"));
        QCOMPARE(cell(g, 2, CClass), QString("관 수1\n관 수2\n민 수1\n민 수2"));
        QCOMPARE(cell(g, 2, CM3), QString("10.00\n2.50\n1.25\n3.00"));
        QCOMPARE(cell(g, 2, CKum), QString("500,000\n120,000\n60,000\n150,000"));
        QCOMPARE(cell(g, 2, CTotLabel), QString("수량\n금액\n세액\n합계"));
        QCOMPARE(cell(g, 2, CTot), QString("16.75\n830,000\n83,000\n913,000"));
        QCOMPARE(cell(g, 0, CTot), QString("0.00\n0\n0\n0"));
        QCOMPARE(g->item(1, CM3)->background().color(), QColor(0xFE, 0xFC, 0xBA));
        QCOMPARE(g->item(2, CM3)->background().style(), Qt::NoBrush);

        QTableWidget* footer = f.screen->footer();
        QCOMPARE(cell(footer, 0, CMonth), QString("합계"));
        QCOMPARE(cell(footer, 0, CClass), QString("관수1\n관수2\n민수1\n민수2"));
        QCOMPARE(cell(footer, 0, CM3), QString("10.00\n2.50\n1.55\n3.00"));
        QCOMPARE(cell(footer, 0, CHap), QString("550,000\n132,000\n82,500\n165,000"));
        QCOMPARE(cell(footer, 0, CTot), QString("17.05\n845,000\n84,500\n929,500"));
        QCOMPARE(f.get("hy03")->text(), QString("929,500"));
        QVERIFY(f.get("hy03")->isReadOnly());

        QStringList heads;
        for (QLabel* l : f.get<QWidget>("headpanel")->findChildren<QLabel*>()) heads << l->text();
        QCOMPARE(heads, (QStringList{"월", "구분", "수량", "금액", "세액", "소개", "합계"}));

        // A spin click loads the next year of the same standard.
        f.get<QSpinBox>("yunl")->stepUp();
        QCOMPARE(cell(g, 0, CM3), QString("8.00\n0.00\n0.00\n0.00"));
        QCOMPARE(cell(g, 2, CTot), QString("0.00\n0\n0\n0"));
        QCOMPARE(f.get("hy03")->text(), QString("880,000"));

        // The printout shows what the grid shows.
        QVERIFY(f.get<QPushButton>("prnbtn")->isEnabled());
        const QString printed = report::documentText(f.screen->printDocument()).simplified();
        QVERIFY2(printed.contains("01 관 수1 8.00 800,000 80,000 880,000 수량 8.00"),
                 qPrintable(printed));
        QVERIFY(printed.contains("2027년"));
    }

    // Level P: the 민수2 lines stay 0 and the month totals leave class T out.
    void levelPHidesClassT() {
        Screen f("P");
        f.open();
        f.choose(2026, "25-24-150");
        QCOMPARE(cell(f.grid(), 2, CM3), QString("10.00\n2.50\n1.25\n0.00"));
        QCOMPARE(cell(f.grid(), 2, CHap), QString("550,000\n132,000\n66,000\n0"));
        QCOMPARE(cell(f.grid(), 2, CTot), QString("13.75\n680,000\n68,000\n748,000"));
        QCOMPARE(f.get("hy03")->text(), QString("764,500"));
    }

    // A standard sold only to class L: only the 관 수2 line is filled and the totals equal it.
    void onlyClassLFromTheTaxMenu() {
        Screen f("Q", 1);
        ksProduct(f.db(), "0303", "25-21-120");
        yearSale(f.db(), "tax_mast", "2026-02-03", "25-21-120", "L", 4, 200000, 20000, 220000);
        yearSale(f.db(), "r_mast", "2026-02-04", "25-21-120", "K", 9, 1, 1, 2);  // other book
        f.open();
        f.choose(2026, "21-120");
        QCOMPARE(f.get("hy01")->text(), QString("0303"));
        QCOMPARE(cell(f.grid(), 1, CM3), QString("0.00\n4.00\n0.00\n0.00"));
        QCOMPARE(cell(f.grid(), 1, CHap), QString("0\n220,000\n0\n0"));
        QCOMPARE(cell(f.grid(), 1, CTot), QString("4.00\n200,000\n20,000\n220,000"));
        QCOMPARE(f.get("hy03")->text(), QString("220,000"));
    }

    // Text that fits several KS standards shows the popup; the chosen row is loaded. Esc in
    // the popup loads nothing.
    void popupWhenNotExactlyOne() {
        Screen f("Q");
        f.open();
        bool popup = false;
        onPopup(&popup, [](TP_Formf* p) { p->reject(); });
        f.choose(2026, "25-");
        QVERIFY(popup);
        QCOMPARE(f.grid()->rowCount(), 0);
        QVERIFY(f.screen->loaded() == std::nullopt);

        popup = false;
        onPopup(&popup, [](TP_Formf* p) {
            p->grid()->setCurrentIndex(p->grid()->model()->index(1, 0));
            QTest::keyClick(p->grid(), Qt::Key_Return);
        });
        f.type("hy01", "25-");
        f.enter("hy01");
        QVERIFY(popup);
        QCOMPARE(f.get("hy01")->text(), QString("0202"));
        QCOMPARE(f.get<QLabel>("standard")->text(), QString("25-30-150"));
        // 25-30-150 was sold only in 2026-03 to K, 9 m3.
        QCOMPARE(cell(f.grid(), 2, CTot), QString("9.00\n900,000\n90,000\n990,000"));
    }
};

QTEST_MAIN(StandardYearScreenTest)
#include "test_standard_year_screen.moc"
