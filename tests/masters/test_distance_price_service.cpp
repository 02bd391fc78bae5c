/*
 * Tests DistancePriceService on a fresh database for each test. add and change return an empty
 * string on success and otherwise one of the service's refusal messages. Distances are stored
 * without leading zeros and listed in numeric order. priceFor looks up a price by whole distance.
 */
#include <QTest>
#include <memory>

#include "core/database.h"
#include "masters/customer_service.h"
#include "masters/distance_price_service.h"
#include "support/test_database.h"

using namespace mixdesk;

class TestDistancePriceService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    // Builds a new service on each call, so the database is the only state shared between calls.
    DistancePriceService service() { return DistancePriceService(db()); }

private slots:
    // Each test gets an empty database, and cleanup drops it.
    void init() { tdb = std::make_unique<test::TestDatabase>(); }
    void cleanup() { tdb.reset(); }

    void numbering_data() {
        QTest::addColumn<QStringList>("typed");   // distances saved in this order
        QTest::addColumn<QStringList>("listed");  // the list afterwards
        QTest::addColumn<QString>("proposed");    // what 등록 proposes next
        QTest::newRow("empty") << QStringList{} << QStringList{} << "1";
        // "05" is stored as 5, and the next proposal is 6.
        QTest::newRow("leading zero stored plain") << QStringList{"05"} << QStringList{"5"} << "6";
        // The typed order does not matter: the list sorts numerically, so 10 and 15 follow 9, and
        // the proposal is 16.
        QTest::newRow("numeric order past nine") << QStringList{"10", "9", "1", "15", "2"}
                                                 << QStringList{"1", "2", "9", "10", "15"} << "16";
        // Zero is a valid distance; "007" is stored as 7 and the proposal is 8.
        QTest::newRow("zero distance") << QStringList{"0", "007"} << QStringList{"0", "7"} << "8";
    }
    void numbering() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, listed);
        QFETCH(QString, proposed);
        for (const QString& d : typed) QCOMPARE(service().add(d, "10000"), QString());
        QStringList got;
        for (const DistancePrice& p : service().list()) got << p.code;
        QCOMPARE(got, listed);
        QCOMPARE(service().proposeDistance(), proposed);
        // The proposal is always free.
        QCOMPARE(service().add(proposed, "1"), QString());
    }

    // The price "12,500" is read with its comma as 12500. A distance with no row, such as 6, gives
    // 0.
    void aShipmentDistanceFindsItsPrice() {
        QCOMPARE(service().add("05", "12,500"), QString());
        QCOMPARE(service().add("15", "30000"), QString());
        QCOMPARE(service().priceFor(5), qint64(12500));
        QCOMPARE(service().priceFor(15), qint64(30000));
        QCOMPARE(service().priceFor(6), qint64(0));
    }

    void refusals_data() {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty distance") << ""
                                        << "1000" << DistancePriceService::kEmpty;
        // "03" collides with the stored 3 because leading zeros are dropped before the check.
        QTest::newRow("taken, typed with a zero") << "03"
                                                  << "1000" << DistancePriceService::kDuplicate;
        QTest::newRow("letters in the distance") << "1a"
                                                 << "1000" << DistancePriceService::kBadDistance;
        QTest::newRow("price not a number") << "4"
                                            << "12원" << DistancePriceService::kBadPrice;
        QTest::newRow("price empty") << "4"
                                     << "" << DistancePriceService::kBadPrice;
        // A price with a fraction gets its own message instead of the one for a non-number.
        QTest::newRow("fraction of a won") << "4"
                                           << "5,500.5" << DistancePriceService::kWholePrice;
    }
    // Each refusal must leave only the seeded distance 3, with its price unchanged.
    void refusals() {
        QFETCH(QString, distance);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QCOMPARE(service().add("3", "5000"), QString());
        QCOMPARE(service().add(distance, price), message);
        QCOMPARE(service().list().size(), size_t(1));
        QCOMPARE(service().priceFor(3), qint64(5000));
    }

    void changeAndRemove() {
        QCOMPARE(service().add("3", "5000"), QString());
        QCOMPARE(service().add("4", "6000"), QString());
        // A refused change keeps the old price.
        QCOMPARE(service().change("3", "abc"), QString(DistancePriceService::kBadPrice));
        QCOMPARE(service().priceFor(3), qint64(5000));
        QCOMPARE(service().change("3", "5,500"), QString());
        QCOMPARE(service().priceFor(3), qint64(5500));
        service().remove("3");
        QCOMPARE(service().priceFor(3), qint64(0));
        QCOMPARE(service().priceFor(4), qint64(6000));
        // A price changed after another clerk deleted its row says so; nothing appears.
        QCOMPARE(service().change("3", "7000"), QString(kRowGoneOnSave));
        QVERIFY(!service().exists("3"));
    }
};

QTEST_GUILESS_MAIN(TestDistancePriceService)
#include "test_distance_price_service.moc"
