#include <QTest>
#include <memory>

#include "masters/site_service.h"
#include "support/test_database.h"
#include "test_customer_fixture.h"

using namespace mixdesk;

namespace {
const Confirm yes = [](const QString&) { return true; };
const char* kTwoLineQuestion = "판매나 입금된 자료가 존재합니다. \r 모두 삭제하시겠습니까?";
}  // namespace

class TestSiteService : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> tdb_;
    Database& db() { return tdb_->db(); }

    void perform(const QString& action) {
        SiteService service(db());
        if (action == "delete A001/001") {
            QVERIFY(service.remove("A001", "001", yes).ok());
            return;
        }
        const QString grcd = action.section(' ', 1, 1).section('/', 0, 0);
        const QString code = action.section(' ', 1, 1).section('/', 1, 1);
        Site s = *service.find(grcd, code);
        if (action.startsWith("edit")) {
            s.name = "새현장";
            s.man_code = "100";
            s.man_name = "관급담당";
        }
        if (action.startsWith("to-whole")) s.misu = "G";
        if (action.startsWith("to-per-site")) s.misu = "H";
        const MasterOutcome o = service.change(s);
        QVERIFY2(o.ok(), qPrintable(o.message));
    }

private slots:
    void initTestCase() { tdb_ = std::make_unique<test::TestDatabase>(); }
    void init() {
        test::clearAll(db());
        test::seedPlant(db());
    }

    void cascade_data() {
        test::cascadeColumns();
        const auto row = test::cascadeRow;
        const QString site = "grcd = 'A001' and code = '001' and ";
        row("edit A001/001", "r_hyunjang",
            site +
                "name = '새현장' and man_code = '100' and grcd_name = '가나건설' and "
                "grcode = 'A001001'",
            1);
        for (const char* t : {"r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum"})
            row("edit A001/001", t,
                site +
                    "code_name = '새현장' and man_code = '100' and man_name = '관급담당' and "
                    "misu = 'H'",
                1);
        for (const char* t : {"tax", "jo_tax"})
            row("edit A001/001", t, site + "code_name = '새현장'", 1);
        row("edit A001/001", "r_suju", site + "v_station = '새현장'", 1);
        row("edit A001/001", "in_mast", site + "code_name = '일산현장'", 1);
        for (const char* t : {"r_mast", "tax_mast", "r_ipkum", "tax_ipkum"})
            row("edit A001/001", t, "grcd = 'A001' and code = '002' and man_code = '001'", 1);
        row("edit A001/001", "r_mast", "grcd = 'A001' and code = '002' and code_name = '파주현장'",
            1);

        // Receipts of a site switched to the customer's '000' move there; sales stay.
        const QString road = "grcd = 'B001' and code = '002' and ";
        row("to-whole B001/002", "r_ipkum",
            "grcd = 'B001' and code = '000' and code_name = '현장통합' and misu = 'T' and "
            "jun = '05'",
            1);
        row("to-whole B001/002", "tax_ipkum",
            "grcd = 'B001' and code = '000' and code_name = '현장통합' and misu = 'G' and "
            "jun = '05'",
            1);
        for (const char* t : {"r_ipkum", "tax_ipkum"})
            row("to-whole B001/002", t, road + "1 = 1", 0);
        for (const char* t : {"r_mast", "tax_mast", "jo_mast"})
            row("to-whole B001/002", t, road + "misu = 'G' and code_name = '도로현장'", 1);
        for (const char* t : {"tax", "jo_tax"})
            row("to-whole B001/002", t, road + "code_name = '현장통합'", 1);
        row("to-whole B001/002", "r_suju", road + "v_station = '도로현장'", 1);
        row("to-whole B001/002", "r_hyunjang", road + "misu = 'G'", 1);

        // Switching back leaves the moved receipts on '000'.
        row("to-per-site B001/001", "r_mast", "grcd = 'B001' and code = '001' and misu = 'H'", 1);
        row("to-per-site B001/001", "r_ipkum", "grcd = 'B001' and code = '000'", 1);

        for (const char* t : {"r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum", "r_suju",
                              "r_misu", "r_hyun_order", "r_hyunjang"})
            row("delete A001/001", t, "grcd = 'A001' and code = '001'", 0);
        for (const char* t : {"tax", "jo_tax", "in_mast"})
            row("delete A001/001", t, "grcd = 'A001' and code = '001'", 1);
        for (const char* t : {"r_mast", "r_ipkum", "r_hyunjang", "r_misu"})
            row("delete A001/001", t, "grcd = 'A001' and code = '002'", 1);
        row("delete A001/001", "customer", "grcd = 'A001'", 1);
    }

    void cascade() {
        test::checkCascade(db(), [this](const QString& action) { perform(action); });
    }

    void numbering_data() {
        QTest::addColumn<QString>("grcd");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("expected");
        QTest::newRow("customer without sites") << "E001" << QStringList{} << "001";
        QTest::newRow("'000' is never counted") << "E001" << QStringList{"000"} << "001";
        QTest::newRow("gaps are not reused") << "A001" << QStringList{"007"} << "008";
        QTest::newRow("after 998") << "E001" << QStringList{"998"} << "999";
        QTest::newRow("no free code") << "E001" << QStringList{"999"} << "";
        // Older data saved "9" unpadded: the numeric maximum counts, not the text order.
        QTest::newRow("unpadded code of older data") << "E001" << QStringList{"9", "010"} << "011";
        QTest::newRow("unpadded code above padded ones")
            << "E001" << QStringList{"008", "12"} << "013";
    }

    void numbering() {
        QFETCH(QString, grcd);
        QFETCH(QStringList, extra);
        QFETCH(QString, expected);
        for (const QString& code : extra)
            db().insert("r_hyunjang", {{"grcd", grcd}, {"code", code}, {"name", "x"}});
        const SiteService::NextCode n = SiteService(db()).nextCode(grcd);
        QCOMPARE(n.code, expected);
        QCOMPARE(n.refusal.isEmpty(), !expected.isEmpty());
    }

    void savesRefused_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("man");
        QTest::addColumn<QString>("misu");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("clearCode");
        QTest::newRow("'000' saved") << "000"
                                     << "001"
                                     << "H" << false << "현장통합은 수정할수없습니다." << false;
        QTest::newRow("no salesperson") << "003"
                                        << ""
                                        << "H" << true << "데이타를 모두 등록하세요." << false;
        QTest::newRow("no code") << ""
                                 << "001"
                                 << "H" << true << "데이타를 모두 등록하세요." << false;
        QTest::newRow("stored code on new") << "002"
                                            << "001"
                                            << "H" << true << "이미 코드가 존재합니다." << true;
        QTest::newRow("G without a '000' row")
            << "001"
            << "001"
            << "G" << false
            << "거래처에 현장통합(000) 코드가 없습니다.\r 거래처등록에서 미수구분을 현장통합으로 "
               "등록하시오."
            << false;
    }

    void savesRefused() {
        QFETCH(QString, code);
        QFETCH(QString, man);
        QFETCH(QString, misu);
        QFETCH(bool, isNew);
        QFETCH(QString, message);
        QFETCH(bool, clearCode);
        SiteService service(db());
        Site s;
        s.saup = "01";
        s.grcd = "A001";
        s.code = code;
        s.name = "덮어쓰기";
        s.man_code = man;
        s.misu = misu;
        const MasterOutcome o = isNew ? service.insert(s) : service.change(s);
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QCOMPARE(o.message, message);
        QCOMPARE(o.clearCode, clearCode);
        QCOMPARE(test::count(db(), "r_hyunjang", "name = '덮어쓰기'"), 0);
        QCOMPARE(test::count(db(), "r_mast", "code_name = '덮어쓰기' or misu = 'G'"), 1);
    }

    void insertCopiesTheCustomer() {
        SiteService service(db());
        Site s;
        s.saup = "01";
        s.grcd = "B001";
        s.code = service.nextCode("B001").code;
        s.name = "교량현장";
        s.man_code = "100";
        s.man_name = "관급담당";
        s.order_nul = 97.5;
        s.misu = "G";
        s.ilja = "2026-03-02";
        QVERIFY(service.insert(s).ok());
        QCOMPARE(test::count(db(), "r_hyunjang",
                             "grcd = 'B001' and code = '003' and grcd_name = '조달청' and "
                             "kawn_sa = 'K' and grcode = 'B001003' and misu = 'G' and "
                             "order_nul = 97.5 and saup = '01' and ilja = '2026-03-02'"),
                 1);
    }

    void codeIsPaddedAtSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("next");  // what 등록 proposes afterwards
        QTest::newRow("one digit") << "9"
                                   << "009"
                                   << "010";
        QTest::newRow("two digits") << "12"
                                    << "012"
                                    << "013";
        QTest::newRow("spaces around") << " 7 "
                                       << "007"
                                       << "008";
        QTest::newRow("three digits") << "123"
                                      << "123"
                                      << "124";
    }
    void codeIsPaddedAtSave() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, next);
        SiteService service(db());
        Site s;
        s.saup = "01";
        s.grcd = "A001";
        s.code = typed;
        s.name = "새현장";
        s.man_code = "001";
        QVERIFY(service.insert(s).ok());
        QCOMPARE(test::count(db(), "r_hyunjang", "grcd = 'A001' and code = ? and grcode = ?",
                             {stored, "A001" + stored}),
                 1);
        QCOMPARE(service.nextCode("A001").code, next);
        // Typed unpadded a second time, the same site is refused, never stored twice.
        QCOMPARE(service.insert(s).message, QString("이미 코드가 존재합니다."));
    }

    void codeThatIsNoNumberIsRefused() {
        Site s;
        s.saup = "01";
        s.grcd = "A001";
        s.code = "9a";
        s.name = "새현장";
        s.man_code = "001";
        const MasterOutcome o = SiteService(db()).insert(s);
        QCOMPARE(o.message, QString("현장 코드는 숫자 3자리로 입력하시오."));
        QCOMPARE(test::count(db(), "r_hyunjang", "name = '새현장'"), 0);
    }

    // Sales booked by another clerk after the plain question are never deleted unasked.
    void salesBookedWhileAskedStopTheDeletion() {
        for (const char* t : {"r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum", "r_suju",
                              "r_misu", "r_hyun_order"})
            db().exec(QString("delete from %1 where grcd = 'A001' and code = '001'").arg(t));
        std::unique_ptr<Database> other = tdb_->openAnother();
        auto bookFirst = [&other](const QString&) {
            other->insert("r_mast", {{"ilja", "2026-02-01"},
                                     {"seq", "51"},
                                     {"grcd", "A001"},
                                     {"code", "001"},
                                     {"hap", 110000.0}});
            return true;
        };
        const MasterOutcome o = SiteService(db()).remove("A001", "001", bookFirst);
        QCOMPARE(o.status, MasterOutcome::Status::Refused);
        QCOMPARE(o.message, QString(kRowChanged));
        QCOMPARE(test::count(db(), "r_hyunjang", "grcd = 'A001' and code = '001'"), 1);
        QCOMPARE(test::count(db(), "r_mast", "grcd = 'A001' and code = '001'"), 1);
    }

    void siteGoneMeanwhile() {
        std::unique_ptr<Database> other = tdb_->openAnother();
        auto deleteFirst = [&other](const QString&) {
            other->exec("delete from r_hyunjang where grcd = 'A001' and code = '001'");
            return true;
        };
        const MasterOutcome o = SiteService(db()).remove("A001", "001", deleteFirst);
        QCOMPARE(o.message, QString(kRowGoneOnDelete));
        // Other tables of the site stay: nobody was asked about them.
        QCOMPARE(test::count(db(), "r_mast", "grcd = 'A001' and code = '001'"), 1);
        Site s = *SiteService(db()).find("A001", "002");
        db().exec("delete from r_hyunjang where grcd = 'A001' and code = '002'");
        s.name = "바뀐이름";
        QCOMPARE(SiteService(db()).change(s).message, QString(kRowGoneOnSave));
        QCOMPARE(test::count(db(), "r_mast", "code_name = '바뀐이름'"), 0);
    }

    void deleteQuestions_data() {
        QTest::addColumn<QString>("emptyTables");
        QTest::addColumn<QString>("question");
        QTest::newRow("nothing booked") << "r_mast tax_mast jo_mast r_ipkum tax_ipkum r_suju "
                                           "r_misu r_hyun_order"
                                        << "삭제하겠습니까?";
        QTest::newRow("only orders left") << "r_mast tax_mast jo_mast r_ipkum tax_ipkum r_misu "
                                             "r_hyun_order"
                                          << kTwoLineQuestion;
        QTest::newRow("only an initial balance left")
            << "r_mast tax_mast jo_mast r_ipkum tax_ipkum r_suju r_hyun_order" << kTwoLineQuestion;
        QTest::newRow("sales and receipts") << "" << kTwoLineQuestion;
    }

    void deleteQuestions() {
        QFETCH(QString, emptyTables);
        QFETCH(QString, question);
        for (const QString& t : emptyTables.split(' ', Qt::SkipEmptyParts))
            db().exec("delete from " + t + " where grcd = 'A001' and code = '001'");
        SiteService service(db());
        QStringList asked;
        auto cancel = [&](const QString& q) {
            asked << q;
            return false;
        };
        const int before = test::count(db(), "r_suju", "1 = 1");
        QCOMPARE(service.remove("A001", "001", cancel).status, MasterOutcome::Status::Cancelled);
        QCOMPARE(asked, QStringList{question});
        QCOMPARE(test::count(db(), "r_hyunjang", "grcd = 'A001' and code = '001'"), 1);
        QCOMPARE(test::count(db(), "r_suju", "1 = 1"), before);
        QVERIFY(service.remove("A001", "001", yes).ok());
        QCOMPARE(service.deletionImpact("A001", "001").total(), 0);
        QCOMPARE(test::count(db(), "r_hyunjang", "grcd = 'A001' and code = '001'"), 0);
    }

    void site000IsNeverDeletedHere() {
        bool asked = false;
        const MasterOutcome o = SiteService(db()).remove("B001", "000", [&](const QString&) {
            asked = true;
            return true;
        });
        QCOMPARE(
            o.message,
            QString("현장통합 \"000\"코드는 삭제 할 수 없습니다. \r 거래처등록에서 수정하시오."));
        QVERIFY(!asked);
        QCOMPARE(test::count(db(), "r_hyunjang", "grcd = 'B001' and code = '000'"), 1);
    }

    void failureMidCascadeRollsBackEverything() {
        test::TestDatabase other;
        test::seedPlant(other.db());
        other.db().exec("drop table r_suju");
        SiteService service(other.db());
        Site s = *service.find("A001", "001");
        s.name = "새현장";
        QVERIFY_THROWS_EXCEPTION(DbError, service.change(s));
        QCOMPARE(service.find("A001", "001")->name, QString("일산현장"));
        for (const char* t : {"r_mast", "r_ipkum", "tax", "jo_tax"})
            QCOMPARE(test::count(other.db(), t, "grcd = 'A001' and code_name = '일산현장'"), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, service.remove("A001", "001", yes));
        QCOMPARE(test::count(other.db(), "r_mast", "grcd = 'A001' and code = '001'"), 1);
    }
};

QTEST_GUILESS_MAIN(TestSiteService)
#include "test_site_service.moc"
