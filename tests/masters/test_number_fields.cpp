#include <QComboBox>
#include <QGroupBox>
#include <QTest>

#include "masters/customer_screen.h"
#include "masters/site_screen.h"
#include "masters/vehicle_screen.h"
#include "test_customer_screen_fixture.h"

// Number fields of the master screens refuse what is no number, naming the field, and store
// nothing; a good number goes in exactly.

using namespace mixdesk;

namespace {

// Brings a screen to the point where `field` is the last thing typed before 저장: a new site
// of A001, a new whole customer, a new truck. Returns the row the save would write.
struct Case {
    QString table;
    QString where;  // the row the save would write
};

Case startSite(test::CustomerScreenFixture<SiteScreen>& f) {
    f.choose("cust_grid", "A001");
    f.click("newbtn");
    f.type("hy04", "신축현장");
    f.type("hy06", "001");
    f.enter("hy06");
    return {"r_hyunjang", "grcd = 'A001' and code = '003'"};
}

Case startCustomer(test::CustomerScreenFixture<CustomerScreen>& f) {
    f.click("newbtn");
    QTest::keyClick(f.get("CU01"), Qt::Key_Z);
    f.type("CU03", "새관급");
    auto* classes = f.get<QComboBox>("CU12");
    classes->setFocus();
    QTest::keyClick(classes, Qt::Key_Up);  // 관수2: held as a whole, the panel opens
    if (!f.get<QGroupBox>("DamPAN")->isVisible()) qFatal("no whole-customer panel");
    return {"customer", "grcd = 'Z001'"};
}

Case startVehicle(test::ScreenFixture<VehicleScreen>& f) {
    f.open();
    f.click("newbtn");
    f.keys("ca1", "1234567");
    f.type("ca2", "홍기사");
    return {"car_code", "code = '12-3456-7'"};
}

}  // namespace

class TestNumberFields : public QObject {
    Q_OBJECT

    // Types `typed` into `field` of a freshly started entry, presses Enter in it and then 저장:
    // a refusal is shown at both, keeps the text and stores nothing; a number is stored as
    // `value` in `column`.
    template <class F>
    void run(F& f, const Case& c, const char* field, const QString& typed, const QString& refusal,
             const QString& column, double value) {
        f.type(field, typed);
        f.enter(field);
        if (!refusal.isEmpty()) {
            QCOMPARE(f.prompter.last(), refusal);
            QCOMPARE(f.focused(), QString(field));
            f.prompter.shown.clear();
            f.click("savbtn");
            QCOMPARE(f.prompter.last(), refusal);
            QCOMPARE(f.focused(), QString(field));
            QCOMPARE(f.get(field)->text(), typed);  // kept for the clerk to correct
            QCOMPARE(test::count(f.db(), c.table, c.where), 0);
            return;
        }
        f.click("savbtn");
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(
            f.stored("select " + column + " from " +
                     (c.table == "customer" ? QString("r_hyunjang") : c.table) + " where " +
                     (c.table == "customer" ? QString("grcd = 'Z001' and code = '000'") : c.where))
                .toDouble(),
            value);
    }

private slots:
    void numbers_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("value");
        const struct {
            const char* field;
            const char* word;  // the field's name in the message, with its particle
        } fields[] = {
            {"hy10", "계약율을"}, {"cu25", "계약율을"}, {"ca3", "적재량을"}, {"ca4", "공차중량을"}};
        for (const auto& f : fields) {
            const QString notNumber = QString(f.word) + " 숫자로 입력하시오.";
            for (const char* bad : {"9O.5", "95퍼", "12t", "9,5", "-", "1.2.3"})
                QTest::addRow("%s %s", f.field, bad) << f.field << bad << notNumber << 0.0;
            QTest::addRow("%s below zero", f.field)
                << f.field << "-5" << QString(f.word) + " 0 이상으로 입력하시오." << 0.0;
        }
        QTest::newRow("hy10 rate") << "hy10"
                                   << "95.5"
                                   << "" << 95.5;
        QTest::newRow("hy10 too many decimals") << "hy10"
                                                << "95.125"
                                                << "계약율을 소수 2자리까지 입력하시오." << 0.0;
        QTest::newRow("cu25 rate") << "cu25"
                                   << "97.25"
                                   << "" << 97.25;
        QTest::newRow("ca3 grouped") << "ca3"
                                     << "1,200"
                                     << "" << 1200.0;
        QTest::newRow("ca3 fraction") << "ca3"
                                      << "6.5"
                                      << "적재량을 소수점 없이 입력하시오." << 0.0;
        QTest::newRow("ca4 weight") << "ca4"
                                    << "12,500"
                                    << "" << 12500.0;
    }

    void numbers() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(double, value);
        const QByteArray name = field.toLatin1();
        if (field == "hy10") {
            test::CustomerScreenFixture<SiteScreen> f;
            const Case c = startSite(f);
            run(f, c, name.constData(), typed, refusal, "order_nul", value);
        } else if (field == "cu25") {
            test::CustomerScreenFixture<CustomerScreen> f;
            const Case c = startCustomer(f);
            run(f, c, name.constData(), typed, refusal, "order_nul", value);
        } else {
            test::ScreenFixture<VehicleScreen> f;
            const Case c = startVehicle(f);
            run(f, c, name.constData(), typed, refusal, field == "ca3" ? "m3" : "wight", value);
        }
    }
};

QTEST_MAIN(TestNumberFields)
#include "test_number_fields.moc"
