/*
 * Calls buildSalesList directly on an empty test database filled by row(), and checks the order of
 * plain and summary lines and the totals they carry. labels() turns the result into a comparable
 * list. Summary lines appear by their code_name caption and plain lines by ilja, which the
 * expected lists show in MM-DD form. Each test gets its own database through init and cleanup.
 */
#include <QTest>
#include <memory>

#include "books/sales_list.h"
#include "core/database.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// A sales row of `hap` won (V: kum + 10 %) for customer/site, class and day.
void row(Database& db, const QString& ilja, const QString& seq, qint64 kum,
         const QString& grcd = "A001", const QString& code = "001", const QString& cls = "S",
         const QString& remi = "0101") {
    // Every row has 1.5 m³ and 10 % VAT by integer division, so kum 10,000 gives hap 11,000; the
    // month and year columns are cut from ilja.
    db.insert("r_mast", {{"saup", "01"},
                         {"ilja", ilja},
                         {"ul", ilja.left(7)},
                         {"yun", ilja.left(4)},
                         {"seq", seq},
                         {"grcd", grcd},
                         {"grcd_name", grcd == "A001" ? "가나건설" : "다라건설"},
                         {"code", code},
                         {"code_name", "현장" + code},
                         {"remi_code", remi},
                         {"m3", 1.5},
                         {"danga", double(kum)},
                         {"vat", "V"},
                         {"kum", double(kum)},
                         {"vatkum", double(kum / 10)},
                         {"hap", double(kum + kum / 10)},
                         {"kawn_sa", cls}});
}

QStringList labels(const std::vector<SalesListRow>& rows) {
    QStringList out;
    for (const SalesListRow& r : rows) out << (r.summary ? r.code_name : r.ilja);
    return out;
}

// Returns -1 when no summary line has that caption, so a missing line fails the comparison instead
// of matching.
qint64 hapOf(const std::vector<SalesListRow>& rows, const QString& label) {
    for (const SalesListRow& r : rows)
        if (r.summary && r.code_name == label) return r.hap;
    return -1;
}

}  // namespace

// The sales list of a period with its summary lines, and the data level.
class TestSalesList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }

private slots:
    void init() { tdb = std::make_unique<test::TestDatabase>(); }
    void cleanup() { tdb.reset(); }

    void periodListSumsDaysMonthAndYearBeyondTheStart() {
        row(db(), "2025-12-31", "51", 90000);  // last year: outside every total
        row(db(), "2026-03-02", "51", 70000);  // earlier this year: in 년계 only
        row(db(), "2026-12-01", "51", 50000);  // before the start, same month: in 월계
        row(db(), "2026-12-10", "51", 10000);
        row(db(), "2026-12-10", "52", 20000);
        row(db(), "2026-12-15", "51", 30000);
        row(db(), "2026-12-25", "51", 40000);  // after the end: nowhere
        SalesListRequest r;
        r.from = "2026-12-10";
        r.to = "2026-12-20";
        const std::vector<SalesListRow> list = buildSalesList(db(), r);
        QCOMPARE(labels(list), (QStringList{"12-10", "12-10", "일계", "소계", "12-15", "일계",
                                            "소계", "월계", "년계"}));
        // Day 12-10 is 11,000 + 22,000 = 33,000. 소계 runs from the start date, reaching 66,000
        // after 12-15.
        QCOMPARE(list[2].hap, 33000LL);
        QCOMPARE(list[3].hap, 33000LL);
        QCOMPARE(list[5].hap, 33000LL);
        QCOMPARE(list[6].hap, 66000LL);
        QCOMPARE(list[7].hap, 121000LL);  // 50,000 + 60,000 and their VAT
        // 2026 up to the end date gives 70,000 + 50,000 + 60,000 = 180,000 plus VAT; the 2025 and
        // 12-25 rows are left out.
        QCOMPARE(list[8].hap, 198000LL);
        // 월계 covers four rows of 1.5 m³ each.
        QCOMPARE(list[7].m3, money::Exact(6));
    }

    void monthAndYearChangesCloseTheirTotals() {
        row(db(), "2025-12-31", "51", 10000);
        row(db(), "2026-01-02", "51", 20000);
        SalesListRequest r;
        r.from = "2025-12-01";
        r.to = "2026-01-31";
        // A month change inside the range closes 일계, 소계, 월계 and 년계 before the next day's rows;
        // here it is also a year change.
        QCOMPARE(labels(buildSalesList(db(), r)),
                 (QStringList{"12-31", "일계", "소계", "월계", "년계", "01-02", "일계", "소계",
                              "월계", "년계"}));
    }

    void customerListTotalsSitesAndCustomers() {
        row(db(), "2026-12-10", "51", 10000, "A001", "001");
        row(db(), "2026-12-11", "51", 20000, "A001", "002");
        row(db(), "2026-12-11", "52", 30000, "B001", "001");
        SalesListRequest r;
        r.kind = SalesListKind::Customer;
        r.from = "2026-12-01";
        r.to = "2026-12-31";
        const std::vector<SalesListRow> list = buildSalesList(db(), r);
        // Rows group by customer and then by site; each site is closed by 현장계 and each customer by
        // 거래처계.
        QCOMPARE(labels(list), (QStringList{"12-10", "현장계", "12-11", "현장계", "거래처계",
                                            "12-11", "현장계", "거래처계", "총합계"}));
        // A001's two sites give 11,000 + 22,000; 총합계 adds B001's 33,000 for 66,000.
        QCOMPARE(list[4].hap, 33000LL);
        QCOMPARE(list[8].hap, 66000LL);
    }

    void theDataLevelFiltersRowsAndTotals_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("month");
        // Row S is 11,000 and row T is 22,000, so the month total shows which rows a level lets
        // through.
        QTest::newRow("P hides T") << "P" << 1 << 11000LL;
        QTest::newRow("R only T") << "R" << 1 << 22000LL;
        QTest::newRow("Q everything") << "Q" << 2 << 33000LL;
    }
    void theDataLevelFiltersRowsAndTotals() {
        QFETCH(QString, level);
        QFETCH(int, rows);
        QFETCH(qint64, month);
        row(db(), "2026-12-10", "51", 10000, "A001", "001", "S");
        row(db(), "2026-12-10", "52", 20000, "B001", "001", "T");
        for (const SalesListKind kind :
             {SalesListKind::Period, SalesListKind::Customer, SalesListKind::Product}) {
            SalesListRequest r;
            r.kind = kind;
            r.from = r.to = "2026-12-10";
            r.level = level;
            const std::vector<SalesListRow> list = buildSalesList(db(), r);
            int plain = 0;
            for (const SalesListRow& x : list) plain += x.summary ? 0 : 1;
            // The plain-row count is checked for all three kinds, but 월계 is checked only in the
            // period list.
            QCOMPARE(plain, rows);
            if (kind == SalesListKind::Period) QCOMPARE(hapOf(list, "월계"), month);
        }
    }
};

QTEST_GUILESS_MAIN(TestSalesList)
#include "test_sales_list.moc"
