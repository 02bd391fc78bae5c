#pragma once

#include "report/document.h"

class QWidget;

namespace mixdesk::ui {

// The document a preview of createReportPreview shows (null for any other widget), to read
// back what a screen put on the screen.
const report::ReportDocument* previewedDocument(const QWidget* preview);

}  // namespace mixdesk::ui
