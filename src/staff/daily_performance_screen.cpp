/*
 * Shows one day's figures of the performance service in tables: a sales tab with a table per
 * sector and for the total, three periods by four amounts, and a receipts tab with each sector's
 * receipts by kind and the receivables. Picking a date in the calendar runs the service, stores
 * figures and date together and refreshes every cell. Printing reuses the stored figures, reads
 * only the month's extras again, and shows the report's layout in a preview. Until a date is
 * picked the figures are zeros and the date is empty.
 */
#include "staff/daily_performance_screen.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/dates.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "staff/daily_performance_report.h"
#include "staff/staff_numbers.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

using P = DailyPerformance::Period;

// Every cell gets an item up front, so showFigures can set text on item(r, c) without creating it.
QTableWidget* makeTable(const QStringList& rows, const QStringList& columns, QWidget* parent) {
    auto* t = new QTableWidget(int(rows.size()), int(columns.size()), parent);
    t->setVerticalHeaderLabels(rows);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, item);
        }
    return t;
}

// Whole amounts with thousands separators, as on the printout.
QString amount(qint64 v) {
    return report::formatNumber(decimalOf(v), "#,##0");
}

// Sales blocks pass no field and show the table only; receipt blocks add the receivable line
// below.
QWidget* block(const QString& caption, QWidget* table, QLineEdit* misu, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* l = new QVBoxLayout(box);
    l->addWidget(table);
    if (misu) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("현 재 미 수", box));
        row->addWidget(misu);
        l->addLayout(row);
    }
    return box;
}

}  // namespace

DailyPerformanceScreen::DailyPerformanceScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), service_(context.db, context.session) {
    setObjectName("Tilyoungupsiljec_f");
    setWindowTitle("일일영업실적표");
    auto* banner = new QLabel("일  일  영  업  실  적  표", this);
    banner->setObjectName("banner");
    banner->setAlignment(Qt::AlignCenter);
    QFont f = banner->font();
    f.setPointSize(16);
    f.setBold(true);
    banner->setFont(f);

    auto* top = new QHBoxLayout;
    date_ = new QDateEdit(this);
    date_->setObjectName("edt_date");
    date_->setCalendarPopup(true);
    date_->setDisplayFormat("yyyy-MM-dd");
    // Today's date is shown but nothing is computed until a date is picked in the calendar.
    date_->setDate(QDate::currentDate());
    top->addWidget(new QLabel("조  회  일", this));
    top->addWidget(date_);
    top->addStretch();
    auto* print = new QPushButton("출   력", this);
    print->setObjectName("prnbtn");
    // Not auto-default, so Enter in the date field does not press the print or close button.
    print->setAutoDefault(false);
    auto* close = new QPushButton("종 료", this);
    close->setObjectName("clsbtn");
    close->setAutoDefault(false);
    top->addWidget(print);
    top->addWidget(close);

    auto* tabs = new QTabWidget(this);
    auto* salesPage = new QWidget(tabs);
    auto* salesLayout = new QVBoxLayout(salesPage);
    const QStringList periods = {"금 일 판 매", "당 월 판 매", "연 총 판 매"};
    const QStringList columns = {"수    량", "금    액", "세    액", "합    계"};
    const char* names[] = {"관수", "민수", "합계"};
    const char* objectNames[] = {"grid_k", "grid_s", "grid_t"};
    for (int i = 0; i < 3; ++i) {
        sales_[i] = makeTable(periods, columns, salesPage);
        sales_[i]->setObjectName(objectNames[i]);
        salesLayout->addWidget(block(names[i], sales_[i], nullptr, salesPage));
    }
    tabs->addTab(salesPage, "판매수량, 금액 실적");

    auto* receiptPage = new QWidget(tabs);
    auto* receiptLayout = new QGridLayout(receiptPage);
    const QStringList receiptColumns = {"금일 입금액", "당월 입금액", "연 총입금액"};
    const auto misuField = [&](const char* name) {
        auto* e = new QLineEdit(receiptPage);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    govReceipts_ = makeTable({"현    금", "기    타", "합    계"}, receiptColumns, receiptPage);
    govReceipts_->setObjectName("ipkum_k");
    priReceipts_ = makeTable(
        {"현    금", "어    음", "기    타", "할    인", "대    체", "이    익", "합    계"},
        receiptColumns, receiptPage);
    priReceipts_->setObjectName("ipkum_s");
    allReceipts_ = makeTable({"합   계"}, receiptColumns, receiptPage);
    allReceipts_->setObjectName("ipkum_t");
    govMisu_ = misuField("misu_k");
    priMisu_ = misuField("misu_s");
    allMisu_ = misuField("misu_t");
    receiptLayout->addWidget(block("관수", govReceipts_, govMisu_, receiptPage), 0, 0);
    // The private table spans both grid rows in the right column; public sits above the total on
    // the left.
    receiptLayout->addWidget(block("민수", priReceipts_, priMisu_, receiptPage), 0, 1, 2, 1);
    receiptLayout->addWidget(block("합   계", allReceipts_, allMisu_, receiptPage), 1, 0);
    tabs->addTab(receiptPage, "입 금 현 황");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    resize(900, 640);

    installEntryKeys(date_);
    // Only a date chosen in the calendar computes; typing a date does not.
    connect(date_->calendarWidget(), &QCalendarWidget::clicked, this,
            [this](const QDate& d) { compute(dates::day(d)); });
    connect(date_->calendarWidget(), &QCalendarWidget::activated, this,
            [this](const QDate& d) { compute(dates::day(d)); });
    connect(print, &QPushButton::clicked, this, [this]() {
        try {
            QPrinter printer;
            ui::outputReport(printDocument(), ui::ReportOutput::Screen, printer, this);
        } catch (const DbError& e) {
            // Database errors while reading the extras are reported instead of printing.
            context_.prompter.error(e.userMessage());
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Fills every cell with formatted zeros before any date is chosen.
    showFigures(figures_);
}

void DailyPerformanceScreen::compute(const QString& date) {
    try {
        const DailyPerformance f = service_.compute(date);
        // Figures and date are stored only after the service succeeds, so a failed query keeps the
        // previous pair consistent and leaves the display unchanged.
        figures_ = f;
        chosenDate_ = date;
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return;
    }
    showFigures(figures_);
}

void DailyPerformanceScreen::showFigures(const DailyPerformance& f) {
    // The null entry selects the third table, whose rows are the totals of both sectors.
    const std::array<SalesSums, 3>* sides[] = {&f.govSales, &f.priSales, nullptr};
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < 3; ++p) {
            // p is both the table row and the period: Day, Month, Year, matching the rows "금 일",
            // "당 월", "연 총".
            const SalesSums s = sides[i] ? (*sides[i])[size_t(p)] : f.totalSales(P(p));
            QTableWidget* t = sales_[i];
            t->item(p, 0)->setText(report::formatNumber(decimalOf(s.m3, 2), "#,##0.00"));
            t->item(p, 1)->setText(amount(s.kum));
            t->item(p, 2)->setText(amount(s.vatkum));
            t->item(p, 3)->setText(amount(s.hap));
        }
    for (int p = 0; p < 3; ++p) {
        const ReceiptSums& g = f.govReceipts[size_t(p)];
        const ReceiptSums& r = f.priReceipts[size_t(p)];
        // Rows 현금, 기타, 합계 map to cash, the sum of the four other kinds, and the total.
        const qint64 gov[] = {g.hyun, g.other(), g.total()};
        for (int row = 0; row < 3; ++row) govReceipts_->item(row, p)->setText(amount(gov[row]));
        // total() leaves out lee, so with cash 100 and 이익 20 the 합계 row shows 100.
        const qint64 pri[] = {r.hyun, r.au, r.gi, r.hal, r.dea, r.lee, r.total()};
        for (int row = 0; row < 7; ++row) priReceipts_->item(row, p)->setText(amount(pri[row]));
        allReceipts_->item(0, p)->setText(amount(f.totalReceipts(P(p))));
    }
    // Receivables after the day, per sector and summed.
    govMisu_->setText(amount(f.govReceivable));
    priMisu_->setText(amount(f.priReceivable));
    allMisu_->setText(amount(f.govReceivable + f.priReceivable));
}

report::ReportDocument DailyPerformanceScreen::printDocument() const {
    // Only the targets and the balances brought in are read again; the rest is the screen's.
    DailyPerformanceService service(context_.db, context_.session);
    const PerformanceExtras extras =
        chosenDate_.isEmpty() ? PerformanceExtras{} : service.extras(chosenDate_);
    const reports::DailyPerformanceReport r(context_.db, context_.session);
    // chosenDate_ is printed as the work date, so the printout shows it empty before a choice.
    return report::layOut(r.layout(figures_, extras, chosenDate_,
                                   report::approvalPicture(context_.settings.pictureFolder())),
                          report::Rows());
}

void DailyPerformanceScreen::keyPressEvent(QKeyEvent* event) {
    // Keys the screen handler consumes stop here; the rest fall back to QDialog's handling.
    if (handleScreenKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
