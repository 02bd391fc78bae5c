#pragma once

#include <QString>
#include <QVariantList>

namespace mixdesk {

// A condition to append to a WHERE clause, with its bound values.
struct SqlCondition {
    QString sql;  // empty, or " and ..." with ? placeholders
    QVariantList params;
};

// The data level of the logged-in user: "P" hides class T, "R" shows only class T, "Q" (and
// anything else) shows everything.
SqlCondition levelCondition(const QString& loginLevel, const QString& column = "kawn_sa");

// The sales table of a book: 0 r_mast, 1 tax_mast, 2 jo_mast, 3 in_mast; others fall back to
// the sales book. The one place a table name is chosen for these reports.
QString salesTable(int bookKind);

}  // namespace mixdesk
