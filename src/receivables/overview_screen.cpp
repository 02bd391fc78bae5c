/*
 * Shows the receivables overview in a sortable grid and drives its recomputation, export and the
 * ledger. The constructor builds the widgets, wires the buttons, starts the blinking date label
 * and calls refresh, which reloads overview_ and rebuilds the model from it. compute rewrites the
 * statistics for the chosen date and then refreshes. Because a click on a title reorders the grid,
 * each cell carries its index into overview_.rows; openLedger goes through that index, while
 * exportSheet writes overview_ in its loaded order.
 */
#include "receivables/overview_screen.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "receivables/ledger_screen.h"
#include "receivables/overview_report.h"
#include "receivables/statistics.h"
#include "report/formats.h"
#include "report/xlsx.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

// Holds each cell's raw value, so sorting compares numbers and not formatted text, where "1,000"
// would sort before "900".
const int kSortRole = Qt::UserRole + 1;
const int kRowRole = Qt::UserRole + 2;  // index into the overview's rows

}  // namespace

OverviewScreen::OverviewScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Thyun_misukum_f");
    setWindowTitle(context.session.cur_saup_name);
    resize(1200, 700);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel("[[ 거래처 종합 현황 ]]", this);
    heading->setAlignment(Qt::AlignCenter);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    heading->setFont(big);
    root->addWidget(heading);

    auto* bar = new QHBoxLayout;
    dateLabel_ = new QLabel(this);
    dateLabel_->setObjectName("lab_date");
    bar->addWidget(dateLabel_);
    bar->addStretch();
    bar->addWidget(new QLabel("합계", this));
    total_ = new QLabel(this);
    total_->setObjectName("lab_total");
    bar->addWidget(total_);
    bar->addWidget(new QLabel("원", this));
    auto* search = new QPushButton("검색일자", this);
    search->setObjectName("btn_search");
    bar->addWidget(search);
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName("edt_date");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    bar->addWidget(date_);
    auto* excel = new QPushButton("Excel 변환", this);
    excel->setObjectName("btn_excel");
    bar->addWidget(excel);
    auto* close = new QPushButton("종료", this);
    close->setObjectName("clsbtn");
    bar->addWidget(close);
    root->addLayout(bar);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("Gauge1");
    gauge_->hide();
    root->addWidget(gauge_);

    auto* pages = new QTabWidget(this);
    grid_ = new QTableView(pages);
    grid_->setObjectName("grid");
    model_ = new QStandardItemModel(this);
    model_->setSortRole(kSortRole);
    QStringList titles;
    for (const receivables::OverviewColumn& c : receivables::overviewColumns()) titles << c.heading;
    model_->setHorizontalHeaderLabels(titles);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on a title sorts by that column; the next click reverses the direction.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->setSortingEnabled(true);
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    pages->addTab(grid_, context.session.cur_saup_name);
    root->addWidget(pages, 1);

    connect(search, &QPushButton::clicked, this, &OverviewScreen::compute);
    connect(excel, &QPushButton::clicked, this, &OverviewScreen::exportSheet);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { openLedger(i.row()); });
    // Enter in the date field recomputes and keeps the focus on the field.
    setEnterAction(date_, [this] {
        compute();
        return EnterOutcome::Stay;
    });
    installEntryKeys(this);

    blinker_ = new QTimer(this);
    connect(blinker_, &QTimer::timeout, this, &OverviewScreen::blink);
    blinker_->start(1000);
    refresh();
}

// Every second the label shows in the other colour; every second tick it is hidden.
void OverviewScreen::blink() {
    // Odd ticks show the label and even ticks hide it; the colour comes from ticks_ / 2, so tick 1
    // shows it blue, tick 3 red, tick 5 blue again.
    ++ticks_;
    if (ticks_ % 2 == 0) {
        dateLabel_->setVisible(false);
        return;
    }
    dateLabel_->setVisible(true);
    dateLabel_->setStyleSheet((ticks_ / 2) % 2 ? "color: red" : "color: blue");
}

void OverviewScreen::refresh() {
    overview_ = receivables::loadOverview(context_.db);
    dateLabel_->setText("마감일자 : " + overview_.jobDate);
    total_->setText(report::formatNumber(double(overview_.total), "%.0n"));
    const auto& columns = receivables::overviewColumns();
    // Back to the list's own order (balance descending) until a title is clicked again.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Only the rows are removed; the header labels set in the constructor stay.
    model_->removeRows(0, model_->rowCount());
    const QColor lime(0, 255, 0);
    for (int r = 0; r < int(overview_.rows.size()); ++r) {
        const receivables::OverviewRow& row = overview_.rows[size_t(r)];
        const QVariantList cells = receivables::overviewCells(row);
        QList<QStandardItem*> items;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QStandardItem;
            const QVariant& v = cells[c];
            if (columns[size_t(c)].number) {
                // Column 20 is 계약율, the contract rate, shown with one decimal like the sheet's
                // mask for it; every other number column gets none.
                item->setText(report::formatNumber(v.toDouble(), c == 20 ? "%.1n" : "%.0n"));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                item->setText(v.toString());
            }
            item->setData(v, kSortRole);
            // Kept on every cell so that a grid row still leads to its overview row after any
            // sort.
            item->setData(r, kRowRole);
            // The whole row is marked when the balance and the actual balance differ, that is when
            // bills not yet due are counted in.
            if (row.misu_kum != row.sil_misukum) item->setBackground(lime);
            items << item;
        }
        model_->appendRow(items);
    }
    grid_->resizeColumnsToContents();
}

void OverviewScreen::compute() {
    gauge_->setValue(0);
    gauge_->show();
    try {
        // The progress callback sets the gauge's maximum and value and handles pending events
        // except user input, so the gauge repaints while clicks and keys wait until the
        // computation ends.
        receivables::misu_ilja(
            context_.db, context_.session.first_misu_date, date_->date(),
            [this](int done, int total) {
                gauge_->setMaximum(total);
                gauge_->setValue(done);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    } catch (const DbError& e) {
        gauge_->hide();
        context_.prompter.error(e.userMessage());
        return;
    }
    gauge_->hide();
    refresh();
}

void OverviewScreen::exportSheet() {
    // The file is suggested in the documents folder, or the home folder when there is none, and
    // named with today's date as yyyyMMdd.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder.isEmpty() ? QDir::homePath() : folder)
            .filePath("거래처종합현황_" + QDate::currentDate().toString("yyyyMMdd") + ".xlsx");
    const std::optional<QString> path =
        context_.prompter.input("Excel 변환", "저장할 파일", suggested);
    // A cancelled or blank answer writes nothing.
    if (!path || path->trimmed().isEmpty()) return;
    QString error;
    // The rows go out in the order loadOverview gave them, whatever column the grid is sorted by,
    // with the headings on kSheetHeadingRow.
    if (!report::writeXlsxFrom(receivables::overviewSheet(overview_), *path,
                               receivables::kSheetHeadingRow, &error)) {
        context_.prompter.error(*path + ": " + error);
        return;
    }
    // The file is opened with the desktop's handler only when the user agrees.
    if (context_.prompter.ask(*path + "\r저장했습니다. 여시겠습니까?", "Excel 변환"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(*path));
}

void OverviewScreen::openLedger(int row) {
    const QModelIndex i = model_->index(row, 0);
    if (!i.isValid()) return;
    // The index is read from the row's first cell; the bound check below stops a stale index from
    // reaching past overview_.rows.
    const int r = i.data(kRowRole).toInt();
    if (r < 0 || r >= int(overview_.rows.size())) return;
    // The ledger runs modally, so the overview waits until it is closed.
    LedgerScreen ledger(context_, overview_.rows[size_t(r)]);
    ledger.exec();
}

void OverviewScreen::keyPressEvent(QKeyEvent* event) {
    // Keys that handleScreenKey does not take go to QDialog, which closes the window on Escape.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

void registerReceivablesScreens(ScreenRegistry& registry) {
    registry.add("N65", [](ScreenContext& c) -> QDialog* { return new OverviewScreen(c); });
    // The ledger of the site with the largest balance, or an empty one.
    registry.addTourStop("Twonjang_f", [](ScreenContext& c) -> QDialog* {
        // The overview is read afresh here; with no listed sites the ledger gets a default row
        // with an empty grcd.
        const receivables::Overview o = receivables::loadOverview(c.db);
        receivables::OverviewRow row;
        if (!o.rows.empty()) row = o.rows.front();
        return new LedgerScreen(c, row);
    });
}

}  // namespace mixdesk
