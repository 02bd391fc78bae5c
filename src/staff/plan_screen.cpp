/*
 * Lets the user view and edit a business place's monthly targets for one year beside the actual
 * figures. load() asks TargetService for the year's plan and lays each month out as two grid rows:
 * public sector on the even row and private sector on the odd row. It also writes the per-sector
 * totals into a two-row footer. The grid stays disabled until the edit button enables editing.
 * save() writes both rows of the current row's month under the year last loaded, then reloads the
 * whole year. Changing the year spin box reloads the grid immediately.
 */
#include "staff/plan_screen.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "staff/staff_numbers.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"
#include "ui/target_grid.h"

namespace mixdesk {

namespace {

// Eleven columns in total. Only the three target columns have true in the fourth slot, and these
// are the columns save() reads back.
std::vector<GridColumn> columns() {
    return {{"ilja", "월", {}, false, 0},
            {"gubun", "구  분", {}, false, 0},
            {"yem3", "수    량", "#,##0.00", true, 2},
            {"yepankum", "판매금액", "#,##0", true, 0},
            {"yekum", "수금금액", "#,##0", true, 0},
            {"m3", "수    량", "#,##0.00", false, 0},
            {"yul_m3", "%", "#,##0.0", false, 0},
            {"pankum", "판매금액", "#,##0", false, 0},
            {"yul_pankum", "%", "#,##0.0", false, 0},
            {"kum", "수금금액", "#,##0", false, 0},
            {"yul_kum", "%", "#,##0.0", false, 0}};
}

// Achievement percentages come from achievement(actual, target) and are shown to one decimal. The
// quantity columns keep two decimals and the money columns keep none.
void showLine(TargetGrid* g, int row, const Target& t, const Actual& a) {
    g->setNumber(row, "yem3", decimalOf(t.m3, 2));
    g->setNumber(row, "yepankum", decimalOf(t.pankum));
    g->setNumber(row, "yekum", decimalOf(t.kum));
    g->setNumber(row, "m3", decimalOf(a.m3, 2));
    g->setNumber(row, "yul_m3", decimalOf(achievement(a.m3, t.m3), 1));
    g->setNumber(row, "pankum", decimalOf(a.pankum));
    g->setNumber(row, "yul_pankum", decimalOf(achievement(a.pankum, t.pankum), 1));
    g->setNumber(row, "kum", decimalOf(a.kum));
    g->setNumber(row, "yul_kum", decimalOf(achievement(a.kum, t.kum), 1));
}

// Footer totals are preformatted text, and the percentage columns are left empty in the footer.
void showTotals(TargetGrid* g, int row, const QString& label, const Target& t, const Actual& a) {
    g->setFooterText(row, "gubun", label);
    g->setFooterText(row, "yem3", report::formatNumber(decimalOf(t.m3, 2), "%.2n"));
    g->setFooterText(row, "yepankum", report::formatNumber(decimalOf(t.pankum), "%.0n"));
    g->setFooterText(row, "yekum", report::formatNumber(decimalOf(t.kum), "%.0n"));
    g->setFooterText(row, "m3", report::formatNumber(decimalOf(a.m3, 2), "%.2n"));
    g->setFooterText(row, "pankum", report::formatNumber(decimalOf(a.pankum), "%.0n"));
    g->setFooterText(row, "kum", report::formatNumber(decimalOf(a.kum), "%.0n"));
}

}  // namespace

PlanScreen::PlanScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), service_(context.db, context.session) {
    setObjectName("Tcust_yejung_f");
    setWindowTitle("사업장 년 판매 계획");
    auto* top = new QHBoxLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName("yunl");
    year_->setRange(1, 9999);
    year_->setValue(QDate::currentDate().year());
    top->addWidget(new QLabel("년도", this));
    top->addWidget(year_);
    top->addStretch();
    QPushButton* edit = addScreenButton(this, top, "newbtn", "등록/수정");
    QPushButton* save = addScreenButton(this, top, "savbtn", "저  장");
    QPushButton* close = addScreenButton(this, top, "clsbtn", "닫  기");

    auto* groups = new QHBoxLayout;
    // The stretch factors 2, 3 and 6 match the column counts under each heading: two label
    // columns, three target columns and six actual columns.
    groups->addWidget(new QLabel("", this), 2);
    groups->addWidget(new QLabel("목          표", this), 3, Qt::AlignCenter);
    groups->addWidget(new QLabel("달          성", this), 6, Qt::AlignCenter);
    grid_ = new TargetGrid(columns(), context.prompter, this);
    grid_->setObjectName("gridhord");
    grid_->setEnabled(false);
    grid_->footer()->setFixedHeight(68);
    // An odd row is a month's private-sector row. Enter on its collection-amount cell, the last
    // target cell of the month, asks the user to save instead of moving on. For example, row 3 is
    // February's private row.
    grid_->enterPressed = [this](int row, int column) {
        if (row % 2 == 1 && column == grid_->columnOf("yekum"))
            context_.prompter.inform(kClickSave);
        else
            grid_->moveToNextEditable(row, column);
    };

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(grid_, 1);
    layout->addWidget(grid_->footer());
    resize(960, 600);

    installEntryKeys(year_);
    connect(year_, &QSpinBox::valueChanged, this, &PlanScreen::load);
    connect(edit, &QPushButton::clicked, this, [this]() {
        grid_->setEnabled(true);
        grid_->setEditing(true);
        grid_->setFocus(Qt::OtherFocusReason);
        // When no cell has been chosen yet, editing starts on the first row's quantity cell.
        if (grid_->currentRow() < 0) grid_->setCurrentCell(0, grid_->columnOf("yem3"));
    });
    connect(save, &QPushButton::clicked, this, [this]() { this->save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

void PlanScreen::load() {
    // The year is zero-padded to four digits, so 987 becomes "0987".
    const QString year = QString::number(year_->value()).rightJustified(4, '0');
    std::vector<PlanMonth> months;
    try {
        months = service_.plan(year);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        // On a database error, both the grid and loadedYear_ keep their previous contents.
        return;
    }
    loadedYear_ = year;
    // The current row is remembered so the cursor can return to the same row after the grid is
    // rebuilt.
    const int current = grid_->currentRow();
    // Twelve months times two sectors gives a fixed 24 rows, whatever number of months the service
    // returns.
    grid_->setRowCountAndClear(24);
    std::vector<TargetLine> gov, pri;
    for (int m = 0; m < int(months.size()); ++m) {
        const PlanMonth& p = months[size_t(m)];
        // Only the even (public) row carries the month text. save() reads it back from there.
        grid_->setText(2 * m, "ilja", p.month);
        grid_->setText(2 * m, "gubun", "관수");
        grid_->setText(2 * m + 1, "gubun", "민수");
        showLine(grid_, 2 * m, p.gov, p.govActual);
        showLine(grid_, 2 * m + 1, p.pri, p.priActual);
        // The sector lines are collected only so that totalTarget and totalActual can sum them for
        // the footer.
        gov.push_back({p.month, {}, p.gov, p.govActual});
        pri.push_back({p.month, {}, p.pri, p.priActual});
    }
    grid_->setFooterText(0, "ilja", "합계");
    showTotals(grid_, 0, "관수", totalTarget(gov), totalActual(gov));
    showTotals(grid_, 1, "민수", totalTarget(pri), totalActual(pri));
    if (current >= 0) grid_->setCurrentCell(current, grid_->columnOf("yem3"));
}

bool PlanScreen::save() {
    const int row = grid_->currentRow();
    // Nothing is saved without a current row or before a successful load.
    if (row < 0 || loadedYear_.isEmpty()) return false;
    // This rounds down to the month's even row. For example, row 5 gives 4, and both rows 4 and 5
    // are saved.
    const int first = row - row % 2;
    // The month key is built from the loaded year, not the spin box. For example, year "2024" and
    // a cell holding "03" give "2024-03".
    const QString month = loadedYear_ + "-" + grid_->item(first, 0)->text();
    // The Target fields are given by position, so their order must follow Target's member order.
    // Both money amounts go through roundHalfEven before saving.
    const auto target = [this](int r) {
        return Target{grid_->number(r, "yem3"), grid_->number(r, "yekum").roundHalfEven(),
                      grid_->number(r, "yepankum").roundHalfEven()};
    };
    try {
        service_.savePlan(month, target(first), target(first + 1));
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return false;
    }
    // Reloading brings in the stored values and refreshes the percentages and footer totals.
    load();
    return true;
}

void PlanScreen::keyPressEvent(QKeyEvent* event) {
    if (handleScreenKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
