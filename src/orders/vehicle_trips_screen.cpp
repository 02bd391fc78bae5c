/*
 * Builds the vehicle trips dialog and runs its searches. The vehicle drop-down, the date range and
 * the customer and site tabs feed `find`, which calls `ShipmentInquiry::trips`. `find` writes the
 * returned trips into the grid and the returned count, total and average into the labels below it.
 * The vehicle list loads on the first show only. Loading and searching both run through `guarded`
 * with the context's prompter. `mode_` remembers the last search or tab chosen, and the 검색 button
 * reruns that mode.
 */
#include "orders/vehicle_trips_screen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "orders/order_widgets.h"
#include "report/formats.h"
#include "ui/guarded.h"
#include "ui/prompter.h"

namespace mixdesk {

VehicleTripsScreen::VehicleTripsScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), inquiry_(context.db) {
    setObjectName("TFrm_FindCar");
    setWindowTitle("차량별 운행보기");
    build();
}

void VehicleTripsScreen::build() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("차량 코드별"));
    vehicle_ = new QComboBox;
    vehicle_->setObjectName("FCar1");
    vehicle_->setMinimumWidth(120);
    top->addWidget(vehicle_);
    top->addWidget(new QLabel("날   짜   별"));
    first_ = order_widgets::makeDateEdit("Dtp_First");
    last_ = order_widgets::makeDateEdit("Dtp_Last");
    top->addWidget(first_);
    top->addWidget(new QLabel("부터"));
    top->addWidget(last_);
    top->addWidget(new QLabel("까지"));
    top->addStretch();
    root->addLayout(top);
    root->addWidget(new QLabel("차량코드와 날짜를 먼저 선택"));

    auto* row = new QHBoxLayout;
    pages_ = new QTabWidget;
    pages_->setObjectName("PageControl1");
    // Each tab holds a single line edit, which is returned. Tab 0 is the customer and tab 1 the
    // site, the order the currentChanged handler maps to ByCustomer and BySite.
    auto page = [this](const char* name, const char* caption) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        auto* e = new QLineEdit;
        e->setObjectName(name);
        h->addWidget(e);
        pages_->addTab(w, QString::fromUtf8(caption));
        return e;
    };
    customer_ = page("FCar2", "거 래 처 별");
    site_ = page("FCar3", "현   장    별");
    row->addWidget(pages_, 1);
    auto* findButton = new QPushButton("검    색");
    findButton->setObjectName("But_Find");
    // Without this, Enter in a line edit could also press this button as the dialog's default and
    // run a second search.
    findButton->setAutoDefault(false);
    row->addWidget(findButton);
    root->addLayout(row);

    grid_ = order_widgets::makeGrid(
        "DBG", {"차량코드", "출하일자", "출하시간", "거  래  처", "현        장", "출하량"});
    root->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("총 횟 수"));
    count_ = order_widgets::makeTotal("pan_count");
    count_->setText("0");
    bottom->addWidget(count_);
    bottom->addWidget(new QLabel("총출하량"));
    total_ = order_widgets::makeTotal("pan_sum");
    bottom->addWidget(total_);
    bottom->addWidget(new QLabel("평균출하량"));
    average_ = order_widgets::makeTotal("pan_avg");
    bottom->addWidget(average_);
    bottom->addStretch();
    root->addLayout(bottom);

    // `activated` fires only on a user choice. The empty check skips a search while no vehicle is
    // chosen, which is the state the first show leaves.
    connect(vehicle_, &QComboBox::activated, this, [this] {
        if (!vehicle_->currentText().isEmpty()) find(VehicleOnly);
    });
    // An empty customer (or, below, site) field falls back to VehicleOnly instead of filtering by
    // empty text.
    connect(customer_, &QLineEdit::returnPressed, this,
            [this] { find(customer_->text().isEmpty() ? VehicleOnly : ByCustomer); });
    connect(site_, &QLineEdit::returnPressed, this,
            [this] { find(site_->text().isEmpty() ? VehicleOnly : BySite); });
    // Switching tabs only changes the mode and moves the focus; the search waits for Enter or the
    // button.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        mode_ = page == 0 ? ByCustomer : BySite;
        (page == 0 ? customer_ : site_)->setFocus();
    });
    connect(findButton, &QPushButton::clicked, this, [this] { find(mode_); });
    resize(760, 560);
}

bool VehicleTripsScreen::guarded(const std::function<void()>& action) {
    return mixdesk::guarded(context_.prompter, action);
}

void VehicleTripsScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows keep the list loaded the first time rather than adding the vehicles again.
    if (activated_) return;
    activated_ = true;
    guarded([this] {
        vehicle_->addItems(inquiry_.vehicles());
        // Index -1 leaves no vehicle chosen, so the current text stays empty until the user picks
        // one.
        vehicle_->setCurrentIndex(-1);
    });
}

void VehicleTripsScreen::find(int mode) {
    // The mode is recorded before the search runs, so the button repeats it even if the search
    // fails.
    mode_ = mode;
    guarded([this, mode] {
        // Only the text of the mode searched is passed; the other filter goes as an empty QString.
        const TripList list =
            inquiry_.trips(vehicle_->currentText(), first_->date().toString("yyyy-MM-dd"),
                           last_->date().toString("yyyy-MM-dd"),
                           mode == ByCustomer ? customer_->text() : QString(),
                           mode == BySite ? site_->text() : QString());
        // Resizing to the list length drops the rows of the previous search.
        grid_->setRowCount(int(list.trips.size()));
        for (int r = 0; r < int(list.trips.size()); ++r) {
            const Trip& t = list.trips[size_t(r)];
            const QString texts[] = {t.o_carnum, t.o_date, t.o_otime, t.v_inout, t.v_station};
            for (int c = 0; c < 5; ++c) order_widgets::setCell(grid_, r, c, texts[c]);
            order_widgets::setCell(grid_, r, 5,
                                   order_widgets::formatExact(t.o_outorder, "#,##0.00"), true);
        }
        // The count, total and average are shown as the inquiry returns them; they are not
        // recomputed from the grid.
        count_->setText(QString::number(list.count));
        total_->setText(order_widgets::formatExact(list.total, "#,##0.00"));
        average_->setText(order_widgets::formatExact(list.average, "#,##0.00"));
    });
}

}  // namespace mixdesk
