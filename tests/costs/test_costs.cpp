#include <QTest>
#include <memory>

#include "core/session.h"
#include "costs/cost_service.h"
#include "costs/cost_statement.h"
#include "costs/cost_statement_report.h"
#include "costs/costs_fixture.h"
#include "report/output.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::test;
using money::Exact;

namespace {

// Material positions of the statement lines (kUsageMaterials).
constexpr size_t kCement1 = 0, kSand3 = 8, kWater1 = 9, kAd1 = 11;

CostValues costs(std::initializer_list<std::pair<const char*, const char*>> values) {
    CostValues v{};
    for (const auto& [name, text] : values) v[size_t(costColumnIndex(name))] = *Exact::parse(text);
    return v;
}

const CostStatementLine* lineOf(const CostStatement& s, const QString& standard) {
    for (const CostStatementLine& l : s.lines)
        if (l.standard == standard) return &l;
    return nullptr;
}

QStringList squeezed(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n'))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out;
}

}  // namespace

class CostsTest : public QObject {
    Q_OBJECT
private slots:
    // A year without rows is twelve months of zeros; saving one month inserts only that month,
    // with sand_3 and the decimals in their own columns.
    void saveOneMonthOfAnEmptyYear() {
        TestDatabase t;
        CostService s(t.db());
        std::vector<MonthCosts> year = s.year("2026");
        QCOMPARE(year.size(), size_t(12));
        for (const MonthCosts& m : year) {
            QVERIFY(!m.stored);
            for (const Exact& v : m.values) QVERIFY(v.isZero());
        }
        QCOMPARE(year[0].month, QString("2026-01"));
        QCOMPARE(year[11].month, QString("2026-12"));

        bool asked = false;
        const auto o = s.saveMonth("01", "2026-03",
                                   costs({{"cement_1", "95"}, {"sand_3", "13"}, {"ad_1", "1.75"}}),
                                   [&](const QString&) { return asked = true; });
        QCOMPARE(o, CostService::SaveOutcome::Inserted);
        QVERIFY(!asked);
        QCOMPARE(t.db().scalar("select count(*) from r_wonga").toInt(), 1);
        QCOMPARE(t.db().scalar("select ilja || '/' || saup from r_wonga").toString(),
                 QString("2026-03/01"));
        QCOMPARE(t.db().scalar("select sand_3 from r_wonga").toDouble(), 13.0);
        QCOMPARE(t.db().scalar("select gravel_3 from r_wonga").toDouble(), 0.0);
        year = s.year("2026");
        QVERIFY(year[2].stored && !year[1].stored && !year[3].stored);
        QCOMPARE(year[2].values[size_t(costColumnIndex("ad_1"))], *Exact::parse("1.75"));
        QCOMPARE(year[2].values[size_t(costColumnIndex("sand_3"))], Exact(13));
    }

    // A month that has a row (under any business place) is only changed after OK; Cancel
    // leaves the row as it was.
    void replacingAsksFirst() {
        TestDatabase t;
        costRow(t.db(), "2026-03", 95, 13, 0.5, 1.75, 1000, 2000);
        t.db().exec("update r_wonga set saup = '02'");
        CostService s(t.db());
        QStringList questions;
        auto answer = [&](bool ok) {
            return [&questions, ok](const QString& q) {
                questions << q;
                return ok;
            };
        };
        QCOMPARE(s.saveMonth("01", "2026-03", costs({{"cement_1", "100"}}), answer(false)),
                 CostService::SaveOutcome::Kept);
        QCOMPARE(questions, QStringList{"수정하시겠습니까?"});
        QCOMPARE(t.db().scalar("select cement_1 from r_wonga").toDouble(), 95.0);
        QCOMPARE(t.db().scalar("select nomu from r_wonga").toDouble(), 1000.0);

        QCOMPARE(s.saveMonth("01", "2026-03", costs({{"cement_1", "100"}}), answer(true)),
                 CostService::SaveOutcome::Updated);
        QCOMPARE(t.db().scalar("select count(*) from r_wonga").toInt(), 1);
        QCOMPARE(t.db().scalar("select cement_1 from r_wonga").toDouble(), 100.0);
        QCOMPARE(t.db().scalar("select nomu from r_wonga").toDouble(), 0.0);
    }

    // The question waits outside the write: another clerk saves while it is open, and the
    // answer applies to the month as it then stands.
    void questionLeavesOthersFreeToSave() {
        TestDatabase t;
        CostService s(t.db());
        QCOMPARE(s.saveMonth("01", "2026-05", costs({{"cement_1", "90"}}), {}),
                 CostService::SaveOutcome::Inserted);
        const std::unique_ptr<Database> other = t.openAnother();
        int asked = 0;
        const auto outcome =
            s.saveMonth("01", "2026-05", costs({{"cement_1", "120"}}), [&](const QString&) {
                ++asked;
                // The other clerk removes the month meanwhile; this must not wait on us.
                if (asked == 1) other->exec("delete from r_wonga where ilja = '2026-05'");
                return true;
            });
        QCOMPARE(asked, 1);
        QCOMPARE(outcome, CostService::SaveOutcome::Inserted);
        QCOMPARE(t.db().scalar("select count(*) from r_wonga").toInt(), 1);
        QCOMPARE(t.db().scalar("select cement_1 from r_wonga").toDouble(), 120.0);
    }

    void refusals_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("whole cement") << "cement_1"
                                      << "95" << false;
        QTest::newRow("cement with decimals") << "cement_1"
                                              << "95.5" << true;
        QTest::newRow("admixture two places") << "ad_2"
                                              << "1.75" << false;
        QTest::newRow("admixture three places") << "ad_2"
                                                << "1.755" << true;
        QTest::newRow("negative water") << "water_1"
                                        << "-1" << true;
        QTest::newRow("labour in won") << "nomu"
                                       << "1000001" << false;
        QTest::newRow("labour with decimals") << "nomu"
                                              << "10.5" << true;
        QTest::newRow("labour at the range") << "nomu"
                                             << "9007199254740991" << false;
        QTest::newRow("labour past the range") << "nomu"
                                               << "9007199254740992" << true;
        QTest::newRow("water past the range in hundredths") << "water_2"
                                                            << "90071992547409.92" << true;
    }
    void refusals() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        QCOMPARE(
            !CostService::refusal(size_t(costColumnIndex(column)), *Exact::parse(value)).isEmpty(),
            refused);
    }

    // Worked by hand: 0001 (3 m3) and 0002 (7 m3) in March.
    //   0001: cement 900 kg x 95 = 85,500; sand 3 300 kg x 13 = 3,900; water 511.5 kg x 0.5
    //         = 255.75 -> 256; admixture 4.5 kg x 1.75 = 7.875 -> 8; materials 89,664
    //   0002: cement 2,450 kg x 95 = 232,750; admixture 14 kg x 1.75 = 24.5 -> 24 (half to
    //         even); materials 232,774
    //   labour 1,000,001: 300,000.3 -> 300,000 and 700,000.7 -> 700,000, the remaining 1 to
    //   0002; overhead 999,999: 299,999 and 699,999 + 1.
    void statementOfOneMonth() {
        TestDatabase t;
        seedMarch(t.db());
        const CostStatement s = costStatement(t.db(), "2026-03", "2026-03", Session::kLevelQ);
        QCOMPARE(s.lines.size(), size_t(2));
        const CostStatementLine* a = lineOf(s, "25-21-120");
        const CostStatementLine* b = lineOf(s, "25-24-150");
        QVERIFY(a && b);
        QCOMPARE(a->m3, Exact(3));
        QCOMPARE(b->m3, Exact(7));
        QCOMPARE(a->quantities[kCement1], Exact(900));
        QCOMPARE(a->quantities[kWater1], *Exact::parse("511.5"));
        QCOMPARE(a->amounts[kCement1], qint64(85500));
        QCOMPARE(a->amounts[kSand3], qint64(3900));
        QCOMPARE(a->amounts[kWater1], qint64(256));
        QCOMPARE(a->amounts[kAd1], qint64(8));
        QCOMPARE(b->amounts[kAd1], qint64(24));
        QCOMPARE(a->materials, qint64(89664));
        QCOMPARE(b->materials, qint64(232774));
        QCOMPARE(a->nomu, qint64(300000));
        QCOMPARE(b->nomu, qint64(700001));
        QCOMPARE(a->kyungbi, qint64(299999));
        QCOMPARE(b->kyungbi, qint64(700000));
        QCOMPARE(a->cost(), qint64(689663));
        QCOMPARE(a->unitCost(), qint64(229888));  // 229,887.67
        QCOMPARE(b->cost(), qint64(1632775));
        QCOMPARE(b->unitCost(), qint64(233254));  // 233,253.57
        QCOMPARE(s.total.m3, Exact(10));
        QCOMPARE(s.total.nomu, qint64(1000001));
        QCOMPARE(s.total.kyungbi, qint64(999999));
        QCOMPARE(s.total.cost(), qint64(2322438));
        QCOMPARE(s.total.unitCost(), qint64(232244));
        QVERIFY(s.unspread.empty());
        QVERIFY(s.monthsWithoutCosts.isEmpty());
    }

    // The remainder of the labour goes to the largest quantity; on a tie to the first
    // standard.
    void labourSplit_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<qint64>("firstShare");
        QTest::addColumn<qint64>("secondShare");
        QTest::newRow("3 and 7") << 3.0 << 7.0 << qint64(300000) << qint64(700001);
        QTest::newRow("7 and 3") << 7.0 << 3.0 << qint64(700001) << qint64(300000);
        QTest::newRow("tie") << 5.0 << 5.0 << qint64(500001) << qint64(500000);
        QTest::newRow("thirds") << 1.0 << 2.0 << qint64(333333) << qint64(666668);
    }
    void labourSplit() {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(qint64, firstShare);
        QFETCH(qint64, secondShare);
        TestDatabase t;
        costMix(t.db(), "0001", "A-1", 300, 0, 0, 0);
        costMix(t.db(), "0002", "B-2", 300, 0, 0, 0);
        costSale(t.db(), "2026-05-02", "0001", "A-1", first);
        costSale(t.db(), "2026-05-03", "0002", "B-2", second);
        costRow(t.db(), "2026-05", 0, 0, 0, 0, 1000001, 0);
        const CostStatement s = costStatement(t.db(), "2026-05", "2026-05", Session::kLevelQ);
        QCOMPARE(lineOf(s, "A-1")->nomu, firstShare);
        QCOMPARE(lineOf(s, "B-2")->nomu, secondShare);
    }

    // Each month is costed at its own prices and its labour is spread over its own sales; a
    // month with costs but no sales is listed, not lost, and a month sold without costs is
    // named.
    void monthsAreCostedApart() {
        TestDatabase t;
        seedMarch(t.db());
        costSale(t.db(), "2026-05-06", "0001", "25-21-120", 1);
        costRow(t.db(), "2026-04", 99, 0, 0, 0, 50000, 20000);
        const CostStatement s = costStatement(t.db(), "2026-03", "2026-05", Session::kLevelQ);
        const CostStatementLine* a = lineOf(s, "25-21-120");
        QCOMPARE(a->m3, Exact(4));
        QCOMPARE(a->amounts[kCement1], qint64(85500));  // May has no prices
        QCOMPARE(a->nomu, qint64(300000));
        QCOMPARE(s.total.nomu, qint64(1000001));
        QCOMPARE(s.unspread.size(), size_t(1));
        QCOMPARE(s.unspread[0].month, QString("2026-04"));
        QCOMPARE(s.unspread[0].nomu, qint64(50000));
        QCOMPARE(s.unspread[0].kyungbi, qint64(20000));
        QCOMPARE(s.monthsWithoutCosts, QStringList{"2026-05"});
        // A bounded period: March alone knows nothing of April.
        QVERIFY(costStatement(t.db(), "2026-03", "2026-03", Session::kLevelQ).unspread.empty());
    }

    // A product without a current mix counts in the production and takes its share of the
    // labour, with no materials, and is marked on the printout.
    void productWithoutMix() {
        TestDatabase t;
        seedMarch(t.db());
        costSale(t.db(), "2026-03-07", "0009", "30-27-150", 10);
        const CostStatement s = costStatement(t.db(), "2026-03", "2026-03", Session::kLevelQ);
        const CostStatementLine* c = lineOf(s, "30-27-150");
        QVERIFY(c && c->noMix);
        QCOMPARE(c->m3, Exact(10));
        QCOMPARE(c->materials, qint64(0));
        QCOMPARE(c->nomu, qint64(500001));  // 10 of 20 m3, and the remainder as the largest
        QCOMPARE(s.total.nomu, qint64(1000001));
        const QString text = report::documentText(
            costStatementReport(t.db(), Session{}, {"2026-03", "2026-03", {}, {}, false}));
        QVERIFY(text.contains("배합없음"));
    }

    // A mix quantity stored as a double sum (1.8 + 3 x 0.2 is 2.4000000000000004) keeps its
    // binary tail; month sums of such lines once ran out of range. Each day's quantity is
    // taken to the 0.0001 kg it is printed with: 100.007 x 2.4 = 240.0168, 50.003 x 2.4 =
    // 120.0072, together 360.024 kg x 1.75 = 630.042 -> 630.
    void mixWithBinaryTail() {
        TestDatabase t;
        costMix(t.db(), "0001", "25-21-120", 300, 0, 0, 1.8 + 3 * 0.2);
        costSale(t.db(), "2026-11-02", "0001", "25-21-120", 100.007);
        costSale(t.db(), "2026-11-03", "0001", "25-21-120", 50.003);
        costRow(t.db(), "2026-11", 0, 0, 0, 1.75, 0, 0);
        const CostStatement s = costStatement(t.db(), "2026-11", "2026-11", Session::kLevelQ);
        QCOMPARE(s.total.quantities[kAd1], *Exact::parse("360.024"));
        QCOMPARE(s.total.amounts[kAd1], qint64(630));
        QCOMPARE(s.total.quantities[kCement1], Exact(45003));
    }

    void printedStatement() {
        TestDatabase t;
        seedMarch(t.db());
        costRow(t.db(), "2026-04", 0, 0, 0, 0, 50000, 20000);
        Session session;
        session.cur_saup_name = "한빛레미콘";
        session.cur_japum = "레미콘";
        const QStringList text = squeezed(report::documentText(
            costStatementReport(t.db(), session, {"2026-03", "2026-04", {}, {}, false})));
        const QString all = text.join('\n');
        QVERIFY2(all.contains("[레미콘 제조 원가 명세서]"), qPrintable(all));
        QVERIFY(all.contains("기 간 : 2026-03 월부터 2026-04 월까지"));
        QVERIFY(all.contains("원 재 료 비 내 역 (kg / 원)"));
        for (const char* head : {"생산량", "원재료계", "노무비", "경 비", "제조원가", "제조단가"})
            QVERIFY2(all.contains(head), head);
        QVERIFY(all.contains("89,664 300,000 299,999 689,663 229,888"));
        QVERIFY(all.contains("232,774 700,001 700,000 1,632,775 233,254"));
        QVERIFY(all.contains("322,438 1,000,001 999,999 2,322,438 232,244"));
        QVERIFY(all.contains(
            "2026-04월 : 생산량이 없어 노무비 50,000원, 경 비 20,000원을 배부하지 못함"));
    }
};

QTEST_MAIN(CostsTest)
#include "test_costs.moc"
