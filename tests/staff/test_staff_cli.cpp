/*
 * Runs the mixdesk-cli binary against a seeded test database and checks its output, exit codes and
 * stored rows for the staff commands. These commands are targets set/show, salesperson hand-over,
 * and the daily-performance and salesperson-month reports. Every test seeds the same small book: a
 * company name, three staff codes, one site, one sale and one receipt. PDF output is read back
 * through the external pdftotext tool, and the xlsx output is only checked for being non-empty.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "staff/staff_fixture.h"
#include "support/test_database.h"

using namespace mixdesk;
using namespace mixdesk::test;

namespace {

// Returns the page text in layout order. It is empty if pdftotext is missing or fails, and it is
// cut short after the 30-second wait.
QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void seed(Database& db) {
    // Gives the company a name row under saup "01".
    db.insert("enrol", {{"saup", "01"}, {"name", "한빛레미콘"}});
    for (const char* code : {"001", "002", "111"})
        db.insert("youngup", {{"saup", "01"}, {"code", code}, {"man", QString("사람") + code}});
    StaffBooks b{db};
    b.site("K001", "001", "K");
    // One 2.5 m3 sale worth 220,000 and one receipt with 1,000 in hyun and 500 in lee, all under
    // salesperson 001.
    b.sale("2026-03-10", "K001", "001", "K", 2.5, 220000, "001");
    b.receipt("2026-03-10", "K001", "001", "K", {.hyun = 1000, .lee = 500}, "001");
}

}  // namespace

// `mixdesk-cli targets ...` and the staff reports, run as the real binary.
class StaffCliTest : public QObject {
    Q_OBJECT
private slots:
    void targetsSetAndShow() {
        TestDatabase t;
        seed(t.db());
        // "--salesperson 1" is padded to 001, as the reply shows.
        CliResult r = runCli(t.url(), {"targets", "set", "--salesperson", "1", "--month", "2026-03",
                                       "--m3", "10", "--amount", "440000", "--collection", "4000"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("target 001 2026-03 saved\n"));
        // A second set for the same salesperson and month replaces the row and answers "replaced"
        // instead of "saved".
        r = runCli(t.url(), {"targets", "set", "--salesperson", "001", "--month", "2026-03", "--m3",
                             "5", "--amount", "440000", "--collection", "4000"});
        QCOMPARE(r.out, QString("target 001 2026-03 replaced\n"));

        r = runCli(t.url(), {"targets", "show", "--salesperson", "001", "--year", "2026"});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // One heading line followed by one line per month, so lines[1] is January and lines[3] is
        // March.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[1], QString("2026-01,0.00,0.00,0.0,0,0,0.0,0,0,0.0"));
        // Each field triple is target, actual and percent. m3: 2.50 of 5.00 is 50.0. Amount:
        // 220000 of 440000 is 50.0. Collection: 1000 of 4000 is 25.0, so the 500 in lee is not
        // counted as collected.
        QCOMPARE(lines[3], QString("2026-03,5.00,2.50,50.0,440000,220000,50.0,4000,1000,25.0"));
    }

    // Two clerks set the same month's target at once: one saves it, the other replaces it;
    // one row of the month, never a database error.
    void twoClerksSetOneTarget() {
        TestDatabase t;
        seed(t.db());
        // Four rounds use four different months, 2026-01 to 2026-04, so each round starts with no
        // target row.
        for (int round = 0; round < 4; ++round) {
            const QString month = QString("2026-0%1").arg(round + 1);
            QStringList set = {"targets", "set", "--salesperson", "001",  "--month", month,
                               "--m3",    "10",  "--collection",  "4000", "--amount"};
            const auto rs =
                runCliTogether(t.url(), {set + QStringList{"440000"}, set + QStringList{"550000"}});
            QStringList outs;
            for (const CliResult& r : rs) {
                QVERIFY2(r.exitCode == 0, qPrintable(r.err));
                // Keeps only the last word of each reply, "saved" or "replaced".
                outs << r.out.trimmed().section(' ', -1);
            }
            outs.sort();
            QCOMPARE(outs, (QStringList{"replaced", "saved"}));
            // Exactly one damdang row for the month, whichever process won.
            QCOMPARE(t.db().scalar("select count(*) from damdang where ilja = ?", {month}).toInt(),
                     1);
        }
    }

    void handOver() {
        TestDatabase t;
        seed(t.db());
        // "--from 1" is padded to 001 as well.
        const CliResult r = runCli(t.url(), {"salesperson", "hand-over", "--from", "1", "--to",
                                             "002", "--date", "2026-04-01"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString("handed over 1 sites from 001 to 002\n"));
        // The book row now carries both the new code and the new name.
        QCOMPARE(t.db().scalar("select man_code || man_name from r_mast").toString(),
                 QString("002사람002"));
        // The history row keeps the old salesperson's code.
        QCOMPARE(t.db().scalar("select count(*) from hyun_status where man_code = '001'").toInt(),
                 1);
    }

    // Every row here must end with exit code 2, exactly one line on stderr and no damdang row.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        const QStringList set = {"targets",  "set", "--month",      "2026-03",
                                 "--amount", "1",   "--collection", "1"};
        QTest::newRow("unknown salesperson")
            << set + QStringList{"--salesperson", "009", "--m3", "1"};
        QTest::newRow("letters in the code")
            << set + QStringList{"--salesperson", "A1", "--m3", "1"};
        QTest::newRow("three decimals")
            << set + QStringList{"--salesperson", "001", "--m3", "1.005"};
        QTest::newRow("negative") << set + QStringList{"--salesperson", "001", "--m3", "-1"};
        // 9007199254740992 is 2^53, the first integer past which a double no longer holds every
        // integer.
        QTest::newRow("amount past the range") << QStringList{
            "targets",       "set", "--month",  "2026-03",          "--m3",         "1",
            "--salesperson", "001", "--amount", "9007199254740992", "--collection", "1"};
        QTest::newRow("bad month")
            << QStringList{"targets", "set", "--salesperson", "001", "--month",      "2026-13",
                           "--m3",    "1",   "--amount",      "1",   "--collection", "1"};
        QTest::newRow("bad year") << QStringList{"targets", "show",   "--salesperson",
                                                 "001",     "--year", "26"};
        QTest::newRow("bad level") << QStringList{
            "report", "daily-performance", "--date", "2026-03-10", "--level", "X", "--text"};
        QTest::newRow("bad date") << QStringList{"report", "daily-performance", "--date",
                                                 "2026-3-10", "--text"};
        const QStringList handOver = {"salesperson", "hand-over", "--date", "2026-04-01"};
        // 1 and 001 name the same salesperson once padded, so this counts as handing over to
        // oneself.
        QTest::newRow("hand-over to the same")
            << handOver + QStringList{"--from", "1", "--to", "001"};
        QTest::newRow("hand-over to nobody")
            << handOver + QStringList{"--from", "001", "--to", "009"};
        QTest::newRow("hand-over without date")
            << QStringList{"salesperson", "hand-over", "--from", "001", "--to", "002"};
    }
    void refusals() {
        QFETCH(QStringList, args);
        TestDatabase t;
        seed(t.db());
        const CliResult r = runCli(t.url(), args);
        QCOMPARE(r.exitCode, 2);
        // The refusal is a single line on stderr.
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(t.db().scalar("select count(*) from damdang").toInt(), 0);
    }

    void reportsAsPdfAndSheet() {
        TestDatabase t;
        seed(t.db());
        QTemporaryDir dir;
        CliResult r = runCli(t.url(), {"report", "daily-performance", "--date", "2026-03-10",
                                       "--pdf", dir.filePath("p.pdf")});
        QCOMPARE(r.exitCode, 0);
        // pdftotext closes up the spaced-out headings, so the texts are compared without spaces.
        const QString text = pdfText(dir.filePath("p.pdf")).remove(' ');
        QVERIFY2(text.contains("일일영업실적현황"), qPrintable(text));
        // 219,000 is the 220,000 sale less the 1,000 hyun receipt.
        QVERIFY(text.contains("현재미수219,0000219,000"));

        r = runCli(t.url(), {"report", "salesperson-month", "--month", "2026-03", "--pdf",
                             dir.filePath("m.pdf")});
        QCOMPARE(r.exitCode, 0);
        const QString month = pdfText(dir.filePath("m.pdf")).simplified();
        QVERIFY2(month.contains("[담당자별 목표 및 달성현황]"), qPrintable(month));
        // The row is code, name, target m3, target amount and target collection, then actual m3
        // 2.50, amount 220,000 and collection 1,000, each followed by its percent. The percents
        // are 0.0 because there is no target.
        QVERIFY2(month.contains("001 사람001 0.00 0 0 2.50 0.0 220,000 0.0 1,000 0.0"),
                 qPrintable(month));

        for (const char* name : {"daily-performance", "salesperson-month"}) {
            const QString file = dir.filePath(QString(name) + ".xlsx");
            // The first letter picks the option each report needs: --date for daily-performance
            // and --month for salesperson-month.
            r = runCli(t.url(), {"report", name, name[0] == 'd' ? "--date" : "--month",
                                 name[0] == 'd' ? "2026-03-10" : "2026-03", "--xlsx", file});
            QCOMPARE(r.exitCode, 0);
            // The xlsx content is not read, only required to be non-empty.
            QVERIFY(QFileInfo(file).size() > 0);
        }
    }
};

QTEST_GUILESS_MAIN(StaffCliTest)
#include "test_staff_cli.moc"
