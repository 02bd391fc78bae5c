/*
 * Drives AgingDialog through the screen fixture. Session kind 1 shows the customer-and-site range
 * panel and kind 2 the salesperson panel; the tests type codes key by key, press Enter, and click
 * buttons by object name. Enter looks a typed code up, fills the name field next to it and moves
 * focus on. Each test then checks the dialog's request() and the report its document() builds from
 * the shared aging fixture data.
 */
#include <QSpinBox>
#include <QTest>

#include "aging/aging_dialog.h"
#include "aging/aging_fixture.h"
#include "masters/screen_fixture.h"
#include "report/output.h"

using namespace mixdesk;

namespace {

// Joins all pages, so a check on the dialog's report can span page breaks.
QString allText(const report::ReportDocument& doc) {
    QStringList pages;
    for (const report::Page& p : doc.pages) pages << report::pageText(p);
    return pages.join('\n');
}

}  // namespace

class AgingDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The customer-and-site range of kind 1: typed codes looked up with Enter, the end site
    // switches the range on, All switches it off, Clear empties the fields.
    void customerRange() {
        test::ScreenFixture<AgingDialog> f;
        test::insertSites(f.db());
        test::insertMovements(f.db(), test::kReportMovements, "2026-01");
        // The session is filled before open(), so the screen opens with kind, level and F already
        // in place.
        f.session.first_misu_date = "2026-01";
        f.session.login_level = "Q";
        f.session.report_kind = 1;
        f.open();
        QCOMPARE(f.screen->windowTitle(), QString("거래처별 월별 미수 현황"));
        QVERIFY(f.get<QWidget>("cust_pan")->isVisible());
        QVERIFY(!f.get<QWidget>("dam_pan")->isVisible());
        QCOMPARE(f.get<QComboBox>("listgubun")->currentText(), QString("화   면"));
        auto* month = f.get<QSpinBox>("hy02");
        // The month spin shows two digits: 5 reads "05".
        month->setValue(5);
        QCOMPARE(month->text(), QString("05"));
        auto* year = f.get<QSpinBox>("hy01");
        year->setValue(2026);
        // Enter moves from the year to the month and on to the first customer code.
        year->setFocus();
        QTest::keyClick(year, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), month);
        QTest::keyClick(month, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.get("hy03"));

        // Each entry names a field, the code typed into it and the field that should then have
        // focus. The last field, the end site, names none because focus is not checked there.
        const char* typed[][3] = {{"hy03", "A001", "hy05"},
                                  {"hy05", "002", "hy07"},
                                  {"hy07", "B001", "hy09"},
                                  {"hy09", "000", nullptr}};
        for (const auto& [name, text, next] : typed) {
            f.keys(name, text);
            QTest::keyClick(f.get(name), Qt::Key_Return);
            if (next) QCOMPARE(QApplication::focusWidget(), f.get(next));
        }
        QCOMPARE(f.get("hy04")->text(), QString("가나건설"));
        QCOMPARE(f.get("hy06")->text(), QString("나현장"));
        QCOMPARE(f.get("hy10")->text(), QString("다라산업"));
        // The month comes from the two spins as "2026-05"; typing the end site switched siteRange
        // on.
        const aging::AgingRequest r = f.screen->request();
        QVERIFY(r.siteRange);
        QCOMPARE(r.month, QString("2026-05"));
        const QString text = allText(f.screen->document());
        QVERIFY2(text.contains("1 가나건설 나현장") && text.contains("2 다라산업 다라산업"),
                 qPrintable(text));
        QVERIFY(!text.contains("가현장") && !text.contains("사아공영"));

        // BitBtn3 (All) fills the bounds 처음, 000, 끝, 999 and switches the range off, so the class
        // T site 마바상사 is back as row 5 under level Q.
        f.click("BitBtn3");
        QCOMPARE(f.get("hy03")->text() + f.get("hy05")->text() + f.get("hy07")->text() +
                     f.get("hy09")->text(),
                 QString("처음000끝999"));
        QVERIFY(!f.screen->request().siteRange);
        QVERIFY(allText(f.screen->document()).contains("5 마바상사 마현장"));
        // BitBtn4 (Clear) empties all eight code and name fields and puts focus back on the first
        // customer code.
        f.click("BitBtn4");
        for (const char* name : {"hy03", "hy04", "hy05", "hy06", "hy07", "hy08", "hy09", "hy10"})
            QVERIFY(f.get(name)->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f.get("hy03"));
    }

    // Kind 2: the salesperson range, switched on by the end salesperson, off by All.
    void salespersonRange() {
        test::ScreenFixture<AgingDialog> f;
        test::insertSites(f.db());
        test::insertMovements(f.db(), test::kReportMovements, "2026-01");
        f.session.first_misu_date = "2026-01";
        f.session.login_level = "Q";
        f.session.report_kind = 2;
        f.open();
        QCOMPARE(f.screen->windowTitle(), QString("담당자별 월별 미수 현황"));
        QVERIFY(!f.get<QWidget>("cust_pan")->isVisible());
        QVERIFY(f.get<QWidget>("dam_pan")->isVisible());
        f.get<QSpinBox>("hy01")->setValue(2026);
        f.get<QSpinBox>("hy02")->setValue(5);
        // The same code 002 as both bounds narrows the report to 이담당 alone.
        for (const char* name : {"hy11", "hy13"}) {
            f.keys(name, "002");
            QTest::keyClick(f.get(name), Qt::Key_Return);
        }
        QCOMPARE(f.get("hy14")->text(), QString("이담당"));
        QVERIFY(f.screen->request().salespersonRange);
        const report::ReportDocument doc = f.screen->document();
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(!allText(doc).contains("김담당"));

        // BitBtn1 (All) restores 처음 and 끝, giving one page per salesperson again; BitBtn5 clears
        // the codes and names.
        f.click("BitBtn1");
        QCOMPARE(f.get("hy11")->text() + f.get("hy13")->text(), QString("처음끝"));
        QCOMPARE(f.screen->document().pageCount(), 2);
        f.click("BitBtn5");
        QVERIFY(f.get("hy11")->text().isEmpty() && f.get("hy14")->text().isEmpty());
    }
};

QTEST_MAIN(AgingDialogTest)
#include "test_aging_dialog.moc"
