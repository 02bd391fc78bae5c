/*
 * Edits a year of monthly cost values in a twelve-row grid. Changing the year spin box calls
 * load(), which reads the year through CostService and fills one row per returned month. save()
 * writes back only the current row's month through CostService::saveMonth, letting the service ask
 * confirmations through the prompter. The grid opens in display mode: 등록/수정 turns editing on, 취소
 * turns it off, and a successful save turns it off again. A one-row QTableWidget above the grid
 * carries the group titles and follows the grid's column widths.
 */
#include "costs/unit_cost_screen.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "ui/entry_keys.h"
#include "ui/messages.h"
#include "ui/prompter.h"
#include "ui/target_grid.h"

namespace mixdesk {

namespace {

// A group's title above the grid and the number of consecutive cost columns it spans.
struct Group {
    const char* title;
    const char* label;  // names the group's columns in refusals ("시멘트2 단가")
    int columns;
};
// Column groups over the cost columns, in kCostColumns order; sand_3 is the fourth gravel.
constexpr Group kGroups[] = {{"시멘트", "시멘트", 3},
                             {"모       래", "모래", 2},
                             {"자       갈", "자갈", 4},
                             {"혼화제", "혼화제", 3},
                             {"물", "물", 2},
                             {"노  무  비", "", 1},
                             {"경       비", "", 1}};

// Walks kGroups and kCostColumns together, so the group counts must add up to kCostColumns.size().
// Multi-column groups title their columns 1, 2, 3 and name them in refusals such as "시멘트2 단가". A
// one-column group is titled 노무비 for nomu and 경비 otherwise. Each column's decimals choose between
// the whole-number and two-decimal formats.
std::vector<GridColumn> columns() {
    std::vector<GridColumn> out = {{"ilja", "월", {}, false, 0, {}}};
    size_t i = 0;
    for (const Group& g : kGroups)
        for (int n = 1; n <= g.columns; ++n, ++i) {
            const CostColumn& c = kCostColumns[i];
            const bool single = g.columns == 1;
            const QString title =
                single ? QString(c.name) == "nomu" ? "노무비" : "경비" : QString::number(n);
            out.push_back({c.name, title, c.decimals == 0 ? "#,##0" : "#,##0.##", true, c.decimals,
                           single ? title : QString("%1%2 단가").arg(g.label).arg(n)});
        }
    return out;
}

}  // namespace

UnitCostScreen::UnitCostScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), service_(context.db) {
    setObjectName("Tsizewonga_f");
    setWindowTitle("원가계산 원자재 입력 현황");
    auto* top = new QHBoxLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName("yunl");
    year_->setRange(1900, 9999);
    year_->setValue(QDate::currentDate().year());
    top->addWidget(new QLabel("년도", this));
    top->addWidget(year_);
    top->addStretch();
    QPushButton* edit = addScreenButton(this, top, "newbtn", "&1.등록/수정");
    save_ = addScreenButton(this, top, "savbtn", "&2.저장");
    QPushButton* cancel = addScreenButton(this, top, "canbtn", "&3.취소");
    QPushButton* close = addScreenButton(this, top, "clsbtn", "&4.닫기");

    grid_ = new TargetGrid(columns(), context.prompter, this);
    grid_->setObjectName("gridhord");
    grid_->setRowCountAndClear(12);
    grid_->footer()->hide();
    // The group titles above the numbered columns, following the grid's column widths.
    groups_ = new QTableWidget(1, grid_->columnCount(), this);
    groups_->setObjectName("groups");
    groups_->horizontalHeader()->hide();
    groups_->verticalHeader()->hide();
    groups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups_->setFocusPolicy(Qt::NoFocus);
    groups_->setFixedHeight(24);
    groups_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groups_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Titles start at column 1, past the month column: 시멘트 spans columns 1 to 3, 모래 4 to 5 and 자갈
    // 6 to 9.
    int column = 1;
    for (const Group& g : kGroups) {
        auto* item = new QTableWidgetItem(QString::fromUtf8(g.title));
        item->setTextAlignment(Qt::AlignCenter);
        groups_->setItem(0, column, item);
        if (g.columns > 1) groups_->setSpan(0, column, 1, g.columns);
        column += g.columns;
    }
    // Resizing a grid column resizes the matching title cell, so the spans stay over their
    // columns.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, groups_,
            [this](int i, int, int size) { groups_->setColumnWidth(i, size); });
    for (int i = 0; i < grid_->columnCount(); ++i) {
        // Labour and overhead run to eight digits and more.
        const int width = i >= grid_->columnOf("nomu") ? 100 : 58;
        // The month column is 40 wide, columns from nomu onward are 100 and the rest are 58. Each
        // width is copied to groups_ so the titles line up from the start.
        grid_->setColumnWidth(i, i == 0 ? 40 : width);
        groups_->setColumnWidth(i, grid_->columnWidth(i));
    }
    // Enter moves cell by cell; from the last cost of a month it goes to 저장.
    grid_->enterPressed = [this](int row, int col) {
        if (col == grid_->columnOf("kyungbi"))
            save_->setFocus(Qt::OtherFocusReason);
        else
            grid_->moveToNextEditable(row, col);
    };

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(groups_);
    layout->addWidget(grid_, 1);
    resize(1120, 420);

    installEntryKeys(year_);
    // Changing the year reloads at once, and load clears the grid, so unsaved entries are dropped.
    connect(year_, &QSpinBox::valueChanged, this, [this]() { load(); });
    connect(edit, &QPushButton::clicked, this, [this]() {
        grid_->setEditing(true);
        grid_->setFocus(Qt::OtherFocusReason);
        // With no current cell, editing starts at the first cost of the first row.
        if (grid_->currentRow() < 0) grid_->setCurrentCell(0, 1);
    });
    connect(cancel, &QPushButton::clicked, this, [this]() { grid_->setEditing(false); });
    connect(save_, &QPushButton::clicked, this, [this]() { save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

void UnitCostScreen::load() {
    const QString year = QString::number(year_->value()).rightJustified(4, '0');
    try {
        const std::vector<MonthCosts> months = service_.year(year);
        // loadedYear_ is set only after the read succeeds. A failed read leaves both the grid and
        // the year used for saves as they were.
        loadedYear_ = year;
        // The cursor is kept so it can be restored after the grid is cleared and refilled.
        const int row = grid_->currentRow(), col = grid_->currentColumn();
        grid_->setRowCountAndClear(12);
        // Rows are filled in the order the service returns them, with the month taken from the
        // last two characters of m.month. Rows past months.size() stay empty.
        for (int r = 0; r < int(months.size()); ++r) {
            const MonthCosts& m = months[size_t(r)];
            grid_->setText(r, "ilja", m.month.right(2));
            for (size_t i = 0; i < kCostColumns.size(); ++i)
                grid_->setNumber(r, kCostColumns[i].name,
                                 report::Decimal::fromExact(m.values[i], kCostColumns[i].decimals));
        }
        if (row >= 0) grid_->setCurrentCell(row, col);
        grid_->setEditing(false);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
}

bool UnitCostScreen::save() {
    const int row = grid_->currentRow();
    // Nothing can be saved before a year is loaded or without a current row.
    if (loadedYear_.isEmpty() || row < 0) {
        context_.prompter.inform(msg::FillAll);
        return false;
    }
    // A text just refused in the open cell: the clerk corrects it before anything is saved.
    if (grid_->takeRefusal()) {
        grid_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The month key is loadedYear_, a dash and the row's month text, so only the row under the
    // cursor is saved.
    const QString month = loadedYear_ + "-" + grid_->item(row, 0)->text();
    CostValues values;
    for (size_t i = 0; i < kCostColumns.size(); ++i)
        values[i] = grid_->number(row, kCostColumns[i].name);
    try {
        Prompter& p = context_.prompter;
        // The confirm callback lets the service ask the clerk questions mid-save. Kept means
        // nothing was written.
        const CostService::SaveOutcome o =
            service_.saveMonth(context_.session.cur_saup, month, values,
                               [&p](const QString& question) { return p.confirm(question); });
        // Cancel keeps the grid in editing, as it was.
        if (o == CostService::SaveOutcome::Kept) return false;
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return false;
    }
    grid_->setEditing(false);
    return true;
}

void UnitCostScreen::keyPressEvent(QKeyEvent* event) {
    // Screen-wide keys are handled first; anything else goes to the dialog.
    if (handleScreenKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
