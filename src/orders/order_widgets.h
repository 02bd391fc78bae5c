#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/money.h"

class QColor;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

// The read-only grids, date pickers and total panels of the order screens.
namespace mixdesk::order_widgets {

// A read-only grid selecting whole rows.
QTableWidget* makeGrid(const char* name, const QStringList& titles);
// Sets a cell's text; numbers are right-aligned.
void setCell(QTableWidget* grid, int row, int column, const QString& text, bool number = false);
// Shows a held order's row ("NO") in the hold colour, with why as every cell's tip.
void markHold(QTableWidget* grid, int row, const QString& v_okno, const QString& reason);
// The colour of a held order's row.
QColor holdColour();
// A date picker showing yyyy-mm-dd, on today.
QDateEdit* makeDateEdit(const char* name);
// A number field takes digits, grouping commas and up to `decimals` places, nothing else.
void acceptNumbers(QLineEdit* field, int decimals);
// An exact quantity or price, or whole won, through a display mask ("#,##0.00", "#,##0.###",
// "#,##0"), rounded half to even on the exact value.
QString formatExact(const money::Exact& value, const QString& mask);
QString formatWon(qint64 won, const QString& mask);
// A sunken, right-aligned panel for a total.
QLabel* makeTotal(const char* name);

}  // namespace mixdesk::order_widgets
