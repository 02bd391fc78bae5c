#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "report/output.h"
#include "support/test_database.h"
#include "tax/tax_register_report.h"
#include "tax/tax_registers.h"
#include "tax_fixture.h"

using namespace mixdesk;

namespace {

// "seq=tax_ilja/tax_seq" of the sales rows of a day.
QStringList salesMarks(Database& db, const QString& day) {
    Query q =
        db.query("select seq, tax_ilja, tax_seq from r_mast where ilja = ? order by seq", {day});
    QStringList out;
    while (q.next()) out << q.text(0) + "=" + q.text(1) + "/" + q.text(2);
    return out;
}

// Makes every update of the sales row numbered `seq` fail in the database.
void failUpdatesOf(Database& db, const QString& seq) {
    if (db.backend() == Backend::Sqlite) {
        db.exec("create trigger no_mark before update on r_mast when new.seq = '" + seq +
                "' begin select raise(abort, 'locked'); end");
    } else {
        db.exec(
            "create function no_mark() returns trigger language plpgsql as $$ begin if "
            "new.seq = '" +
            seq + "' then raise exception 'locked'; end if; return new; end $$");
        db.exec(
            "create trigger no_mark before update on r_mast for each row execute function "
            "no_mark()");
    }
}

// The printed lines that hold `needle`, in order, across pages.
QStringList linesWith(const QString& text, const QString& needle) {
    QStringList out;
    for (const QString& l : text.split('\n'))
        if (l.contains(needle)) out << l.simplified();
    return out;
}

const TaxRegisterPeriod kMarch{"2026-03-01", "2026-03-31", BookKind::Tax, {}, {}, false};

}  // namespace

// The registers of the tax and union books and the marks copied back into the sales book.
class TestTaxRegisters : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    void row(const QString& table, const QString& day, const QString& seq,
             const QString& taxIlja = {}, const QString& taxSeq = {}) {
        test::bookRow(db(), table, day, seq, "A001", "001", "25-24-150", 2, 60000, taxIlja, taxSeq);
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedTaxPlant(db());
    }
    void cleanup() { tdb.reset(); }

    // A marked tax-book row of customer `grcd_name`, class `cls`, site `site`.
    void taxRow(const QString& seq, const QString& cls, const QString& name, const QString& site,
                const QString& standard, double m3, double danga, const QString& mark) {
        test::bookRow(db(), "tax_mast", "2026-03-02", seq, "A001", "001", standard, m3, danga,
                      "2026-03-31", mark);
        db().exec("update tax_mast set kawn_sa = ?, grcd_name = ?, code_name = ? where seq = ?",
                  {cls, name, site, seq});
    }

    // The marks of the period's invoiced tax rows land on their sales twins; an open tax row,
    // a tax row without a twin and a day outside the period mark nothing. A failure on the
    // third row leaves the sales book as it was.
    void copyMarks() {
        for (const char* seq : {"01", "02", "03", "04"}) row("r_mast", "2026-03-02", seq);
        row("r_mast", "2026-04-01", "01");
        row("tax_mast", "2026-03-02", "01", "2026-03-31", "01-01");
        row("tax_mast", "2026-03-02", "02", "2026-03-31", "01-02");
        row("tax_mast", "2026-03-02", "03");
        row("tax_mast", "2026-03-02", "04", "2026-03-31", "01-02");
        row("tax_mast", "2026-03-02", "09", "2026-03-31", "01-02");
        row("tax_mast", "2026-04-01", "01", "2026-04-30", "02-01");

        failUpdatesOf(db(), "04");
        QVERIFY_THROWS_EXCEPTION(DbError, copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"));
        QCOMPARE(salesMarks(db(), "2026-03-02"), (QStringList{"01=/", "02=/", "03=/", "04=/"}));

        db().exec("drop trigger no_mark" +
                  QString(db().backend() == Backend::Sqlite ? "" : " on r_mast"));
        QCOMPARE(copyInvoiceMarks(db(), "2026-03-01", "2026-03-31"), 3);
        QCOMPARE(salesMarks(db(), "2026-03-02"),
                 (QStringList{"01=2026-03-31/01-01", "02=2026-03-31/01-02", "03=/",
                              "04=2026-03-31/01-02"}));
        QCOMPARE(salesMarks(db(), "2026-04-01"), QStringList{"01=/"});
    }

    // Kind 11 lists class T first, then S, L, K; a public-sector line names its invoice's
    // first site in parentheses, cut to 30 characters; the date and name print once per
    // invoice date and name. Kind 10 leaves out every K line and prints them on every line.
    // A line of quantity 0 shows 0 as its unit price.
    void salesRegister() {
        taxRow("01", "K", "서울특별시교육청", "서울가락초등학교 증축공사 및 리모델링 제2공구",
               "25-24-150", 10, 60000, "01-01");
        taxRow("02", "L", "한국토지주택공사", "판교", "25-24-150", 5, 60000, "01-02");
        taxRow("03", "S", "한빛건설", "강남", "25-21-120", 2, 55000, "01-03");
        taxRow("04", "S", "한빛건설", "강남", "25-24-150", 3, 60000, "01-03");
        taxRow("05", "T", "김민수", "자택", "25-21-120", 0, 0, "01-04");
        db().exec("update tax_mast set kum = 5000, hap = 5000 where seq = '05'");
        Session s;
        const QString text = report::documentText(salesRegisterReport(db(), s, kMarch));
        const QStringList lines = linesWith(text, "2026-03-31");
        QCOMPARE(
            lines,
            (QStringList{"2026-03-31 까지 V.A.T 별도", "2026-03-31 김민수 25-21-120 0.00 0 5,000 0",
                         "2026-03-31 한빛건설 25-21-120 2.00 55,000 110,000 11,000",
                         "2026-03-31 한국토지주택공사 25-24-150 5.00 60,000 300,000 30,000",
                         "2026-03-31 서울특별시교육청(서울가락초등학교 증축공사 및 "
                         "리모델링 25-24-150 10.00 60,000 600,000 60,000"}));
        QVERIFY2(text.contains("25-24-150 3.00 60,000 180,000 18,000"), qPrintable(text));

        const QString byStandard = report::documentText(standardSummaryReport(db(), s, kMarch));
        QVERIFY2(!byStandard.contains("서울특별시교육청"), qPrintable(byStandard));
        QCOMPARE(linesWith(byStandard, "한빛건설").size(), 2);
        QVERIFY2(byStandard.contains("[ 총   합   계 ] 10.00 595,000 59,000"),
                 qPrintable(byStandard));
    }

    // A public-sector invoice over several standards and sites names its first site (by name)
    // on each of its lines; another invoice's sites do not reach it.
    void salesRegisterNamesTheInvoicesFirstSite() {
        taxRow("01", "K", "서울시청", "나동 신축", "25-24-150", 1, 60000, "01-01");
        taxRow("02", "K", "서울시청", "가동 신축", "25-21-120", 1, 55000, "01-01");
        taxRow("03", "K", "서울시청", "다동 신축", "25-24-150", 1, 60000, "01-01");
        taxRow("04", "K", "서울시청", "가가 보수", "25-24-150", 1, 60000, "01-02");
        Session s;
        const QString text = report::documentText(salesRegisterReport(db(), s, kMarch));
        QCOMPARE(
            linesWith(text, "서울시청"),
            (QStringList{"2026-03-31 서울시청(가동 신축) 25-21-120 1.00 55,000 55,000 5,500",
                         "2026-03-31 서울시청(가가 보수) 25-24-150 1.00 60,000 60,000 6,000"}));
        // Both lines of the first invoice stand under one name.
        QCOMPARE(linesWith(text, "[ 계 ]"),
                 (QStringList{"[ 계 ] 3.00 175,000 17,500", "[ 계 ] 1.00 60,000 6,000"}));
    }

    // Kind 5 counts the invoices per customer and site of the level's classes only.
    void invoiceSummaryLevels_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("customers");
        QTest::newRow("P hides T") << "P" << QStringList{"한빛건설 강남 김대표"};
        QTest::newRow("Q shows all") << "Q" << QStringList{"김민수 자택", "한빛건설 강남 김대표"};
        QTest::newRow("R only T") << "R" << QStringList{"김민수 자택"};
    }
    void invoiceSummaryLevels() {
        QFETCH(QString, level);
        QFETCH(QStringList, customers);
        db().insert("customer",
                    {{"saup", "01"}, {"grcd", "C001"}, {"name", "김민수"}, {"kawn_sa", "T"}});
        const struct {
            const char *ilja, *ho, *grcd, *name, *site;
            double kum;
        } invoices[] = {{"2026-03-05", "01", "A001", "한빛건설", "강남", 100000},
                        {"2026-03-09", "02", "A001", "한빛건설", "강남", 200000},
                        {"2026-03-09", "03", "C001", "김민수", "자택", 50000},
                        {"2026-04-01", "04", "C001", "김민수", "자택", 70000}};
        for (const auto& i : invoices)
            db().insert("tax", {{"ilja", i.ilja},
                                {"kawn", "01"},
                                {"ho", i.ho},
                                {"grcd", i.grcd},
                                {"grcd_name", i.name},
                                {"code", "001"},
                                {"code_name", i.site},
                                {"hap_kum", i.kum},
                                {"hap_vatkum", i.kum / 10},
                                {"hap", i.kum * 1.1}});
        Session s;
        s.login_level = level;
        const QString text = report::documentText(invoiceSummaryReport(db(), s, kMarch));
        QStringList found;
        for (const QString& l : text.split('\n'))
            if (l.contains("한빛건설") || l.contains("김민수")) found << l.simplified();
        QCOMPARE(found.size(), customers.size());
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(found[i].contains(customers[i]), qPrintable(found[i]));
        const bool a = level != "R", c = level != "P";
        if (a) QVERIFY(text.contains("123-45-67890 2 300,000 30,000"));
        if (c) QVERIFY(text.contains("김민수 자택") && text.contains(" 1 50,000 5,000"));
        const QString total = QString("[ 합   계 ] %1 %2")
                                  .arg(a * 2 + c)
                                  .arg(QLocale(QLocale::English).toString(a * 300000 + c * 50000));
        QVERIFY2(text.contains(total), qPrintable(text));
    }

    // Kind 6: consecutive lines of one customer and site print the names once, also across a
    // page break; each invoice ends with its sums.
    void issuedStatementsNamesOnce() {
        for (int i = 1; i <= 40; ++i)
            test::bookRow(db(), "tax_mast", "2026-03-02", QString("%1").arg(i, 2, 10, QChar('0')),
                          "A001", i <= 39 ? "001" : "002", "25-24-150", 1, 60000, "2026-03-31",
                          "01-01");
        Session s;
        const report::ReportDocument doc = issuedStatementsReport(db(), s, kMarch);
        QVERIFY(doc.pages.size() > 1);
        const QString text = report::documentText(doc);
        QCOMPARE(text.count("강남 오피스텔"), 1);
        QCOMPARE(text.count("서초 아파트"), 1);
        QCOMPARE(text.count("한빛건설"), 2);
        QVERIFY2(text.contains("[ 합   계 ] 40.00 2,400,000 240,000 2,640,000"), qPrintable(text));
    }

    // Kinds 12 and 14: an invoice date means issued, NULL unissued; the empty text is in
    // neither. Classes print T first, each on its own page, sites with a subtotal.
    void salesBookRegisters_data() {
        QTest::addColumn<bool>("issued");
        QTest::addColumn<QStringList>("standards");
        QTest::newRow("issued") << true << QStringList{"25-21-120", "25-27-210"};
        QTest::newRow("unissued") << false << QStringList{"25-24-150"};
    }
    void salesBookRegisters() {
        QFETCH(bool, issued);
        QFETCH(QStringList, standards);
        const struct {
            const char *seq, *standard, *mark, *cls;
        } rows[] = {{"01", "25-21-120", "2026-03-31", "S"},
                    {"02", "25-24-150", nullptr, "S"},
                    {"03", "25-27-180", "", "S"},
                    {"04", "25-27-210", "2026-03-31", "T"}};
        for (const auto& r : rows) {
            test::bookRow(db(), "r_mast", "2026-03-02", r.seq, "A001", "001", r.standard, 2, 60000);
            db().exec("update r_mast set kawn_sa = ? where seq = ?", {r.cls, r.seq});
            if (r.mark) db().exec("update r_mast set tax_ilja = ? where seq = ?", {r.mark, r.seq});
        }
        Session s;
        const report::ReportDocument doc = salesBookRegisterReport(db(), s, kMarch, issued);
        const QString text = report::documentText(doc);
        QStringList found;
        for (const char* st : {"25-21-120", "25-24-150", "25-27-180", "25-27-210"})
            if (text.contains(st)) found << st;
        std::sort(standards.begin(), standards.end());
        QCOMPARE(found, standards);
        QCOMPARE(doc.pages.size(), qsizetype(standards.size()));
        QVERIFY(text.contains(issued ? "[세금계산서 발행 대장]" : "[세금계산서 미발행 대장]"));
        QCOMPARE(text.count("소      계 2.00 120,000 12,000 132,000"), standards.size());
        if (issued) QVERIFY(text.indexOf("25-27-210") < text.indexOf("25-21-120"));
    }
};

QTEST_GUILESS_MAIN(TestTaxRegisters)
#include "test_tax_registers.moc"
