#include "report/document.h"

namespace mixdesk::report {

namespace {
const double kPointMm = 25.4 / 72;
// Cells that merely touch (a rule's width, rounding of positions) do not cover each other.
const double kTouch = 0.15;
}  // namespace

QRectF TextCell::inkRect() const {
    const double w = width > 0 ? std::min(width, rect.width()) : rect.width();
    const double left = align == Align::Left    ? rect.left()
                        : align == Align::Right ? rect.right() - w
                                                : rect.center().x() - w / 2;
    const double h = font.size * kPointMm;
    return QRectF(left, rect.center().y() - h / 2, w, h);
}

QStringList overlappingTexts(const Page& page) {
    QStringList found;
    std::vector<QRectF> inks;
    inks.reserve(page.texts.size());
    for (const TextCell& t : page.texts) inks.push_back(t.inkRect());
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const QRectF both = inks[i].intersected(inks[j]);
            if (both.width() > kTouch && both.height() > kTouch)
                found << QString("\"%1\" / \"%2\"").arg(page.texts[i].text, page.texts[j].text);
        }
    return found;
}

void ReportDocument::append(ReportDocument other) {
    if (title.isEmpty()) title = other.title;
    for (Overflow& o : other.overflows) {
        o.page += pageCount();
        overflows.push_back(std::move(o));
    }
    pages.reserve(pages.size() + other.pages.size());
    for (Page& p : other.pages) pages.push_back(std::move(p));
    // One sheet per export: the first report's rows stay, a second one of the same shape joins.
    if (sheet.headings.isEmpty())
        sheet = std::move(other.sheet);
    else if (sheet.headings == other.sheet.headings)
        for (QVariantList& r : other.sheet.rows) sheet.rows.push_back(std::move(r));
}

}  // namespace mixdesk::report
