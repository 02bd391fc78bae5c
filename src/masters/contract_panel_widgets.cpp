/*
 * Edits a site's contracts in two grids: the upper one lists the products under contract, the
 * lower one the dated lines of the product clicked above. Rows live in upperRows_ and lowerRows_.
 * render rebuilds a grid's items from them, cellTyped writes typed text back into a row, and Enter
 * on a cell at rest goes through eventFilter to enterCell for lookups, dates and derived prices.
 * mode_ lets only one row of one grid be edited at a time: a menu command sets it, and saving or
 * 취소 reloads from ContractLines and returns it to None. Database errors pass through failed, which
 * shows them.
 */
#include "masters/contract_panel_widgets.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/dates.h"
#include "core/session.h"
#include "report/formats.h"
#include "ui/calendar_dialog.h"
#include "ui/code_lookup.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

using money::Exact;

// Header captions in Column order; render fills cells by the same index, so this list and the
// Column enum must stay aligned.
const QStringList kTitles = {"규격",   "품명",     "납품지시번호", "납품요구일자1", "납품요구일자2",
                             "계약량", "단가",     "금액",         "납기일자",      "메모",
                             "출하량", "출하금액", "미출하량"};

constexpr const char* kAskDelete = "삭제하겠습니까?";

// Light yellow of the odd rows.
const QColor kOddRow(255, 255, 128);

// Quantities pass through double only for formatting; the stored Exact value is not changed.
QString qty(const Exact& v, const char* mask = "#,##0.00") {
    return report::formatNumber(v.toDouble(), mask);
}

QString amount(qint64 v) {
    return report::formatNumber(double(v), "#,##0");
}

}  // namespace

ContractPanel::ContractPanel(ScreenContext& context, QWidget* parent)
    : QGroupBox(parent), context_(context), lines_(context.db) {
    setObjectName("order");
    auto* box = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(split);
    auto* topBox = new QVBoxLayout(top);
    topBox->setContentsMargins(0, 0, 0, 0);
    upper_ = makeGrid("gridhord", {"추가", "삭제", "취소", "저장"});
    upper_->setParent(top);
    topBox->addWidget(upper_);
    upperTotal_ = new QLabel(top);
    upperTotal_->setObjectName("gridhord_total");
    topBox->addWidget(upperTotal_);
    auto* bottom = new QWidget(split);
    auto* bottomBox = new QVBoxLayout(bottom);
    bottomBox->setContentsMargins(0, 0, 0, 0);
    lower_ = makeGrid("gridhord1", {"추가", "수정", "삭제", "저장"});
    lower_->setParent(bottom);
    bottomBox->addWidget(lower_);
    lowerTotal_ = new QLabel(bottom);
    lowerTotal_->setObjectName("gridhord1_total");
    bottomBox->addWidget(lowerTotal_);
    box->addWidget(split);

    // Actions are taken by index in the order of the captions given to makeGrid, so reordering a
    // caption list rewires that grid's menu.
    const auto upperActions = upper_->actions();
    connect(upperActions[0], &QAction::triggered, this, [this]() { addProduct(); });
    connect(upperActions[1], &QAction::triggered, this, [this]() { removeProduct(); });
    connect(upperActions[2], &QAction::triggered, this, [this]() { cancelUpper(); });
    connect(upperActions[3], &QAction::triggered, this, [this]() { saveUpper(); });
    const auto lowerActions = lower_->actions();
    connect(lowerActions[0], &QAction::triggered, this, [this]() { addLine(); });
    connect(lowerActions[1], &QAction::triggered, this, [this]() { editLine(); });
    connect(lowerActions[2], &QAction::triggered, this, [this]() { removeLine(); });
    connect(lowerActions[3], &QAction::triggered, this, [this]() { saveLower(); });
    // A click loads a product's lines only when nothing is being edited, so a line being added or
    // edited below is not thrown away by a reload.
    connect(upper_, &QTableWidget::cellClicked, this, [this](int row) {
        if (mode_ == None) showProduct(row);
    });
    // Every cell change reaches cellTyped, including those render makes while rebuilding;
    // rendering_ filters those out.
    for (QTableWidget* g : {upper_, lower_})
        connect(g, &QTableWidget::cellChanged, this,
                [this, g](int row, int column) { cellTyped(g, row, column); });
    // The panel starts empty and disabled until showSite gives it a site.
    clearSite();
}

QTableWidget* ContractPanel::makeGrid(const char* name, const QStringList& menu) {
    auto* g = new QTableWidget(0, ColumnCount, this);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(kTitles);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const QString& caption : menu) g->addAction(new QAction(caption, g));
    // Enter is taken by this panel's eventFilter instead of the table's own handling.
    g->installEventFilter(this);
    return g;
}

void ContractPanel::showSite(const QString& grcd, const QString& code, const QString& classLetter) {
    grcd_ = grcd;
    code_ = code;
    classLetter_ = classLetter;
    mode_ = None;
    // On a database error the upper grid keeps its old rows, while grcd_ and code_ already hold
    // the new site.
    failed([this]() { fillUpper(); });
    lowerRows_.clear();
    render(lower_, lowerRows_, -1);
    setEnabled(true);
}

void ContractPanel::clearSite() {
    grcd_.clear();
    code_.clear();
    mode_ = None;
    upperRows_.clear();
    lowerRows_.clear();
    render(upper_, upperRows_, -1);
    render(lower_, lowerRows_, -1);
    renderTotals();
    setEnabled(false);
}

// A database error is shown; the grids keep what they showed.
bool ContractPanel::failed(const std::function<void()>& work) {
    try {
        work();
        return false;
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return true;
    }
}

void ContractPanel::fillUpper() {
    upperRows_ = lines_.summary(grcd_, code_).rows;
    render(upper_, upperRows_, -1);
    renderTotals();
}

void ContractPanel::fillLower(const QString& standard) {
    lowerRows_ = lines_.detail(grcd_, code_, standard);
    render(lower_, lowerRows_, -1);
    renderTotals();
}

void ContractPanel::render(QTableWidget* grid, const std::vector<ContractRow>& rows,
                           int editableRow) {
    // Set while items are replaced, since each setItem emits cellChanged and cellTyped would
    // otherwise write the half-built grid back into the rows.
    rendering_ = true;
    grid->setRowCount(int(rows.size()));
    // The columns typed into; the rest are filled by Enter or computed.
    QList<int> typed = {OrderNum, Amount, Cost, Memo};
    // Only the upper grid takes a product (Standard). In the lower grid the start day is typable
    // only for a new line, so an edited line keeps the start day that removeLine uses, with the
    // standard, to find it.
    if (grid == upper_) typed << Standard << Demand1 << Delivery;
    if (grid == lower_ && mode_ == AddLine) typed << Demand1 << Delivery;
    if (grid == lower_ && mode_ == EditLine) typed << Delivery;
    for (int i = 0; i < int(rows.size()); ++i) {
        const ContractRow& r = rows[size_t(i)];
        // Rows without a start day show blank quantity, price, amount and unshipped columns; the
        // editable row shows them even before its day is set, so a new blank row can take its
        // quantity.
        const bool contracted = !r.demand1.isEmpty() || i == editableRow;
        const QString texts[ColumnCount] = {r.standard,
                                            r.kind,
                                            r.order_num,
                                            r.demand1,
                                            r.demand2,
                                            contracted ? qty(r.amount) : QString(),
                                            contracted ? qty(r.cost, "#,##0.##") : QString(),
                                            contracted ? amount(r.hap) : QString(),
                                            r.delivery,
                                            r.memo,
                                            qty(r.chul),
                                            amount(r.chulkum),
                                            contracted ? qty(r.michul) : QString()};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (i == editableRow && typed.contains(c)) flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            // Numeric columns from Amount onward are right-aligned; Delivery and Memo are the text
            // columns among them.
            if (c >= Amount && c != Delivery && c != Memo)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Counting from 0, rows 1, 3, 5 and so on are shaded yellow.
            if (i % 2 == 1) item->setBackground(kOddRow);
            grid->setItem(i, c, item);
        }
    }
    rendering_ = false;
}

// Totals are summed from the row vectors, not the grid text, so unsaved edits count at once.
void ContractPanel::renderTotals() {
    Exact upperAmount, lowerAmount;
    qint64 upperHap = 0, upperChulkum = 0, lowerHap = 0, lowerChulkum = 0;
    for (const ContractRow& r : upperRows_) {
        upperAmount = upperAmount + r.amount;
        upperHap += r.hap;
        upperChulkum += r.chulkum;
    }
    for (const ContractRow& r : lowerRows_) {
        lowerAmount = lowerAmount + r.amount;
        lowerHap += r.hap;
        lowerChulkum += r.chulkum;
    }
    upperTotal_->setText(
        QString("계약량 %1   금액 %2   출하금액 %3")
            .arg(qty(upperAmount, "#,##0.000"), amount(upperHap), amount(upperChulkum)));
    lowerTotal_->setText(QString("계약량 %1   금액 %2   출하금액 %3")
                             .arg(qty(lowerAmount), amount(lowerHap), amount(lowerChulkum)));
    // clearSite empties grcd_ before calling this, so clearing emits nothing; a loaded site
    // reports the upper grid's amount and shipped sums.
    if (!grcd_.isEmpty()) emit totalsChanged(upperHap, upperChulkum);
}

void ContractPanel::showProduct(int upperRow) {
    if (upperRow < 0 || upperRow >= int(upperRows_.size())) return;
    // A failed load leaves the lower grid as it was.
    failed([&]() { fillLower(upperRows_[size_t(upperRow)].standard); });
}

// What a typed cell means for the row; computed columns follow at once.
void ContractPanel::cellTyped(QTableWidget* grid, int row, int column) {
    if (rendering_) return;
    std::vector<ContractRow>& rows = grid == upper_ ? upperRows_ : lowerRows_;
    if (row < 0 || row >= int(rows.size())) return;
    ContractRow& r = rows[size_t(row)];
    const QString text = grid->item(row, column)->text().trimmed();
    // Commas are dropped before parsing, so "1,234.5" reads as 1234.5. Text that does not parse
    // leaves the old value with only a message, and the redraw below puts the old value back in
    // the cell.
    auto number = [&](Exact& into) {
        if (const std::optional<Exact> v = Exact::parse(QString(text).remove(',')))
            into = *v;
        else
            context_.prompter.inform("숫자를 입력하시오.");
    };
    switch (column) {
        case Standard:
            r.standard = text;
            // A typed standard drops the kind found by an earlier lookup; Enter on the cell looks
            // it up again.
            r.kind.clear();
            break;
        case OrderNum:
            r.order_num = text;
            break;
        case Amount:
            number(r.amount);
            break;
        case Cost:
            number(r.cost);
            break;
        case Memo:
            // Memo is cut to 30 characters.
            r.memo = text.left(30);
            break;
        default:
            return;  // dates are taken on Enter
    }
    if (column == Amount || column == Cost) {
        if (grid == upper_) {
            // Amount is rounded half to even: quantity 10.25 at price 1,002 gives 10,270.5, stored
            // as 10,270.
            r.hap = (r.amount * r.cost).roundHalfEven();
            r.michul = r.amount - r.chul;
        } else {
            // Lower amounts come from ContractLines::applyPriceRule, which is given every line of
            // the product, not only the changed one.
            ContractLines::applyPriceRule(rows);
        }
    }
    // Redrawn with this row still editable, so the typed number shows formatted and the derived
    // columns and totals update.
    render(grid, rows, row);
    renderTotals();
}

// The date of a date cell: the day typed into it, else the calendar's.
std::optional<QString> ContractPanel::dateFor(QTableWidget* grid, int row, int column) {
    const QString typed = grid->item(row, column)->text().trimmed();
    if (dates::isDay(typed)) return typed;
    // A cancelled calendar gives nullopt, and the caller then leaves the cell and row unchanged.
    if (const std::optional<QDate> d = CalendarDialog::pick(this)) return dates::day(*d);
    return std::nullopt;
}

void ContractPanel::moveNext(QTableWidget* grid, int row, int column) {
    // Clamped, so Enter on the last column stays there.
    grid->setCurrentCell(row, std::min(column + 1, int(ColumnCount) - 1));
}

void ContractPanel::enterCell(QTableWidget* grid, int row, int column) {
    const bool upper = grid == upper_;
    // The one editable row: the appended row while adding, the current row while editing a line,
    // otherwise -1 (none).
    const int editable = upper ? (mode_ == AddProduct ? int(upperRows_.size()) - 1 : -1)
                               : (mode_ == AddLine    ? int(lowerRows_.size()) - 1
                                  : mode_ == EditLine ? grid->currentRow()
                                                      : -1);
    std::vector<ContractRow>& rows = upper ? upperRows_ : lowerRows_;
    // Outside that row Enter only moves right, and on Chulkum it does nothing.
    if (row != editable || row < 0) {
        if (column != Chulkum) moveNext(grid, row, column);
        return;
    }
    ContractRow& r = rows[size_t(row)];
    // Only a lookup hit changes the row; on a miss the typed standard stays.
    if (upper && column == Standard) {
        LookupRequest request;
        request.kind = lookup_kind::KsProduct;
        request.text = r.standard;
        const LookupResult found = code_find(context_.db, context_.prompter, request, this);
        if (found.found) {
            r.standard = found.name;
            r.kind = found.val4;
        }
    } else if (column == Demand1 && (upper || mode_ == AddLine)) {
        const std::optional<QString> day = dateFor(grid, row, column);
        if (!day) return;
        r.demand1 = *day;
        // A new line runs open-ended until a later line closes it.
        r.demand2 = kContractOpenEnd;
        if (failed([&]() {
                // Public sites (class letter K or L) take their price from governmentPrice for the
                // standard and start day; others keep the typed price.
                if (isPublic()) r.cost = lines_.governmentPrice(r.standard, r.demand1, upper);
                if (!upper) {
                    // The line before ends the day before; stored with the new line.
                    if (row > 0) {
                        ContractRow& before = rows[size_t(row - 1)];
                        // The previous line now ends the day before the new start, and its shipped
                        // quantity is recounted over its own span. When it is the first line (row
                        // 0), that span starts at kContractBeginning instead of its start day.
                        before.demand2 = dates::day(dates::parseDay(r.demand1).addDays(-1));
                        before.chul =
                            lines_.shipped(grcd_, code_, before.standard,
                                           row == 1 ? QString(kContractBeginning) : before.demand1,
                                           before.demand2);
                    }
                    // The new line's shipped quantity counts from its start day to the open end.
                    r.chul = lines_.shipped(grcd_, code_, r.standard, r.demand1, r.demand2);
                }
            }))
            return;
        if (upper)
            r.hap = (r.amount * r.cost).roundHalfEven();
        else
            ContractLines::applyPriceRule(rows);
    } else if (column == Delivery) {
        const std::optional<QString> day = dateFor(grid, row, column);
        if (!day) return;
        r.delivery = *day;
    } else if (column == Chulkum) {
        // Enter on Chulkum neither redraws nor moves.
        return;
    } else if (column != Amount && column != Cost) {
        moveNext(grid, row, column);
        return;
    }
    render(grid, rows, row);
    renderTotals();
    moveNext(grid, row, column);
}

bool ContractPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == upper_ || watched == lower_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* grid = static_cast<QTableWidget*>(watched);
        // An open cell editor has the keys itself; Enter here is on a cell at rest.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (grid->currentRow() >= 0) enterCell(grid, grid->currentRow(), grid->currentColumn());
            // Enter is consumed even with no current cell, so the table's own Enter handling never
            // runs.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

ContractLine ContractPanel::lineOf(const ContractRow& r) const {
    // Only the keys, standard, order number, start and due days, memo, quantity and price go into
    // the saved line; end day, shipped and amount columns do not.
    return {grcd_, code_, r.standard, r.order_num, r.demand1, r.delivery, r.memo, r.amount, r.cost};
}

void ContractPanel::addProduct() {
    // Needs a site and no edit in progress, so there is only one new product row at a time.
    if (grcd_.isEmpty() || mode_ != None) return;
    mode_ = AddProduct;
    // The blank row has no start day yet; render still shows its numbers because it is the
    // editable row.
    upperRows_.push_back({});
    render(upper_, upperRows_, int(upperRows_.size()) - 1);
    upper_->setCurrentCell(int(upperRows_.size()) - 1, Standard);
    upper_->setFocus(Qt::OtherFocusReason);
}

void ContractPanel::removeProduct() {
    const int row = upper_->currentRow();
    if (mode_ != None || row < 0 || row >= int(upperRows_.size())) return;
    if (!context_.prompter.confirm(kAskDelete)) return;
    const QString standard = upperRows_[size_t(row)].standard;
    failed([&]() {
        lines_.removeProduct(grcd_, code_, standard);
        fillUpper();
    });
    // The lower grid is emptied even when the delete failed.
    lowerRows_.clear();
    render(lower_, lowerRows_, -1);
    renderTotals();
}

void ContractPanel::cancelUpper() {
    if (grcd_.isEmpty()) return;
    // Drops any unsaved new or edited row in either grid by reloading the upper grid and emptying
    // the lower one; both saves also end here to return to None.
    mode_ = None;
    failed([this]() { fillUpper(); });
    lowerRows_.clear();
    render(lower_, lowerRows_, -1);
    renderTotals();
}

void ContractPanel::saveUpper() {
    // Saves only the appended row, under the session's cur_saup.
    if (mode_ != AddProduct || upperRows_.empty()) return;
    MasterOutcome o;
    if (failed([&]() { o = lines_.add(context_.session.cur_saup, lineOf(upperRows_.back())); }))
        return;
    // A refused save keeps the row and AddProduct mode so the row can be corrected.
    if (!o.ok()) {
        context_.prompter.inform(o.message);
        return;
    }
    cancelUpper();
}

void ContractPanel::addLine() {
    // Needs lines shown below, since the new one copies its standard from the last of them.
    if (mode_ != None || lowerRows_.empty()) return;
    mode_ = AddLine;
    // A new line continues the product of the last one.
    ContractRow fresh;
    fresh.standard = lowerRows_.back().standard;
    fresh.kind = lowerRows_.back().kind;
    lowerRows_.push_back(fresh);
    const int row = int(lowerRows_.size()) - 1;
    render(lower_, lowerRows_, row);
    // The cursor starts on Demand1, whose Enter sets the start day, the public price and the
    // previous line's end.
    lower_->setCurrentCell(row, Demand1);
    lower_->setFocus(Qt::OtherFocusReason);
}

void ContractPanel::editLine() {
    const int row = lower_->currentRow();
    if (mode_ != None || row < 0 || row >= int(lowerRows_.size())) return;
    mode_ = EditLine;
    // The start day cannot change here; render makes only OrderNum, Amount, Cost, Memo and
    // Delivery editable.
    render(lower_, lowerRows_, row);
    lower_->setCurrentCell(row, OrderNum);
}

void ContractPanel::removeLine() {
    const int row = lower_->currentRow();
    if (mode_ != None || row < 0 || row >= int(lowerRows_.size())) return;
    if (!context_.prompter.confirm(kAskDelete)) return;
    // A copy, so r.standard stays valid while fillLower replaces lowerRows_.
    const ContractRow r = lowerRows_[size_t(row)];
    failed([&]() {
        // Returns how many lines the product has left; with none left the lower grid is emptied
        // instead of reloaded.
        const int left = lines_.removeLine(grcd_, code_, r.standard, r.demand1);
        fillUpper();
        if (left == 0) {
            lowerRows_.clear();
            render(lower_, lowerRows_, -1);
            renderTotals();
        } else {
            fillLower(r.standard);
        }
    });
}

void ContractPanel::saveLower() {
    if (mode_ != AddLine && mode_ != EditLine) return;
    // In EditLine the row saved is the current row at the moment of saving.
    const int row = mode_ == AddLine ? int(lowerRows_.size()) - 1 : lower_->currentRow();
    if (row < 0 || row >= int(lowerRows_.size())) return;
    const ContractLine line = lineOf(lowerRows_[size_t(row)]);
    MasterOutcome o;
    if (failed([&]() {
            o = mode_ == AddLine ? lines_.add(context_.session.cur_saup, line)
                                 : lines_.change(line);
        }))
        return;
    // A refused save keeps the mode and the row for correction; a success reloads through
    // cancelUpper, which leaves the lower grid empty.
    if (!o.ok()) {
        context_.prompter.inform(o.message);
        return;
    }
    cancelUpper();
}

}  // namespace mixdesk
