/*
 * A dialog with three tabs for one account: the ledger grid with balances and status, the key
 * figures with the salesperson history, and sales by product with a bar chart. load is the single
 * entry point. It rebuilds the ledger, key figures and product sums, then the show and fill
 * methods redraw every tab from those members. Lookups in the customer and site fields, or an
 * account handed over from the overview, trigger it. The Excel buttons write sheets built from the
 * stored ledger_ and products_, while printing rebuilds the statement printout for account_.
 */
#include "receivables/ledger_screen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>

#include "core/database.h"
#include "core/lookup.h"
#include "core/session.h"
#include "receivables/ledger_report.h"
#include "report/formats.h"
#include "report/xlsx.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// Whole won with thousands separators and no decimals.
QString amount(qint64 v) {
    return report::formatNumber(double(v), "%.0n");
}

QStandardItemModel* gridModel(QObject* parent, const QStringList& titles) {
    auto* m = new QStandardItemModel(parent);
    m->setHorizontalHeaderLabels(titles);
    return m;
}

// Read-only grid that selects whole rows, with compact fixed-height rows.
QTableView* grid(QWidget* parent, const char* name, QStandardItemModel* model) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setDefaultSectionSize(22);
    return g;
}

// Grid text of a cell: numbers with thousands separators (quantities to three places), empty
// for a null.
QString cellText(const QVariant& v, bool number, bool quantity) {
    if (v.isNull()) return {};
    if (!number) return v.toString();
    return report::formatNumber(v.toDouble(), quantity ? "%.3n" : "%.0n");
}

template <typename Column>
QList<QStandardItem*> rowItems(const QVariantList& cells, const std::vector<Column>& columns) {
    QList<QStandardItem*> items;
    for (int c = 0; c < cells.size(); ++c) {
        const bool number = columns[size_t(c)].number;
        auto* item =
            new QStandardItem(cellText(cells[c], number, columns[size_t(c)].heading == "수량"));
        if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    return items;
}

}  // namespace

LedgerScreen::LedgerScreen(ScreenContext& context, const receivables::OverviewRow& handedOver)
    : QDialog(context.parent), context_(context), figures_(handedOver) {
    setObjectName("Twonjang_f");
    setWindowTitle("거래처 원장");
    resize(1150, 700);
    auto* root = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    root->addWidget(pages_, 1);

    // Page 1: the ledger.
    auto* page1 = new QWidget(pages_);
    auto* p1 = new QVBoxLayout(page1);
    auto* head = new QGridLayout;
    grcd_ = new QLineEdit(page1);
    grcd_->setObjectName("edt_grcd");
    grcd_->setMaxLength(4);
    code_ = new QLineEdit(page1);
    code_->setObjectName("edt_code");
    code_->setMaxLength(3);
    grcd_->setMaximumWidth(80);
    code_->setMaximumWidth(80);
    grcdName_ = new QLabel(page1);
    codeName_ = new QLabel(page1);
    balance_ = new QLabel(page1);
    balance_->setObjectName("lab_balance");
    netBalance_ = new QLabel(page1);
    netBalance_->setObjectName("lab_net");
    head->addWidget(new QLabel("거래처", page1), 0, 0);
    head->addWidget(grcd_, 0, 1);
    head->addWidget(grcdName_, 0, 2);
    head->addWidget(new QLabel("현장", page1), 1, 0);
    head->addWidget(code_, 1, 1);
    head->addWidget(codeName_, 1, 2);
    head->setColumnStretch(2, 1);
    head->addWidget(new QLabel("외상 매출 잔액", page1), 0, 3);
    head->addWidget(balance_, 0, 4);
    head->addWidget(new QLabel("실잔액(미도래어음제외)", page1), 1, 3);
    head->addWidget(netBalance_, 1, 4);
    // statusGroup is called again on page 2, so the two status boxes show the same figures.
    head->addWidget(statusGroup(page1, "1"), 0, 5, 2, 1);
    auto* buttons1 = new QVBoxLayout;
    auto* excel1 = new QPushButton("Excel 변환", page1);
    excel1->setObjectName("btn_excel");
    auto* printBtn = new QPushButton("출력", page1);
    printBtn->setObjectName("prnbtn");
    buttons1->addWidget(excel1);
    buttons1->addWidget(printBtn);
    head->addLayout(buttons1, 0, 6, 2, 1);
    p1->addLayout(head);
    QStringList ledgerTitles;
    for (const auto& c : receivables::ledgerColumns()) ledgerTitles << c.heading;
    ledgerModel_ = gridModel(this, ledgerTitles);
    ledgerGrid_ = grid(page1, "Reg_wonjang", ledgerModel_);
    p1->addWidget(ledgerGrid_, 1);
    pages_->addTab(page1, "거래처 원장");

    // Page 2: the key figures and the salesperson history.
    auto* page2 = new QWidget(pages_);
    auto* p2 = new QHBoxLayout(page2);
    auto* left = new QVBoxLayout;
    left->addWidget(statusGroup(page2, "2"));
    keyModel_ = gridModel(this, {"", "매출액", "수금액"});
    auto* keys = grid(page2, "grid_keys", keyModel_);
    left->addWidget(keys);
    auto* info = new QGridLayout;
    const QStringList infoTitles = {"최초거래일", "최종판매일", "최종수금일",
                                    "여신한도",   "외상매출금", "실잔액"};
    for (int i = 0; i < infoTitles.size(); ++i) {
        info->addWidget(new QLabel(infoTitles[i], page2), i, 0);
        auto* v = new QLabel(page2);
        v->setObjectName(QString("lab_info%1").arg(i));
        info->addWidget(v, i, 1);
        infoLabels_.push_back(v);
    }
    left->addLayout(info);
    left->addStretch();
    p2->addLayout(left, 1);
    auto* historyBox = new QGroupBox("담당자 이력", page2);
    auto* hb = new QVBoxLayout(historyBox);
    historyModel_ = gridModel(this, {"시작일자", "코드", "담당자명"});
    hb->addWidget(grid(historyBox, "rg_dam", historyModel_));
    p2->addWidget(historyBox, 1);
    pages_->addTab(page2, "거래처 정보(1)");

    // Page 3: sales by product.
    auto* page3 = new QWidget(pages_);
    auto* p3 = new QVBoxLayout(page3);
    auto* title3 = new QHBoxLayout;
    auto* t3 = new QLabel("[[ 규격별 집계 현황 ]]", page3);
    QFont big = t3->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    t3->setFont(big);
    title3->addWidget(t3, 1, Qt::AlignCenter);
    auto* excel3 = new QPushButton("Excel 변환", page3);
    excel3->setObjectName("btn_excel2");
    title3->addWidget(excel3);
    p3->addLayout(title3);
    chart_ = new QChartView(page3);
    chart_->setObjectName("chart");
    chart_->setMinimumHeight(260);
    p3->addWidget(chart_, 1);
    QStringList productTitles;
    for (const auto& c : receivables::productColumns()) productTitles << c.heading;
    productModel_ = gridModel(this, productTitles);
    p3->addWidget(grid(page3, "reg_tot", productModel_), 1);
    pages_->addTab(page3, "거래처 정보(2)");

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = new QPushButton("종료", this);
    close->setObjectName("clsbtn");
    bottom->addWidget(close);
    root->addLayout(bottom);

    connect(excel1, &QPushButton::clicked, this, &LedgerScreen::exportLedger);
    connect(excel3, &QPushButton::clicked, this, &LedgerScreen::exportProducts);
    connect(printBtn, &QPushButton::clicked, this, &LedgerScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Picking a customer shows its name and empties the site so a site of the previous customer is
    // never kept. Focus then moves to the site field.
    installLookupField(grcd_, nullptr, context.db, context.prompter,
                       {lookup_kind::Customer, {}, [this](const LookupResult& r) {
                            if (r.found) grcdName_->setText(r.name);
                            code_->clear();
                            codeName_->clear();
                            code_->setFocus(Qt::OtherFocusReason);
                            return false;
                        }});
    installLookupField(
        code_, nullptr, context.db, context.prompter,
        {lookup_kind::ReceivableSite, [this](LookupRequest& q) { q.customer = grcd_->text(); },
         [this](const LookupResult& r) {
             if (r.found) load(grcd_->text(), r.code);
             return false;
         }});
    installEntryKeys(this);

    // An account handed over from the overview loads at once, using the figures it came with.
    if (!figures_.grcd.isEmpty()) load(figures_.grcd, figures_.code);
}

// Each call adds five value labels to statusLabels_, after any earlier ones. showFigures relies on
// this order.
QWidget* LedgerScreen::statusGroup(QWidget* parent, const QString& suffix) {
    auto* box = new QGroupBox("거래처 상태", parent);
    box->setObjectName("grp_status" + suffix);
    auto* g = new QGridLayout(box);
    const QStringList titles = {"상태", "회전일(외매 / 실)",
                                "미도래 어음금액 :", "판매부동일수:", "수금부동일수:"};
    for (int i = 0; i < titles.size(); ++i) {
        g->addWidget(new QLabel(titles[i], box), i, 0);
        auto* v = new QLabel(box);
        v->setObjectName(QString("lab_status%1_%2").arg(suffix).arg(i));
        g->addWidget(v, i, 1);
        statusLabels_.push_back(v);
    }
    return box;
}

void LedgerScreen::load(const QString& grcd, const QString& code) {
    // The ledger reads the statistics of the account it shows, never the row it came from.
    if (figures_.grcd != grcd || figures_.code != code) {
        figures_ = receivables::siteFigures(context_.db, grcd, code);
        figures_.grcd = grcd;
        figures_.code = code;
    }
    account_.grcd = grcd;
    account_.code = code;
    // The screen always shows the sales book.
    account_.bookKind = 0;
    account_.asOf =
        receivables::ledgerAsOf(context_.db, QDate::currentDate().toString("yyyy-MM-dd"));
    // The ledger and key figures must be built before the show and fill calls below, which read
    // ledger_, keys_ and products_.
    ledger_ = receivables::buildLedger(context_.db, context_.session, account_);
    keys_ = receivables::keyFigures(context_.db, account_);
    products_ = receivables::productSums(context_.db, context_.session, account_);
    grcd_->setText(grcd);
    code_->setText(code);
    grcdName_->setText(ledger_.customerName);
    codeName_->setText(ledger_.siteName);
    setWindowTitle(ledger_.customerName + " [" + ledger_.siteName + "] " + account_.asOf + " 현재");
    showFigures();
    fillLedger();
    fillKeyFigures();
    fillProducts();
}

void LedgerScreen::showFigures() {
    balance_->setText(amount(ledger_.balance));
    netBalance_->setText(amount(figures_.sil_misukum));
    const QStringList values = {
        figures_.status, QString("%1 / %2").arg(figures_.oemae_receive).arg(figures_.sil_receive),
        amount(figures_.mido_au), QString::number(figures_.pan_bu),
        QString::number(figures_.sukum_bu)};
    // statusLabels_ holds both groups' five labels in turn, so the index modulo five gives each
    // group the same values. For example, label 7 is the third label of the second group and shows
    // the third value.
    for (size_t i = 0; i < statusLabels_.size(); ++i)
        statusLabels_[i]->setText(values[int(i % size_t(values.size()))]);
}

void LedgerScreen::fillLedger() {
    ledgerModel_->removeRows(0, ledgerModel_->rowCount());
    const QColor aqua(0, 255, 255), lime(0, 255, 0);
    for (const receivables::LedgerRow& r : ledger_.rows) {
        QList<QStandardItem*> items =
            rowItems(receivables::ledgerCells(r), receivables::ledgerColumns());
        // Month totals get one background and cumulative totals another, across the whole row.
        if (r.kind == receivables::LedgerRow::MonthTotal ||
            r.kind == receivables::LedgerRow::Cumulative)
            for (QStandardItem* i : items)
                i->setBackground(r.kind == receivables::LedgerRow::MonthTotal ? aqua : lime);
        ledgerModel_->appendRow(items);
    }
    ledgerGrid_->resizeColumnsToContents();
    // Scrolls to the end, where the latest month and the final totals are.
    ledgerGrid_->scrollToBottom();
}

void LedgerScreen::fillKeyFigures() {
    keyModel_->removeRows(0, keyModel_->rowCount());
    auto add = [this](const QString& label, qint64 sales, qint64 receipts) {
        auto* s = new QStandardItem(amount(sales));
        auto* r = new QStandardItem(amount(receipts));
        s->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keyModel_->appendRow({new QStandardItem(label), s, r});
    };
    add("전년", keys_.salesLastYear, keys_.receiptsLastYear);
    // The current-year row comes from the account's overview figures; the other rows come from
    // keyFigures.
    add("당해년", figures_.year_maechul, figures_.year_sukum);
    add("전월", keys_.salesPreviousMonth, keys_.receiptsPreviousMonth);
    add("당월", keys_.salesMonth, keys_.receiptsMonth);
    // The six values follow infoTitles. The fourth is left blank, and the last two repeat the
    // balance labels on page 1.
    const QStringList info = {figures_.first_sale_date, figures_.last_sale_date,
                              figures_.last_sukum_date, QString(),
                              amount(ledger_.balance),  amount(figures_.sil_misukum)};
    for (size_t i = 0; i < infoLabels_.size(); ++i) infoLabels_[i]->setText(info[int(i)]);
    historyModel_->removeRows(0, historyModel_->rowCount());
    for (const receivables::SalespersonSpell& s :
         receivables::salespersonHistory(context_.db, account_))
        historyModel_->appendRow({new QStandardItem(s.ilja), new QStandardItem(s.man_code),
                                  new QStandardItem(s.man_name)});
    // After the stored history, one more row shows the account's current salesperson from the
    // figures, with the first sale date.
    historyModel_->appendRow({new QStandardItem(figures_.first_sale_date),
                              new QStandardItem(figures_.man_code),
                              new QStandardItem(figures_.man_name)});
}

void LedgerScreen::fillProducts() {
    productModel_->removeRows(0, productModel_->rowCount());
    // A new chart is built on every fill, with one bar per product row, labelled by its standard,
    // in the grid's order.
    auto* chart = new QChart;
    auto* set = new QBarSet("수량(㎥)");
    QStringList labels;
    for (const receivables::ProductSum& p : products_) {
        productModel_->appendRow(
            rowItems(receivables::productCells(p), receivables::productColumns()));
        *set << p.m3.toDouble();
        labels << p.standard;
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setTitleText("수량(㎥)");
    y->setLabelFormat("%.0f");
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->hide();
    // setChart does not delete the chart it replaces, so the old one is deleted here after the
    // swap.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

void LedgerScreen::exportSheet(const report::ReportDocument& doc, const QString& name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Suggests a file in the documents folder, or the home folder when none is known. A cancel or
    // a blank path writes nothing.
    const QString suggested =
        QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name + ".xlsx");
    const std::optional<QString> path =
        context_.prompter.input("Excel 변환", "저장할 파일", suggested);
    if (!path || path->trimmed().isEmpty()) return;
    QString error;
    // A failed write shows the path and the error; a successful one offers to open the file.
    if (!report::writeXlsxFrom(doc, *path, receivables::kSheetHeadingRow, &error)) {
        context_.prompter.error(*path + ": " + error);
        return;
    }
    if (context_.prompter.ask(*path + "\r저장했습니다. 여시겠습니까?", "Excel 변환"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(*path));
}

void LedgerScreen::exportLedger() {
    exportSheet(receivables::ledgerSheet(ledger_), "원장_" + account_.grcd + "_" + account_.code);
}

void LedgerScreen::exportProducts() {
    exportSheet(receivables::productSheet(products_),
                "규격별_" + account_.grcd + "_" + account_.code);
}

void LedgerScreen::print() {
    // Nothing has been loaded while the customer is empty, so there is nothing to print.
    if (account_.grcd.isEmpty()) return;
    QPrinter printer;
    ui::outputReport(
        receivables::ledgerPrintout(context_.db, context_.session, context_.settings, account_),
        ui::ReportOutput::Screen, printer, this);
}

void LedgerScreen::keyPressEvent(QKeyEvent* event) {
    // Screen-wide keys are handled first; any other key goes to QDialog.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
