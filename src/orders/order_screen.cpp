#include "orders/order_screen.h"

#include "orders/order_carry_dialog.h"

#include <QComboBox>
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
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/codes.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "masters/customer_screen.h"
#include "masters/customer_service.h"
#include "masters/site_screen.h"
#include "masters/site_service.h"
#include "orders/credit_service.h"
#include "orders/order_schedule_report.h"
#include "orders/order_widgets.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/messages.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"
#include "ui/status_bar.h"

namespace mixdesk {

namespace {

namespace cap = customer_captions;
using order_widgets::makeGrid;
using order_widgets::setCell;

constexpr const char* kGradeF = "이 거래처의 등급은 F입니다.";

// Read-only fields filled by the picks; the rest are order fields locked while browsing.
const char* const kInfoFields[] = {"hy04", "HY06", "HY08", "HY07", "HY11", "HY09", "HY12",
                                   "HY10", "hy14", "HY15", "HY16", "HY13", "HY17", "HY18",
                                   "HY30", "hy38", "HY33", "HY34", "HY35"};
const char* const kOrderEdits[] = {"HY02", "HY03", "HY05", "E_hon", "HY24", "HY25",
                                   "HY26", "HY27", "HY28", "HY29",  "HY31", "HY32"};
const char* const kDropDowns[] = {"hy20", "hy21", "hy22", "hy23", "hy37"};

QString num(double v, const char* format) {
    return report::formatNumber(v, format);
}

QString num(const money::Exact& v, const char* format) {
    return order_widgets::formatExact(v, format);
}

QString won(qint64 v, const char* format) {
    return order_widgets::formatWon(v, format);
}

money::Exact exact(const QLineEdit* field) {
    return order_widgets::parseExact(field->text());
}

}  // namespace

OrderScreen::OrderScreen(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      orders_(context.db, context.session),
      panels_(context.db) {
    setObjectName("Tsuju_f");
    setWindowTitle("수주관리");
    build();
}

QLineEdit* OrderScreen::edit(const char* name) const {
    return findChild<QLineEdit*>(name);
}

QComboBox* OrderScreen::combo(const char* name) const {
    return findChild<QComboBox*>(name);
}

void OrderScreen::build() {
    auto* root = new QVBoxLayout(this);

    // Button bar with the title panel.
    auto* bar = new QHBoxLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"newbtn", "[&1]등록"},  {"edtbtn", "[&2]수정"},      {"BitBtn3", "[&3]조회"},
        {"delbtn", "[&4]삭제"},  {"savbtn", "[&5]저장"},      {"canbtn", "[&6]취소"},
        {"clsbtn", "[&7]닫기"},  {"prnbtn", "&[7].출력"},     {"BitBtn1", "[&A]거래처"},
        {"BitBtn2", "[&B]현장"}, {"carrybtn", "[&C]운반단가"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    releaseButton_ = new QPushButton("[&D]여신해제");
    releaseButton_->setObjectName("relbtn");
    releaseButton_->setAutoDefault(false);
    bar->addWidget(releaseButton_);
    password_ = new PasswordPanel(context_.db, context_.prompter, this, "610");
    bar->addWidget(password_);
    auto* title = new QLabel("수 주 관 리");
    title->setObjectName("title");
    title->setStyleSheet("font-size: 16pt; font-weight: bold;");
    bar->addStretch();
    bar->addWidget(title);
    root->addLayout(bar);

    auto addEdit = [this](QGridLayout* g, int row, int col, const char* name, const char* label,
                          int span = 1) {
        if (label[0]) g->addWidget(new QLabel(QString::fromUtf8(label)), row, col);
        auto* e = new QLineEdit;
        e->setObjectName(name);
        g->addWidget(e, row, col + 1, 1, span);
        return e;
    };

    // Header and the customer and site block.
    auto* head = new QGroupBox;
    auto* hg = new QGridLayout(head);
    hg->addWidget(new QLabel("일       자"), 0, 0);
    date_ = order_widgets::makeDateEdit("HY01");
    hg->addWidget(date_, 0, 1);
    addEdit(hg, 0, 2, "HY02", "순       번")->setMaxLength(2);
    addEdit(hg, 1, 0, "HY03", "거  래  처")->setMaxLength(4);
    addEdit(hg, 1, 2, "hy04", "", 3);
    addEdit(hg, 2, 0, "HY05", "현       장")->setMaxLength(3);
    addEdit(hg, 2, 2, "HY06", "", 3);
    addEdit(hg, 3, 0, "HY08", "담  당  자");
    addEdit(hg, 3, 2, "HY07", "관.민수 구분");
    addEdit(hg, 3, 4, "HY11", "연  락  처");
    addEdit(hg, 4, 0, "HY09", "메       모", 3);
    addEdit(hg, 4, 4, "HY12", "계 약 일 자");
    addEdit(hg, 5, 0, "HY10", "미 수 구 분");
    addEdit(hg, 5, 2, "hy14", "계  약  율");
    hg->addWidget(new QLabel("%"), 5, 4);
    addEdit(hg, 5, 5, "HY15", "등       급");
    addEdit(hg, 6, 0, "HY16", "시  공  자");
    addEdit(hg, 6, 2, "HY13", "부가세 구분");
    addEdit(hg, 6, 4, "HY17", "수요 기관");
    addEdit(hg, 7, 0, "HY18", "수요기관번호");
    root->addWidget(head);

    // The order block.
    auto* body = new QGroupBox;
    auto* og = new QGridLayout(body);
    const std::pair<const char*, const char*> drops[] = {{"hy20", "시멘트종류"},
                                                         {"hy21", "골 재 종 류"},
                                                         {"hy22", "제 품 구 분"},
                                                         {"hy23", "콘크리트종류"}};
    int col = 0;
    for (const auto& [name, label] : drops) {
        og->addWidget(new QLabel(QString::fromUtf8(label)), 0, col);
        auto* c = new QComboBox;
        c->setObjectName(name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        og->addWidget(c, 0, col + 1);
        col += 2;
    }
    addEdit(og, 1, 0, "E_hon", "혼 화 재 률");
    QLineEdit* time = addEdit(og, 1, 2, "HY24", "첫차시간");
    time->setInputMask("90:00;_");
    addEdit(og, 1, 4, "HY25", "거       리");
    og->addWidget(new QLabel("km"), 1, 6);
    QLineEdit* ondo = addEdit(og, 1, 7, "HY26", "");
    ondo->setVisible(false);
    og->addWidget(new QLabel("승  인"), 2, 0);
    auto* okno = new QComboBox;
    okno->setObjectName("hy37");
    okno->addItems({"OK", "NO"});
    og->addWidget(okno, 2, 1);
    addEdit(og, 2, 2, "HY27", "메      모");
    addEdit(og, 2, 4, "HY28", "위     치", 3);
    addEdit(og, 3, 0, "HY29", "규격코드")->setMaxLength(4);
    addEdit(og, 3, 2, "HY30", "규   격");
    addEdit(og, 3, 4, "hy38", "종   류");
    addEdit(og, 4, 0, "HY31", "수 주 량");
    addEdit(og, 4, 2, "HY32", "단   가");
    addEdit(og, 4, 4, "hy36", "구분")->setMaxLength(1);
    addEdit(og, 5, 0, "HY33", "계약금액");
    addEdit(og, 5, 2, "HY34", "출하금액");
    addEdit(og, 5, 4, "HY35", "미출하금액");
    root->addWidget(body);

    // The information panels and the day's orders.
    tabs_ = new QTabWidget;
    tabs_->setObjectName("PageControl1");
    const QStringList contractTitles = {
        "품명", "규격",     "납품지시번호", "납품요구일자1", "납품요구일자2", "계약량",  "단가",
        "금액", "납기일자", "메모",         "출하량",        "출하금액",      "미출하량"};
    auto* split = new QSplitter(Qt::Vertical);
    gridhord_ = makeGrid("gridhord", contractTitles);
    gridhord1_ = makeGrid("gridhord1", contractTitles);
    split->addWidget(gridhord_);
    split->addWidget(gridhord1_);
    tabs_->addTab(split, "관수");
    gridhord2_ =
        makeGrid("gridhord2", {"코드", "규격", "종  류", "수  량", "금  액", "세  액", "합  계"});
    tabs_->addTab(gridhord2_, "민수");
    gridhord3_ =
        makeGrid("gridhord3", {"순번", "거래처명", "현장명", "규격코드", "규격명", "승  인",
                               "수주량", "단가", "도착예정", "위치", "거리", "메모"});
    tabs_->addTab(gridhord3_, "금일 수주 현황");
    root->addWidget(tabs_, 1);

    status_ = new EntryStatusBar(context_.session, context_.settings.pictureFolder());
    root->addWidget(status_);

    for (const char* name : kInfoFields) edit(name)->setReadOnly(true);
    // Quantity, price and distance take numbers only, with no more decimals than they show:
    // nothing typed is stored as 0 or rounded unseen.
    order_widgets::acceptNumbers(edit("HY25"), 0);
    order_widgets::acceptNumbers(edit("HY31"), 2);
    order_widgets::acceptNumbers(edit("HY32"), 3);
    for (const char* name : {"HY25", "HY31", "HY32", "HY33", "HY34", "HY35", "hy14"})
        edit(name)->setAlignment(Qt::AlignRight);

    installEntryKeys(this);
    setEnterAction(date_, [this] { return dateEntered(); });
    setEnterAction(edit("HY02"), [this] { return numberEntered(); });
    installLookupField(
        edit("HY03"), edit("hy04"), context_.db, context_.prompter,
        {lookup_kind::Customer, {}, [this](const LookupResult& r) { return customerPicked(r); }});
    installLookupField(
        edit("HY05"), edit("HY06"), context_.db, context_.prompter,
        {lookup_kind::Site, [this](LookupRequest& r) { r.customer = edit("HY03")->text(); },
         [this](const LookupResult& r) { return sitePicked(r); }});
    setEnterAction(edit("HY25"), [this] {
        combo("hy37")->setFocus();
        return EnterOutcome::Stay;
    });
    setEnterAction(edit("HY29"), [this] { return productEntered(); });
    setEnterAction(edit("HY31"), [this] { return quantityEntered(); });
    setEnterAction(edit("hy36"), [this] {
        findChild<QPushButton*>("savbtn")->setFocus();
        return EnterOutcome::Stay;
    });
    // A date typed or picked in the calendar starts over on that date's orders.
    connect(date_, &QDateEdit::dateChanged, this, [this] {
        if (activated_) dateChosen();
    });
    // Another number typed leaves the order that was loaded: nothing is saved or deleted
    // under a key the fields no longer show.
    connect(edit("HY02"), &QLineEdit::textEdited, this, [this] {
        if (loaded_ && edit("HY02")->text() != loaded_->second) loaded_.reset();
    });

    auto on = [this](const char* name, void (OrderScreen::*slot)()) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, slot);
    };
    on("newbtn", &OrderScreen::startNew);
    on("edtbtn", &OrderScreen::startEdit);
    on("delbtn", &OrderScreen::removeOrder);
    on("savbtn", &OrderScreen::save);
    on("canbtn", &OrderScreen::cancel);
    on("prnbtn", &OrderScreen::print);
    connect(findChild<QPushButton*>("clsbtn"), &QPushButton::clicked, this, &QDialog::accept);
    connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, [this] {
        CustomerScreen s(context_);
        s.exec();
    });
    connect(findChild<QPushButton*>("BitBtn2"), &QPushButton::clicked, this, [this] {
        SiteScreen s(context_);
        s.exec();
    });
    connect(findChild<QPushButton*>("carrybtn"), &QPushButton::clicked, this,
            &OrderScreen::openCarryPrices);
    connect(releaseButton_, &QPushButton::clicked, this, &OrderScreen::releaseHold);
    connect(gridhord3_, &QTableWidget::cellClicked, this,
            [this](int row, int) { guarded([&] { chooseDayRow(row); }); });
    connect(gridhord_, &QTableWidget::cellClicked, this,
            [this](int row, int) { guarded([&] { chooseContractRow(row); }); });
    resize(980, 760);
}

void OrderScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) activate();
}

void OrderScreen::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button (hy36 leads to 저장); Esc never drops a typed order.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

void OrderScreen::openCarryPrices() {
    // The prices belong to the stored order the screen loaded, never to unsaved fields.
    if (!loaded_) {
        context_.prompter.inform("수주를 먼저 선택하시오.");
        return;
    }
    guarded([&] {
        ScreenContext c = context_;
        c.parent = this;
        OrderCarryDialog d(c, loaded_->first, loaded_->second);
        d.exec();
    });
}

bool OrderScreen::guarded(const std::function<void()>& action) {
    return order_widgets::guarded(context_.prompter, action);
}

QString OrderScreen::date() const {
    return date_->date().toString("yyyy-MM-dd");
}

void OrderScreen::activate() {
    activated_ = true;
    date_->setDate(QDate::currentDate());
    edit("HY02")->clear();
    clearFields();
    setMode(Browse);
    lockFields(true);
    guarded([this] {
        fillDropDowns();
        loadDayList();
    });
    status_->setModeText(msg::ModeBrowse);
    tabs_->setCurrentIndex(2);
    findChild<QPushButton*>("newbtn")->setFocus();
}

void OrderScreen::fillDropDowns() {
    const std::pair<const char*, OrderTextList> lists[] = {{"hy20", OrderTextList::Cement},
                                                           {"hy21", OrderTextList::Gravel},
                                                           {"hy22", OrderTextList::Japum},
                                                           {"hy23", OrderTextList::Con}};
    for (const auto& [name, list] : lists) {
        QComboBox* c = combo(name);
        c->clear();
        c->addItems(orders_.valuesInUse(list));
        c->setCurrentText({});
    }
}

void OrderScreen::setMode(int mode) {
    mode_ = mode;
    const bool browse = mode == Browse;
    auto enable = [this](const char* name, bool on) {
        findChild<QPushButton*>(name)->setEnabled(on);
    };
    enable("newbtn", browse);
    enable("edtbtn", browse);
    enable("delbtn", mode != New);
    enable("savbtn", !browse);
    enable("canbtn", !browse);
    status_->showMode(mode);
}

void OrderScreen::lockFields(bool locked) {
    for (const char* name : kOrderEdits) edit(name)->setEnabled(!locked);
    for (const char* name : kDropDowns) combo(name)->setEnabled(!locked);
    // The number of a stored order stays as it is while editing.
    if (!locked && mode_ == Edit) edit("HY02")->setEnabled(false);
}

void OrderScreen::clearFields() {
    for (const char* name : kInfoFields) edit(name)->clear();
    for (const char* name : {"HY03", "HY05", "E_hon", "HY27", "HY28", "HY29", "hy36", "HY26"})
        edit(name)->clear();
    for (const char* name : {"hy14", "HY25", "HY31", "HY32", "HY33", "HY34", "HY35"})
        edit(name)->setText("0");
    edit("HY24")->setText("00:00");
    combo("hy37")->setCurrentIndex(0);
    for (const char* name : {"hy20", "hy21", "hy22", "hy23"}) combo(name)->setCurrentText({});
    loaded_.reset();
    julsa_.clear();
    vatLetter_.clear();
    contractRows_.clear();
    amounts_ = {};
    for (QTableWidget* g : {gridhord_, gridhord1_, gridhord2_}) g->setRowCount(0);
}

void OrderScreen::loadDayList() {
    dayRows_ = orders_.day(date());
    gridhord3_->setRowCount(int(dayRows_.size()));
    for (int r = 0; r < int(dayRows_.size()); ++r) {
        const Order& o = dayRows_[size_t(r)];
        const QString cells[] = {o.seq, o.v_inout, o.v_station, o.remi_code, o.v_rule, o.v_okno};
        for (int c = 0; c < 6; ++c) setCell(gridhord3_, r, c, cells[c]);
        setCell(gridhord3_, r, 6, num(o.order_m3, "#,##0.00"), true);
        setCell(gridhord3_, r, 7, num(o.danga, "#,##0"), true);
        setCell(gridhord3_, r, 8, o.time_);
        setCell(gridhord3_, r, 9, o.ground);
        setCell(gridhord3_, r, 10, num(o.dist, "#,##0"), true);
        setCell(gridhord3_, r, 11, o.memo);
        order_widgets::markHold(gridhord3_, r, o.v_okno, o.hold_reason);
    }
}

void OrderScreen::dateChosen() {
    edit("HY02")->clear();
    clearFields();
    if (mode_ == New) setNewDefaults();
    guarded([this] { loadDayList(); });
}

EnterOutcome OrderScreen::dateEntered() {
    guarded([this] {
        const QString next = orders_.proposedNumber(date());
        if (next.isEmpty()) context_.prompter.inform(OrderService::kDayFull);
        edit("HY02")->setText(next);
        loadDayList();
    });
    edit("HY02")->setFocus();
    return EnterOutcome::Stay;
}

EnterOutcome OrderScreen::numberEntered() {
    QLineEdit* number = edit("HY02");
    if (!number->text().trimmed().isEmpty())
        number->setText(codes::zero_pad(number->text().trimmed(), 2));
    std::optional<Order> o;
    if (!guarded([&] { o = orders_.find(date(), number->text()); })) return EnterOutcome::Stay;
    if (o) {
        loadOrder(*o, true);
        return EnterOutcome::Stay;
    }
    if (mode_ == New) {
        edit("HY03")->setFocus();
        return EnterOutcome::Stay;
    }
    return EnterOutcome::Stay;
}

void OrderScreen::showCustomer(const QString& grcd) {
    const std::optional<Customer> c = CustomerService(context_.db).find(grcd);
    if (!c) return;
    edit("hy04")->setText(c->name);
    edit("HY07")->setText(cap::classCaption(c->kawn_sa));
    edit("HY13")->setText(cap::vatCaption(c->vat));
    edit("HY15")->setText(c->rank);
    julsa_ = c->julsa;
    vatLetter_ = c->vat;
}

bool OrderScreen::customerPicked(const LookupResult& r) {
    if (!r.found || r.code.isEmpty()) return false;
    bool ok = guarded([&] { showCustomer(r.code); });
    if (!ok) return false;
    if (edit("HY15")->text() == "F") context_.prompter.inform(kGradeF);
    edit("hy36")->setText(vatLetter_);
    edit("HY05")->setFocus();
    return false;
}

void OrderScreen::showSite(const QString& grcd, const QString& code) {
    const std::optional<Site> s = SiteService(context_.db).find(grcd, code);
    if (!s) return;
    edit("HY06")->setText(s->name);
    edit("HY10")->setText(cap::misuCaption(s->misu));
    edit("HY09")->setText(s->memo);
    edit("HY11")->setText(s->ground_tel);
    edit("HY12")->setText(s->ilja);
    edit("hy14")->setText(num(s->order_nul, "#,##0.#"));
    edit("HY16")->setText(s->build);
    edit("HY17")->setText(s->gover);
    edit("HY18")->setText(s->gover_num);
    edit("HY08")->setText(s->man_name);
}

bool OrderScreen::sitePicked(const LookupResult& r) {
    if (!r.found || r.code.isEmpty()) return false;
    gridhord2_->setRowCount(0);
    guarded([&] {
        showSite(edit("HY03")->text(), r.code);
        buildPanel(false);
    });
    edit("HY24")->setFocus();
    return false;
}

bool OrderScreen::isGovernment1() const {
    return edit("HY07")->text() == cap::classCaption("K");
}

void OrderScreen::showAmounts(const ContractAmounts& a) {
    amounts_ = a;
    edit("HY33")->setText(won(a.contract, "#,##0"));
    edit("HY34")->setText(won(a.shipped, "#,##0"));
    edit("HY35")->setText(won(a.unshipped, "#,##0"));
}

void OrderScreen::fillContractGrid(QTableWidget* grid, const std::vector<ContractRow>& rows) {
    grid->setRowCount(int(rows.size()) + 1);
    money::Exact amount;
    qint64 hap = 0, chulkum = 0;
    for (int r = 0; r < int(rows.size()); ++r) {
        const ContractRow& c = rows[size_t(r)];
        const QString texts[] = {c.kind, c.standard, c.order_num, c.demand1, c.demand2};
        for (int i = 0; i < 5; ++i) setCell(grid, r, i, texts[i]);
        setCell(grid, r, 5, num(c.amount, "#,##0.000"), true);
        setCell(grid, r, 6, num(c.cost, "#,##0.##"), true);
        setCell(grid, r, 7, won(c.hap, "#,##0.##"), true);
        setCell(grid, r, 8, c.delivery);
        setCell(grid, r, 9, c.memo);
        setCell(grid, r, 10, num(c.chul, "#,##0.000"), true);
        setCell(grid, r, 11, won(c.chulkum, "#,##0.##"), true);
        setCell(grid, r, 12, num(c.michul, "#,##0.000"), true);
        amount = amount + c.amount;
        hap += c.hap;
        chulkum += c.chulkum;
    }
    const int sum = int(rows.size());
    setCell(grid, sum, 0, "합계");
    setCell(grid, sum, 5, num(amount, "#,##0.000"), true);
    setCell(grid, sum, 7, won(hap, "#,##0"), true);
    setCell(grid, sum, 11, won(chulkum, "#,##0"), true);
}

void OrderScreen::buildPanel(bool fromList) {
    const QString grcd = edit("HY03")->text();
    const QString code = edit("HY05")->text();
    gridhord1_->setRowCount(0);
    if (!isGovernment1()) {
        const std::vector<ProductSales> rows = panels_.privateSummary(grcd, code);
        gridhord2_->setRowCount(int(rows.size()) + (fromList ? 1 : 0));
        money::Exact m3;
        qint64 kum = 0, vatkum = 0, hap = 0;
        for (int r = 0; r < int(rows.size()); ++r) {
            const ProductSales& p = rows[size_t(r)];
            setCell(gridhord2_, r, 0, p.remi_code);
            setCell(gridhord2_, r, 1, p.standard);
            setCell(gridhord2_, r, 2, p.kind);
            setCell(gridhord2_, r, 3, num(p.m3, "#,##0.00"), true);
            setCell(gridhord2_, r, 4, won(p.kum, "#,##0"), true);
            setCell(gridhord2_, r, 5, won(p.vatkum, "#,##0"), true);
            setCell(gridhord2_, r, 6, won(p.hap, "#,##0"), true);
            m3 = m3 + p.m3;
            kum += p.kum;
            vatkum += p.vatkum;
            hap += p.hap;
        }
        if (fromList) {
            const int s = int(rows.size());
            setCell(gridhord2_, s, 0, "합계");
            setCell(gridhord2_, s, 3, num(m3, "#,##0.00"), true);
            setCell(gridhord2_, s, 4, won(kum, "#,##0"), true);
            setCell(gridhord2_, s, 5, won(vatkum, "#,##0"), true);
            setCell(gridhord2_, s, 6, won(hap, "#,##0"), true);
        }
        if (!fromList) showAmounts({});
        return;
    }
    const GovernmentSummary s = panels_.governmentSummary(grcd, code);
    contractRows_ = s.rows;
    fillContractGrid(gridhord_, s.rows);
    showAmounts(fromList ? panels_.contractAmounts(grcd, code, true) : s.amounts);
}

void OrderScreen::chooseContractRow(int row) {
    if (row < 0 || row >= int(contractRows_.size())) return;
    fillContractGrid(gridhord1_,
                     panels_.governmentDetail(edit("HY03")->text(), edit("HY05")->text(),
                                              contractRows_[size_t(row)].standard));
}

EnterOutcome OrderScreen::productEntered() {
    QLineEdit* code = edit("HY29");
    LookupRequest request;
    request.text = code->text();
    if (isGovernment1() && code->text().isEmpty()) {
        request.kind = lookup_kind::ContractProduct;
        request.customer = edit("HY03")->text();
        request.site = edit("HY05")->text();
    } else {
        request.kind = lookup_kind::Product;
    }
    const LookupResult r = code_find(context_.db, context_.prompter, request, this);
    if (!r.found || r.code.isEmpty()) return EnterOutcome::Stay;
    code->setText(r.code);
    edit("HY30")->setText(r.name);
    edit("hy38")->setText(r.val4);
    guarded([&] {
        OrderPriceInput in;
        in.grcd = edit("HY03")->text();
        in.code = edit("HY05")->text();
        in.remi_code = r.code;
        in.customerClass = cap::classLetter(edit("HY07")->text());
        in.vatCaption = edit("HY13")->text();
        in.rate = exact(edit("hy14"));
        in.julsa = julsa_;
        in.kwanDanga = money::Exact::fromDouble(r.kwan_danga);
        in.saDanga = money::Exact::fromDouble(r.sa_danga);
        in.currentPrice = exact(edit("HY32"));
        edit("HY32")->setText(num(orders_.proposePrice(in).danga, "#,##0.###"));
        if (isGovernment1()) showAmounts(panels_.contractAmounts(in.grcd, in.code, false));
    });
    edit("HY31")->setFocus();
    return EnterOutcome::Stay;
}

EnterOutcome OrderScreen::quantityEntered() {
    if (!isGovernment1()) return EnterOutcome::MoveOn;
    const QuantityCap c =
        OrderService::capQuantity(amounts_.unshipped, exact(edit("HY32")), exact(edit("HY31")));
    if (!c.reduced) return EnterOutcome::MoveOn;
    context_.prompter.inform(OrderService::kOverContract, "정보메세지");
    edit("HY31")->setText(num(c.quantity, "#,##0.00"));
    return EnterOutcome::Stay;
}

void OrderScreen::loadOrder(const Order& o, bool storedVat) {
    clearFields();
    edit("HY02")->setText(o.seq);
    edit("HY03")->setText(o.grcd);
    edit("HY05")->setText(o.code);
    showCustomer(o.grcd);
    showSite(o.grcd, o.code);
    // The receivable grouping shown for a loaded order is the customer's.
    if (const std::optional<Customer> c = CustomerService(context_.db).find(o.grcd))
        edit("HY10")->setText(cap::misuCaption(c->misu));
    edit("HY12")->setText(o.ilja);
    edit("hy04")->setText(o.v_inout);
    edit("HY06")->setText(o.v_station);
    edit("HY24")->setText(o.time_.isEmpty() ? "00:00" : o.time_);
    edit("HY25")->setText(num(o.dist, "#,##0"));
    combo("hy37")->setCurrentText(o.v_okno == "NO" ? "NO" : "OK");
    edit("HY27")->setText(o.memo);
    edit("HY28")->setText(o.ground);
    edit("HY29")->setText(o.remi_code);
    edit("HY30")->setText(o.v_rule);
    edit("hy38")->setText(o.kind);
    edit("HY31")->setText(num(o.order_m3, "#,##0.00"));
    edit("HY32")->setText(num(o.danga, "#,##0.###"));
    combo("hy20")->setCurrentText(o.cement);
    combo("hy21")->setCurrentText(o.gravel);
    combo("hy22")->setCurrentText(o.japum);
    combo("hy23")->setCurrentText(o.con);
    edit("E_hon")->setText(o.v_hon);
    // The order keeps the VAT letter it was stored with.
    edit("hy36")->setText(storedVat ? o.vat : vatLetter_);
    vatLetter_ = o.vat;
    loaded_ = std::make_pair(o.ilja, o.seq);
}

void OrderScreen::chooseDayRow(int row) {
    if (row < 0 || row >= int(dayRows_.size())) return;
    const std::optional<Order> o = orders_.find(date(), dayRows_[size_t(row)].seq);
    if (!o) return;
    loadOrder(*o, true);
    buildPanel(true);
}

Order OrderScreen::fromFields() const {
    Order o;
    o.ilja = date();
    o.seq = edit("HY02")->text();
    o.grcd = edit("HY03")->text();
    o.v_inout = edit("hy04")->text();
    o.code = edit("HY05")->text();
    o.v_station = edit("HY06")->text();
    o.time_ = edit("HY24")->text();
    o.dist = double(exact(edit("HY25")).wholePart());
    o.v_okno = combo("hy37")->currentText();
    o.memo = edit("HY27")->text();
    o.ground = edit("HY28")->text();
    o.remi_code = edit("HY29")->text();
    o.v_rule = edit("HY30")->text();
    o.order_m3 = exact(edit("HY31"));
    o.danga = exact(edit("HY32"));
    o.vat = edit("hy36")->text().trimmed().toUpper();
    o.kind = edit("hy38")->text();
    o.cement = combo("hy20")->currentText();
    o.gravel = combo("hy21")->currentText();
    o.japum = combo("hy22")->currentText();
    o.con = combo("hy23")->currentText();
    o.v_hon = edit("E_hon")->text();
    return o;
}

void OrderScreen::setNewDefaults() {
    combo("hy20")->setCurrentText("포틀랜드1종");
    combo("hy21")->setCurrentText("보통콘크리트");
    combo("hy22")->setCurrentText("AE감수제표준형");
}

void OrderScreen::startNew() {
    clearFields();
    edit("HY02")->clear();
    setMode(New);
    lockFields(false);
    setNewDefaults();
    date_->setFocus();
}

void OrderScreen::startEdit() {
    setMode(Edit);
    lockFields(false);
    edit("HY03")->setFocus();
}

void OrderScreen::save() {
    status_->setModeText(msg::ModeBrowse);
    status_->showMode(mode_);
    Order o = fromFields();
    // 수정 changes the order that was loaded; with none there is nothing to change.
    if (o.ilja.isEmpty() || o.grcd.isEmpty() || o.code.isEmpty() || o.remi_code.isEmpty() ||
        o.vat.isEmpty() || (loaded_ && o.seq.isEmpty()) || (mode_ == Edit && !loaded_)) {
        context_.prompter.inform(OrderService::kRequired);
        return;
    }
    OrderOutcome r;
    if (loaded_) {
        if (!context_.prompter.confirm(msg::AskReplace)) return;
        o.ilja = loaded_->first;
        o.seq = loaded_->second;
        if (!guarded([&] { r = orders_.update(o); })) return;
    } else {
        if (!guarded([&] { r = orders_.insert(o); })) return;
        // Another clerk may have taken the number shown meanwhile.
        if (r.ok && !o.seq.isEmpty() && r.seq != o.seq)
            context_.prompter.inform(QString("순번 %1(으)로 저장하였습니다.").arg(r.seq));
    }
    if (!r.ok) {
        context_.prompter.inform(r.message);
        return;
    }
    if (!r.hold.isEmpty())
        context_.prompter.inform(QString(credit::CreditService::kHeld) + "\r" + r.hold);
    edit("HY02")->clear();
    clearFields();
    setMode(Browse);
    guarded([this] {
        fillDropDowns();
        loadDayList();
    });
    lockFields(true);
    findChild<QPushButton*>("newbtn")->setFocus();
}

void OrderScreen::releaseHold() {
    if (!loaded_) {
        context_.prompter.inform(credit::CreditService::kNoOrder);
        return;
    }
    const std::pair<QString, QString> key = *loaded_;
    password_->request([this, key] {
        const std::optional<QString> why = context_.prompter.input("여신해제", "해제 사유");
        if (!why) return;
        credit::Outcome r;
        if (!guarded([&] {
                r = credit::CreditService(context_.db, context_.session)
                        .release(key.first, key.second, *why);
            }))
            return;
        if (!r.ok) {
            context_.prompter.inform(r.message);
            return;
        }
        cancel();
        guarded([this] { loadDayList(); });
    });
}

void OrderScreen::removeOrder() {
    // Only the order loaded into the fields is deleted, under the key it was loaded with.
    if (!loaded_) {
        context_.prompter.inform(OrderService::kNoOrder);
        return;
    }
    const auto [ilja, seq] = *loaded_;
    status_->setModeText(msg::ModeDelete);
    if (!context_.prompter.confirm(msg::AskDelete)) {
        status_->setModeText(msg::ModeBrowse);
        return;
    }
    OrderOutcome r;
    const bool ran = guarded([&] { r = orders_.remove(ilja, seq); });
    if (ran && !r.ok) context_.prompter.inform(r.message);
    status_->setModeText(msg::ModeBrowse);
    // An order another clerk deleted meanwhile leaves the screen as if it was deleted here.
    if (!ran || (!r.ok && r.message != OrderService::kNoOrder)) return;
    guarded([this] { loadDayList(); });
    edit("HY02")->clear();
    clearFields();
    lockFields(true);
}

void OrderScreen::cancel() {
    edit("HY02")->clear();
    clearFields();
    setMode(Browse);
    lockFields(true);
    findChild<QPushButton*>("newbtn")->setFocus();
}

void OrderScreen::print() {
    guarded([this] {
        const report::ReportDocument doc =
            orderSchedule(context_.db, context_.session, date(), context_.settings.pictureFolder());
        QPrinter printer;
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, this);
    });
}

}  // namespace mixdesk
