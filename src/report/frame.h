#pragma once

#include <QImage>
#include <QString>
#include <initializer_list>

#include "report/layout.h"

namespace mixdesk::report {

// The approval-box picture "결재.bmp": from the picture folder when it holds one, else the
// built-in resource; a null image when neither exists (the report then prints no picture).
QImage approvalPicture(const QString& pictureFolder);

// What the common page footer prints besides the date and page.
struct FooterInfo {
    QString company;    // Session::cur_saup_name
    QString isoNumber;  // iso_number(db, session.iso_doc_code) of core/iso.h; empty prints nothing
};

// The common page footer: "출력일자 :" with the print date and time, the company name (bold,
// centred), the ISO number, "페이지 :" with the page number and "A4.(210*297)", over a rule.
// Sized for the layout's body width; call after the orientation and margins are set.
void addCommonPageFooter(Layout& layout, const FooterInfo& info);

// The approval picture at the top right of the page header, 60 x 20 mm.
void addApprovalPicture(Layout& layout, const QImage& picture, ImageWhen when);

// A column caption of a page header: left edge and width in mm.
struct ColumnCaption {
    double x, width;
    const char* text;
};

// The caption row of a page header: a rule `width` long at `top`, the captions centred under it,
// and a closing rule at `bottom` unless it is 0 (a framed header closes the row itself).
void addColumnCaptions(Band& band, double width, double top, double bottom,
                       std::initializer_list<ColumnCaption> columns);

}  // namespace mixdesk::report
