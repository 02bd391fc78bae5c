/*
 * A dialog for looking up orders and their tickets over a date range through ShipmentInquiry. Four
 * tabs each hold an editable drop-down for one filter, and a button and a one-minute timer show
 * every order of the dates. Choosing an order row lists its tickets in the lower grid. filter_
 * follows the tab, rows_ keeps the shown orders so a grid row maps back to its OrderProgress, and
 * chosen_ remembers the order whose tickets are shown so a refresh can reselect it. User actions
 * and the timer run through guarded with the context's prompter.
 */
#include "orders/shipment_inquiry_screen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/database.h"
#include "orders/order_widgets.h"
#include "report/formats.h"
#include "ui/guarded.h"
#include "ui/prompter.h"

namespace mixdesk {

using Filter = ShipmentInquiry::Filter;

ShipmentInquiryScreen::ShipmentInquiryScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), inquiry_(context.db) {
    setObjectName("TFrm_FindOandS");
    setWindowTitle("출하 내역 보기");
    // build only creates the widgets. No data is read until the dialog is first shown.
    build();
}

// Closing moves the focus out of an editable drop-down, which would run a search on a
// half-destroyed screen.
ShipmentInquiryScreen::~ShipmentInquiryScreen() {
    for (int page = 0; page < 4; ++page) choice(page)->blockSignals(true);
    // With the timer stopped, no timeout can start a refresh while the child widgets are being
    // destroyed.
    timer_->stop();
}

void ShipmentInquiryScreen::build() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel("먼저 출하날짜를 선택하시고 찾고 싶은 구분을 선택하십시요"));
    auto* dates = new QHBoxLayout;
    first_ = order_widgets::makeDateEdit("Dtp_First");
    last_ = order_widgets::makeDateEdit("Dtp_Last");
    dates->addWidget(first_);
    dates->addWidget(new QLabel("부터"));
    dates->addWidget(last_);
    dates->addWidget(new QLabel("까지"));
    auto* all = new QPushButton("날짜로 모두보기");
    all->setObjectName("But_AllView");
    all->setAutoDefault(false);
    dates->addWidget(all);
    dates->addStretch();
    root->addLayout(dates);

    pages_ = new QTabWidget;
    pages_->setObjectName("PControl1");
    // A tab's index equals its Filter value, 0 to 3, which pageChosen and search rely on when they
    // cast the index to Filter.
    const std::pair<const char*, const char*> pages[] = {{"수주코드별", "코     드"},
                                                         {"거 래 처 별", "거 래 처"},
                                                         {"현  장  별", "현      장"},
                                                         {"규격코드별", "규  격  코  드"}};
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        h->addWidget(new QLabel(QString::fromUtf8(pages[i].second)));
        auto* c = new QComboBox;
        // The names Cbo0 to Cbo3 are how choice finds the drop-downs again, so renaming them
        // breaks choice.
        c->setObjectName(QString("Cbo%1").arg(i));
        c->setEditable(true);
        // With NoInsert, typed text is searched for but never added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(220);
        h->addWidget(c);
        if (i == 3) {
            standard_ = new QLabel;
            standard_->setObjectName("pan_cbo3");
            h->addWidget(standard_);
        }
        h->addStretch();
        pages_->addTab(page, QString::fromUtf8(pages[i].first));
        // Picking an item from the list and pressing Enter in the text both start a search on the
        // current tab.
        connect(c, &QComboBox::activated, this, [this] { guarded([this] { search(); }); });
        connect(c->lineEdit(), &QLineEdit::returnPressed, this,
                [this] { guarded([this] { search(); }); });
    }
    root->addWidget(pages_);

    information_ = new QLabel;
    information_->setObjectName("Pnl_Information");
    root->addWidget(information_);

    auto* split = new QSplitter(Qt::Vertical);
    orders_ = order_widgets::makeGrid(
        "DGr_Orders", {"수주 일자", "코드", "거  래  처", "현    장", "코드", "규  격", "종  류",
                       "수주량", "출하량", "잔   량", "도착시간", "기    타"});
    auto* middle = new QWidget;
    auto* mv = new QVBoxLayout(middle);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->addWidget(orders_, 1);
    auto* bar = new QHBoxLayout;
    selection_ = new QLabel;
    selection_->setObjectName("Pnl_Select");
    bar->addWidget(selection_, 1);
    ordered_ = order_widgets::makeTotal("pan_order");
    shipped_ = order_widgets::makeTotal("pan_osell");
    remaining_ = order_widgets::makeTotal("pan_rsell");
    for (const auto& [caption, total] :
         {std::pair{"수주량", ordered_}, std::pair{"출하량", shipped_},
          std::pair{"잔량", remaining_}}) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setBuddy(total);
        bar->addWidget(label);
        bar->addWidget(total);
    }
    mv->addLayout(bar);
    split->addWidget(middle);
    tickets_ = order_widgets::makeGrid("DGr_Sell", {"출하 일자", "시  간", "순  번", "수주코드",
                                                    "차량코드", "출  하  량", "호  기"});
    split->addWidget(tickets_);
    root->addWidget(split, 1);

    connect(all, &QPushButton::clicked, this, [this] { guarded([this] { showAll(); }); });
    // Switching tabs only sets the filter and the focus, and the shown list stays until a search
    // runs.
    connect(pages_, &QTabWidget::currentChanged, this, &ShipmentInquiryScreen::pageChosen);
    // Every column fits the window: the names and the memo give way, the rest keep their width.
    QHeaderView* header = orders_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns 2, 3 and 11 are the customer, the site and the memo.
    for (int c : {2, 3, 11}) header->setSectionResizeMode(c, QHeaderView::Stretch);
    tickets_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The tickets follow the current order, whether a click, an arrow key or Enter chose it.
    connect(orders_, &QTableWidget::cellClicked, this,
            [this](int row, int) { guarded([&] { chooseOrder(row); }); });
    connect(orders_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int before, int) {
                // The row test skips moves between columns of the same row, so stepping across a
                // row does not reload its tickets.
                if (row != before) guarded([&] { chooseOrder(row); });
            });
    // The event filter lets Enter in the grid choose the current order.
    orders_->installEventFilter(this);
    timer_ = new QTimer(this);
    // Each minute showAll runs with filter All, so a filtered list is replaced by the full list of
    // the dates.
    timer_->setInterval(60 * 1000);
    connect(timer_, &QTimer::timeout, this, [this] { guarded([this] { showAll(); }); });
    resize(1200, 720);
}

bool ShipmentInquiryScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == orders_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { chooseOrder(orders_->currentRow()); });
            // The key is consumed, so Enter does not also reach the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShipmentInquiryScreen::guarded(const std::function<void()>& action) {
    return mixdesk::guarded(context_.prompter, action);
}

void ShipmentInquiryScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // activated_ limits this to the first show, so hiding and showing the dialog again keeps the
    // current list.
    if (activated_) return;
    activated_ = true;
    pages_->setCurrentIndex(0);
    // The filter is set by hand because selecting tab 0 when it is already current emits no
    // currentChanged.
    filter_ = Filter::OrderNumber;
    guarded([this] {
        fillChoices();
        // The first list is unfiltered, whichever tab is open.
        display(inquiry_.orders(from(), to(), Filter::All));
    });
    // The timer starts outside guarded, so it runs even if the first load failed.
    timer_->start();
}

QString ShipmentInquiryScreen::from() const {
    // The yyyy-MM-dd text is the form the r_suju and cholha date columns are compared against.
    return first_->date().toString("yyyy-MM-dd");
}

QString ShipmentInquiryScreen::to() const {
    return last_->date().toString("yyyy-MM-dd");
}

QComboBox* ShipmentInquiryScreen::choice(int page) const {
    // The lookup goes by object name and returns null when no child has that name.
    return findChild<QComboBox*>(QString("Cbo%1").arg(page));
}

void ShipmentInquiryScreen::fillChoices() {
    const ShipmentInquiry::Choices c = inquiry_.choices(from(), to());
    const QStringList* lists[] = {&c.seqs, &c.customers, &c.sites, &c.products};
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = choice(i);
        // The typed text survives the refill, and signals stay blocked so that clearing and
        // refilling emit nothing.
        const QString typed = box->currentText();
        box->blockSignals(true);
        box->clear();
        box->addItems(*lists[i]);
        box->setCurrentText(typed);
        box->blockSignals(false);
    }
}

void ShipmentInquiryScreen::showAll() {
    // chosen_ is copied first because display resets it.
    const std::optional<std::pair<QString, QString>> chosen = chosen_;
    filter_ = Filter::All;
    fillChoices();
    display(inquiry_.orders(from(), to(), Filter::All));
    // When no order was chosen, only the list is refreshed.
    if (!chosen) return;
    for (int r = 0; r < int(rows_.size()); ++r) {
        const OrderProgress& o = rows_[size_t(r)];
        if (o.ilja == chosen->first && o.seq == chosen->second) {
            // Signals are blocked so selectRow triggers no currentCellChanged, and chooseOrder
            // then runs exactly once for the row found.
            orders_->blockSignals(true);
            orders_->selectRow(r);
            orders_->blockSignals(false);
            chooseOrder(r);
            return;
        }
    }
}

void ShipmentInquiryScreen::pageChosen(int page) {
    // The index is cast to Filter, which holds only for the four tabs 0 to 3.
    filter_ = Filter(page);
    choice(page)->setFocus();
}

void ShipmentInquiryScreen::search() {
    const int page = pages_->currentIndex();
    filter_ = Filter(page);
    const QString value = choice(page)->currentText();
    // An empty value skips the search on every tab but the order-number tab. There it still
    // searches, for seq equal to empty text.
    if (page > 0 && value.isEmpty()) return;
    // The standard label changes only on product searches and otherwise keeps its last text.
    if (filter_ == Filter::Product) standard_->setText(inquiry_.productStandard(value));
    display(inquiry_.orders(from(), to(), filter_, value));
}

void ShipmentInquiryScreen::display(const ShipmentInquiry::OrderList& list) {
    rows_ = list.orders;
    information_->setText(list.information);
    // A new list has no current order until one is chosen.
    orders_->blockSignals(true);
    orders_->setCurrentCell(-1, -1);
    orders_->clearSelection();
    orders_->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const OrderProgress& o = rows_[size_t(r)];
        const QString texts[] = {o.ilja,      o.seq,    o.v_inout, o.v_station,
                                 o.remi_code, o.v_rule, o.kind};
        for (int c = 0; c < 7; ++c) order_widgets::setCell(orders_, r, c, texts[c]);
        order_widgets::setCell(orders_, r, 7, order_widgets::formatExact(o.order_m3, "#,##0.00"),
                               true);
        order_widgets::setCell(orders_, r, 8, order_widgets::formatExact(o.v_outorder, "#,##0.00"),
                               true);
        order_widgets::setCell(orders_, r, 9, order_widgets::formatExact(o.v_reorder, "#,##0.00"),
                               true);
        order_widgets::setCell(orders_, r, 10, o.time_);
        order_widgets::setCell(orders_, r, 11, o.memo);
        // Hold marking comes after the text cells are set, so it colours the filled row.
        order_widgets::markHold(orders_, r, o.v_okno, o.hold_reason);
    }
    ordered_->setText(order_widgets::formatExact(list.totals.ordered, "#,##0.00"));
    shipped_->setText(order_widgets::formatExact(list.totals.shipped, "#,##0.00"));
    remaining_->setText(order_widgets::formatExact(list.totals.remaining, "#,##0.00"));
    orders_->blockSignals(false);
    // The ticket grid and chosen_ are cleared, which is why showAll takes its copy of chosen_
    // before calling display.
    tickets_->setRowCount(0);
    selection_->clear();
    chosen_.reset();
}

void ShipmentInquiryScreen::chooseOrder(int row) {
    // A row of -1, from a cleared current cell, or one past the list is ignored.
    if (row < 0 || row >= int(rows_.size())) return;
    showTickets(rows_[size_t(row)]);
}

void ShipmentInquiryScreen::showTickets(const OrderProgress& o) {
    // chosen_ is set before the ticket query, so a later refresh reselects this order even if the
    // query fails.
    chosen_ = std::make_pair(o.ilja, o.seq);
    // An order with an empty seq leaves the selection label as it was.
    if (!o.seq.isEmpty()) selection_->setText(ShipmentInquiry::selectionText(o.seq, o.ilja));
    const std::vector<Ticket> list = inquiry_.tickets(o.ilja, o.seq);
    tickets_->setRowCount(int(list.size()));
    for (int r = 0; r < int(list.size()); ++r) {
        const Ticket& t = list[size_t(r)];
        // The first five columns are the ship date, time, count, order code and truck code,
        // followed by the quantity and the hogi.
        const QString texts[] = {t.o_date, t.o_otime, t.o_count, t.o_scode, t.o_carnum};
        for (int c = 0; c < 5; ++c) order_widgets::setCell(tickets_, r, c, texts[c]);
        order_widgets::setCell(tickets_, r, 5, order_widgets::formatExact(t.o_outorder, "#,##0.00"),
                               true);
        order_widgets::setCell(tickets_, r, 6, t.o_hogi);
    }
}

}  // namespace mixdesk
