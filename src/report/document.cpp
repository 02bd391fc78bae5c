#include "report/document.h"

namespace mixdesk::report {

void ReportDocument::append(ReportDocument other) {
    if (title.isEmpty()) title = other.title;
    pages.reserve(pages.size() + other.pages.size());
    for (Page& p : other.pages) pages.push_back(std::move(p));
    // One sheet per export: the first report's rows stay, a second one of the same shape joins.
    if (sheet.headings.isEmpty())
        sheet = std::move(other.sheet);
    else if (sheet.headings == other.sheet.headings)
        for (QVariantList& r : other.sheet.rows) sheet.rows.push_back(std::move(r));
}

}  // namespace mixdesk::report
