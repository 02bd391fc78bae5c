/*
 * Lays out the printed tax invoice with invoicePaper on a seeded database and checks the resulting
 * page. The tests cover where the 영수 or 청구 circle falls for each invoice kind, how the x and y
 * offsets from settings move it, and which text appears on both copies of the page. sample builds
 * the invoice in memory, so nothing is saved before layout.
 */
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/database.h"
#include "core/settings.h"
#include "report/output.h"
#include "support/test_database.h"
#include "tax/invoice_report.h"
#include "tax_fixture.h"

using namespace mixdesk;

// The invoice paper laid out: the circle of 영수/청구, blank lines, and the installation's
// offsets for the pre-printed form.
class TestInvoicePaper : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }

    // Two lines, the second with no product, so the test can show that such a line leaves no trace
    // on paper while sumLines still counts its amounts.
    static Invoice sample(bool claim) {
        Invoice inv;
        inv.ilja = "2026-03-31";
        inv.kawn = "01";
        inv.ho = "02";
        inv.grcd = "A001";
        inv.claim = claim;
        inv.lines[0] = {"03/02", "25-24-150", {}, 2, 60000, 120000, 12000};
        // No product: nothing of this line prints, though its amounts are filled.
        inv.lines[1] = {"03/05", "", {}, 1, 777, 77777, 7777};
        inv.sumLines();
        return inv;
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedTaxPlant(db());
    }
    void cleanup() { tdb.reset(); }

    void circleAndOffsets_data() {
        QTest::addColumn<bool>("claim");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("upperTop");  // of the circle on the form
        // The 청구 circle sits lower on the form than 영수: 122 mm against 117.2 mm from the form's
        // top.
        QTest::newRow("청구") << true << 0.0 << 0.0 << 122.0;
        QTest::newRow("영수") << false << 0.0 << 0.0 << 117.2;
        QTest::newRow("영수 moved") << false << 1.5 << -2.0 << 117.2;
    }
    void circleAndOffsets() {
        QFETCH(bool, claim);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, upperTop);
        QTemporaryDir dir;
        // A settings file in a temporary directory, so the offsets apply to this data row only.
        Settings settings(dir.filePath("mixdesk.ini"));
        settings.setValue("print/tax_invoice_offset_x", QString::number(dx));
        settings.setValue("print/tax_invoice_offset_y", QString::number(dy));
        const report::ReportDocument doc = invoicePaper(db(), sample(claim), &settings);
        QCOMPARE(doc.pageCount(), 1);
        const report::Page& p = doc.pages.front();
        std::vector<double> tops;
        for (const report::BoxShape& b : p.boxes)
            if (b.ellipse) {
                // Each circle's left edge is the 10 mm margin plus the x offset plus 160.6 mm on
                // the form; with dx 1.5 that gives 172.1 mm.
                QVERIFY(qAbs(b.rect.left() - (10 + dx + 160.6)) < 0.01);
                // Removing the margin and the y offset leaves the position on the form, so rows
                // with offsets compare against the same upperTop.
                tops.push_back(b.rect.top() - 10 - dy);
            }
        // Two circles, one per copy.
        QCOMPARE(tops.size(), size_t(2));
        QVERIFY(qAbs(tops[0] - upperTop) < 0.01);
        // The lower copy's circle sits 147.6 mm further down.
        QVERIFY(qAbs(tops[1] - upperTop - 147.6) < 0.01);

        const QString text = report::documentText(doc);
        // The product name and standard are printed together, once per copy.
        QCOMPARE(text.count("레미콘25-24-150"), 2);
        QVERIFY(!text.contains("77,777") && !text.contains("03/05"));
        // The representative's name from the seeded plant appears once per copy.
        QCOMPARE(text.count("김대표"), 2);
    }
};

QTEST_MAIN(TestInvoicePaper)
#include "test_invoice_paper.moc"
