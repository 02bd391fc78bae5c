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
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "books/sales_list_report.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/formats.h"
#include "report/frame.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

QString number(const money::Exact& v, const char* mask) {
    return report::formatNumber(v.toDouble(), mask);
}

QString won(qint64 v) {
    return report::formatNumber(double(v), "#,##0");
}

}  // namespace

SalesListWindow::SalesListWindow(const QString& from, const QString& to,
                                 const std::vector<SalesListRow>& rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName("Tmastlist_f");
    setWindowTitle("판매조회");
    auto* root = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    for (const QString& t : {QString("기    간"), from, QString("부터"), to, QString("까지")}) {
        auto* l = new QLabel(t, this);
        title->addWidget(l);
    }
    title->addStretch(1);
    root->addLayout(title);
    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    model_ = new QStandardItemModel(grid_);
    model_->setHorizontalHeaderLabels({"일자", "순번", "코드", "거래처명", "코드", "현장명", "코드",
                                       "종류", "규격", "수량", "단가", "구분", "금액", "부가세",
                                       "합계", "메모"});
    for (const SalesListRow& r : rows) {
        const QStringList cells = {r.ilja,
                                   r.seq,
                                   r.grcd,
                                   r.grcd_name,
                                   r.code,
                                   r.code_name,
                                   r.remi_code,
                                   r.kind,
                                   r.standard,
                                   number(r.m3, "#,##0.00"),
                                   r.summary ? QString() : number(r.cost, "#,##0"),
                                   r.vat,
                                   won(r.kum),
                                   won(r.vatkum),
                                   won(r.hap),
                                   r.memo};
        const QColor colour = r.summary ? labelColour(r.code_name) : QColor();
        QList<QStandardItem*> items;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QStandardItem(cells[c]);
            if (c >= 9 && c != 11) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (colour.isValid()) item->setBackground(colour);
            items << item;
        }
        model_->appendRow(items);
    }
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    root->addWidget(grid_, 1);
    resize(1000, 600);
}

QColor SalesListWindow::labelColour(const QString& label) {
    namespace L = sales_list_label;
    if (label == L::Day) return QColor(0xF0, 0xFC, 0x83);
    if (label == L::Month) return QColor(0x7A, 0xCD, 0xFE);
    if (label == L::Year || label == L::Site || label == L::Product)
        return QColor(0x95, 0xF0, 0x99);
    if (label == L::Running || label == L::Customer) return QColor(0xFE, 0xC0, 0xC0);
    return {};
}

QLineEdit* SalesSearchDialog::edit(const char* name, QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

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
    // Customer range: start and end customer and site, each with its name.
    customerPanel_ = new QFrame(this);
    customerPanel_->setObjectName("grPan");
    auto* g = new QGridLayout(customerPanel_);
    const char* names[] = {"hy03", "hy04", "hy05", "hy06", "hy07", "hy08", "hy09", "hy10"};
    QLineEdit* e[8];
    for (int i = 0; i < 8; ++i) {
        e[i] = edit(names[i], customerPanel_, i % 2 == 0 ? (i % 4 == 0 ? 4 : 3) : 0);
        if (i % 2 == 1) e[i]->setReadOnly(true);
    }
    g->addWidget(new QLabel("시  작", customerPanel_), 0, 0);
    g->addWidget(new QLabel("끝", customerPanel_), 1, 0);
    for (int i = 0; i < 4; ++i) g->addWidget(e[i], 0, 1 + i);
    for (int i = 0; i < 4; ++i) g->addWidget(e[4 + i], 1, 1 + i);
    for (int i : {0, 4})
        installLookupField(e[i], e[i + 1], db, prompter, {lookup_kind::Customer, {}, {}});
    for (int i : {2, 6}) {
        QLineEdit* customer = e[i - 2];
        LookupField site{
            lookup_kind::Site, [customer](LookupRequest& q) { q.customer = customer->text(); }, {}};
        if (i == 6)
            site.done = [this](const LookupResult& r) {
                if (r.found) customerRange_ = true;
                return true;
            };
        installLookupField(e[i], e[i + 1], db, prompter, site);
    }
    auto* allC = new QPushButton("&All", customerPanel_);
    allC->setObjectName("BitBtn1");
    auto* clearC = new QPushButton("&Clear", customerPanel_);
    clearC->setObjectName("BitBtn3");
    g->addWidget(allC, 0, 5);
    g->addWidget(clearC, 1, 5);
    connect(allC, &QPushButton::clicked, this, [this]() { allCustomers(); });
    connect(clearC, &QPushButton::clicked, this, [this, e]() {
        for (QLineEdit* x : e) x->clear();
    });
    root->addWidget(customerPanel_);

    productPanel_ = new QFrame(this);
    productPanel_->setObjectName("rePan");
    auto* p = new QGridLayout(productPanel_);
    QLineEdit* pe[4];
    const char* pnames[] = {"hy11", "hy12", "hy13", "hy14"};
    for (int i = 0; i < 4; ++i) {
        pe[i] = edit(pnames[i], productPanel_, i % 2 == 0 ? 4 : 0);
        if (i % 2 == 1) pe[i]->setReadOnly(true);
        p->addWidget(pe[i], i / 2, i % 2 + 1);
    }
    p->addWidget(new QLabel("시  작", productPanel_), 0, 0);
    p->addWidget(new QLabel("끝", productPanel_), 1, 0);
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
    connect(clearP, &QPushButton::clicked, this, [this, pe]() {
        for (QLineEdit* x : pe) x->clear();
    });
    root->addWidget(productPanel_);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("okbtn");
    auto* cancel = new QPushButton("취소", this);
    cancel->setObjectName("canbtn");
    for (QPushButton* b : {ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this]() { run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(kind_, &QComboBox::currentIndexChanged, this, [this]() { kindChosen(); });
    installEntryKeys(this);
    kindChosen();
}

void SalesSearchDialog::kindChosen() {
    for (QLineEdit* e : findChildren<QLineEdit*>(QRegularExpression("^hy(0[3-9]|1[0-4])$")))
        e->clear();
    customerPanel_->setVisible(kind_->currentIndex() == 1);
    productPanel_->setVisible(kind_->currentIndex() == 2);
}

void SalesSearchDialog::allCustomers() {
    const std::pair<const char*, const char*> fill[] = {
        {"hy03", "처음"}, {"hy05", "000"}, {"hy07", "끝"}, {"hy09", "999"}};
    for (const auto& [name, text] : fill) findChild<QLineEdit*>(name)->setText(text);
    customerRange_ = false;
}

void SalesSearchDialog::allProducts() {
    findChild<QLineEdit*>("hy11")->setText("처음");
    findChild<QLineEdit*>("hy13")->setText("끝");
    productRange_ = false;
}

SalesListRequest SalesSearchDialog::request() const {
    auto text = [this](const char* name) { return findChild<QLineEdit*>(name)->text().trimmed(); };
    SalesListRequest r;
    r.book = book_;
    r.kind = SalesListKind(kind_->currentIndex());
    r.from = from_->date().toString("yyyy-MM-dd");
    r.to = to_->date().toString("yyyy-MM-dd");
    r.level = context_.session.login_level;
    r.customerRange = r.kind == SalesListKind::Customer && customerRange_;
    if (r.customerRange) {
        r.fromCustomer = text("hy03");
        r.fromSite = text("hy05");
        r.toCustomer = text("hy07");
        r.toSite = text("hy09");
    }
    r.productRange = r.kind == SalesListKind::Product && productRange_;
    if (r.productRange) {
        r.fromProduct = text("hy11");
        r.toProduct = text("hy13");
    }
    return r;
}

void SalesSearchDialog::run() {
    const SalesListRequest r = request();
    try {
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
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
}

}  // namespace mixdesk
