#pragma once

#include <QTableWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/money.h"
#include "report/formats.h"

namespace mixdesk {

class Prompter;

// One column of a target grid.
struct GridColumn {
    QString name;   // field name, e.g. "yem3"
    QString title;  // column title
    QString mask;   // display mask of numbers; empty for text
    bool editable = false;
    int decimals = 0;    // places that may be typed in an editable column
    QString label = {};  // names the column in refusals; empty: the title
};

// The grids of the target screens: numbers shown through their masks, editable target cells
// when editing is on, odd rows light yellow, and a footer row (or rows) of totals below.
class TargetGrid : public QTableWidget {
    Q_OBJECT
public:
    TargetGrid(std::vector<GridColumn> columns, Prompter& prompter, QWidget* parent = nullptr);

    int columnOf(const QString& name) const;
    void setRowCountAndClear(int rows);
    void setText(int row, const QString& column, const QString& text);
    void setNumber(int row, const QString& column, const report::Decimal& value);
    // The cell as an exact number (empty cells are 0).
    money::Exact number(int row, const QString& column) const;
    // Editable columns take typed numbers when on.
    void setEditing(bool on);
    bool editing() const { return editing_; }
    // True when the last typed text was refused (a click on 저장 commits the open cell, so
    // the refusal comes just before the save); the flag is cleared by asking.
    bool takeRefusal() { return std::exchange(refused_, false); }

    QTableWidget* footer() const { return footer_; }
    void setFooterText(int row, const QString& column, const QString& text);

    // Enter in a cell (after a typed value was taken). Default: the next editable cell.
    std::function<void(int row, int column)> enterPressed;
    void moveToNextEditable(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TargetCellDelegate;
    // The refusal of a typed text, or empty when it is a number the column takes.
    QString refusal(int column, const QString& text) const;

    std::vector<GridColumn> columns_;
    Prompter& prompter_;
    QTableWidget* footer_;
    bool editing_ = false;
    bool refused_ = false;
};

}  // namespace mixdesk
