/*
 * Runs the mixdesk-cli binary as a separate process against a seeded test database and checks its
 * exit codes, output and error text. The commands cover moving book rows, saving, listing,
 * exporting, approving and deleting invoices, copying marks back and printing. Each test seeds
 * rows through the database handle, drives the binary through cli or runCliTogether, then reads
 * tables with openRows. In these tests exit code 0 means success and 2 a refusal, and badInput
 * requires a single-line message for every refusal. The glyph helpers read a printed PDF back with
 * pdftotext so box positions can be measured in millimetres.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/database.h"
#include "etax_fixture.h"
#include "support/test_database.h"
#include "tax_fixture.h"

using namespace mixdesk;

namespace {

// One character read back from a PDF: its centre in mm from the page's left and top edge.
struct Glyph {
    QChar c;
    double x, y;
};

// The characters of the first page with their positions (pdftotext -bbox gives words; a word's
// characters are spread evenly over its width).
std::vector<Glyph> glyphs(const QString& pdf) {
    // Only the first page, written to standard output; the wait is up to 30 s, and if pdftotext
    // cannot start the output is empty and no glyphs come back.
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    // pdftotext gives points; 25.4/72 converts one point to millimetres, so 72 pt is 25.4 mm.
    const double mm = 25.4 / 72;
    std::vector<Glyph> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString text = m.captured(5);
        const double x0 = m.captured(1).toDouble(), x1 = m.captured(3).toDouble();
        // y is the centre of the word's box, shared by all its characters.
        const double y = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 * mm;
        // Each character gets an equal share of the word's width: for a four-character word 40 pt
        // wide, the third character's centre is x0 + 10×2.5 = x0+25 pt.
        const double w = (x1 - x0) / text.size();
        for (int i = 0; i < text.size(); ++i)
            out.push_back({text.at(i), (x0 + w * (i + 0.5)) * mm, y});
    }
    return out;
}

// What the row of boxes starting at `left` (mm on the form, before the 10 mm margin) shows.
QString boxRow(const std::vector<Glyph>& g, double top, double left, int count) {
    // Starts as underscores, one per box, so an empty box shows as _ in the expected strings.
    QString out(count, QChar('_'));
    for (const Glyph& c : g) {
        const double formY = c.y - 10, formX = c.x - 10;
        // A glyph belongs to the row if its centre lies between 1 mm above top and 6 mm below it.
        if (formY < top - 1 || formY > top + 6) continue;
        // Boxes are 3.17 mm wide: a glyph 7 mm right of left falls in box int(7/3.17) = 2.
        const double i = (formX - left) / 3.17;
        if (i < 0 || i >= count) continue;
        // A later glyph in the same box overwrites an earlier one.
        out[int(i)] = c.c;
    }
    return out;
}

// The characters within the band, from left to right.
QString charAt(const std::vector<Glyph>& g, double top, double left, double width) {
    std::vector<Glyph> in;
    for (const Glyph& c : g)
        if (c.y - 10 > top - 1 && c.y - 10 < top + 6 && c.x - 10 >= left &&
            c.x - 10 <= left + width)
            in.push_back(c);
    // Sorted by x, so the string reads left to right whatever order pdftotext gave the words in.
    std::sort(in.begin(), in.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
    QString out;
    for (const Glyph& c : in) out += c.c;
    return out;
}

}  // namespace

// `mixdesk-cli tax-move`, `invoice ...` and the invoice printouts, run as the real binary.
class TestTaxCli : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> tdb;
    Database& db() { return tdb->db(); }
    // Every call runs the binary against this test's own database URL.
    test::CliResult cli(const QStringList& args) { return test::runCli(tdb->url(), args); }
    // seq=tax_seq per row, ordered by seq; an open row shows nothing after '='.
    QStringList openRows(const QString& table) {
        Query q = db().query("select seq, tax_seq from " + table + " order by seq");
        QStringList out;
        while (q.next()) out << q.text(0) + "=" + q.text(1);
        return out;
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        test::seedTaxPlant(db());
    }
    void cleanup() { tdb.reset(); }

    void moveInvoiceListDelete() {
        // Rows 01 to 04; only row 02 has another standard, and rows 01 and 04 share site 001.
        const char* sites[] = {"001", "002", "003", "001"};
        for (int i = 0; i < 4; ++i)
            test::bookRow(db(), "r_mast", "2026-03-02", QString("0%1").arg(i + 1), "A001", sites[i],
                          i == 1 ? "25-21-120" : "25-24-150", 2, 60000);
        const QStringList period = {"--from", "2026-03-01", "--to", "2026-03-31"};
        // --row takes date:seq, and a seq of 2 also picks row 02; the output is the count of rows
        // moved.
        test::CliResult r = cli(QStringList{"tax-move", "--book", "tax"} + period +
                                QStringList{"--row", "2026-03-02:01", "2026-03-02:2"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("2\n"));
        // Moving everything again clashes on row 01: nothing of this move is written.
        r = cli(QStringList{"tax-move", "--book", "tax", "--all"} + period);
        // The clash names the customer's code and name and leaves tax_mast with only the two rows
        // already moved.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("'A001' : '한빛건설'") && r.err.contains("자료가 이미 존재합니다."),
                 qPrintable(r.err));
        QCOMPARE(db().scalar("select count(*) from tax_mast").toInt(), 2);
        r = cli(
            QStringList{"tax-move", "--book", "tax", "--row", "2026-03-02:03", "2026-03-02:04"} +
            period);
        QCOMPARE(r.out, QString("2\n"));

        // Site 000: the 'G' sites' rows 01, 02, 04; 03 (site 003, 'H') stays open.
        const QStringList save =
            QStringList{"invoice",    "save",       "--book", "tax",    "--date",
                        "2026-03-31", "--customer", "A001",   "--site", "000"} +
            period;
        // The output gives kawn, ho, supply, VAT and total: rows 01, 02 and 04 at 2×60000 give
        // 360000, 36000 VAT and 396000.
        r = cli(save + QStringList{"--lines", "4"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("01,01,360000,36000,396000\n"));
        // Row 03 stays without a mark.
        QCOMPARE(openRows("tax_mast"), (QStringList{"01=01-01", "02=01-01", "03=", "04=01-01"}));
        // Nothing open is left for site 000.
        r = cli(save);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.trimmed().endsWith("이동할 자료가 없습니다."));

        // The union book takes the invoiced rows only.
        r = cli(QStringList{"tax-move", "--book", "union", "--all"} + period);
        // Three rows, the ones marked 01-01; in jo_mast they carry no mark.
        QCOMPARE(r.out, QString("3\n"));
        QCOMPARE(openRows("jo_mast"), (QStringList{"01=", "02=", "04="}));

        // The statement lists the covered rows with a site column (the remark names no one
        // site) and their total, then the summary by standard and price.
        r = cli({"report", "invoice-statement", "--book", "tax", "--date", "2026-03-31", "--kawn",
                 "01", "--ho", "01", "--text"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("현장명 : 현장통합") && r.out.count("강남 오피스텔") == 2 &&
                     r.out.count("서초 아파트") == 1 && !r.out.contains("판교 사옥") &&
                     r.out.contains("396,000") && r.out.contains("규 격 별   집 계"),
                 qPrintable(r.out));

        r = cli(QStringList{"report", "invoice-list", "--book", "tax", "--by", "customer",
                            "--customer", "A001", "--site", "000", "--text"} +
                period);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("01 - 01 2026-03-31 한빛건설") &&
                     r.out.contains("합  계 360,000 36,000 396,000"),
                 qPrintable(r.out));

        r = cli({"invoice", "list", "--book", "tax", "--year", "2026"});
        QCOMPARE(r.out, QString("ilja,kawn,ho,grcd,code,hap_kum,hap_vatkum,hap\n"
                                "2026-03-31,01,01,A001,000,360000,36000,396000\n"));
        // Deleting frees all three rows, and the list is left with only its header line.
        r = cli({"invoice", "delete", "--book", "tax", "--date", "2026-03-31", "--kawn", "01",
                 "--ho", "01"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(openRows("tax_mast"), (QStringList{"01=", "02=", "03=", "04="}));
        QCOMPARE(cli({"invoice", "list", "--book", "tax", "--year", "2026"}).out.count('\n'), 1);
    }

    // The electronic path by the real binary: the document of one invoice, the approval
    // number, then the lock; the period's export passes approved invoices over and refuses a
    // buyer whose number fails the check, naming the customer.
    void electronicPath() {
        // B001 gets no valid number, as the check command at the end shows with its empty saupja.
        test::validBusinessNumbers(db());
        test::bookRow(db(), "r_mast", "2026-03-02", "01", "A001", "001", "25-24-150", 2, 60000);
        test::bookRow(db(), "r_mast", "2026-03-02", "02", "B001", "001", "25-24-150", 1, 60000);
        const QStringList period = {"--from", "2026-03-01", "--to", "2026-03-31"};
        QCOMPARE(cli(QStringList{"tax-move", "--book", "tax", "--all"} + period).exitCode, 0);
        QCOMPARE(cli(QStringList{"invoice", "save", "--book", "tax", "--date", "2026-03-31",
                                 "--customer", "A001", "--site", "001"} +
                     period)
                     .out,
                 QString("01,01,120000,12000,132000\n"));
        const QStringList invoice = {"--book", "tax", "--date", "2026-03-31",
                                     "--kawn", "01",  "--ho",   "01"};
        QTemporaryDir out;
        const QString file = out.filePath("a.xml");
        // A single-invoice export prints the file path on success.
        test::CliResult r = cli(QStringList{"invoice", "export", "--xml", file} + invoice);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, file + "\n");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const test::ReadBack x =
            test::readBack(f.readAll(),
                           "urn:kr:or:kec:standard:Tax:"
                           "ReusableAggregateBusinessInformationEntitySchemaModule:1:0");
        QCOMPARE(x.text("TaxInvoice/TaxInvoiceTradeSettlement/InvoiceeParty/ID"),
                 QString("1048137225"));
        QCOMPARE(x.text("TaxInvoice/TaxInvoiceTradeSettlement/SpecifiedMonetarySummation/"
                        "GrandTotalAmount"),
                 QString("132000"));

        // A short number and one ending in a letter both fail with the same 24-digit message and
        // exit code 2.
        for (const char* bad : {"1234", "20260331410000123456789X"}) {
            r = cli(QStringList{"invoice", "approval", "--number", bad} + invoice);
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.trimmed().endsWith(": 승인번호는 숫자 24자리입니다."),
                     qPrintable(r.err));
        }
        r = cli(QStringList{"invoice", "approval", "--number", "202603314100001234567890"} +
                invoice);
        QCOMPARE(r.exitCode, 0);
        // The output gives kawn, ho and the stored number.
        QCOMPARE(r.out, QString("01,01,202603314100001234567890\n"));
        r = cli(QStringList{"invoice", "delete"} + invoice);
        QCOMPARE(r.exitCode, 2);
        // The error must be one plain line with no carriage return.
        QVERIFY2(r.err.contains("승인번호를 받은 세금계산서") && !r.err.contains('\r'),
                 qPrintable(r.err));
        // Row 01 keeps its mark after the refused delete; row 02, of B001, has not been invoiced
        // yet.
        QCOMPARE(openRows("tax_mast"), (QStringList{"01=01-01", "02="}));
        r = cli(QStringList{"report", "invoice-list", "--book", "tax", "--text"} + period);
        QVERIFY2(r.out.contains("승인 202603314100001234567890"), qPrintable(r.out));
        r = cli(QStringList{"report", "tax-statements", "--book", "tax", "--text"} + period);
        QVERIFY2(r.out.contains("전자발행 승인 202603314100001234567890"), qPrintable(r.out));

        // Approved: nothing left to export.
        QTemporaryDir folder;
        // The only invoice is approved, so the folder export writes and prints nothing and exits
        // with 0.
        r = cli(QStringList{"invoice", "export", "--book", "tax", "--folder", folder.path()} +
                period);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());
        QCOMPARE(cli(QStringList{"invoice", "save", "--book", "tax", "--date", "2026-03-31",
                                 "--customer", "B001", "--site", "001"} +
                     period)
                     .exitCode,
                 0);
        // B001's new invoice fails the number check: the refusal names the customer and the folder
        // stays empty.
        r = cli(QStringList{"invoice", "export", "--book", "tax", "--folder", folder.path()} +
                period);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("B001 대한토건"), qPrintable(r.err));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());

        r = cli({"check", "business-numbers"});
        QCOMPARE(r.exitCode, 0);
        // Lists as CSV the customers whose number fails; only B001 is listed, with an empty
        // number.
        QCOMPARE(r.out, QString("grcd,name,saupja\nB001,대한토건,\n"));
        // Giving both --xml and --folder is refused.
        r = cli(QStringList{"invoice", "export", "--xml", file, "--folder", folder.path()} +
                invoice);
        QCOMPARE(r.exitCode, 2);
    }

    // Two clerks at once: one deletes an invoice while the other records its approval. Either
    // the approval comes first and the delete is refused, or the delete comes first and the
    // approval finds no invoice; never both, never a database error.
    void approvalAgainstDelete() {
        test::validBusinessNumbers(db());
        const QStringList invoice = {"--book", "tax", "--date", "2026-03-31",
                                     "--kawn", "03",  "--ho",   "12"};
        // Three rounds, each from a freshly saved invoice, so that either order can show up.
        for (int round = 0; round < 3; ++round) {
            db().exec("delete from tax");
            db().exec("delete from tax_mast");
            test::bookRow(db(), "tax_mast", "2026-03-02", "01", "A001", "001", "25-24-150", 2,
                          60000);
            QCOMPARE(InvoiceService(db(), BookKind::Tax)
                         .save(test::oneLineInvoice("2026-03-31", {{"2026-03-02", "01"}}), false)
                         .status,
                     InvoiceOutcome::Saved);
            // Both commands start together, and the database decides which one goes first.
            const std::vector<test::CliResult> r = test::runCliTogether(
                tdb->url(),
                {QStringList{"invoice", "approval", "--number", "202603314100001234567890"} +
                     invoice,
                 QStringList{"invoice", "delete"} + invoice});
            // One command must exit with 0 and the other with 2; a sum of 2 could also be 1+1,
            // which the second condition excludes.
            QVERIFY2(r[0].exitCode + r[1].exitCode == 2 && r[0].exitCode != 1,
                     qPrintable(r[0].err + r[1].err));
            // If the approval won, the invoice stays and row 01 keeps its mark; otherwise the
            // delete won and the row is open.
            const bool approved = r[0].exitCode == 0;
            QCOMPARE(db().scalar("select count(*) from tax").toInt(), approved ? 1 : 0);
            QCOMPARE(openRows("tax_mast"), QStringList{approved ? "01=03-12" : "01="});
        }
    }

    // The marks go back into the sales book; the count is of the sales rows marked.
    void copyInvoiceMarks() {
        test::bookRow(db(), "r_mast", "2026-03-02", "01", "A001", "001", "25-24-150", 2, 60000);
        test::bookRow(db(), "r_mast", "2026-03-02", "02", "A001", "001", "25-21-120", 2, 60000);
        // Only the tax row carries invoice mark 01-01; both sales rows carry none.
        test::bookRow(db(), "tax_mast", "2026-03-02", "01", "A001", "001", "25-24-150", 2, 60000,
                      "2026-03-31", "01-01");
        const test::CliResult r =
            cli({"copy-invoice-marks", "--from", "2026-03-01", "--to", "2026-03-31"});
        QCOMPARE(r.exitCode, 0);
        // One sales row is marked, since only row 01 has a marked twin in tax_mast.
        QCOMPARE(r.out, QString("1\n"));
        QCOMPARE(openRows("r_mast"), (QStringList{"01=01-01", "02="}));
        // The sales row now counts as issued, the other one as unissued.
        const QStringList period = {"--from", "2026-03-01", "--to", "2026-03-31", "--text"};
        // Each register must list one standard and must not show the other.
        for (const auto& [name, listed, left] :
             {std::tuple{"issued-register", "25-24-150", "25-21-120"},
              std::tuple{"unissued-register", "25-21-120", "25-24-150"}}) {
            const test::CliResult reg = cli(QStringList{"report", name} + period);
            QCOMPARE(reg.exitCode, 0);
            QVERIFY2(reg.out.contains(QString("03-02 한빛건설 강남 오피스텔 ") + listed) &&
                         !reg.out.contains(left),
                     qPrintable(reg.out));
        }
    }

    // Two clerks move the same rows at once: one moves them, the other is told they are
    // there already; never a database error.
    void twoClerksMoveOnePeriod() {
        // Twenty rows, all of which both moves try to write.
        for (int i = 1; i <= 20; ++i)
            test::bookRow(db(), "r_mast", "2026-03-02", QString("%1").arg(i, 2, 10, QChar('0')),
                          "A001", "001", "25-24-150", 2, 60000);
        const QStringList move = {"tax-move",   "--book", "tax",        "--from",
                                  "2026-03-01", "--to",   "2026-03-31", "--all"};
        for (int round = 0; round < 3; ++round) {
            // Each round empties tax_mast so that both moves start from the same state.
            db().exec("delete from tax_mast");
            QStringList codes;
            for (const test::CliResult& r : test::runCliTogether(tdb->url(), {move, move})) {
                codes << QString::number(r.exitCode);
                if (r.exitCode == 2)
                    QVERIFY2(r.err.contains("자료가 이미 존재합니다."), qPrintable(r.err));
            }
            // Sorted because the winner varies; one 0 and one 2, and the count shows that all 20
            // rows were moved once.
            codes.sort();
            QCOMPARE(codes, (QStringList{"0", "2"}));
            QCOMPARE(db().scalar("select count(*) from tax_mast").toInt(), 20);
        }
    }

    // A typed "1" and "2" find invoice 01-02, and only that one goes.
    void deleteByTypedNumber() {
        // Two invoices inserted directly, 01-01 for B001 and 01-02 for A001; tax row 01 is marked
        // 01-02.
        for (const auto& [ho, grcd] : {std::pair{"01", "B001"}, std::pair{"02", "A001"}})
            db().insert("tax",
                        {{"ilja", "2026-03-31"}, {"kawn", "01"}, {"ho", ho}, {"grcd", grcd}});
        test::bookRow(db(), "tax_mast", "2026-03-02", "01", "A001", "001", "25-24-150", 2, 60000,
                      "2026-03-31", "01-02");
        // kawn 1 and ho 2 must find 01 and 02, as the output confirms.
        test::CliResult r = cli({"invoice", "delete", "--book", "tax", "--date", "2026-03-31",
                                 "--kawn", "1", "--ho", "2"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString("01,02\n"));
        QCOMPARE(openRows("tax_mast"), QStringList{"01="});
        r = cli({"invoice", "list", "--book", "tax", "--year", "2026"});
        // 01-01 remains, with an empty code and zero totals as inserted.
        QCOMPARE(r.out, QString("ilja,kawn,ho,grcd,code,hap_kum,hap_vatkum,hap\n"
                                "2026-03-31,01,01,B001,,0,0,0\n"));
    }

    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("sales book") << QStringList{"tax-move",   "--book", "sales",      "--from",
                                                   "2026-03-01", "--to",   "2026-03-31", "--all"};
        // Neither --all nor --row is given.
        QTest::newRow("no rows chosen") << QStringList{
            "tax-move", "--book", "tax", "--from", "2026-03-01", "--to", "2026-03-31"};
        // A row with no :seq part.
        QTest::newRow("bad row") << QStringList{"tax-move",   "--book",     "tax",
                                                "--from",     "2026-03-01", "--to",
                                                "2026-03-31", "--row",      "2026-03-02"};
        QTest::newRow("no such row")
            << QStringList{"tax-move", "--book",     "tax",   "--from",       "2026-03-01",
                           "--to",     "2026-03-31", "--row", "2026-03-09:01"};
        // No customer or site is given.
        QTest::newRow("invoice by date only")
            << QStringList{"invoice",    "save",   "--book",     "tax",  "--date",
                           "2026-03-31", "--from", "2026-03-01", "--to", "2026-03-31"};
        QTest::newRow("marks backwards")
            << QStringList{"copy-invoice-marks", "--from", "2026-03-31", "--to", "2026-03-01"};
        // A month instead of a full date.
        QTest::newRow("marks by month")
            << QStringList{"copy-invoice-marks", "--from", "2026-03", "--to", "2026-03-31"};
        QTest::newRow("register level")
            << QStringList{"report",     "sales-register", "--book",     "tax",     "--from",
                           "2026-03-01", "--to",           "2026-03-31", "--level", "X"};
        QTest::newRow("register book")
            << QStringList{"report", "tax-summary", "--book", "sales",
                           "--from", "2026-03-01",  "--to",   "2026-03-31"};
        QTest::newRow("list by customer without one")
            << QStringList{"report",     "invoice-list", "--book",     "tax",  "--from",
                           "2026-03-01", "--to",         "2026-03-31", "--by", "customer"};
        QTest::newRow("move backwards") << QStringList{
            "tax-move", "--book", "tax", "--from", "2026-03-31", "--to", "2026-03-01", "--all"};
        QTest::newRow("no such invoice")
            << QStringList{"invoice",    "delete", "--book", "tax",  "--date",
                           "2026-03-31", "--kawn", "01",     "--ho", "01"};
    }
    void badInput() {
        QFETCH(QStringList, args);
        const test::CliResult r = cli(args);
        QCOMPARE(r.exitCode, 2);
        // Every bad input gives exit code 2 and an error of at most one line.
        QCOMPARE(r.err.trimmed().count('\n'), 0);
    }

    // The amounts in the boxes of both copies, read back from the PDF: 1,234,567 leaves 4
    // blank boxes and fills the seven rightmost supply boxes; 123,457 the six rightmost VAT
    // boxes. The book number and the registration digits sit in their boxes too.
    void printedBoxes() {
        // Book number 03-12 inserted directly with seven-digit amounts, large enough to fill the
        // boxes.
        RowValues v = {{"ilja", "2026-03-31"}, {"kawn", "03"},           {"ho", "12"},
                       {"seq", "12-3456"},     {"grcd", "A001"},         {"code", "001"},
                       {"ul_1", "03/02"},      {"japum_1", "25-24-150"}, {"m3_1", 20.5},
                       {"danga_1", 60223.0},   {"kum_1", 1234567.0},     {"vatkum_1", 123457.0},
                       {"hap_kum", 1234567.0}, {"hap_vatkum", 123457.0}, {"hap", 1358024.0},
                       {"youngsu", "1"},       {"jungsang", "0"},        {"bigo", "강남 오피스텔"}};
        db().insert("tax", v);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("invoice.pdf");
        const test::CliResult r = cli({"report", "invoice", "--book", "tax", "--date", "2026-03-31",
                                       "--kawn", "03", "--ho", "12", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const std::vector<Glyph> g = glyphs(pdf);
        // 73.6 and 220.9 mm are the box rows of the upper and lower copies, 147.3 mm apart.
        for (double top : {73.6, 220.9}) {
            QCOMPARE(charAt(g, top, 28.8, 7.7), QString("4"));
            // A digit's box is (x-36.8)/3.17, so the leading 1 sits near 36.8+3×3.17 = 46.3 mm.
            QCOMPARE(boxRow(g, top, 36.8, 10), QString("___1234567"));
            QCOMPARE(boxRow(g, top, 68.3, 9), QString("___123457"));
        }
        // The kawn and ho parts of the book number sit side by side in the header band at 16.7 mm.
        QCOMPARE(charAt(g, 16.7, 165.6, 7.7), QString("03"));
        QCOMPARE(charAt(g, 16.7, 176.5, 7.7), QString("12"));
        // The registration digits, read from a 75 mm band without separators.
        QCOMPARE(charAt(g, 32.0, 111.7, 75), QString("1234567890"));
        // The grand total 1234567+123457 = 1358024, printed with grouping.
        QCOMPARE(charAt(g, 121.4, 9.8, 28.0), QString("1,358,024"));

        // The statement of the same invoice must also print; only its exit code is checked.
        const QString st = dir.filePath("statement.pdf");
        QCOMPARE(cli({"report", "invoice-statement", "--book", "tax", "--date", "2026-03-31",
                      "--kawn", "03", "--ho", "12", "--pdf", st})
                     .exitCode,
                 0);
    }
};

QTEST_GUILESS_MAIN(TestTaxCli)
#include "test_tax_cli.moc"
