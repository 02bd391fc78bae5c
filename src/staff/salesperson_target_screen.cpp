/*
 * Shows one salesperson's targets for the twelve months of a chosen year next to the sales and
 * collections the books hold, and saves the target of one month at a time. Picking a salesperson
 * through the code lookup, or changing the year, calls load. load asks TargetService for the
 * twelve lines and fills the grid and its total footer. save writes only the current row's month
 * for the salesperson and year last loaded, asking before it replaces a stored target, then
 * reloads so the percentages follow. Database errors in both are caught and shown as messages.
 */
#include "staff/salesperson_target_screen.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "staff/salesperson_month_screen.h"
#include "staff/staff_numbers.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/messages.h"
#include "ui/prompter.h"
#include "ui/target_grid.h"

namespace mixdesk {

namespace {
constexpr const char* kAskReplace = "수정하시겠습니까?";

// Only the three target columns are flagged true, and they are the values save reads back; the
// other columns show the books and the percentages.
std::vector<GridColumn> columns() {
    return {{"ilja", "월", {}, false, 0},
            {"yem3", "수량", "#,##0.00", true, 2},
            {"yekum", "수금금액", "#,##0", true, 0},
            {"yepankum", "판매금액", "#,##0", true, 0},
            {"m3", "수량", "#,##0.00", false, 0},
            {"ul1", "%", "#,##0.0", false, 0},
            {"pankum", "판매금액", "#,##0", false, 0},
            {"ul3", "%", "#,##0.0", false, 0},
            {"kum", "수금금액", "#,##0", false, 0},
            {"ul2", "%", "#,##0.0", false, 0}};
}
}  // namespace

SalespersonTargetScreen::SalespersonTargetScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), service_(context.db, context.session) {
    setObjectName("Tdamdang_f");
    setWindowTitle("담당자별 판매 예정량 입력");
    auto* top = new QHBoxLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName("yunl");
    // The range keeps the year to at most four digits, which load pads to the 'yyyy' form the
    // service expects.
    year_->setRange(1, 9999);
    year_->setValue(QDate::currentDate().year());
    code_ = new QLineEdit(this);
    code_->setObjectName("hy01");
    code_->setMaxLength(3);
    name_ = new QLineEdit(this);
    name_->setObjectName("hy02");
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(new QLabel("년도", this));
    top->addWidget(year_);
    top->addWidget(new QLabel("담당자", this));
    top->addWidget(code_);
    top->addWidget(name_);
    top->addStretch();
    QPushButton* month = addScreenButton(this, top, "monthbtn", "월별 담당자 판매 예졍");
    QPushButton* edit = addScreenButton(this, top, "newbtn", "&1.등록/수정");
    QPushButton* save = addScreenButton(this, top, "savbtn", "&2.저장");
    QPushButton* cancel = addScreenButton(this, top, "canbtn", "&3.취소");
    QPushButton* close = addScreenButton(this, top, "clsbtn", "&4.닫기");

    auto* groups = new QHBoxLayout;
    groups->addWidget(new QLabel("", this), 1);
    groups->addWidget(new QLabel("목  표", this), 3, Qt::AlignCenter);
    groups->addWidget(new QLabel("달  성", this), 6, Qt::AlignCenter);

    grid_ = new TargetGrid(columns(), context.prompter, this);
    grid_->setObjectName("gridhord");
    // Twelve rows exist before anything is loaded, one per month, so a row index matches a month
    // position.
    grid_->setRowCountAndClear(12);
    // Enter in the last target cell goes to 저장.
    grid_->enterPressed = [this, save](int row, int column) {
        // yepankum is the last target column; from any other cell Enter moves on to the next
        // editable one.
        if (column == grid_->columnOf("yepankum"))
            save->setFocus(Qt::OtherFocusReason);
        else
            grid_->moveToNextEditable(row, column);
    };

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(grid_, 1);
    layout->addWidget(grid_->footer());
    resize(900, 420);

    installEntryKeys(year_);
    installLookupField(code_, name_, context.db, context.prompter,
                       {lookup_kind::Salesperson, {}, [this](const LookupResult& r) {
                            if (r.found) load(r.code);
                            return r.found;
                        }});
    // Changing the year reloads the same salesperson, so the grid never mixes one year's targets
    // with another's; before the first load there is nobody to reload.
    connect(year_, &QSpinBox::valueChanged, this, [this]() {
        if (!loadedMan_.isEmpty()) load(loadedMan_);
    });
    connect(edit, &QPushButton::clicked, this, [this]() {
        code_->setEnabled(true);
        setEditing(true);
        code_->setFocus(Qt::OtherFocusReason);
    });
    connect(cancel, &QPushButton::clicked, this, [this]() {
        code_->setEnabled(false);
        setEditing(false);
    });
    // this-> is needed because the local `save` button pointer hides the member function inside
    // the constructor.
    connect(save, &QPushButton::clicked, this, [this]() { this->save(); });
    connect(month, &QPushButton::clicked, this, [this]() {
        // The month screen gets a copy of the context with this dialog as parent and runs modally,
        // so this screen waits until it closes.
        ScreenContext c = context_;
        c.parent = this;
        SalespersonMonthScreen screen(c);
        screen.exec();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The screen starts read-only: the code field and grid editing open only after 등록/수정.
    code_->setEnabled(false);
    setEditing(false);
}

void SalespersonTargetScreen::setEditing(bool on) {
    grid_->setEditing(on);
}

void SalespersonTargetScreen::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
}

void SalespersonTargetScreen::load(const QString& man) {
    // Year 5 becomes "0005", so the year always joins the 'yyyy-mm' month keys as four digits.
    const QString year = QString::number(year_->value()).rightJustified(4, '0');
    guarded([&]() {
        const std::vector<TargetLine> lines = service_.year(man, year);
        // These are set only after the service returns, so a failed query leaves the previous
        // salesperson and year as the ones saves act on.
        loadedMan_ = man;
        loadedYear_ = year;
        // The current row is remembered before the clear, so the cursor returns to the same month,
        // on its quantity target.
        const int current = grid_->currentRow();
        grid_->setRowCountAndClear(12);
        for (int r = 0; r < int(lines.size()); ++r) {
            const TargetLine& l = lines[size_t(r)];
            grid_->setText(r, "ilja", l.key);
            grid_->setNumber(r, "yem3", decimalOf(l.target.m3, 2));
            grid_->setNumber(r, "yekum", decimalOf(l.target.kum));
            grid_->setNumber(r, "yepankum", decimalOf(l.target.pankum));
            grid_->setNumber(r, "m3", decimalOf(l.actual.m3, 2));
            grid_->setNumber(r, "ul1", decimalOf(l.ul1(), 1));
            grid_->setNumber(r, "pankum", decimalOf(l.actual.pankum));
            grid_->setNumber(r, "ul3", decimalOf(l.ul3(), 1));
            grid_->setNumber(r, "kum", decimalOf(l.actual.kum));
            grid_->setNumber(r, "ul2", decimalOf(l.ul2(), 1));
        }
        if (current >= 0) grid_->setCurrentCell(current, grid_->columnOf("yem3"));
        // The footer totals cover targets and actuals only; the percentage columns get no total.
        const Target t = totalTarget(lines);
        const Actual a = totalActual(lines);
        grid_->setFooterText(0, "ilja", "합계");
        grid_->setFooterText(0, "yem3", report::formatNumber(decimalOf(t.m3, 2), "%.2n"));
        grid_->setFooterText(0, "yekum", report::formatNumber(decimalOf(t.kum), "%.0n"));
        grid_->setFooterText(0, "yepankum", report::formatNumber(decimalOf(t.pankum), "%.0n"));
        grid_->setFooterText(0, "m3", report::formatNumber(decimalOf(a.m3, 2), "%.2n"));
        grid_->setFooterText(0, "pankum", report::formatNumber(decimalOf(a.pankum), "%.0n"));
        grid_->setFooterText(0, "kum", report::formatNumber(decimalOf(a.kum), "%.0n"));
    });
}

bool SalespersonTargetScreen::save() {
    const int row = grid_->currentRow();
    // With no salesperson loaded or no row selected there is nothing to save against.
    if (loadedMan_.isEmpty() || row < 0) {
        context_.prompter.inform(msg::FillAll);
        return false;
    }
    // Column 0 holds the two-digit month, so row "03" of the loaded year gives month 'yyyy-03'.
    const QString month = loadedYear_ + "-" + grid_->item(row, 0)->text();
    // Quantity stays exact; both amounts are rounded half to even to whole won, so 1500.5 becomes
    // 1500 and 1501.5 becomes 1502.
    const Target t{grid_->number(row, "yem3"), grid_->number(row, "yekum").roundHalfEven(),
                   grid_->number(row, "yepankum").roundHalfEven()};
    bool saved = false;
    guarded([&]() {
        // Declining the replacement leaves the lambda with saved still false, so nothing is
        // written or reloaded.
        if (service_.targetExists(month, loadedMan_) && !context_.prompter.confirm(kAskReplace))
            return;
        service_.saveTarget(month, loadedMan_, t);
        saved = true;
    });
    if (!saved) return false;
    code_->setEnabled(false);
    // Reloading refreshes the percentages and the footer from what was stored.
    load(loadedMan_);
    return true;
}

void SalespersonTargetScreen::keyPressEvent(QKeyEvent* event) {
    // Keys that handleScreenKey handles are not passed on to QDialog.
    if (handleScreenKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
