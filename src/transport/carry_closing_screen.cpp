/*
 * A transport-cost closing dialog with two truck lists for a date range, arrow buttons that move
 * trucks between them, a daily-rate row per cost class, and the closing run. left_ and right_ hold
 * the TruckTally entries, and showLists redraws both grids from them after every change. A change
 * to either date calls refill, which reloads left_ and empties right_, so earlier moves are lost.
 * runClosing sends the left trucks as per-load and the right trucks with their class rate as
 * by-day to TransportCosts::close, names any zero-priced loads, then opens the list window.
 */
#include "transport/carry_closing_screen.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "core/database.h"
#include "core/settings.h"
#include "report/formats.h"
#include "report/frame.h"
#include "transport/carry_list_report.h"
#include "transport/carry_list_screen.h"
#include "ui/class_price_row.h"
#include "ui/entry_keys.h"
#include "ui/main_gauge.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// A read-only grid with whole-row selection and no row numbers; its object name lets code look the
// grid up by name.
QTableWidget* truckGrid(const char* name, const QStringList& heads) {
    auto* g = new QTableWidget(0, int(heads.size()));
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(heads);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    return g;
}

// setAutoDefault(false) stops a focused arrow button from becoming the dialog's default button, so
// Enter does not press it.
QPushButton* arrow(const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CarryClosingScreen::CarryClosingScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), costs_(context.db) {
    setObjectName("Tcar_carry_f");
    setWindowTitle("차량운반비");
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel("      차 량 운 반 비");
    title->setStyleSheet("font-size: 16pt; font-weight: bold;");
    root->addWidget(title);

    auto* dates = new QHBoxLayout;
    from_ = new QDateEdit(QDate::currentDate());
    from_->setObjectName("DateEdit1");
    to_ = new QDateEdit(QDate::currentDate());
    to_->setObjectName("DateEdit2");
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    dates->addWidget(from_);
    dates->addWidget(new QLabel("부터"));
    dates->addWidget(to_);
    dates->addWidget(new QLabel("까지"));
    dates->addStretch();
    root->addLayout(dates);

    auto* lists = new QHBoxLayout;
    auto* leftBox = new QGroupBox("적재량 / 횟수");
    grid1_ = truckGrid("gridhord1", {"차량번호", "횟수", "적재량"});
    grid1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(leftBox))->addWidget(grid1_);
    auto* rightBox = new QGroupBox("일당");
    grid2_ = truckGrid("gridhord2", {"차량번호", "횟수"});
    grid2_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(rightBox))->addWidget(grid2_);
    auto* arrows = new QVBoxLayout;
    using Move = void (CarryClosingScreen::*)(bool);
    struct Pair {
        const char *caption, *right, *left;
        Move move;
    };
    // Each entry gives a caption, the object names of its right and left buttons, and the member
    // to call; true moves left to right, false the other way.
    const Pair pairs[] = {{"단일이동", "oneRight", "oneLeft", &CarryClosingScreen::moveCurrent},
                          {"모두이동", "allRight", "allLeft", &CarryClosingScreen::moveAll},
                          {"선택이동", "selRight", "selLeft", &CarryClosingScreen::moveSelected}};
    arrows->addStretch();
    for (const Pair& p : pairs) {
        arrows->addWidget(new QLabel(QString::fromUtf8(p.caption)));
        auto* r = arrow(p.right, "▶");
        auto* l = arrow(p.left, "◀");
        arrows->addWidget(r);
        arrows->addWidget(l);
        const Move m = p.move;
        // The member pointer is copied into the captures because p refers to an entry of a local
        // array that is gone after the constructor.
        connect(r, &QPushButton::clicked, this, [this, m] { (this->*m)(true); });
        connect(l, &QPushButton::clicked, this, [this, m] { (this->*m)(false); });
    }
    arrows->addStretch();
    lists->addWidget(leftBox, 3);
    lists->addLayout(arrows);
    lists->addWidget(rightBox, 2);
    root->addLayout(lists, 1);
    // A double-click moves just that row across to the other list.
    connect(grid1_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { move({row}, true); });
    connect(grid2_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { move({row}, false); });

    rates_ = new ClassPriceRow("일당운반비", "  단  가", this);
    rates_->setObjectName("carry_grid");
    root->addWidget(rates_);
    auto* closeBtn = new QPushButton("운반비 마감");
    closeBtn->setObjectName("BitBtn1");
    closeBtn->setAutoDefault(false);
    auto* exitBtn = new QPushButton("닫기");
    exitBtn->setObjectName("clsbtn");
    exitBtn->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(closeBtn);
    bar->addWidget(exitBtn);
    root->addLayout(bar);
    connect(closeBtn, &QPushButton::clicked, this, [this] { runClosing(); });
    connect(exitBtn, &QPushButton::clicked, this, &QDialog::accept);

    // If loading the classes or the first fill throws, the dialog still opens, showing the error
    // message. The date signals are connected only afterwards, so construction fills the lists
    // just once.
    try {
        rates_->setClasses(costs_.costClasses(), closeBtn);
        refill();
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
    connect(from_, &QDateEdit::dateChanged, this, [this] { refill(); });
    connect(to_, &QDateEdit::dateChanged, this, [this] { refill(); });
    installEntryKeys(this);
    resize(760, 600);
}

// All trucks of the new period start as per-load; any earlier moves to the by-day list are
// discarded.
void CarryClosingScreen::refill() {
    right_.clear();
    left_ = costs_.trucks(from_->date().toString("yyyy-MM-dd"), to_->date().toString("yyyy-MM-dd"));
    showLists();
}

void CarryClosingScreen::showLists() {
    // Row counts are set before the items are placed, and each item set replaces the one that was
    // in that cell.
    grid1_->setRowCount(int(left_.size()));
    for (int i = 0; i < int(left_.size()); ++i) {
        const transport::TruckTally& t = left_[size_t(i)];
        grid1_->setItem(i, 0, new QTableWidgetItem(t.car));
        grid1_->setItem(i, 1, new QTableWidgetItem(QString::number(t.count)));
        // Loads show thousands separators and at most two decimals, e.g. 1234.5 prints as
        // "1,234.5".
        grid1_->setItem(i, 2,
                        new QTableWidgetItem(report::formatNumber(t.m3.toDouble(), "#,##0.##")));
    }
    grid2_->setRowCount(int(right_.size()));
    for (int i = 0; i < int(right_.size()); ++i) {
        grid2_->setItem(i, 0, new QTableWidgetItem(right_[size_t(i)].car));
        grid2_->setItem(i, 1, new QTableWidgetItem(QString::number(right_[size_t(i)].count)));
    }
}

QStringList CarryClosingScreen::perLoadTrucks() const {
    QStringList out;
    for (const auto& t : left_) out << t.car;
    return out;
}

QStringList CarryClosingScreen::dayTrucks() const {
    QStringList out;
    for (const auto& t : right_) out << t.car;
    return out;
}

// Rows are sorted and deduplicated, then copied in ascending order and erased in descending order,
// so an erase never shifts an index still to be erased. Out-of-range rows, such as -1, are skipped
// in both passes. Example: rows {3,1,1} on a source of 4 become {1,3}; the target gains from[1]
// then from[3], and erasing 3 then 1 leaves 2 entries.
void CarryClosingScreen::move(std::vector<int> rows, bool right) {
    auto& from = right ? left_ : right_;
    auto& to = right ? right_ : left_;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows)
        if (r >= 0 && r < int(from.size())) to.push_back(from[size_t(r)]);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < int(from.size())) from.erase(from.begin() + *it);
    showLists();
}

// currentRow is -1 when no row is current, and move ignores that row.
void CarryClosingScreen::moveCurrent(bool right) {
    move({(right ? grid1_ : grid2_)->currentRow()}, right);
}

void CarryClosingScreen::moveAll(bool right) {
    // Every index 0..n-1 of the source list, so the whole list moves in its shown order.
    std::vector<int> rows(right ? left_.size() : right_.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = int(i);
    move(rows, right);
}

void CarryClosingScreen::moveSelected(bool right) {
    std::set<int> rows;
    // The set orders the selected rows, so they keep their shown order when moved.
    for (const QModelIndex& i : (right ? grid1_ : grid2_)->selectionModel()->selectedRows())
        rows.insert(i.row());
    move(std::vector<int>(rows.begin(), rows.end()), right);
}

transport::ClosingResult CarryClosingScreen::runClosing(bool showList) {
    transport::ClosingRequest r;
    r.from = from_->date().toString("yyyy-MM-dd");
    r.to = to_->date().toString("yyyy-MM-dd");
    r.perLoad = perLoadTrucks();
    transport::ClosingResult result;
    // Starts as Refused, so a declined replacement or a database error returns a result that is
    // not Done.
    result.status = transport::ClosingResult::Refused;
    try {
        // An already closed period is rewritten only after the user confirms; declining writes
        // nothing.
        if (costs_.periodClosed(r.from, r.to)) {
            if (!context_.prompter.confirm(transport::kReplaceQuestion)) return result;
            r.replace = true;
        }
        for (const auto& t : right_) {
            // A truck whose cost class is not in the rate row gets column -1 and no rate. A rate
            // that ok marks as unreadable is also sent as no rate; either way the truck stays in
            // byDay.
            const int column = rates_->classes().indexOf(costs_.costClass(t.car));
            bool ok = false;
            const std::optional<qint64> rate =
                column < 0 ? std::nullopt : rates_->price(column, &ok);
            r.byDay.push_back({t.car, ok ? rate : std::nullopt});
        }
        // The gauge lives until close returns, and close reports its progress through it.
        MainGauge gauge(context_.parent);
        r.progress = gauge.progress();
        result = costs_.close(r);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return result;
    }
    // A closing that is not Done shows its message and skips both the zero-load notice and the
    // list.
    if (result.status != transport::ClosingResult::Done) {
        context_.prompter.inform(result.message);
        return result;
    }
    if (!result.zeroLoads.empty()) {
        // Loads priced 0 for a missing price are named before anyone pays from the list.
        QStringList lines{QString("단가가 없어 0원으로 계산된 운반이 %1건 있습니다.")
                              .arg(result.zeroLoads.size())};
        // One line per zero-priced load: vehicle, date, order date and number, and the reason.
        for (const transport::ZeroLoad& z : result.zeroLoads)
            lines << QString("%1  %2  수주 %3-%4  %5")
                         .arg(z.car, z.date, z.orderDate, z.orderSeq, z.reason);
        context_.prompter.inform(lines.join('\n'));
    }
    if (showList) {
        // The list gets a copy of the context with this dialog as its parent; exec blocks until
        // the list is closed, then the result is returned.
        ScreenContext c = context_;
        c.parent = this;
        CarryListScreen list(c);
        list.showRows(r.from, r.to, result.list);
        list.exec();
    }
    return result;
}

void CarryClosingScreen::keyPressEvent(QKeyEvent* event) {
    // Keys that handleScreenKey does not take go on to QDialog's default handling.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

void registerTransportScreens(ScreenRegistry& registry) {
    registry.add("N51", [](ScreenContext& c) -> QDialog* { return new CarryClosingScreen(c); });
    registry.add("N98", [](ScreenContext& c) -> QDialog* { return new CarryListScreen(c); });
    // The printout in the tour: this month's rows.
    registry.addTourStop("Tqr_carry_list_f", [](ScreenContext& c) -> QDialog* {
        const QDate today = QDate::currentDate();
        // The tour's period runs from the 1st of the current month through today.
        const QString from = QDate(today.year(), today.month(), 1).toString("yyyy-MM-dd");
        const QString to = today.toString("yyyy-MM-dd");
        return ui::createStandaloneReportPreview(
            carryListReport(c.db, c.session, from, to,
                            transport::TransportCosts(c.db).list(from, to),
                            report::approvalPicture(c.settings.pictureFolder())),
            c.parent);
    });
}

}  // namespace mixdesk
