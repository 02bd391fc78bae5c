/*
 * Tests the report engine end to end. A Layout is built from bands (page header and footer, column
 * header, detail, groups and summary) holding fields, computed values and declared aggregates.
 * layOut runs it over Rows into a ReportDocument of pages with positioned texts, lines, boxes and
 * images, and pageText flattens a page for comparison. Number masks are checked through
 * formatNumber for doubles and exact Decimals. PDF and XLSX output are read back with the external
 * pdftotext and unzip tools, and one test redraws texts with QPainter to compare positions. Most
 * tests start from smallLayout, so page breaks fall at rows that can be counted.
 */
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "report/output.h"

using namespace mixdesk;
using namespace mixdesk::report;

namespace {

// A small page: 100 x 80 mm, 10 mm margins, a 10 mm header and footer, 5 mm details:
// eight detail lines per page.
Layout smallLayout() {
    Layout l;
    // Given as 80 x 100 and turned landscape, the page is 100 mm wide and 80 mm high. That leaves
    // 80 - 20 margin - 10 header - 10 footer = 40 mm of body, or eight 5 mm detail lines.
    l.paper = QSizeF(80, 100);
    l.setLandscape();
    // A fixed print time keeps the output independent of the clock.
    l.printedAt = QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7));
    l.pageHeader.height = 10;
    l.pageHeader.text(0, 0, 40, 5, "HEAD");
    l.pageFooter.height = 10;
    // The page number and page count flatten to "P1 of 3" in pageText, which several tests match
    // against.
    l.pageFooter.pageNumber(0, 2, 30, 5, "P");
    l.pageFooter.pageCount(30, 2, 30, 5, "of ");
    l.detail.height = 5;
    l.detail.field(0, 0, 20, 5, "name");
    return l;
}

Rows namedRows(int n, const QString& groupEvery = {}) {
    Rows rows({"name", "grp", "amount"});
    for (int i = 1; i <= n; ++i) {
        // groupEvery is a row count given as text. With "3", rows 1-3 get A, rows 4-6 get B and
        // row 7 gets C; an empty value puts every row in A.
        const QString grp =
            groupEvery.isEmpty() ? "A" : QString(QChar('A' + (i - 1) / groupEvery.toInt()));
        // Names are padded to two digits ("row 01"), and the amount is i x 1.5, so rows 1-3 sum to
        // 9.0.
        rows.append({QString("row %1").arg(i, 2, 10, QChar('0')), grp, i * 1.5});
    }
    return rows;
}

QStringList lineTops(const Page& page) {
    QStringList tops;
    // Tops are kept as strings so that a whole page's rules compare as one QStringList.
    for (const LineShape& l : page.lines) tops << QString::number(l.from.y());
    return tops;
}

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // On a timeout or a non-zero exit, the error output comes back with a FAILED prefix. It then
    // shows in the assertion message and matches none of the expected contents.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "FAILED: " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF's first page with their boxes in points, as pdftotext reads them.
std::vector<std::pair<QString, QRectF>> pdfWords(const QString& pdf) {
    // With -bbox, pdftotext writes each word of page 1 as an element with its box in points. The
    // regex takes the four coordinates and the word, in the order the tool emits them; a failed
    // run matches nothing and gives no words.
    const QString html = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<std::pair<QString, QRectF>> words;
    for (const auto& m : word.globalMatch(html))
        words.push_back(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    return words;
}

}  // namespace

class ReportEngineTest : public QObject {
    Q_OBJECT
private slots:
    void displayFormats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // Ties round half to even: 445186.5 keeps the 6, and 445187.5 goes up to 8.
        QTest::newRow("half to even, down") << 445186.5 << "#,##0"
                                            << "445,186";
        QTest::newRow("half to even, up") << 445187.5 << "#,##0"
                                          << "445,188";
        // The double nearest 2.675 lies just below it, yet the mask gives 2.68, so rounding works
        // on the decimal text of the value.
        QTest::newRow("decimal text, not binary") << 2.675 << "#,##0.00"
                                                  << "2.68";
        QTest::newRow("tie at places to even") << 0.125 << "#,##0.00"
                                               << "0.12";
        // Rounding 999.995 up carries through every digit and adds a thousands separator.
        QTest::newRow("carry through") << 999.995 << "#,##0.00"
                                       << "1,000.00";
        QTest::newRow("optional places kept") << 1234.5 << "#,##0.##"
                                              << "1,234.5";
        QTest::newRow("optional places dropped") << 1234.0 << "#,##0.##"
                                                 << "1,234";
        QTest::newRow("zero with 0 mask") << 0.0 << "#,##0"
                                          << "0";
        // #,### prints nothing for zero or for anything that rounds to zero, while #,##0 prints
        // "0".
        QTest::newRow("blank for zero") << 0.0 << "#,###"
                                        << "";
        QTest::newRow("blank when it rounds to zero") << 0.4 << "#,###"
                                                      << "";
        QTest::newRow("#,### shows others") << 1234567.0 << "#,###"
                                            << "1,234,567";
        QTest::newRow("long mask") << 1234567.0 << "#,###,##0"
                                   << "1,234,567";
        QTest::newRow("%.2n") << 7.5 << "%.2n"
                              << "7.50";
        // -1234.565 is a tie at two places and goes to the even 6; below, -1234.5 at no places
        // goes to the even 4.
        QTest::newRow("%.2n negative") << -1234.565 << "%.2n"
                                       << "-1,234.56";
        QTest::newRow("%.0n negative") << -1234.5 << "%.0n"
                                       << "-1,234";
        QTest::newRow("%0.n is whole") << 5678.9 << "%0.n"
                                       << "5,679";
        // A negative value that rounds to zero loses its minus sign.
        QTest::newRow("negative that rounds to zero") << -0.4 << "#,##0"
                                                      << "0";
        QTest::newRow("millions of won") << 489706.0 << "#,##0"
                                         << "489,706";
        // 97.25 at one place is a tie and keeps the even 2.
        QTest::newRow("rate with one place") << 97.25 << "#,##0.0"
                                             << "97.2";
        QTest::newRow("no mask") << 6.25 << ""
                                 << "6.25";
    }

    void displayFormats() {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, mask), expected);
        // The exact decimals that sums are kept in print the same through a mask.
        if (!mask.isEmpty()) {
            // At three and at six places, Decimal holds every masked test value exactly, so both
            // paths must print the same as the double.
            QCOMPARE(formatNumber(Decimal::fromDouble(value, 3), mask), expected);
            QCOMPARE(formatNumber(Decimal::fromDouble(value, 6), mask), expected);
        }
    }

    void exactSums() {
        Decimal total{0, 2};
        // Ten times 0.1 at two places adds up to exactly 1.00, where the same sum in doubles falls
        // just short of 1.
        for (int i = 0; i < 10; ++i) total += Decimal::fromDouble(0.1, 2);
        QCOMPARE(formatNumber(total, "#,##0.00"), QString("1.00"));
        // 6.25 at one place is 62.5 units, a tie that goes to the even 62.
        QCOMPARE(Decimal::fromDouble(6.25, 1).units, qint64(62));  // half to even
        QCOMPARE(formatValue(QVariant::fromValue(Decimal{-123456, 2}), "%.2n"),
                 QString("-1,234.56"));
        // Text passes through a numeric mask unchanged, while a mask in an unsupported form throws
        // invalid_argument.
        QCOMPARE(formatValue(QString("메모"), "#,##0"), QString("메모"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, formatNumber(1.0, "0.0e+00"));

        // Exact values summed by a layout stay exact; an undeclared aggregate is refused.
        Layout l = smallLayout();
        // The aggregate adds 0.01 per row at two places, so over 30 rows the summary on the last
        // page reads 0.30.
        l.sum(
            "exact",
            [](const Context&) {
                return QVariant::fromValue(Decimal{1, 2});
            },
            2);
        l.summary.height = 5;
        l.summary.computed(
            0, 0, 40, 5, [](const Context& c) { return QVariant::fromValue(c.sum("exact")); },
            "#,##0.00");
        QVERIFY(pageText(layOut(l, namedRows(30)).pages.back()).contains("0.30"));
        // Counting an aggregate that was never declared makes layOut throw, even for a single row.
        l.summary.computed(40, 0, 40, 5, [](const Context& c) { return c.count("typo"); });
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, layOut(l, namedRows(1)));
    }

    void longDateInKorean() {
        // The long form adds the weekday; text that does not parse as a date comes back unchanged.
        QCOMPARE(longDate("2026-12-12"), QString("2026년 12월 12일 토요일"));
        QCOMPARE(longDate("nonsense"), QString("nonsense"));
    }

    void rowRuleRestartsOnEachPage() {
        Layout l = smallLayout();
        l.rowRule.every = 3;  // counter starts at 1: the 2nd, 5th, 8th line of a page
        const ReportDocument doc = layOut(l, namedRows(20));
        QCOMPARE(doc.pageCount(), 3);
        // Body starts at 10 (margin) + 10 (header); a rule sits under lines 2, 5, 8.
        QCOMPARE(lineTops(doc.pages[0]), QStringList({"30", "45", "60"}));
        QCOMPARE(lineTops(doc.pages[1]), QStringList({"30", "45", "60"}));
        QCOMPARE(lineTops(doc.pages[2]), QStringList({"30"}));
        QVERIFY(pageText(doc.pages[1]).startsWith("HEAD\nrow 09\n"));
        QVERIFY(pageText(doc.pages[2]).contains("row 20\nP3 of 3"));
        // Rules are solid unless the RowRule asks for dashes.
        QCOMPARE(doc.pages[0].lines[0].dashed, false);
    }

    void rowRuleVariants() {
        Layout l = smallLayout();
        l.rowRule = RowRule{5, 0, true};  // every fifth line, dashed
        const ReportDocument doc = layOut(l, namedRows(12));
        // Only page 1 reaches a fifth line, whose rule sits at 20 + 5 x 5 = 45. Page 2's four rows
        // get no rule at all.
        QCOMPARE(lineTops(doc.pages[0]), QStringList({"45"}));
        QCOMPARE(lineTops(doc.pages[1]), QStringList());
        QVERIFY(doc.pages[0].lines[0].dashed);
    }

    void groupsRestartNumbersAndSums() {
        Layout l = smallLayout();
        l.detail.items.clear();
        l.detail.computed(0, 0, 10, 5, [](const Context& c) { return c.count("no"); });
        l.detail.field(10, 0, 20, 5, "name");
        // "no" counts rows and grpSum adds amounts, both starting over at each change of grp.
        // runSum runs across the whole report, and lastName keeps the last name seen in the group.
        l.count("no", "grp");
        l.sum("grpSum", "amount", 1, "grp");
        l.sum("runSum", "amount", 1);
        l.last("lastName", "name", "grp");
        Group& g = l.addGroup("grp", "grp");
        g.header.height = 5;
        g.header.computed(0, 0, 40, 5, [](const Context& c) { return "[" + c.text("grp") + "]"; });
        g.footer.height = 5;
        g.footer.computed(0, 0, 80, 5, [](const Context& c) {
            return QString("sub %1 run %2 last %3")
                .arg(formatNumber(c.sum("grpSum"), "#,##0.0"),
                     formatNumber(c.sum("runSum"), "#,##0.0"), c.last("lastName").toString());
        });
        // newPageAfter puts each of A, B and C on a page of its own.
        g.newPageAfter = true;
        l.summary.height = 5;
        l.summary.computed(0, 0, 80, 5, [](const Context& c) {
            return "total " + formatNumber(c.sum("runSum"), "#,##0.0");
        });
        // Groups of three rows: A = rows 1-3, B = 4-6, C = 7.
        const ReportDocument doc = layOut(l, namedRows(7, "3"));
        QCOMPARE(doc.pageCount(), 3);
        // A sums 1.5 + 3.0 + 4.5 = 9.0. B adds 6.0 + 7.5 + 9.0 = 22.5, for a running 31.5. C adds
        // 10.5, for 42.0.
        QCOMPARE(pageText(doc.pages[0]),
                 QString("HEAD\n[A]\n1 row 01\n2 row 02\n3 row 03\nsub 9.0 run 9.0 last row 03\n"
                         "P1 of 3"));
        QVERIFY(pageText(doc.pages[1])
                    .contains("[B]\n1 row 04\n2 row 05\n3 row 06\n"
                              "sub 22.5 run 31.5 last row 06"));
        // No new page after the last footer: the summary follows on the same page.
        QVERIFY(pageText(doc.pages[2])
                    .contains("[C]\n1 row 07\nsub 10.5 run 42.0 last row 07\n"
                              "total 42.0\nP3 of 3"));
    }

    void pageHeaderReadsTheUpcomingRecord() {
        Layout l = smallLayout();
        l.pageHeader.computed(50, 0, 30, 5,
                              [](const Context& c) { return "grp " + c.text("grp"); });
        Group& g = l.addGroup("grp", "grp");
        g.newPageAfter = true;
        g.footer.height = 5;
        g.footer.text(0, 0, 20, 5, "end");
        // Two groups of two rows, each on its own page. The header of page 2 shows B, the record
        // printed next, not A from the last row before the break.
        const ReportDocument doc = layOut(l, namedRows(4, "2"));
        QCOMPARE(doc.pageCount(), 2);
        QVERIFY(pageText(doc.pages[0]).startsWith("HEAD grp A\n"));
        QVERIFY(pageText(doc.pages[1]).startsWith("HEAD grp B\n"));
    }

    // Group A fills the first page with its header and seven rows; its footer moves on.
    void footerOnANewPageKeepsItsGroup_data() {
        QTest::addColumn<bool>("repeatHeader");
        QTest::newRow("plain") << false;
        QTest::newRow("heading repeated") << true;
    }

    void footerOnANewPageKeepsItsGroup() {
        QFETCH(bool, repeatHeader);
        Layout l = smallLayout();
        l.pageHeader.computed(50, 0, 30, 5,
                              [](const Context& c) { return "grp " + c.text("grp"); });
        Group& g = l.addGroup("grp", "grp");
        g.newPageAfter = true;
        g.repeatHeader = repeatHeader;
        g.header.height = 5;
        g.header.computed(0, 0, 40, 5, [](const Context& c) {
            return "[" + c.text("grp") + "]" + (c.continued() ? " (계속)" : "");
        });
        g.footer.height = 5;
        g.footer.computed(0, 0, 20, 5, [](const Context& c) { return "end " + c.text("grp"); });
        // Page 1 takes A's 5 mm heading plus seven rows of 35 mm, filling the 40 mm body, so A's
        // footer moves to page 2. Row 8, in group B, goes to page 3 after the break that
        // newPageAfter adds.
        const ReportDocument doc = layOut(l, namedRows(8, "7"));
        QCOMPARE(doc.pageCount(), 3);
        QVERIFY(pageText(doc.pages[0]).startsWith("HEAD grp A\n[A]\nrow 01\n"));
        // The page header on page 2 still reads A, since the footer belongs to A. With
        // repeatHeader, A's heading is printed again there with continued() true.
        QCOMPARE(pageText(doc.pages[1]), repeatHeader
                                             ? QString("HEAD grp A\n[A] (계속)\nend A\nP2 of 3")
                                             : QString("HEAD grp A\nend A\nP2 of 3"));
        QCOMPARE(pageText(doc.pages[2]), QString("HEAD grp B\n[B]\nrow 08\nend B\nP3 of 3"));
    }

    // Rows running onto the next page carry their group's heading there, an outer one too.
    void continuedGroupsRepeatTheirHeadings() {
        Layout l = smallLayout();
        // The outer group's key is constant, so it never breaks and only wraps the whole report.
        const Value whole = [](const Context&) { return QVariant(1); };
        for (const char* name : {"all", "grp"}) {
            Group& g = l.addGroup(name, name == QString("all") ? whole : fieldValue("grp"));
            g.repeatHeader = true;
            g.header.height = 5;
            // name points to a string literal, so capturing the pointer by value stays valid for
            // the lambda.
            g.header.computed(0, 0, 40, 5, [name](const Context& c) {
                return QString(name) + " " + c.text("grp") + (c.continued() ? " 계속" : "");
            });
        }
        // all + A + 6 rows fill page 1; the 7th row of A opens page 2 under both headings.
        const ReportDocument doc = layOut(l, namedRows(9, "7"));
        QCOMPARE(doc.pageCount(), 2);
        // On page 2, both headings are printed again and marked as continued. B's heading opens a
        // new group and carries no mark.
        QCOMPARE(pageText(doc.pages[1]),
                 QString("HEAD\nall A 계속\ngrp A 계속\nrow 07\ngrp B\nrow 08\nrow 09\nP2 of 2"));
    }

    void textsWiderThanTheirCellsAreRecorded() {
        Layout l = smallLayout();
        l.detail.items.clear();
        // One row with three cells: 1234 fits its 20 mm cell, the same value times 1e9 cannot fit
        // 12 mm, and the text is centred in 30 mm.
        l.detail.field(0, 0, 20, 5, "amount", "#,##0").right();
        l.detail
            .computed(
                20, 0, 12, 5, [](const Context& c) { return c.number("amount") * 1e9; }, "#,##0")
            .right();
        l.detail.text(30, 0, 30, 5, "가나다라").center();
        Rows rows({"amount"});
        rows.append({1234});
        const ReportDocument doc = layOut(l, rows);
        // Only the too-wide number is recorded, with its measured width above the room its cell
        // gives.
        QCOMPARE(int(doc.overflows.size()), 1);
        QCOMPARE(doc.overflows[0].text, QString("1,234,000,000,000"));
        QVERIFY(doc.overflows[0].width > doc.overflows[0].room);
        // The cut number stands in its cell, beside the other texts: no overlap from it. A
        // centred text in a cell reaching over its neighbour's digits covers them.
        QVERIFY(overlappingTexts(doc.pages[0]).isEmpty());
        // This right-aligned text ends at 16 mm, among the digits of "1,234", which ends at 20 mm.
        // overlappingTexts reports the pair as quoted texts joined by " / ".
        l.detail.text(0, 0, 16, 5, "가나다라").right();
        const QStringList covered = overlappingTexts(layOut(l, rows).pages[0]);
        QCOMPARE(covered, QStringList({"\"1,234\" / \"가나다라\""}));
    }

    // A layout may let large figures print smaller; what does not fit even so is recorded.
    void largeFiguresShrinkToTheirCells() {
        Layout l = smallLayout();
        // smallestFigure is the point size down to which figures may shrink to fit their cells.
        l.smallestFigure = 7;
        l.detail.items.clear();
        l.detail.field(0, 0, 20, 5, "amount", "#,##0").right();
        l.detail.field(20, 0, 12, 5, "amount", "#,##0").right();
        l.detail.field(40, 0, 20, 5, "name").right();
        Rows rows({"amount", "name"});
        rows.append({12.0, "2026-12-12"});
        rows.append({1234567890.0, "2026-12-12 10:11:12"});
        const ReportDocument doc = layOut(l, rows);
        const std::vector<TextCell>& cells = doc.pages[0].texts;
        // Nine texts: the header, three for each row, and the footer's page number and count.
        QCOMPARE(int(cells.size()), 9);
        QCOMPARE(cells[1].font.size, 9.0);  // small figures keep the size
        QCOMPARE(cells[4].text, QString("1,234,567,890"));
        // The 20 mm copy of the large figure shrinks below 9 pt and fits, within 0.1 mm. The 12 mm
        // copy next to it stops at 7 pt and still does not fit.
        QVERIFY(cells[4].font.size < 9 && cells[4].font.size >= 7);
        QVERIFY(cells[4].width <= cells[4].rect.width() + 0.1);
        QCOMPARE(cells[5].font.size, 7.0);
        // Two overflows are recorded: the 12 mm figure and the long date in its 20 mm cell.
        // Neither text overlaps another.
        QCOMPARE(int(doc.overflows.size()), 2);
        QCOMPARE(doc.overflows[0].text, QString("1,234,567,890"));
        QCOMPARE(doc.overflows[1].text, QString("2026-12-12 10:11:12"));
        QVERIFY(overlappingTexts(doc.pages[0]).isEmpty());
    }

    void imagesByPage_data() {
        QTest::addColumn<int>("when");
        QTest::addColumn<bool>("nullPicture");
        QTest::addColumn<QList<int>>("imagesPerPage");
        // Rows: group A fills pages 1-2 (10 rows), group B starts page 3 (new page per group).
        QTest::newRow("first page") << int(ImageWhen::FirstPage) << false << QList<int>{1, 0, 0};
        QTest::newRow("every page") << int(ImageWhen::EveryPage) << false << QList<int>{1, 1, 1};
        QTest::newRow("first page of each group")
            << int(ImageWhen::FirstPageOfGroup) << false << QList<int>{1, 0, 1};
        QTest::newRow("missing picture")
            << int(ImageWhen::EveryPage) << true << QList<int>{0, 0, 0};
    }

    void imagesByPage() {
        QFETCH(int, when);
        QFETCH(bool, nullPicture);
        QFETCH(QList<int>, imagesPerPage);
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        Layout l = smallLayout();
        // A null QImage places no image on any page.
        l.pageHeader.image(60, 0, 20, 10, nullPicture ? QImage() : picture, ImageWhen(when));
        l.addGroup("grp", "grp").newPageAfter = true;
        // 12 rows in groups of ten: A fills page 1 with 8 rows and page 2 with 2, and B (rows
        // 11-12) starts page 3.
        const ReportDocument doc = layOut(l, namedRows(12, "10"));
        QCOMPARE(doc.pageCount(), imagesPerPage.size());
        for (int p = 0; p < doc.pageCount(); ++p)
            QCOMPARE(int(doc.pages[size_t(p)].images.size()), imagesPerPage[p]);
        // Printing goes on without the picture.
        QVERIFY(pageText(doc.pages[2]).contains("row 12"));
    }

    void columnsSwitchedPerRun() {
        Layout l = smallLayout();
        l.columnHeader.height = 5;
        l.columnHeader.text(0, 0, 20, 5, "이름");
        // Items tagged inColumn("site") are switched together, and the heading's inner spaces
        // survive into the printed text.
        l.columnHeader.text(20, 0, 20, 5, "현    장").inColumn("site");
        l.detail.field(20, 0, 20, 5, "grp").inColumn("site");
        Rows rows = namedRows(1);
        QCOMPARE(pageText(layOut(l, rows).pages[0]),
                 QString("HEAD\n이름 현    장\nrow 01 A\nP1 of 1"));
        // Hiding the column drops both its heading and its field; the other cells keep their
        // places.
        l.setColumnVisible("site", false);
        QCOMPARE(pageText(layOut(l, rows).pages[0]), QString("HEAD\n이름\nrow 01\nP1 of 1"));
    }

    void repeatedValuesSuppressed() {
        Layout l = smallLayout();
        l.detail.field(30, 0, 20, 5, "grp").suppressRepeats();
        // Four rows in groups of two: grp prints on rows 1 and 3, where its value changes, and
        // stays blank on the rows below.
        const QString text = pageText(layOut(l, namedRows(4, "2")).pages[0]);
        QCOMPARE(text, QString("HEAD\nrow 01 A\nrow 02\nrow 03 B\nrow 04\nP1 of 1"));
    }

    void fixedPositionsWithPrinterOffset() {
        QTemporaryDir dir;
        Settings settings(dir.filePath("m.ini"));
        // applyPrintOffset reads these two keys under the "invoice" prefix. Every item shifts by
        // +1.5 mm in x and -2 mm in y, on top of the 10 mm margin.
        settings.setValue("print/invoice_offset_x", "1.5");
        settings.setValue("print/invoice_offset_y", "-2");
        Layout l;
        l.applyPrintOffset(settings, "invoice");
        l.pageHeader.height = 100;
        l.pageHeader.text(111.7, 32.0, 5.6, 5, "1").center();
        l.pageHeader.ellipse(160.6, 117.2, 6.9, 4.2);
        // With no rows, the page header still prints, and that is where the fixed items sit.
        const ReportDocument doc = layOut(l, Rows());
        QCOMPARE(doc.pages[0].texts[0].rect, QRectF(10 + 111.7 + 1.5, 10 + 32.0 - 2, 5.6, 5));
        QCOMPARE(doc.pages[0].boxes[0].rect, QRectF(10 + 160.6 + 1.5, 10 + 117.2 - 2, 6.9, 4.2));
        QVERIFY(doc.pages[0].boxes[0].ellipse);
    }

    void scaleShrinksThePage() {
        Layout l = smallLayout();
        l.scale = 0.5;  // twice as many lines fit
        // The limit at this scale is twenty lines per page: 20 rows print on one page, and 21 need
        // two.
        QCOMPARE(layOut(l, namedRows(20)).pageCount(), 1);
        QCOMPARE(layOut(l, namedRows(21)).pageCount(), 2);
    }

    void emptyReportStillPrintsItsFrame() {
        Layout l = smallLayout();
        l.summary.height = 5;
        l.summary.text(0, 0, 30, 5, "[합계]");
        // Rows with columns but no data still give one page with the header, the summary and the
        // footer.
        const ReportDocument doc = layOut(l, Rows({"name"}));
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(pageText(doc.pages[0]), QString("HEAD\n[합계]\nP1 of 1"));
    }

    void commonFooterAndTwoReportsInOne() {
        Layout a;
        a.printedAt = QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7));
        // The common footer takes the two given strings and also prints the fixed printedAt time.
        addCommonPageFooter(a, {"대한레미콘(주)", "QP-702-01"});
        a.detail.height = 5;
        a.detail.field(0, 0, 40, 5, "name");
        // b copies a, footer included, and turns landscape. append puts b's page after a's, and
        // each keeps its own paper size.
        Layout b = a;
        b.setLandscape();
        ReportDocument doc = layOut(a, namedRows(2));
        doc.append(layOut(b, namedRows(1)));
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.pages[1].size, QSizeF(297, 210));
        // The footer is the last line of the page text: print time, the two given strings, the
        // page number, and the paper name with its size in millimetres.
        const QString footer = pageText(doc.pages[0]).split('\n').last();
        QCOMPARE(footer, QString("출력일자 : 2026-03-04 15:06:07 대한레미콘(주) QP-702-01 "
                                 "페이지 : 1 A4.(210*297)"));
    }

    void commonFooterBoxesStandApart_data() {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }

    // Each part of the footer has a box of its own that its text fits in.
    void commonFooterBoxesStandApart() {
        QFETCH(bool, landscape);
        Layout l;
        l.setLandscape(landscape);
        addCommonPageFooter(l, {"대한레미콘(주) 제2공장", "QP-751-01"});
        // With no rows and no header, the page holds only the footer's five texts. In both
        // orientations, every pair must have disjoint boxes and none may overflow.
        const ReportDocument doc = layOut(l, Rows({"name"}));
        const std::vector<TextCell>& cells = doc.pages[0].texts;
        QCOMPARE(int(cells.size()), 5);
        for (size_t i = 0; i < cells.size(); ++i)
            for (size_t j = i + 1; j < cells.size(); ++j)
                QVERIFY2(!cells[i].rect.intersects(cells[j].rect),
                         qPrintable(cells[i].text + " / " + cells[j].text));
        QVERIFY(doc.overflows.empty());
    }

    void approvalPictureFromThePictureFolder() {
        QTemporaryDir dir;
        QImage stamp(60, 20, QImage::Format_RGB32);
        stamp.fill(Qt::white);
        // A bitmap of that name in the folder is used as it is, keeping its own 60 x 20 size.
        QVERIFY(stamp.save(dir.filePath("결재.bmp"), "BMP"));
        QCOMPARE(approvalPicture(dir.path()).size(), QSize(60, 20));
        // An empty or unset folder falls back to the built-in approval box.
        QTemporaryDir empty;
        const QImage builtIn = approvalPicture({});
        QCOMPARE(builtIn.size(), QSize(480, 160));
        QCOMPARE(approvalPicture(empty.path()).size(), builtIn.size());
    }

    void pdfReadsBackWithKoreanText() {
        Layout l = smallLayout();
        l.pageHeader.items.clear();
        // A bold 12 pt Korean heading checks that Korean text can be read back out of the written
        // PDF.
        l.pageHeader.text(0, 0, 80, 6, "판매 일보 한글").bold().size(12);
        const ReportDocument doc = layOut(l, namedRows(10));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("r.pdf");
        QString error;
        QVERIFY2(writePdf(doc, pdf, &error), qPrintable(error));
        const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(text.contains("판매 일보 한글"), qPrintable(text));
        QVERIFY(text.contains("row 10"));
        // pdftotext ends each page with a form feed; ten rows at eight a page make two pages.
        QCOMPARE(text.count('\f'), 2);  // two pages
        // A path inside a missing directory makes writePdf return false.
        QVERIFY(!writePdf(doc, dir.filePath("missing/dir/r.pdf"), &error));
    }

    // The PDF puts each text where Qt's own rectangle drawing would: aligned left, right or
    // centred and centred on its line, in the regular and bold fonts; a text of several words
    // ends where its last word alone would.
    void pdfTextsStandWhereTheirCellsPlaceThem() {
        struct Cell {
            QRectF rect;
            QString text;
            Align align;
            bool bold;
        };
        // Five cells built by hand: one per alignment, regular and bold, a taller 9 mm cell for
        // vertical centring, and a text with one and then two spaces between its words.
        const std::vector<Cell> cells = {{{10, 10, 40, 6}, "1,234,567", Align::Right, false},
                                         {{10, 18, 40, 6}, "11-05", Align::Center, false},
                                         {{10, 26, 40, 6}, "거래처명", Align::Left, true},
                                         {{10, 34, 40, 9}, "운반비", Align::Right, true},
                                         {{60, 10, 30, 5}, "합 계  금액", Align::Right, false}};
        Page page;
        page.size = QSizeF(100, 50);
        for (const Cell& c : cells) {
            TextCell t{c.rect, c.text, Font{}, c.align};
            t.font.bold = c.bold;
            // The page is built by hand, so each text's measured width is set here.
            t.width = textWidth(c.text, t.font);
            page.texts.push_back(t);
        }
        ReportDocument doc;
        doc.pages.push_back(page);
        QTemporaryDir dir;
        QVERIFY(writePdf(doc, dir.filePath("fast.pdf")));

        // The same texts through drawText's rectangle form; of the words, the last one.
        QPdfWriter writer(dir.filePath("reference.pdf"));
        // 600 dpi on a 50 x 100 mm page turned landscape matches the 100 x 50 page above. dots
        // converts millimetres to device pixels.
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(50, 100), QPageSize::Millimeter),
                                         QPageLayout::Landscape, QMarginsF()));
        {
            QPainter painter(&writer);
            const double dots = 600 / 25.4;
            for (const Cell& c : cells) {
                QFont font(reportFontFamily());
                font.setPointSizeF(9);
                font.setBold(c.bold);
                painter.setFont(font);
                const Qt::Alignment h = c.align == Align::Left    ? Qt::AlignLeft
                                        : c.align == Align::Right ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
                painter.drawText(QRectF(c.rect.topLeft() * dots, c.rect.size() * dots),
                                 int(h | Qt::AlignVCenter | Qt::TextDontClip),
                                 c.text.split(' ').last());
            }
        }
        const auto fast = pdfWords(dir.filePath("fast.pdf"));
        const auto reference = pdfWords(dir.filePath("reference.pdf"));
        QStringList texts;
        for (const auto& [text, box] : fast) texts << text;
        // pdftotext splits the five texts into seven words, because the last text has three.
        QCOMPARE(texts,
                 QStringList({"1,234,567", "11-05", "거래처명", "운반비", "합", "계", "금액"}));
        QCOMPARE(int(reference.size()), 5);
        const auto near = [](const QRectF& a, const QRectF& b) {
            return std::abs(a.left() - b.left()) < 0.01 && std::abs(a.top() - b.top()) < 0.01 &&
                   std::abs(a.right() - b.right()) < 0.01 &&
                   std::abs(a.bottom() - b.bottom()) < 0.01;
        };
        // The four single-word texts must land within 0.01 pt of the reference. The last word of
        // the several-word text (index 6) is matched with the reference's fifth box.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(near(fast[size_t(i)].second, reference[size_t(i)].second),
                     qPrintable(fast[size_t(i)].first));
        QVERIFY(near(fast[6].second, reference[4].second));
        // The words keep their gaps: one space, then two.
        const double gap1 = fast[5].second.left() - fast[4].second.right(),
                     gap2 = fast[6].second.left() - fast[5].second.right();
        QVERIFY2(gap1 > 1 && gap2 > gap1 + 1, qPrintable(QString("%1 %2").arg(gap1).arg(gap2)));
    }

    void sheetOfDetailRows() {
        Layout l = smallLayout();
        l.collectSheet = true;
        l.columnHeader.height = 5;
        l.columnHeader.text(0, 0, 20, 5, " 이  름 ");
        l.columnHeader.text(20, 0, 20, 5, "금액");
        l.detail.field(20, 0, 20, 5, "amount", "#,##0.0");
        l.detail.field(40, 0, 20, 5, "grp").titled("구분");
        const ReportDocument doc = layOut(l, namedRows(3));
        // Headings come from the column header texts, trimmed and with runs of spaces made single.
        // The field under no heading takes its titled() name.
        QCOMPARE(doc.sheet.headings, QStringList({"이 름", "금액", "구분"}));
        QCOMPARE(int(doc.sheet.rows.size()), 3);
        // Rows keep raw values, not masked text, so 4.5 stays a number.
        QCOMPARE(doc.sheet.rows[2], QVariantList({"row 03", 4.5, "A"}));
        QTemporaryDir dir;
        const QString file = dir.filePath("r.xlsx");
        QString error;
        QVERIFY2(writeXlsx(doc, file, &error), qPrintable(error));
        const QString strings = runTool("unzip", {"-p", file, "xl/sharedStrings.xml"});
        QVERIFY2(strings.contains("이 름") && strings.contains("row 03"), qPrintable(strings));
        const QString sheet = runTool("unzip", {"-p", file, "xl/worksheets/sheet1.xml"});
        // The number is stored as a value in the sheet XML, while the texts go to the
        // shared-string table.
        QVERIFY2(sheet.contains("<v>4.5</v>"), qPrintable(sheet));
    }

    // A sheet keeps what the printed page tells by position: the block over two columns joined
    // with each column's text, stacked texts for the lines of a two-line detail, the label of
    // a detail line, and the value of a group heading on every row; never the title.
    void sheetHeadingsFromThePage() {
        Layout l = smallLayout();
        l.collectSheet = true;
        l.pageHeader.text(0, 0, 80, 5, "[제 목]");
        l.columnHeader.height = 10;
        l.columnHeader.text(20, 0, 40, 5, "판      매").center();
        l.columnHeader.text(20, 5, 20, 5, "수  량").center();
        l.columnHeader.text(40, 5, 20, 5, "합 계").center();
        l.columnHeader.text(60, 0, 20, 5, "현장전화");
        l.columnHeader.text(60, 5, 20, 5, "사무실전화");
        Group& g = l.addGroup("grp", "grp");
        g.header.height = 5;
        g.header.text(0, 0, 15, 5, "[담당자]");
        g.header.field(15, 0, 20, 5, "grp");
        l.detail.height = 10;
        l.detail.field(20, 0, 20, 5, "amount", "#,##0.0");
        l.detail.field(40, 0, 20, 5, "amount");
        l.detail.field(60, 0, 20, 5, "name");
        l.detail.text(0, 5, 20, 5, "관수1");
        l.detail.field(20, 5, 20, 5, "amount");
        l.detail.field(60, 5, 20, 5, "name");
        const ReportDocument doc = layOut(l, namedRows(4, "2"));
        // The headings are: the group label without its brackets, for the group field; "name" for
        // the field under no column heading; the two-column block joined with each column's text;
        // and the second detail line prefixed with its label. The page title is left out.
        QCOMPARE(doc.sheet.headings,
                 QStringList({"담당자", "name", "판 매 수량", "판 매 합계", "현장전화",
                              "관수1 판 매 수량", "관수1 사무실전화"}));
        QCOMPARE(int(doc.sheet.rows.size()), 4);
        // The group value fills the first column of every row: A for rows 1-2 and B for rows 3-4.
        QCOMPARE(doc.sheet.rows[0].value(0), QVariant("A"));
        QCOMPARE(doc.sheet.rows[3].value(0), QVariant("B"));
    }
};

QTEST_MAIN(ReportEngineTest)
#include "test_report_engine.moc"
