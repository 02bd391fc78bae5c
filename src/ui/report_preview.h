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

// The texts of a print dialog's output choice; the defaults are the period dialogs'.
struct OutputChoice {
    const char* objectName = "chul_gubun";
    const char* caption = "출력구분";
    const char* screen = "화면";
    const char* printer = "프린트";
};
// The monthly printouts' form of the choice.
inline constexpr OutputChoice kListOutputChoice{"listgubun", "구분", "화   면", "프린터"};

// The print dialog's output choice, the screen (preview) chosen, added to `layout`. Returns the
// printer button.
QRadioButton* addOutputChoice(QWidget* dialog, QBoxLayout* layout, const OutputChoice& texts = {});

}  // namespace mixdesk::ui
