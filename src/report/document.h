#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "report/layout_types.h"

namespace mixdesk::report {

// A laid-out report: pages of positioned items in millimetres from the paper's top-left
// corner (margins, scale and printer offsets already applied). Every output reads this.
struct TextCell {
    QRectF rect;  // mm; the text is clipped to it and aligned inside it
    QString text;
    Font font;
    Align align = Align::Left;
    double width = 0;  // mm the text takes in its font; 0 when it was not measured

    // Where the glyphs stand: aligned in the rect and clipped to it, as tall as the font.
    QRectF inkRect() const;
};

struct LineShape {
    QPointF from, to;  // mm
    double width = 0.2;
    bool dashed = false;
};

struct BoxShape {
    QRectF rect;  // mm
    double width = 0.2;
    bool ellipse = false;
};

struct ImageShape {
    QRectF rect;   // mm
    QImage image;  // implicitly shared: the same picture on every page costs one copy
};

struct Page {
    QSizeF size;  // mm, as oriented (A4 landscape is 297 x 210)
    std::vector<TextCell> texts;
    std::vector<LineShape> lines;
    std::vector<BoxShape> boxes;
    std::vector<ImageShape> images;
};

// The detail rows as a table, for the spreadsheet export.
struct Sheet {
    QStringList headings;
    QStringList masks;  // display mask per column, for the cell format
    std::vector<QVariantList> rows;
};

// A text wider than its cell: on paper it is cut at the cell's edges.
struct Overflow {
    int page;  // 0-based
    QString text;
    double width, room;  // mm
};

// Texts of a page whose glyphs cover each other, as "\"a\" / \"b\"" lines.
QStringList overlappingTexts(const Page& page);

struct ReportDocument {
    QString title;
    std::vector<Page> pages;
    Sheet sheet;                      // filled when the layout asks for it (Layout::collectSheet)
    std::vector<Overflow> overflows;  // recorded when texts are measured (a GUI application runs)

    int pageCount() const { return int(pages.size()); }
    // Puts another report's pages after these (two reports in one preview).
    void append(ReportDocument other);
};

}  // namespace mixdesk::report
