#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "contract_shipment_fixture.h"
#include "core/session.h"
#include "masters/contract_shipment.h"
#include "masters/contract_shipment_report.h"
#include "report/output.h"
#include "support/test_database.h"
#include "test_customer_fixture.h"

using namespace mixdesk;

namespace {

const QString kDay = "2003-03-31";

QString exact(const money::Exact& v) {
    return v.toString();
}

// "site | code standard | amount danga tot_kum | chul_m3 chul_kum mi_chul | delivery last";
// a row without a contract shows '-' for what it leaves out.
QString describe(const ContractShipmentRow& r) {
    if (!r.contracted)
        return QString("%1 | %2 %3 | - | %4 %5 | -")
            .arg(r.hyun_code, r.re_code, r.standard, exact(r.chul_m3))
            .arg(r.chul_kum);
    return QString("%1 | %2 | %3 %4 %5 | %6 %7 %8 | %9 %10")
        .arg(r.hyun_code, r.standard, exact(r.amount), exact(r.danga))
        .arg(r.tot_kum)
        .arg(exact(r.chul_m3))
        .arg(r.chul_kum)
        .arg(exact(r.mi_chul), r.delivery, r.choijong.isEmpty() ? "-" : r.choijong);
}

QStringList describeAll(const std::vector<ContractShipmentRow>& rows) {
    QStringList out;
    for (const ContractShipmentRow& r : rows) out << describe(r);
    return out;
}

// Lines of a text printout with runs of blanks squeezed, empty lines dropped.
QStringList squeezed(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n'))
        if (!l.simplified().isEmpty()) out << l.simplified();
    return out;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

Session plantSession() {
    Session s;
    s.cur_saup = "01";
    s.cur_saup_name = "한빛레미콘";
    s.cur_japum = "레미콘";
    return s;
}

const QDateTime kPrinted(QDate(2003, 4, 1), QTime(9, 0, 0));

}  // namespace

class TestContractShipment : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> tdb_;
    Database& db() { return tdb_->db(); }

    ContractShipmentRequest request(int book, const QString& grcd = "K001") {
        ContractShipmentRequest r;
        r.grcd = grcd;
        r.day = kDay;
        r.book = ShipmentBook(book);
        return r;
    }

private slots:
    void initTestCase() { tdb_ = std::make_unique<test::TestDatabase>(); }
    void init() { test::clearAll(db()); }

    void books_data() {
        QTest::addColumn<int>("book");
        QTest::newRow("sales book") << 0;
        QTest::newRow("tax book") << 1;
    }

    // The example: 100 m³ at 50,000 and 50 m³ at 52,000 against 120 m³ shipped for 6,100,000;
    // the line from 2003-04-01 and the shipment after the day do not count. Site 001 then lists
    // the one product it got without a contract that is a single KS product (also when it came
    // only after the day); 004 is over-delivered; 002 (lines after the day) and 003 (no
    // contract at all) are not listed.
    void rowsOfTheBook_data() { books_data(); }
    void rowsOfTheBook() {
        QFETCH(int, book);
        test::seedContracts(db(), book);
        const QStringList rows = describeAll(contractShipment(db(), request(book)));
        const QStringList expected = {
            "001 | 25-24-150 | 150 52000 7660000 | 120 6100000 30 | 2003-03-31 2003-03-10",
            "001 | 0102 25-21-120 | - | 6.5 390000 | -", "001 | 0107 40-30-200 | - | 0 0 | -",
            "004 | 25-21-120 | 10 60000 600000 | 12 720000 -2 | 2003-02-28 2003-02-15"};
        QCOMPARE(rows, expected);
    }

    // The cut-off decides which lines count and which price is the latest; a site appears from
    // the day of its first line.
    void cutOff_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("before every line") << "2002-12-31" << QStringList{};
        QTest::newRow("first line only")
            << "2003-01-31"
            << QStringList{
                   "001 | 25-24-150 | 100 50000 5000000 | 70 3500000 30 | 2003-02-28 "
                   "2003-01-15",
                   "001 | 0102 25-21-120 | - | 0 0 | -", "001 | 0107 40-30-200 | - | 0 0 | -"};
        QTest::newRow("third line and site 002 from May")
            << "2003-05-01"
            << QStringList{
                   "001 | 25-24-150 | 170 55000 8850000 | 130 6650000 40 | 2003-04-30 2003-04-05",
                   "001 | 0102 25-21-120 | - | 9.5 570000 | -",
                   "001 | 0107 40-30-200 | - | 8 480000 | -",
                   "002 | 25-24-150 | 30 52000 1560000 | 0 0 30 |  -",
                   "002 | 0102 25-21-120 | - | 7 420000 | -",
                   "004 | 25-21-120 | 10 60000 600000 | 12 720000 -2 | 2003-02-28 2003-02-15"};
    }
    void cutOff() {
        QFETCH(QString, day);
        QFETCH(QStringList, expected);
        test::seedContracts(db(), 0);
        ContractShipmentRequest r = request(0);
        r.day = day;
        QCOMPARE(describeAll(contractShipment(db(), r)), expected);
    }

    // The site range keeps the sites between the two codes, both included.
    void siteRange() {
        test::seedContracts(db(), 0);
        ContractShipmentRequest r = request(0);
        r.siteRange = true;
        r.fromSite = "002";
        r.toSite = "004";
        QStringList sites;
        for (const ContractShipmentRow& row : contractShipment(db(), r)) sites << row.hyun_code;
        QCOMPARE(sites, QStringList{"004"});
        r.fromSite = "001";
        r.toSite = "001";
        sites.clear();
        for (const ContractShipmentRow& row : contractShipment(db(), r)) sites << row.hyun_code;
        QCOMPARE(sites, (QStringList{"001", "001", "001"}));
    }

    // No customer chosen: no rows; the printout still has its headings and zero totals.
    void noCustomer() {
        test::seedContracts(db(), 0);
        QVERIFY(contractShipment(db(), request(0, "")).empty());
        const report::ReportDocument doc =
            contractShipmentReport(db(), plantSession(), request(0, ""), {}, kPrinted);
        QCOMPARE(doc.pageCount(), 1);
        const QStringList text = squeezed(report::documentText(doc));
        QVERIFY2(text.contains("[전체 합계] 0.00 0 0.00 0 0.00"), qPrintable(text.join('\n')));
        QVERIFY(!text.join('\n').contains("[현장 합계]"));
        QVERIFY(
            text.contains("거래처명 현장명 규격 계약량 단가 금액 출하량 출하 금액 미출하량 "
                          "납기일 최종일"));
    }

    // The printout: header lines, a group per site with its sums, empty cells on the rows
    // without a contract, the grand total over the sites.
    void printout() {
        test::seedContracts(db(), 0);
        const report::ReportDocument doc =
            contractShipmentReport(db(), plantSession(), request(0), {}, kPrinted);
        QCOMPARE(doc.title, QString("계약량 대 출하량"));
        const QStringList text = squeezed(report::documentText(doc));
        const QString all = text.join('\n');
        for (const QString& line :
             {QString("[계약량 대 출하량]"), QString("품 명 : 레미콘"),
              QString("일 자 : 2003-03-31"), QString("K001 조달청 001 학교현장"),
              QString("25-24-150 150.00 52,000 7,660,000 120.00 6,100,000 30.00 2003-03-31 "
                      "2003-03-10"),
              QString("0102 25-21-120 6.50 390,000"), QString("0107 40-30-200 0.00 0"),
              QString("[현장 합계] 150.00 7,660,000 126.50 6,490,000 30.00"),
              QString("K001 조달청 004 청사현장"),
              QString("25-21-120 10.00 60,000 600,000 12.00 720,000 -2.00 2003-02-28 "
                      "2003-02-15"),
              QString("[현장 합계] 10.00 600,000 12.00 720,000 -2.00"),
              QString("[전체 합계] 160.00 8,260,000 138.50 7,210,000 28.00")})
            QVERIFY2(text.contains(line), qPrintable(line + "\n---\n" + all));
        QVERIFY(all.contains("한빛레미콘") && all.contains("A4.(210*297)"));
        QVERIFY(!all.contains("도로현장") && !all.contains("시장현장"));
    }

    // The command as a clerk's script calls it: the PDF reads back; bad flags and an unknown
    // customer exit 2.
    void commandLine() {
        test::seedContracts(db(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("contracts.pdf");
        test::CliResult r =
            test::runCli(tdb_->url(), {"report", "contract-shipment", "--customer", "K001",
                                       "--date", kDay, "--book", "tax", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = squeezed(pdfText(pdf)).join('\n');
        QVERIFY2(text.contains("[계약량 대 출하량]") && text.contains("7,660,000") &&
                     text.contains("학교현장") && text.contains("[전체 합계]"),
                 qPrintable(text));

        // The sales book of this plant has only the large shipment of another day.
        r = test::runCli(tdb_->url(),
                         {"report", "contract-shipment", "--customer", "K001", "--date", kDay,
                          "--from-site", "001", "--to-site", "001", "--text"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(squeezed(r.out).contains("[현장 합계] 150.00 55,752,000 999.00 99,900,000 "
                                          "-849.00"),
                 qPrintable(r.out));

        const QStringList bad[] = {{"--date", kDay},
                                   {"--customer", "K001", "--date", "2003-3-31"},
                                   {"--customer", "K001", "--date", kDay, "--book", "union"},
                                   {"--customer", "K001", "--date", kDay, "--from-site", "001"},
                                   {"--customer", "Z999", "--date", kDay}};
        for (const QStringList& args : bad) {
            r = test::runCli(tdb_->url(), QStringList{"report", "contract-shipment"} + args +
                                              QStringList{"--text"});
            QVERIFY2(r.exitCode == 2, qPrintable(args.join(' ')));
            QVERIFY(!r.err.trimmed().isEmpty());
        }
    }
};

QTEST_MAIN(TestContractShipment)
#include "test_contract_shipment.moc"
