/*
 * Provides an editable numeric grid and a separate one-column-per-column footer table whose widths
 * follow the grid's. Each GridColumn gives a title, a name that the setters and getters look up, a
 * mask and decimals for formatting, and an editable flag. Editing stays off until
 * setEditing(true). A typed value goes through TargetCellDelegate, which asks refusal() for the
 * column's number rules. Any refusal is shown through the prompter; otherwise the number is stored
 * reformatted with the column's mask. Enter, both in an editor and on the grid itself, calls the
 * replaceable enterPressed callback, which by default moves to the next editable cell.
 */
#include "ui/target_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "ui/number_input.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {
// Background of rows 1, 3, 5 and so on, set when rows are made.
const QColor kOddRow(0xFE, 0xFC, 0xBA);
}

// Editors of the target cells: Enter takes the typed number (or refuses it) and moves on.
class TargetCellDelegate : public QStyledItemDelegate {
public:
    explicit TargetCellDelegate(TargetGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // An empty refusal means accepted; refused_ records the outcome of the last commit.
        const QString why = grid_->refusal(index.column(), text);
        grid_->refused_ = !why.isEmpty();
        if (!why.isEmpty()) {
            grid_->prompter_.inform(why);
            // A refused text leaves the cell's previous value untouched.
            return;
        }
        const GridColumn& c = grid_->columns_[size_t(index.column())];
        // A text that passes refusal() but does not parse stores the default money::Exact.
        const money::Exact v = parseNumber(text).value_or(money::Exact());
        model->setData(index,
                       report::formatNumber(report::Decimal::fromExact(v, c.decimals), c.mask));
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Taken before commit and close, so the callback gets the cell that was just
                // edited.
                const QModelIndex index = grid_->currentIndex();
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (grid_->enterPressed) grid_->enterPressed(index.row(), index.column());
                // Consumed, so the view does not act on the same Enter again.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TargetGrid* grid_;
};

TargetGrid::TargetGrid(std::vector<GridColumn> columns, Prompter& prompter, QWidget* parent)
    : QTableWidget(parent), columns_(std::move(columns)), prompter_(prompter) {
    setColumnCount(int(columns_.size()));
    QStringList titles;
    for (const GridColumn& c : columns_) titles << c.title;
    setHorizontalHeaderLabels(titles);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only until setEditing(true) turns the triggers on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TargetCellDelegate(this));
    installEventFilter(this);

    // The footer's parent is the grid's parent, so its placement is up to the owner; setFooterText
    // adds rows as needed.
    footer_ = new QTableWidget(1, int(columns_.size()), parent);
    footer_->setObjectName("footer");
    footer_->horizontalHeader()->hide();
    footer_->verticalHeader()->hide();
    footer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footer_->setFocusPolicy(Qt::NoFocus);
    footer_->setFixedHeight(48);
    // The footer's columns follow the grid's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_,
            [this](int i, int, int size) { footer_->setColumnWidth(i, size); });
    // The default Enter action; screens may replace or clear enterPressed.
    enterPressed = [this](int row, int column) { moveToNextEditable(row, column); };
}

int TargetGrid::columnOf(const QString& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name) return int(i);
    // An unknown name gives -1; item() then returns null, so setText, setNumber and number do
    // nothing or return the default.
    return -1;
}

void TargetGrid::setRowCountAndClear(int rows) {
    // Old items go first; every cell then gets a fresh item, right-aligned for masked columns and
    // centred otherwise.
    clearContents();
    setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columnCount(); ++c) {
            auto* item = new QTableWidgetItem;
            const GridColumn& col = columns_[size_t(c)];
            item->setTextAlignment(col.mask.isEmpty() ? Qt::AlignCenter
                                                      : Qt::AlignRight | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only editable columns get ItemIsEditable, so the triggers of setEditing open editors
            // only there.
            if (col.editable) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (r % 2 == 1) item->setBackground(kOddRow);
            setItem(r, c, item);
        }
}

void TargetGrid::setText(int row, const QString& column, const QString& text) {
    if (QTableWidgetItem* i = item(row, columnOf(column))) i->setText(text);
}

void TargetGrid::setNumber(int row, const QString& column, const report::Decimal& value) {
    const int c = columnOf(column);
    if (QTableWidgetItem* i = item(row, c))
        i->setText(report::formatNumber(value, columns_[size_t(c)].mask));
}

money::Exact TargetGrid::number(int row, const QString& column) const {
    const QTableWidgetItem* i = item(row, columnOf(column));
    return i ? parseNumber(i->text()).value_or(money::Exact()) : money::Exact();
}

void TargetGrid::setEditing(bool on) {
    editing_ = on;
    // While on, a double click or typing in a cell opens its editor.
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void TargetGrid::setFooterText(int row, const QString& column, const QString& text) {
    const int c = columnOf(column);
    // Writing row 2 into a one-row footer grows it to three rows.
    if (row >= footer_->rowCount()) footer_->setRowCount(row + 1);
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(columns_[size_t(c)].mask.isEmpty() ? Qt::AlignCenter
                                                              : Qt::AlignRight | Qt::AlignVCenter);
    footer_->setItem(row, c, item);
}

void TargetGrid::moveToNextEditable(int row, int column) {
    // With editable columns 1 and 3, Enter at (0,1) moves to (0,3) and Enter at (0,3) moves to
    // (1,1); on the last row nothing moves.
    for (int c = column + 1; c < columnCount(); ++c)
        if (columns_[size_t(c)].editable) {
            setCurrentCell(row, c);
            return;
        }
    if (row + 1 < rowCount()) {
        for (int c = 0; c < columnCount(); ++c)
            if (columns_[size_t(c)].editable) {
                setCurrentCell(row + 1, c);
                return;
            }
    }
}

QString TargetGrid::refusal(int column, const QString& text) const {
    const GridColumn& c = columns_[size_t(column)];
    // The message names the column's label, or its title when the label is empty.
    return numberRefusal(text, {c.label.isEmpty() ? c.title : c.label, c.decimals, false});
}

bool TargetGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only outside editing: in an editor the delegate's filter handles Enter, so one press is
        // not handled twice.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
            if (enterPressed) enterPressed(currentRow(), currentColumn());
            return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

}  // namespace mixdesk
