/*
 * The sales list window and the sales search dialog of one book. The dialog collects an
 * arrangement (period, by customer, by product), two dates and an optional customer or product
 * range. Picking an arrangement clears both range panels and shows the one that arrangement uses.
 * request() turns the widgets into a SalesListRequest. run() passes that request either to
 * buildSalesList, whose rows fill a SalesListWindow opened modally, or to the period or grouped
 * report builder, whose document goes to the report output. Every run is wrapped in guarded with
 * the context's prompter.
 */
#include "books/sales_search_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "books/sales_list_report.h"
#include "books/search_widgets.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/formats.h"
#include "report/frame.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

QString number(const money::Exact& v, const char* mask) {
    return report::formatNumber(v.toDouble(), mask);
}

// Whole won amounts with thousands separators and no decimals.
QString won(qint64 v) {
    return report::formatNumber(double(v), "#,##0");
}

}  // namespace

// Each row fills the sixteen header cells in order. Summary rows take a background from the label
// in their site-name cell and leave the price cell empty. The index list names the numeric cells
// by zero-based column: quantity, price, amount, tax and total.
SalesListWindow::SalesListWindow(const QString& from, const QString& to,
                                 const std::vector<SalesListRow>& rows, QWidget* parent)
    : ListWindow(parent, "DBGrid1", "기    간", from, to,
                 {"일자", "순번", "코드", "거래처명", "코드", "현장명", "코드", "종류", "규격",
                  "수량", "단가", "구분", "금액", "부가세", "합계", "메모"}) {
    setObjectName("Tmastlist_f");
    setWindowTitle("판매조회");
    for (const SalesListRow& r : rows)
        addRow(
            {r.ilja, r.seq, r.grcd, r.grcd_name, r.code, r.code_name, r.remi_code, r.kind,
             r.standard, number(r.m3, "#,##0.00"), r.summary ? QString() : number(r.cost, "#,##0"),
             r.vat, won(r.kum), won(r.vatkum), won(r.hap), r.memo},
            r.summary ? labelColour(r.code_name) : QColor(), {9, 10, 12, 13, 14});
}

// Year, site and product summaries share one colour, and running and customer summaries share
// another. Any other label gives an invalid QColor, which is also what plain rows pass to addRow.
QColor SalesListWindow::labelColour(const QString& label) {
    namespace L = sales_list_label;
    if (label == L::Day) return QColor(0xF0, 0xFC, 0x83);
    if (label == L::Month) return QColor(0x7A, 0xCD, 0xFE);
    if (label == L::Year || label == L::Site || label == L::Product)
        return QColor(0x95, 0xF0, 0x99);
    if (label == L::Running || label == L::Customer) return QColor(0xFE, 0xC0, 0xC0);
    return {};
}

// A maxLength of zero or less keeps Qt's default length.
QLineEdit* SalesSearchDialog::addField(const char* name, QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

// Both dates start at today. The customer panel gets its widget names and the site lookup kind,
// and the product panel is built below as a two-by-two grid of code and name fields.
SalesSearchDialog::SalesSearchDialog(ScreenContext& context, BookKind book)
    : QDialog(context.parent), context_(context), book_(book) {
    setObjectName("Tmastfind_f");
    setWindowTitle("조회");
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("출력구분", this), 0, 0);
    output_ = new QComboBox(this);
    output_->setObjectName("chul_gubun");
    output_->addItems({"화면", "프린트"});
    top->addWidget(output_, 0, 1);
    kind_ = new QComboBox(this);
    kind_->setObjectName("listgubun");
    kind_->addItems({"기간별  ", "거래처별", "규격별  "});
    top->addWidget(kind_, 0, 2);
    from_ = new QDateEdit(QDate::currentDate(), this);
    from_->setObjectName("hy01");
    from_->setDisplayFormat("yyyy-MM-dd");
    from_->setCalendarPopup(true);
    to_ = new QDateEdit(QDate::currentDate(), this);
    to_->setObjectName("hy02");
    to_->setDisplayFormat("yyyy-MM-dd");
    to_->setCalendarPopup(true);
    top->addWidget(from_, 1, 0);
    top->addWidget(new QLabel("부터", this), 1, 1);
    top->addWidget(to_, 1, 2);
    top->addWidget(new QLabel("까지", this), 1, 3);
    root->addLayout(top);

    Database& db = context.db;
    Prompter& prompter = context.prompter;
    customerPanel_ = new CustomerRangePanel(this, {"grPan", "BitBtn1", "BitBtn3"},
                                            lookup_kind::Site, db, prompter);
    root->addWidget(customerPanel_);

    productPanel_ = new QFrame(this);
    productPanel_->setObjectName("rePan");
    auto* p = new QGridLayout(productPanel_);
    QLineEdit** pe = products_;
    const char* pnames[] = {"hy11", "hy12", "hy13", "hy14"};
    // Even indexes are editable code fields capped at four characters, and odd indexes are their
    // read-only names. Row is i/2 and column is i%2+1, so i=3 lands at row 1, column 2.
    for (int i = 0; i < 4; ++i) {
        pe[i] = addField(pnames[i], productPanel_, i % 2 == 0 ? 4 : 0);
        if (i % 2 == 1) pe[i]->setReadOnly(true);
        p->addWidget(pe[i], i / 2, i % 2 + 1);
    }
    p->addWidget(new QLabel("시  작", productPanel_), 0, 0);
    p->addWidget(new QLabel("끝", productPanel_), 1, 0);
    // The start lookup has no callback, so only a found end product turns productRange_ on.
    installLookupField(pe[0], pe[1], db, prompter, {lookup_kind::Product, {}, {}});
    // The end product always offers every product.
    installLookupField(pe[2], pe[3], db, prompter,
                       {lookup_kind::Product, [](LookupRequest& q) { q.text.clear(); },
                        [this](const LookupResult& r) {
                            if (r.found) productRange_ = true;
                            return true;
                        }});
    auto* allP = new QPushButton("&All", productPanel_);
    allP->setObjectName("BitBtn2");
    auto* clearP = new QPushButton("&Clear", productPanel_);
    clearP->setObjectName("BitBtn4");
    p->addWidget(allP, 0, 3);
    p->addWidget(clearP, 1, 3);
    connect(allP, &QPushButton::clicked, this, [this]() { allProducts(); });
    // Empties the four fields but leaves productRange_ as it was.
    connect(clearP, &QPushButton::clicked, this, [this]() {
        for (QLineEdit* x : products_) x->clear();
    });
    root->addWidget(productPanel_);

    addDialogButtons(this, root, [this]() { run(); });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this]() { kindChosen(); });
    installEntryKeys(this);
    // Run once so the panels match the first arrangement, period, which shows neither panel.
    kindChosen();
}

// Each change of arrangement wipes both ranges, so codes typed for one arrangement are never sent
// with another.
void SalesSearchDialog::kindChosen() {
    customerPanel_->clearFields();
    for (QLineEdit* e : products_) e->clear();
    customerPanel_->setVisible(kind_->currentIndex() == 1);
    productPanel_->setVisible(kind_->currentIndex() == 2);
}

// Fills the placeholder words and turns productRange_ off, so request() sends no product range.
void SalesSearchDialog::allProducts() {
    products_[0]->setText("처음");
    products_[2]->setText("끝");
    productRange_ = false;
}

// The arrangement is the combo index cast to SalesListKind, so the item order must follow that
// enum. Dates go out as yyyy-MM-dd text. Each range is sent only when its arrangement is chosen
// and its range is on.
SalesListRequest SalesSearchDialog::request() const {
    SalesListRequest r;
    r.book = book_;
    r.kind = SalesListKind(kind_->currentIndex());
    r.from = from_->date().toString("yyyy-MM-dd");
    r.to = to_->date().toString("yyyy-MM-dd");
    r.level = context_.session.login_level;
    r.customerRange = r.kind == SalesListKind::Customer && customerPanel_->rangeOn();
    if (r.customerRange) {
        r.fromCustomer = customerPanel_->fromCustomer();
        r.fromSite = customerPanel_->fromSite();
        r.toCustomer = customerPanel_->toCustomer();
        r.toSite = customerPanel_->toSite();
    }
    r.productRange = r.kind == SalesListKind::Product && productRange_;
    if (r.productRange) {
        r.fromProduct = products_[0]->text().trimmed();
        r.toProduct = products_[2]->text().trimmed();
    }
    return r;
}

// Output index 0 lists on screen in a modal window. Otherwise the approval picture is read from
// the settings' picture folder, and a period or grouped report is built and handed to
// outputReport.
void SalesSearchDialog::run() {
    const SalesListRequest r = request();
    guarded(context_.prompter, [&] {
        if (output_->currentIndex() == 0) {
            SalesListWindow w(r.from, r.to, buildSalesList(context_.db, r), this);
            w.exec();
            return;
        }
        const QImage stamp = report::approvalPicture(context_.settings.pictureFolder());
        const report::ReportDocument doc =
            r.kind == SalesListKind::Period
                ? salesPeriodReport(context_.db, context_.session, r, stamp)
                : salesGroupedReport(context_.db, context_.session, r, stamp);
        QPrinter printer;
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, this);
    });
}

}  // namespace mixdesk
