#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDateEdit;
class QLabel;
class QTableWidget;

namespace mixdesk {
class Prompter;
}

// The read-only grids, date pickers and total panels of the order screens.
namespace mixdesk::order_widgets {

// Runs a screen action; a database failure is shown through the prompter and answers false.
bool guarded(Prompter& prompter, const std::function<void()>& action);

// A read-only grid selecting whole rows.
QTableWidget* makeGrid(const char* name, const QStringList& titles);
// Sets a cell's text; numbers are right-aligned.
void setCell(QTableWidget* grid, int row, int column, const QString& text, bool number = false);
// A date picker showing yyyy-mm-dd, on today.
QDateEdit* makeDateEdit(const char* name);
// A number shown with grouping commas; empty or unreadable text is 0.
double parseNumber(const QString& text);
// A sunken, right-aligned panel for a total.
QLabel* makeTotal(const char* name);

}  // namespace mixdesk::order_widgets
