/*
 * Tests that a report document reaches the preview dialog and the printer intact. numberedReport
 * lays out numbered lines on a portrait or landscape page, and two such reports are joined with
 * append. The preview test counts the pages the preview widget shows. The printer tests write a
 * PDF and read it back through the pdfinfo and pdftotext command-line tools, which run wraps.
 */
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "report/engine.h"
#include "ui/report_preview.h"

using namespace mixdesk;
using namespace mixdesk::report;

namespace {

// Twenty lines per A4 page at 12 mm each.
ReportDocument numberedReport(int lines, bool landscape) {
    Layout l;
    l.setLandscape(landscape);
    l.pageHeader.height = 10;
    l.pageHeader.text(0, 0, 100, 8, "미리보기 시험");
    // With 30 portrait lines at 20 per page the first report takes two pages, and the five
    // landscape lines fit on one; the expected page counts and shapes below rely on this.
    l.detail.height = landscape ? 9 : 12;
    l.detail.field(0, 0, 60, 8, "line");
    Rows rows({"line"});
    for (int i = 1; i <= lines; ++i) rows.append({QString("줄 %1").arg(i)});
    return layOut(l, rows);
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits at most 30 seconds and returns only standard output, so a tool that cannot start
    // yields an empty string and the checks on it fail.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList sheetShapes(const QString& pdf) {
    // pdfinfo prints one "Page N size: W x H" line for each page in the range 1 to 99.
    const QString info = run("pdfinfo", {"-f", "1", "-l", "99", pdf});
    QStringList shapes;
    static const QRegularExpression size(R"(Page +\d+ size: +([\d.]+) x ([\d.]+))");
    for (auto m = size.globalMatch(info); m.hasNext();) {
        const auto hit = m.next();
        // Wider than tall counts as landscape; a square page counts as portrait.
        shapes << (hit.captured(1).toDouble() > hit.captured(2).toDouble() ? "landscape"
                                                                           : "portrait");
    }
    return shapes;
}

}  // namespace

class ReportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void previewShowsEveryPageOfTwoReports() {
        ReportDocument doc = numberedReport(30, false);
        const int first = doc.pageCount();
        doc.append(numberedReport(5, true));
        QPrinter printer;
        std::unique_ptr<QPrintPreviewDialog> dialog(ui::createReportPreview(doc, printer, nullptr));
        dialog->show();
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(widget);
        // QTRY_COMPARE polls because the widget lays out its pages after the dialog is shown: two
        // portrait pages plus one landscape page.
        QTRY_COMPARE(widget->pageCount(), first + 1);
        dialog->close();
    }

    void printerGetsThePagesInTheirOrientation() {
        ReportDocument doc = numberedReport(30, false);
        doc.append(numberedReport(5, true));
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("p.pdf"));
        ui::outputReport(doc, ui::ReportOutput::Printer, printer, nullptr);
        QCOMPARE(sheetShapes(dir.filePath("p.pdf")),
                 QStringList({"portrait", "portrait", "landscape"}));
        const QString text = run("pdftotext", {"-layout", dir.filePath("p.pdf"), "-"});
        // pdftotext guesses the narrow gap before a digit; the words themselves must be there.
        const QString words = QString(text).remove(' ');
        QVERIFY2(
            words.contains("미리보기시험") && words.contains("줄30") && words.contains("줄5\n"),
            qPrintable(text));
    }

    void printerPageRangeIsHonoured() {
        const ReportDocument doc = numberedReport(30, false);
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("p.pdf"));
        printer.setFromTo(2, 2);
        ui::printReport(doc, printer);
        const QString text = run("pdftotext", {"-layout", dir.filePath("p.pdf"), "-"});
        const QString words = QString(text).remove(' ');
        QVERIFY2(words.contains("줄30") && !words.contains("줄1\n"), qPrintable(text));
        // pdftotext ends every page with a form feed, so exactly one means exactly one page was
        // printed.
        QCOMPARE(text.count('\f'), 1);
    }
};

QTEST_MAIN(ReportPreviewTest)
#include "test_report_preview.moc"
