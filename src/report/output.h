#pragma once

#include <QString>
#include <QStringList>

#include "report/document.h"

class QPagedPaintDevice;
class QPainter;

namespace mixdesk::report {

// The report font family, loaded from the installed NanumGothic when the system does not know
// it. Needs a QGuiApplication.
QString reportFontFamily();

// The width in mm of a text printed in `font`; 0 when no QGuiApplication runs (no fonts).
double textWidth(const QString& text, const Font& font);

// Paints pages [first, last] (0-based, last -1 for the end) on a paged device, each with its
// own size and orientation; the device's own margins are set to zero. Needs a QGuiApplication.
void render(const ReportDocument& doc, QPagedPaintDevice& device, int first = 0, int last = -1);
// Paints one page with the painter's origin at the paper corner, at `dotsPerMm`.
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);

// PDF with the fonts embedded. Returns false and sets `error` when the file cannot be written.
bool writePdf(const ReportDocument& doc, const QString& path, QString* error = nullptr);

// The page as text: cells of the same line left to right, joined by one space; lines top
// to bottom. For tests and the CLI.
QString pageText(const Page& page);
// Every page's text, pages separated by a form feed line.
QString documentText(const ReportDocument& doc);

// The document's sheet (Layout::collectSheet) as an .xlsx file: one heading row, then the rows,
// numbers as numbers with the column's display format.
bool writeXlsx(const ReportDocument& doc, const QString& path, QString* error = nullptr);

}  // namespace mixdesk::report
