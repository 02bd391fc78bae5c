#pragma once

#include "report/document.h"

class QBoxLayout;
class QPrinter;
class QRadioButton;
class QPrintPreviewDialog;
class QWidget;

namespace mixdesk::ui {

// How a report screen outputs: "화면" (the print preview) or "프린트" (straight to the printer).
enum class ReportOutput { Screen, Printer };

// A print preview of the document on the given printer; the caller runs it (exec) and owns it.
// Printing from the preview goes to that printer, honouring the chosen page range.
QPrintPreviewDialog* createReportPreview(const report::ReportDocument& doc, QPrinter& printer,
                                         QWidget* parent);

// The same preview owning its printer, to show without exec (the screen tour).
QPrintPreviewDialog* createStandaloneReportPreview(const report::ReportDocument& doc,
                                                   QWidget* parent);

// Prints the document on the printer (the one chosen in Printer Setup), the printer's page
// range if one is set.
void printReport(const report::ReportDocument& doc, QPrinter& printer);

// "화면" shows the preview modally; "프린트" prints at once.
void outputReport(const report::ReportDocument& doc, ReportOutput output, QPrinter& printer,
                  QWidget* parent);

// The print dialogs' output choice "출력구분" (object name "chul_gubun"): "화면" (chosen) and
// "프린트", added to `layout`. Returns the 프린트 button.
QRadioButton* addOutputChoice(QWidget* dialog, QBoxLayout* layout);

}  // namespace mixdesk::ui
