/*
 * Runs the command-line binary against a fresh test database and checks its stdout, stderr, exit
 * code and the stored r_wonga rows. One test sets, shows and replaces a month of costs. A
 * data-driven test checks that bad arguments exit with code 2, print a one-line error and write
 * nothing. The last test renders the manufacturing-cost statement of data seeded by seedMarch to a
 * PDF and reads its text back with pdftotext.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "costs/costs_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::test;

namespace {

// Runs pdftotext with "-" as output so the text arrives on stdout, waiting up to 30 seconds; if
// the tool cannot start or times out, the result is empty and every later contains check fails.
QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The column name is pasted into the SQL text, so callers pass fixed column names only.
QString stored(TestDatabase& t, const QString& column) {
    return t.db().scalar("select " + column + " from r_wonga where ilja = '2026-03'").toString();
}

}  // namespace

// `mixdesk-cli costs ...` and the statement report, run as the real binary.
class CostsCliTest : public QObject {
    Q_OBJECT
private slots:
    // show prints a header and all twelve months of the year, so months never set come out as zero
    // rows; whole-won columns print bare, the ad and water columns with two decimals.
    void setShowAndReplace() {
        TestDatabase t;
        CliResult r = runCli(t.url(), {"costs", "set", "--month", "2026-03", "--cement-1", "95",
                                       "--sand-3", "13", "--ad-1", "1.75", "--nomu", "1000001"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("costs 2026-03 saved\n"));

        r = runCli(t.url(), {"costs", "show", "--year", "2026"});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // 13 lines: the header plus January to December.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[0], QString("month,cement_1,cement_2,cement_3,sand_1,sand_2,gravel_1,"
                                   "gravel_2,gravel_3,sand_3,ad_1,ad_2,ad_3,water_1,water_2,nomu,"
                                   "kyungbi"));
        QCOMPARE(lines[1], QString("2026-01,0,0,0,0,0,0,0,0,0,0.00,0.00,0.00,0.00,0.00,0,0"));
        QCOMPARE(lines[3],
                 QString("2026-03,95,0,0,0,0,0,0,0,13,1.75,0.00,0.00,0.00,0.00,1000001,0"));
        QCOMPARE(lines[12].left(8), QString("2026-12,"));

        // Without --replace an existing month is refused and left alone.
        r = runCli(t.url(), {"costs", "set", "--month", "2026-03", "--cement-1", "100"});
        // Code 2 marks a refused command, the same code every refusals row expects.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("수정하시겠습니까?"), qPrintable(r.err));
        QCOMPARE(stored(t, "cement_1").toDouble(), 95.0);

        // With it only the given costs change.
        r = runCli(t.url(),
                   {"costs", "set", "--month", "2026-03", "--cement-1", "100", "--replace"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("costs 2026-03 replaced\n"));
        QCOMPARE(stored(t, "cement_1").toDouble(), 100.0);
        // sand_3 keeps the 13 from the first set because --replace touches only the costs given.
        QCOMPARE(stored(t, "sand_3").toDouble(), 13.0);
        // Replacing updates the month's row in place rather than adding a second one.
        QCOMPARE(t.db().scalar("select count(*) from r_wonga").toInt(), 1);
    }

    // Each row is an argument list that must be refused; "9O" ends in the letter O, nomu accepts
    // whole numbers only, and water-1 accepts at most two decimals.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        const QStringList set = {"costs", "set", "--month", "2026-03"};
        QTest::newRow("letter in a number") << set + QStringList{"--cement-1", "9O"};
        QTest::newRow("decimals in whole won") << set + QStringList{"--nomu", "10.5"};
        QTest::newRow("three decimals") << set + QStringList{"--water-1", "0.125"};
        QTest::newRow("negative") << set + QStringList{"--gravel-2", "-3"};
        QTest::newRow("bad month")
            << QStringList{"costs", "set", "--month", "2026-13", "--cement-1", "1"};
        QTest::newRow("unknown column") << set + QStringList{"--gravel-4", "1"};
        QTest::newRow("show without year") << QStringList{"costs", "show"};
        QTest::newRow("statement ends before it starts") << QStringList{
            "report", "manufacturing-cost", "--from", "2026-04", "--to", "2026-03", "--text"};
        QTest::newRow("statement of days") << QStringList{
            "report", "manufacturing-cost", "--from", "2026-03-01", "--to", "2026-03-31", "--text"};
    }
    // Every refusal must exit 2, give a non-empty single-line message on stderr and leave r_wonga
    // empty.
    void refusals() {
        QFETCH(QStringList, args);
        TestDatabase t;
        const CliResult r = runCli(t.url(), args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!r.err.trimmed().isEmpty());
        QVERIFY(!r.err.trimmed().contains('\n'));
        QCOMPARE(t.db().scalar("select count(*) from r_wonga").toInt(), 0);
    }

    // The statement as a PDF, read back.
    void statementPdf() {
        TestDatabase t;
        seedMarch(t.db());
        // The enrol row supplies the plant name that the statement prints.
        t.db().insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}, {"japum", "레미콘"}});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("wonga.pdf");
        const CliResult r = runCli(t.url(), {"report", "manufacturing-cost", "--from", "2026-03",
                                             "--to", "2026-03", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // simplified collapses the spacing that -layout adds, so phrases split across columns
        // still match.
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains("[레미콘 제조 원가 명세서]"), qPrintable(text));
        QVERIFY(text.contains("25-21-120"));
        QVERIFY(text.contains("229,888"));
        QVERIFY(text.contains("2,322,438"));
        QVERIFY(text.contains("한빛레미콘"));
    }
};

QTEST_MAIN(CostsCliTest)
#include "test_costs_cli.moc"
