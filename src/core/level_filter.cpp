/*
 * Builds the level filter for report queries and picks a book's sales table.
 */
#include "core/level_filter.h"

#include "core/session.h"

namespace mixdesk {

SqlCondition levelCondition(const QString& loginLevel, const QString& column) {
    // P binds T to <> and R binds it to =; any other level returns empty text and no parameters.
    if (loginLevel == Session::kLevelP) return {" and " + column + " <> ?", {"T"}};
    if (loginLevel == Session::kLevelR) return {" and " + column + " = ?", {"T"}};
    return {};
}

QString salesTable(int bookKind) {
    switch (bookKind) {
        case 1:
            return "tax_mast";
        case 2:
            return "jo_mast";
        case 3:
            return "in_mast";
        default:
            return "r_mast";
    }
}

}  // namespace mixdesk
