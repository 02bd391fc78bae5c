/*
 * Turns a ReportDocument into printed pages or a print preview. A preview dialog keeps its own
 * copy of the document as a named child object and paints that copy whenever it asks for pages.
 * previewedDocument() finds that copy again by its name. Direct printing and preview printing
 * share paintOn, which prints full-page and turns the printer's 1-based page range into a 0-based
 * one. addOutputChoice builds the screen/printer radio pair that print dialogs read.
 */
#include "ui/report_preview.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>

#include "report/output.h"
#include "ui/previewed_document.h"

namespace mixdesk::ui {

namespace {

// The preview's own copy of its document, a child of the dialog.
class PreviewDocument : public QObject {
public:
    PreviewDocument(const report::ReportDocument& doc, QObject* parent)
        : QObject(parent), doc(doc) {
        // previewedDocument finds the copy by this name; as the dialog's child it is destroyed
        // with the dialog.
        setObjectName("report_document");
    }
    const report::ReportDocument doc;
};

void paintOn(const report::ReportDocument& doc, QPrinter& printer) {
    // Positions are from the paper's corner, whatever the printer cannot reach.
    printer.setFullPage(true);
    // A range of pages 2 to 3 gives from 1 and to 2; with no range set, from is 0 and to is -1.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    report::render(doc, printer, from, to);
}
}  // namespace

QPrintPreviewDialog* createReportPreview(const report::ReportDocument& doc, QPrinter& printer,
                                         QWidget* parent) {
    // Set before the dialog exists, so preview pages use the same full-page geometry as paintOn.
    printer.setFullPage(true);
    auto* dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setWindowTitle(doc.title);
    // The preview keeps its own copy: the caller's document may go before the dialog does.
    auto* copy = new PreviewDocument(doc, dialog);
    // The slot captures the copy, not the caller's document, and with the dialog as context the
    // connection ends with it.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [copy](QPrinter* p) { paintOn(copy->doc, *p); });
    return dialog;
}

const report::ReportDocument* previewedDocument(const QWidget* preview) {
    if (!preview) return nullptr;
    // Only direct children are searched, and the cast rejects any other object carrying that name.
    const auto* copy = dynamic_cast<const PreviewDocument*>(
        preview->findChild<QObject*>("report_document", Qt::FindDirectChildrenOnly));
    return copy ? &copy->doc : nullptr;
}

QPrintPreviewDialog* createStandaloneReportPreview(const report::ReportDocument& doc,
                                                   QWidget* parent) {
    // The dialog only points at the printer, so it is freed when the dialog is destroyed.
    auto* printer = new QPrinter;
    QPrintPreviewDialog* dialog = createReportPreview(doc, *printer, parent);
    QObject::connect(dialog, &QObject::destroyed, [printer]() { delete printer; });
    return dialog;
}

void printReport(const report::ReportDocument& doc, QPrinter& printer) {
    paintOn(doc, printer);
}

void outputReport(const report::ReportDocument& doc, ReportOutput output, QPrinter& printer,
                  QWidget* parent) {
    if (output == ReportOutput::Printer) {
        printReport(doc, printer);
        return;
    }
    // The dialog is deleted when exec() returns, so nothing here outlives the call.
    std::unique_ptr<QPrintPreviewDialog> dialog(createReportPreview(doc, printer, parent));
    dialog->exec();
}

QRadioButton* addOutputChoice(QWidget* dialog, QBoxLayout* layout, const OutputChoice& texts) {
    auto* output = new QWidget(dialog);
    output->setObjectName(texts.objectName);
    auto* row = new QHBoxLayout(output);
    row->addWidget(new QLabel(texts.caption, output));
    auto* screen = new QRadioButton(texts.screen, output);
    // The screen button starts checked; both buttons share one parent, so choosing one unchecks
    // the other.
    screen->setChecked(true);
    row->addWidget(screen);
    auto* printer = new QRadioButton(texts.printer, output);
    row->addWidget(printer);
    layout->addWidget(output);
    return printer;
}

}  // namespace mixdesk::ui
