/*
 * Lets the user pick a year and month, then lists every salesperson's targets and actuals for it
 * in a read-only grid with a totals footer. search() fetches the lines from TargetService and
 * keeps them in lines_ with loadedMonth_. printDocument() reuses the same lines through
 * SalespersonMonthReport's layout and rows, so the preview matches the grid without another query
 * for the lines. Before any search, the printout uses the chosen month and an empty list.
 */
#include "staff/salesperson_month_screen.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "staff/salesperson_month_report.h"
#include "staff/staff_numbers.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"
#include "ui/target_grid.h"

namespace mixdesk {

namespace {
// The percentage columns show two decimals here, while the printed report rounds them to one.
std::vector<GridColumn> columns() {
    return {{"man_code", "코 드", {}, false, 0},      {"damdang", "담 당 자", {}, false, 0},
            {"yem3", "수량", "#,##0.00", false, 0},   {"yepankum", "판매금액", "#,##0", false, 0},
            {"yekum", "수금금액", "#,##0", false, 0}, {"m3", "수량", "#,##0.00", false, 0},
            {"ul1", "%", "#,##0.00", false, 0},       {"pankum", "판매금액", "#,##0", false, 0},
            {"ul3", "%", "#,##0.00", false, 0},       {"kum", "수금금액", "#,##0", false, 0},
            {"ul2", "%", "#,##0.00", false, 0}};
}
}  // namespace

SalespersonMonthScreen::SalespersonMonthScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), service_(context.db, context.session) {
    setObjectName("Tdamdang_ul_f");
    setWindowTitle("담당자 월별 판매 계획");
    auto* top = new QHBoxLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName("yunl");
    year_->setRange(1, 9999);
    year_->setValue(QDate::currentDate().year());
    month_ = new QComboBox(this);
    month_->setObjectName("ul");
    // The month items are "01" to "12", so currentText slots straight into the month key.
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m).rightJustified(2, '0'));
    // Index 0 is January, so the current month minus one is selected.
    month_->setCurrentIndex(QDate::currentDate().month() - 1);
    top->addWidget(new QLabel("년도", this));
    top->addWidget(year_);
    top->addWidget(new QLabel("월", this));
    top->addWidget(month_);
    top->addStretch();
    QPushButton* find = addScreenButton(this, top, "fndbtn", "조   회");
    QPushButton* print = addScreenButton(this, top, "prnbtn", "출   력");
    QPushButton* close = addScreenButton(this, top, "clsbtn", "종  료");

    auto* groups = new QHBoxLayout;
    groups->addWidget(new QLabel("", this), 2);
    groups->addWidget(new QLabel("목   표", this), 3, Qt::AlignCenter);
    groups->addWidget(new QLabel("달  성", this), 6, Qt::AlignCenter);
    grid_ = new TargetGrid(columns(), context.prompter, this);
    grid_->setObjectName("gridhord");
    // The grid is only for viewing and never becomes editable on this screen.
    grid_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(grid_, 1);
    layout->addWidget(grid_->footer());
    resize(960, 420);

    installEntryKeys(year_);
    // Enter in the month goes to 조회.
    setEnterAction(month_, [find]() {
        find->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
    connect(find, &QPushButton::clicked, this, &SalespersonMonthScreen::search);
    // Printing opens a screen preview. A database error raised while building the document is
    // shown instead.
    connect(print, &QPushButton::clicked, this, [this]() {
        try {
            QPrinter printer;
            ui::outputReport(printDocument(), ui::ReportOutput::Screen, printer, this);
        } catch (const DbError& e) {
            context_.prompter.error(e.userMessage());
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QString SalespersonMonthScreen::chosenMonth() const {
    // Year 2024 with the third item selected gives "2024-03".
    return QString::number(year_->value()).rightJustified(4, '0') + "-" + month_->currentText();
}

void SalespersonMonthScreen::search() {
    const QString month = chosenMonth();
    try {
        // On error, lines_ and loadedMonth_ keep the previous search, so a later printout repeats
        // it.
        lines_ = service_.month(month);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return;
    }
    // The month is recorded only after the fetch succeeds, and printDocument() uses it from then
    // on.
    loadedMonth_ = month;
    // There is one grid row per TargetLine, and an empty month leaves the grid with no rows.
    grid_->setRowCountAndClear(int(lines_.size()));
    for (int r = 0; r < int(lines_.size()); ++r) {
        const TargetLine& l = lines_[size_t(r)];
        grid_->setText(r, "man_code", l.key);
        grid_->setText(r, "damdang", l.name);
        grid_->setNumber(r, "yem3", decimalOf(l.target.m3, 2));
        grid_->setNumber(r, "yepankum", decimalOf(l.target.pankum));
        grid_->setNumber(r, "yekum", decimalOf(l.target.kum));
        grid_->setNumber(r, "m3", decimalOf(l.actual.m3, 2));
        grid_->setNumber(r, "ul1", decimalOf(l.ul1(), 2));
        grid_->setNumber(r, "pankum", decimalOf(l.actual.pankum));
        grid_->setNumber(r, "ul3", decimalOf(l.ul3(), 2));
        grid_->setNumber(r, "kum", decimalOf(l.actual.kum));
        grid_->setNumber(r, "ul2", decimalOf(l.ul2(), 2));
    }
    // The footer carries only the summed amounts. The percentages are not totalled.
    const Target t = totalTarget(lines_);
    const Actual a = totalActual(lines_);
    grid_->setFooterText(0, "damdang", "합계");
    grid_->setFooterText(0, "yem3", report::formatNumber(decimalOf(t.m3, 2), "%.2n"));
    grid_->setFooterText(0, "yepankum", report::formatNumber(decimalOf(t.pankum), "%.0n"));
    grid_->setFooterText(0, "yekum", report::formatNumber(decimalOf(t.kum), "%.0n"));
    grid_->setFooterText(0, "m3", report::formatNumber(decimalOf(a.m3, 2), "%.2n"));
    grid_->setFooterText(0, "pankum", report::formatNumber(decimalOf(a.pankum), "%.0n"));
    grid_->setFooterText(0, "kum", report::formatNumber(decimalOf(a.kum), "%.0n"));
}

report::ReportDocument SalespersonMonthScreen::printDocument() const {
    // The loaded month is preferred so the heading matches lines_, even if the year or month was
    // changed after the search.
    const QString month = loadedMonth_.isEmpty() ? chosenMonth() : loadedMonth_;
    const reports::SalespersonMonthReport r(context_.db, context_.session);
    return report::layOut(
        r.layout(month, lines_, report::approvalPicture(context_.settings.pictureFolder())),
        reports::SalespersonMonthReport::rows(lines_));
}

void SalespersonMonthScreen::keyPressEvent(QKeyEvent* event) {
    if (handleScreenKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
