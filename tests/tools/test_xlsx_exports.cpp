/*
 * Fills a test database with the demo plant, then runs every listed report once with --xlsx and
 * once with --text. One LibreOffice call converts all the spreadsheets to flat OpenDocument, and
 * readFods reads them back. initTestCase fills exports_, keyed by the command line without
 * "report", and every later slot reads only that map and the converted files. sheets checks the
 * shape of the headings and the numeric cells, headings checks particular captions, totals matches
 * column sums against the printed totals, and everyReportIsExported matches the help listing
 * against covered_. keyOf and sheet turn a short phrase naming a report into its stored export and
 * its converted file.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "demo/demo_plant.h"
#include "support/test_database.h"

using namespace mixdesk;

namespace {

// A cell as the spreadsheet program read it: its text and, for a number, the value.
struct Cell {
    // The paragraphs of the cell joined without a separator; it stays empty for an empty cell.
    QString text;
    // true only when office:value-type is "float". For other cells value is read from an attribute
    // that is usually absent, which gives 0.
    bool number = false;
    double value = 0;
};
using Row = QList<Cell>;

// A row with no cells also counts as blank, because all_of over an empty range is true.
bool blank(const Row& row) {
    return std::all_of(row.begin(), row.end(), [](const Cell& c) { return c.text.isEmpty(); });
}

// A sheet read back: the heading row and the rows under it.
struct Sheet {
    QStringList headings;
    QList<Row> rows;

    // Gives -1 when the heading is absent; totals checks for this.
    int column(const QString& heading) const { return int(headings.indexOf(heading)); }
    // Cells past the end of a short row, or a column of -1, add 0, because QList::value returns a
    // default Cell when the index is out of range.
    double sum(int column) const {
        double s = 0;
        for (const Row& r : rows) s += r.value(column).value;
        return s;
    }
};

// The first table of a flat OpenDocument spreadsheet, which keeps each cell's type.
Sheet readFods(const QString& path) {
    // A file that cannot be opened gives an empty Sheet, which sheets then reports as "no heading
    // row".
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader x(&f);
    QList<Row> all;
    Row row;
    Cell cell;
    int repeat = 1;
    // Reading stops at the end of the first table element, so any later tables are never read.
    while (!x.atEnd() && !(x.isEndElement() && x.name() == u"table")) {
        x.readNext();
        const auto name = x.name();
        // Covered cells under a merged cell still count as cells, so the columns to their right
        // keep their positions.
        if (x.isStartElement() && (name == u"table-cell" || name == u"covered-table-cell")) {
            const QXmlStreamAttributes a = x.attributes();
            cell = {};
            cell.number = a.value("office:value-type") == u"float";
            cell.value = a.value("office:value").toDouble();
            // A missing attribute makes toInt return 0, which is clamped to 1.
            repeat = std::max(1, a.value("table:number-columns-repeated").toInt());
        } else if (x.isStartElement() && name == u"p") {
            // readElementText consumes the paragraph up to its end tag, text of nested elements
            // included.
            cell.text += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement() && (name == u"table-cell" || name == u"covered-table-cell")) {
            // The empty rest of a row comes as one cell repeated to the sheet's edge.
            const int times = cell.text.isEmpty() && repeat > 1000 ? 1 : repeat;
            // For example, an empty cell repeated 1020 times is kept once, while an empty gap of 3
            // between values stays 3 wide so the later columns still line up.
            for (int i = 0; i < times; ++i) row << cell;
        } else if (x.isEndElement() && name == u"table-row") {
            // Dropping blank rows makes the first non-blank row the heading row.
            if (!blank(row)) all << row;
            row.clear();
        }
    }
    Sheet s;
    if (all.isEmpty()) return s;
    // takeFirst takes the heading row out of all, so s.rows holds only the rows under it. Data
    // rows can still have cells past the last heading.
    for (const Cell& c : all.takeFirst()) s.headings << c.text;
    while (!s.headings.isEmpty() && s.headings.last().isEmpty()) s.headings.removeLast();
    s.rows = all;
    return s;
}

// The numbers of a printed line, in order.
QList<double> numbersOf(const QString& line) {
    // The lookbehind refuses a digit right after a letter, a digit, an underscore or a dot. So
    // "A001" yields nothing, "1,234.5" yields 1234.5, and "2026-11-02" yields 2026, 11 and 2 (the
    // dash after a digit is not taken as a minus).
    static const QRegularExpression kNumber(R"((?<![\w.])-?\d[\d,]*(?:\.\d+)?)");
    QList<double> out;
    for (auto it = kNumber.globalMatch(line); it.hasNext();)
        out << it.next().captured().remove(',').toDouble();
    return out;
}

// Printouts whose own column captions repeat ("코드" for customer and site, "단가" under
// blocks drawn elsewhere); their sheets keep the printed captions.
const QStringList kRepeatedOnPaper = {"government-contracts", "receivables-overview",
                                      "salesperson-month", "shipment-journal", "transport-costs"};

// args is the full command starting with "report". printout is the stdout of the --text run and is
// kept even when file is empty.
struct Export {
    QStringList args;
    QString file;  // empty: the report has no spreadsheet
    QString printout;
};

}  // namespace

// Every spreadsheet export of `mixdesk-cli report`, opened by a real spreadsheet program
// (LibreOffice converting it to CSV) on the demo plant.
class XlsxExportsTest : public QObject {
    Q_OBJECT

private slots:
    // Without soffice the whole test is skipped, not failed.
    void initTestCase() {
        if (QStandardPaths::findExecutable("soffice").isEmpty())
            QSKIP("soffice (LibreOffice) is not installed: scripts/install-deps installs it");
        db_ = std::make_unique<test::TestDatabase>();
        Database& db = db_->db();
        demo::generate(db, demo::Options{});
        // The latest sale day is the reference day. left(7) turns a YYYY-MM-DD day into its
        // YYYY-MM month, and "-01" gives that month's first day.
        day_ = db.scalar("select max(ilja) from r_mast").toString();
        const QString month = day_.left(7), first = month + "-01";
        // Picks the customer and site with the most rows this month, leaving out site '000' and
        // breaking ties by code, so the account reports have data to show.
        Query account = db.query(
            "select grcd, code from r_mast where ilja >= ? and ilja <= ? and code <> "
            "'000' group by grcd, code order by count(*) desc, grcd, code",
            {first, day_});
        // Setup fails here if the month has no row with a site.
        QVERIFY(account.next());
        const QStringList site = {"--customer", account.text(0), "--site", account.text(1)};
        // The lowest grcd among orders whose demand1 is on or before the reference day.
        const QString contract =
            db.scalar("select min(grcd) from r_hyun_order where demand1 <= ?", {day_}).toString();
        const QString standard =
            db.scalar("select min(standard) from r_mast where ilja >= ?", {first}).toString();
        const QStringList days = {"--from", first, "--to", day_};
        const QStringList months = {"--from", month, "--to", month};
        const QStringList date = {"--date", day_};

        // aging appears twice, with and without --by. The extra words give the two runs distinct
        // keys, which keyOf tells apart.
        const std::pair<const char*, QStringList> reports[] = {
            {"sales-period", days},
            {"sales-by-customer", days},
            {"sales-by-product", days},
            {"daily-receipts", date},
            {"receipts-period", days},
            {"receipts-by-customer", days},
            {"vehicle-runs", date},
            {"daily-receivables", date},
            {"daily-sales-receipts", date},
            {"daily-journal", date},
            {"government-contracts", date},
            {"balance-confirmation", date + site},
            {"contract-shipment", QStringList{"--customer", contract} + date},
            {"manufacturing-cost", months},
            {"customer-codes", {}},
            {"site-list", {}},
            {"product-codes", {}},
            {"vehicle-codes", {}},
            {"order-schedule", date},
            {"shipment-journal", days},
            {"shipments-by-customer", days},
            {"shipments-by-truck", days},
            {"material-usage", days},
            {"bills-received", days},
            {"receipts-by-salesperson", days},
            {"sales-by-standard", days},
            {"receivables-overview", {}},
            {"customer-ledger", site},
            {"daily-sales", date},
            {"aging", {"--month", month}},
            {"aging", {"--month", month, "--by", "salesperson"}},
            {"salesperson-month", {"--month", month}},
            {"daily-performance", date},
            {"standard-year", {"--standard", standard, "--year", day_.left(4)}},
            {"statement", site + days},
            {"sales-statement", site + days},
            {"ledger-statement", site + days},
            {"monthly-by-customer", months},
            {"monthly-by-salesperson", months},
            {"monthly-by-sector", months},
            {"price-by-standard", months},
            {"tax-summary", QStringList{"--book", "tax"} + days},
            {"tax-statements", QStringList{"--book", "tax"} + days},
            {"tax-by-standard", QStringList{"--book", "union"} + days},
            {"sales-register", QStringList{"--book", "tax"} + days},
            {"issued-register", days},
            {"unissued-register", days},
            {"invoice-list", QStringList{"--book", "tax"} + days},
            {"transport-costs", days},
            {"credit", date},
            {"credit-releases", days},
        };
        // Only the files that were written are handed to LibreOffice.
        QStringList files;
        for (const auto& [name, args] : reports) {
            const QStringList command = QStringList{"report", name} + args;
            // The key drops "report", for example "aging --month YYYY-MM --by salesperson".
            const QString key = command.mid(1).join(' ');
            // Files are named by a running count, so every run gets a unique name. sheet() maps a
            // key back to its file through the base name, as in "7.xlsx" to "read/7.fods".
            const QString file = out_.filePath(QString::number(exports_.size()) + ".xlsx");
            const test::CliResult x =
                test::runCli(db_->url(), command + QStringList{"--xlsx", file});
            Export e{command, {}, {}};
            if (x.exitCode == 0) {
                e.file = file;
                files << file;
            } else {
                // A failed export must be exactly the "no spreadsheet export" refusal with exit
                // code 2; any other failure stops the setup.
                QVERIFY2(x.exitCode == 2 && x.err.contains("has no spreadsheet export"),
                         qPrintable(key + ": " + x.err));
            }
            // The printout, for its totals (a sheet-only report has none).
            e.printout = test::runCli(db_->url(), command + QStringList{"--text"}).out;
            exports_.emplace(key, e);
        }
        // covered_ holds the names that everyReportIsExported accepts: every report in the table,
        // plus the two invoice papers that are not run.
        covered_ = [&] {
            // The invoice papers have no sheet, and the demo plant issues no invoice to print.
            QStringList names{"invoice", "invoice-statement"};
            for (const auto& [name, args] : reports) names << name;
            return names;
        }();

        // One LibreOffice run for all files, on a profile of its own; its flat OpenDocument
        // output keeps whether a cell is a number.
        QProcess soffice;
        soffice.setProcessChannelMode(QProcess::MergedChannels);
        // Each input file becomes a .fods file of the same base name in the "read" directory, and
        // sheet() depends on that naming.
        soffice.start(
            "soffice",
            QStringList{
                "-env:UserInstallation=" + QUrl::fromLocalFile(out_.filePath("profile")).toString(),
                "--headless", "--convert-to", "fods", "--outdir", out_.filePath("read")} +
                files);
        // 300000 ms is the five minutes named in the message.
        QVERIFY2(soffice.waitForFinished(300000), "LibreOffice did not finish in 5 minutes");
        QVERIFY2(soffice.exitCode() == 0, soffice.readAll().constData());
    }

    void cleanupTestCase() { db_.reset(); }

    // A new report gets a row in the table above.
    void everyReportIsExported() {
        // Names are taken from help lines that start with two spaces and "report "; a line in any
        // other layout is not checked.
        const test::CliResult r = test::runCli(db_->url(), {"report", "help"});
        QCOMPARE(r.exitCode, 0);
        static const QRegularExpression kName(R"(^  report (\S+))",
                                              QRegularExpression::MultilineOption);
        for (auto it = kName.globalMatch(r.out); it.hasNext();) {
            const QString name = it.next().captured(1);
            // Only the direction from the help listing to covered_ is checked; extra entries in
            // the table do not fail.
            QVERIFY2(covered_.contains(name), qPrintable(name + " has no xlsx check"));
        }
    }

    // Each sheet: one heading per column, none repeated; a row per printed line; numbers
    // stored as numbers.
    void sheets_data() {
        QTest::addColumn<QString>("key");
        for (const auto& [key, e] : exports_)
            if (!e.file.isEmpty()) QTest::newRow(qPrintable(key)) << key;
    }

    void sheets() {
        QFETCH(QString, key);
        // An export without a converted file gives empty headings, which the first check reports.
        const Sheet s = sheet(key);
        QVERIFY2(!s.headings.isEmpty(), "no heading row");
        QStringList twice;
        for (int c = 0; c < s.headings.size(); ++c) {
            QVERIFY2(!s.headings[c].isEmpty(),
                     qPrintable(QString("column %1 has no heading").arg(c)));
            // indexOf finds the first occurrence, so each later copy of a caption has a different
            // index and is collected once per copy.
            if (s.headings.indexOf(s.headings[c]) != c) twice << s.headings[c];
        }
        // For the reports whose printouts repeat captions, a failed duplicate check is expected.
        // Continue lets the numeric checks still run. If such a sheet ever has no duplicates,
        // QtTest reports an unexpected pass, which counts as a failure.
        if (kRepeatedOnPaper.contains(key.section(' ', 0, 0)))
            QEXPECT_FAIL("", "the printout repeats these captions without a block over them",
                         Continue);
        QVERIFY2(twice.isEmpty(), qPrintable("headings twice: " + twice.join('|')));
        // Catches formatted numbers such as "1,234" or "12,345.6" and plain decimals such as
        // "3.5". Bare integers like "001" may stay text, since codes look like that.
        static const QRegularExpression kNumberAsText(R"(^-?(\d{1,3}(,\d{3})+(\.\d+)?|\d+\.\d+)$)");
        int numbers = 0;
        for (const Row& row : s.rows)
            for (const Cell& c : row) {
                QVERIFY2(c.number || !kNumberAsText.match(c.text).hasMatch(),
                         qPrintable("a number stored as text: " + c.text));
                // The bool adds 0 or 1, so this counts the numeric cells.
                numbers += c.number;
            }
        // A sheet with rows must hold at least one numeric cell.
        QVERIFY2(s.rows.isEmpty() || numbers > 0, "no number in the sheet");
    }

    // Headings a reader needs: the block over a column with the column's own text, the line
    // label of a detail printed on several lines, the values printed above the rows.
    void headings_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("headings");
        // The headings join the caption of a block with the caption of its column, separated by a
        // space.
        QTest::newRow("block and column")
            << "monthly-by-customer"
            << QStringList{"판 매 수량", "판 매 합계", "입 금 현금", "입 금 어음", "입 금 합계"};
        QTest::newRow("salesperson above the rows")
            << "monthly-by-salesperson" << QStringList{"담당자", "거래처", "판 매 수량"};
        QTest::newRow("materials")
            << "material-usage"
            << QStringList{"시멘트 1", "시멘트 3", "모 레 2", "자 갈 4", "물 1", "혼화제 3"};
        QTest::newRow("classes") << "monthly-by-sector"
                                 << QStringList{"관수1 판매량", "관수2 금액", "민수1 세액",
                                                "민수2 합계", "소계 합계"};
        QTest::newRow("customer and site above the rows")
            << "contract-shipment"
            << QStringList{"거래처코드", "거래처명", "현장코드", "현장명", "규격코드", "규격"};
        // "aging --by" selects, through keyOf, the aging run made with --by salesperson.
        QTest::newRow("aging by salesperson")
            << "aging --by" << QStringList{"담당자", "현장 담당자", "이전금액"};
        QTest::newRow("site list")
            << "site-list" << QStringList{"거래처코드", "거래처명",   "현장코드",    "현장명",
                                          "현장전화",   "사무실전화", "수요기관번호"};
    }

    void headings() {
        QFETCH(QString, report);
        QFETCH(QStringList, headings);
        // If keyOf matches nothing, the phrase is used as the key as it stands, sheet() finds
        // nothing, and the heading checks fail.
        const Sheet s = sheet(keyOf(report));
        for (const QString& h : headings)
            QVERIFY2(s.headings.contains(h), qPrintable(h + " not in " + s.headings.join('|')));
        // A value printed above the rows is on every row.
        const int first = s.column(headings.first());
        QVERIFY(!s.rows.isEmpty());
        for (const Row& row : s.rows) QVERIFY(!row.value(first).text.isEmpty());
    }

    // The column sums equal the printout's totals: the sum of the n-th figure of every printed
    // line that starts with the label.
    void totals_data() {
        // figure is a 0-based index among the numbers that follow the label on a printed line.
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("figure");
        // For example, in "sold" each line starting with "[합 계]" adds its third number, index 2,
        // to compare with the sum of the "판 매 합계" column.
        QTest::newRow("sold") << "monthly-by-customer"
                              << "판 매 합계"
                              << "[합 계]" << 2;
        QTest::newRow("cash") << "monthly-by-customer"
                              << "입 금 현금"
                              << "[합 계]" << 3;
        QTest::newRow("per salesperson") << "monthly-by-salesperson"
                                         << "입 금 합계"
                                         << "[합 계]" << 5;
        QTest::newRow("older debt") << "aging --by"
                                    << "이전금액"
                                    << "미수금 합계" << 5;
        QTest::newRow("shipped") << "contract-shipment"
                                 << "출하 금액"
                                 << "[전체 합계]" << 3;
        QTest::newRow("cement") << "material-usage"
                                << "시멘트 1"
                                << "일   계" << 1;
        QTest::newRow("class") << "monthly-by-sector"
                               << "민수1 합계"
                               << "민 수1" << 3;
        QTest::newRow("bills") << "bills-received"
                               << "어음"
                               << "[합계]" << 0;
    }

    void totals() {
        QFETCH(QString, report);
        QFETCH(QString, heading);
        QFETCH(QString, label);
        QFETCH(int, figure);
        const QString key = keyOf(report);
        const Sheet s = sheet(key);
        const int column = s.column(heading);
        QVERIFY2(column >= 0, qPrintable(s.headings.join('|')));
        double printed = 0;
        int lines = 0;
        // The label is cut off before the numbers are read, so a digit inside it, such as the 1 in
        // "민 수1", is not counted.
        for (const QString& line : exports_.at(key).printout.split('\n'))
            if (line.startsWith(label)) {
                // A line with too few numbers adds 0, because value() returns the default for an
                // index out of range.
                printed += numbersOf(line.mid(label.size())).value(figure);
                ++lines;
            }
        QVERIFY2(lines > 0, qPrintable(exports_.at(key).printout.left(3000)));
        // Both sides are rounded to hundredths, so a floating-point difference below 0.005 still
        // passes.
        QCOMPARE(std::llround(s.sum(column) * 100), std::llround(printed * 100));
    }

    // Every listed site is a row.
    void siteListHasEverySite() {
        // Compares with every row of r_hyunjang except code '000'.
        const Sheet s = sheet("site-list");
        QCOMPARE(int(s.rows.size()),
                 db_->db().scalar("select count(*) from r_hyunjang where code <> '000'").toInt());
    }

private:
    // The export of a report whose command line holds every word of `words`.
    QString keyOf(const QString& words) const {
        // The first word must equal the report name, and every other word may stand anywhere in
        // the key. The first match in the map's sorted order wins, so a plain "aging" would pick
        // whichever aging key sorts first.
        const QStringList wanted = words.split(' ');
        for (const auto& [key, e] : exports_) {
            const QStringList k = key.split(' ');
            if (k.first() == wanted.first() &&
                std::all_of(wanted.begin(), wanted.end(),
                            [&](const QString& w) { return k.contains(w); }))
                return key;
        }
        // With no match the words are returned unchanged. sheet() then finds no entry and returns
        // an empty Sheet.
        return words;
    }

    Sheet sheet(const QString& key) const {
        const auto it = exports_.find(key);
        // An unknown key, or a report without a sheet, gives an empty Sheet.
        if (it == exports_.end() || it->second.file.isEmpty()) return {};
        return readFods(QDir(out_.filePath("read"))
                            .filePath(QFileInfo(it->second.file).completeBaseName() + ".fods"));
    }

    std::unique_ptr<test::TestDatabase> db_;
    QTemporaryDir out_;
    // The reference day: the latest sale date in the demo data, on which every date argument is
    // based.
    QString day_;
    // A std::map ordered by key, so the rows of sheets_data come out in key order and keyOf's
    // first match is fixed.
    std::map<QString, Export> exports_;
    QStringList covered_;
};

QTEST_GUILESS_MAIN(XlsxExportsTest)
#include "test_xlsx_exports.moc"
