#include <QDateEdit>
#include <QTest>
#include <QTimer>

#include "contract_shipment_fixture.h"
#include "masters/contract_shipment_dialog.h"
#include "report/output.h"
#include "screen_fixture.h"
#include "ui/code_lookup.h"

using namespace mixdesk;

namespace {

// Runs `step` on the lookup popup as soon as it is shown modally.
void onPopup(std::function<void(TP_Formf*)> step) {
    QTimer::singleShot(0, [step]() {
        if (auto* popup = qobject_cast<TP_Formf*>(QApplication::activeModalWidget())) step(popup);
    });
}

QString squeezedText(const report::ReportDocument& doc) {
    return report::documentText(doc).simplified();
}

}  // namespace

class TestContractShipmentDialog : public QObject {
    Q_OBJECT
private slots:
    // Activation starts empty on today with the customer focused; Enter walks customer, first
    // site, last site, day and OK, each lookup filling its name; the sites switch the range on.
    void enterWalksTheFields() {
        test::ScreenFixture<ContractShipmentDialog> f;
        test::seedContracts(f.db(), 0);
        f.session.book_kind = 0;
        f.open();
        QCOMPARE(f.screen->windowTitle(), QString("출 력"));
        QCOMPARE(f.get<QComboBox>("listgubun")->currentText(), QString("화   면"));
        QCOMPARE(f.get<QDateEdit>("hy01")->date(), QDate::currentDate());
        QCOMPARE(f.focused(), QString("hy02"));

        const char* typed[][4] = {{"hy02", "K001", "hy02_name", "조달청"},
                                  {"hy03", "001", "hy03_name", "학교현장"},
                                  {"hy04", "004", "hy04_name", "청사현장"}};
        const char* next[] = {"hy03", "hy04", "hy01"};
        for (int i = 0; i < 3; ++i) {
            f.keys(typed[i][0], typed[i][1]);
            f.enter(typed[i][0]);
            QCOMPARE(f.get(typed[i][2])->text(), QString(typed[i][3]));
            QCOMPARE(f.focused(), QString(next[i]));
        }
        f.get<QDateEdit>("hy01")->setDate(QDate(2003, 3, 31));
        f.enter("hy01");
        QCOMPARE(f.focused(), QString("okbtn"));

        ContractShipmentRequest r = f.screen->request();
        QVERIFY(r.siteRange);
        QCOMPARE(r.grcd + r.fromSite + r.toSite + r.day, QString("K0010010042003-03-31"));
        QCOMPARE(r.book, ShipmentBook::Sales);
        QString text = squeezedText(f.screen->document());
        QVERIFY2(text.contains("K001 조달청 001 학교현장") && text.contains("7,660,000") &&
                     text.contains("[전체 합계] 160.00 8,260,000 138.50 7,210,000 28.00"),
                 qPrintable(text));

        // A narrower range leaves site 004 out.
        f.type("hy04", "001");
        f.enter("hy04");
        text = squeezedText(f.screen->document());
        QVERIFY(text.contains("학교현장") && !text.contains("청사현장"));

        // &All: 000 to 999 with the names cleared and the range off; &Clear empties them.
        f.click("allbtn");
        QCOMPARE(f.get("hy03")->text() + f.get("hy04")->text(), QString("000999"));
        QVERIFY(f.get("hy03_name")->text().isEmpty() && f.get("hy04_name")->text().isEmpty());
        QVERIFY(!f.screen->request().siteRange);
        QVERIFY(squeezedText(f.screen->document()).contains("청사현장"));
        f.type("hy03", "004");
        f.enter("hy03");
        QVERIFY(f.screen->request().siteRange);
        f.click("clearbtn");
        for (const char* name : {"hy03", "hy03_name", "hy04", "hy04_name"})
            QVERIFY(f.get(name)->text().isEmpty());
        QVERIFY(!f.screen->request().siteRange);
        QCOMPARE(f.get("hy02")->text(), QString("K001"));
    }

    // The customer lookup offers public-sector customers only; the site lookup searches the
    // chosen customer's sites. The tax-book menu command reads the tax book.
    void lookupsAndBook() {
        test::ScreenFixture<ContractShipmentDialog> f;
        test::seedContracts(f.db(), 1);
        f.session.book_kind = 1;
        f.open();
        QStringList offered;
        onPopup([&](TP_Formf* p) {
            const LookupRows& rows = p->rows();
            for (int i = 0; i < rows.size(); ++i) offered << rows.value(i, "grcd").toString();
            QTest::keyClick(p->grid(), Qt::Key_Down);
            QTest::keyClick(p->grid(), Qt::Key_Return);
        });
        f.keys("hy02", "S001");
        f.enter("hy02");
        QCOMPARE(offered, (QStringList{"K001", "K002"}));
        QCOMPARE(f.get("hy02")->text() + " " + f.get("hy02_name")->text(), QString("K002 국방부"));
        // The popup has just closed: the dialog's own focus is on the first site.
        QCOMPARE(f.screen->focusWidget(), f.get("hy03"));
        f.keys("hy03", "001");
        f.enter("hy03");
        QCOMPARE(f.get("hy03_name")->text(), QString("부대현장"));

        f.type("hy02", "K001");
        f.enter("hy02");
        f.get<QDateEdit>("hy01")->setDate(QDate(2003, 3, 31));
        f.click("clearbtn");
        QCOMPARE(f.screen->request().book, ShipmentBook::Tax);
        // The example's shipments are in the tax book here; the sales book's 999 m³ is not.
        const QString text = squeezedText(f.screen->document());
        QVERIFY2(text.contains("7,660,000") && !text.contains("999.00"), qPrintable(text));
    }
};

QTEST_MAIN(TestContractShipmentDialog)
#include "test_contract_shipment_dialog.moc"
