/*
 * Runs the order-entry dialog. build lays out the buttons, the customer and site fields, the order
 * fields, three tabbed grids and a status bar, and it wires Enter keys so entry flows from date to
 * number, customer, site, product and quantity. setMode and lockFields switch the screen between
 * Browse, New and Edit. loaded_ holds the date and number of the stored order shown in the fields;
 * it is the only key that update, delete, carry prices and credit release act on, and clearing the
 * fields drops it. Customer and site picks fill read-only fields and state (julsa_, vatLetter_,
 * rate_) that the price proposal later reads. The contract amounts saved by buildPanel and
 * productEntered cap government quantities.
 */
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
#include "ui/guarded.h"
#include "ui/messages.h"
#include "ui/number_input.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"
#include "ui/status_bar.h"

namespace mixdesk {

namespace {

namespace cap = customer_captions;
using order_widgets::makeGrid;
using order_widgets::setCell;

// This is only a warning: the pick continues after it.
constexpr const char* kGradeF = "이 거래처의 등급은 F입니다.";

// These three overloads let the grid code write num or won for whichever number type a field
// holds. The argument's type picks the formatter.
QString num(double v, const char* format) {
    return report::formatNumber(v, format);
}

QString num(const money::Exact& v, const char* format) {
    return order_widgets::formatExact(v, format);
}

QString won(qint64 v, const char* format) {
    return order_widgets::formatWon(v, format);
}

// Distance in whole km, quantity as the list shows it, price to the won's thousandths.
const NumberRule kDistance{"거리", 0, false};
const NumberRule kQuantity{"수주량", 2, false};
// The decimal counts here must agree with the acceptNumbers calls in build (0, 2 and 3) and with
// the display formats given to each NumberField.
const NumberRule kPrice{"단가", 3, false};

}  // namespace

// The services are built from the context's database here. The fields are laid out at once, but no
// data is read until the first show runs activate.
OrderScreen::OrderScreen(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      orders_(context.db, context.session),
      panels_(context.db) {
    setObjectName("Tsuju_f");
    setWindowTitle("수주관리");
    build();
}

void OrderScreen::build() {
    auto* root = new QVBoxLayout(this);

    // Button bar with the title panel.
    auto* bar = new QHBoxLayout;
    // The buttons join the screen with the bar, after the password panel in the focus chain.
    auto button = [bar](const char* name, const QString& caption) {
        return addScreenButton(nullptr, bar, name, caption);
    };
    newbtn_ = button("newbtn", "[&1]등록");
    edtbtn_ = button("edtbtn", "[&2]수정");
    button("BitBtn3", "[&3]조회");
    delbtn_ = button("delbtn", "[&4]삭제");
    savbtn_ = button("savbtn", "[&5]저장");
    canbtn_ = button("canbtn", "[&6]취소");
    QPushButton* clsbtn = button("clsbtn", "[&7]닫기");
    QPushButton* prnbtn = button("prnbtn", "&[7].출력");
    QPushButton* customers = button("BitBtn1", "[&A]거래처");
    QPushButton* sites = button("BitBtn2", "[&B]현장");
    QPushButton* carrybtn = button("carrybtn", "[&C]운반단가");
    releaseButton_ = button("relbtn", "[&D]여신해제");
    // releaseHold goes through this panel's request before it asks for a release reason.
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
        // An empty label leaves cell col empty, while the edit still goes to col + 1. hy04, for
        // example, sits at row 1, column 3, spanning 3 columns.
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
    hy02_ = addEdit(hg, 0, 2, "HY02", "순       번");
    // Two characters match the padding numberEntered applies. Customer and site codes are limited
    // to 4 and 3 characters.
    hy02_->setMaxLength(2);
    hy03_ = addEdit(hg, 1, 0, "HY03", "거  래  처");
    hy03_->setMaxLength(4);
    hy04_ = addEdit(hg, 1, 2, "hy04", "", 3);
    hy05_ = addEdit(hg, 2, 0, "HY05", "현       장");
    hy05_->setMaxLength(3);
    hy06_ = addEdit(hg, 2, 2, "HY06", "", 3);
    hy08_ = addEdit(hg, 3, 0, "HY08", "담  당  자");
    hy07_ = addEdit(hg, 3, 2, "HY07", "관.민수 구분");
    hy11_ = addEdit(hg, 3, 4, "HY11", "연  락  처");
    hy09_ = addEdit(hg, 4, 0, "HY09", "메       모", 3);
    hy12_ = addEdit(hg, 4, 4, "HY12", "계 약 일 자");
    hy10_ = addEdit(hg, 5, 0, "HY10", "미 수 구 분");
    hy14_ = addEdit(hg, 5, 2, "hy14", "계  약  율");
    hg->addWidget(new QLabel("%"), 5, 4);
    hy15_ = addEdit(hg, 5, 5, "HY15", "등       급");
    hy16_ = addEdit(hg, 6, 0, "HY16", "시  공  자");
    hy13_ = addEdit(hg, 6, 2, "HY13", "부가세 구분");
    hy17_ = addEdit(hg, 6, 4, "HY17", "수요 기관");
    hy18_ = addEdit(hg, 7, 0, "HY18", "수요기관번호");
    root->addWidget(head);

    // The order block.
    auto* body = new QGroupBox;
    auto* og = new QGridLayout(body);
    const std::pair<const char*, const char*> drops[] = {{"hy20", "시멘트종류"},
                                                         {"hy21", "골 재 종 류"},
                                                         {"hy22", "제 품 구 분"},
                                                         {"hy23", "콘크리트종류"}};
    // col runs 0, 2, 4 and 6, so col / 2 indexes 0 to 3. drops and made must stay in the same
    // order.
    QComboBox** made[] = {&hy20_, &hy21_, &hy22_, &hy23_};
    int col = 0;
    for (const auto& [name, label] : drops) {
        og->addWidget(new QLabel(QString::fromUtf8(label)), 0, col);
        auto* c = new QComboBox;
        c->setObjectName(name);
        c->setEditable(true);
        // A typed value stays as the current text without being added to the list. fillDropDowns
        // rebuilds the lists from the values in use.
        c->setInsertPolicy(QComboBox::NoInsert);
        og->addWidget(c, 0, col + 1);
        *made[col / 2] = c;
        col += 2;
    }
    e_hon_ = addEdit(og, 1, 0, "E_hon", "혼 화 재 률");
    hy24_ = addEdit(og, 1, 2, "HY24", "첫차시간");
    // clearFields and loadOrder write "00:00" so the text always fits this mask.
    hy24_->setInputMask("90:00;_");
    hy25_ = addEdit(og, 1, 4, "HY25", "거       리");
    og->addWidget(new QLabel("km"), 1, 6);
    hy26_ = addEdit(og, 1, 7, "HY26", "");
    hy26_->setVisible(false);
    og->addWidget(new QLabel("승  인"), 2, 0);
    hy37_ = new QComboBox;
    hy37_->setObjectName("hy37");
    // loadOrder shows any stored value other than NO as OK.
    hy37_->addItems({"OK", "NO"});
    og->addWidget(hy37_, 2, 1);
    hy27_ = addEdit(og, 2, 2, "HY27", "메      모");
    hy28_ = addEdit(og, 2, 4, "HY28", "위     치", 3);
    hy29_ = addEdit(og, 3, 0, "HY29", "규격코드");
    hy29_->setMaxLength(4);
    hy30_ = addEdit(og, 3, 2, "HY30", "규   격");
    hy38_ = addEdit(og, 3, 4, "hy38", "종   류");
    hy31_ = addEdit(og, 4, 0, "HY31", "수 주 량");
    hy32_ = addEdit(og, 4, 2, "HY32", "단   가");
    hy36_ = addEdit(og, 4, 4, "hy36", "구분");
    hy36_->setMaxLength(1);
    hy33_ = addEdit(og, 5, 0, "HY33", "계약금액");
    hy34_ = addEdit(og, 5, 2, "HY34", "출하금액");
    hy35_ = addEdit(og, 5, 4, "HY35", "미출하금액");
    root->addWidget(body);

    // The information panels and the day's orders.
    tabs_ = new QTabWidget;
    tabs_->setObjectName("PageControl1");
    const QStringList contractTitles = {
        "품명", "규격",     "납품지시번호", "납품요구일자1", "납품요구일자2", "계약량",  "단가",
        "금액", "납기일자", "메모",         "출하량",        "출하금액",      "미출하량"};
    auto* split = new QSplitter(Qt::Vertical);
    // Both contract grids share the titles because fillContractGrid writes either of them. The
    // second grid shows the detail of the row clicked in the first.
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
    // This grid is tab index 2, which activate selects.
    tabs_->addTab(gridhord3_, "금일 수주 현황");
    root->addWidget(tabs_, 1);

    status_ = new EntryStatusBar(context_.session, context_.settings.pictureFolder());
    root->addWidget(status_);

    // Read-only fields filled by the picks; the rest are order fields locked while browsing.
    infoFields_ = {hy04_, hy06_, hy08_, hy07_, hy11_, hy09_, hy12_, hy10_, hy14_, hy15_,
                   hy16_, hy13_, hy17_, hy18_, hy30_, hy38_, hy33_, hy34_, hy35_};
    // These are enabled and disabled together by lockFields. In Edit mode, hy02 is then disabled
    // again.
    orderEdits_ = {hy02_, hy03_, hy05_, e_hon_, hy24_, hy25_,
                   hy26_, hy27_, hy28_, hy29_,  hy31_, hy32_};
    for (QLineEdit* e : infoFields_) e->setReadOnly(true);
    // Quantity, price and distance take numbers only, with no more decimals than they show:
    // nothing typed is stored as 0 or rounded unseen.
    order_widgets::acceptNumbers(hy25_, 0);
    order_widgets::acceptNumbers(hy31_, 2);
    order_widgets::acceptNumbers(hy32_, 3);
    for (QLineEdit* e : {hy33_, hy34_, hy35_, hy14_}) e->setAlignment(Qt::AlignRight);

    installEntryKeys(this);
    // The action moves focus to the approval combo itself.
    distance_ = NumberField(hy25_, context_.prompter, kDistance, "#,##0", [this] {
        hy37_->setFocus();
        return EnterOutcome::Stay;
    });
    // Enter on the quantity checks a government order against its unshipped contract amount.
    quantity_ = NumberField(hy31_, context_.prompter, kQuantity, "#,##0.00",
                            [this] { return quantityEntered(); });
    price_ = NumberField(hy32_, context_.prompter, kPrice, "#,##0.###");
    setEnterAction(date_, [this] { return dateEntered(); });
    setEnterAction(hy02_, [this] { return numberEntered(); });
    installLookupField(
        hy03_, hy04_, context_.db, context_.prompter,
        {lookup_kind::Customer, {}, [this](const LookupResult& r) { return customerPicked(r); }});
    // The customer code typed in hy03 goes with every site request.
    installLookupField(hy05_, hy06_, context_.db, context_.prompter,
                       {lookup_kind::Site, [this](LookupRequest& r) { r.customer = hy03_->text(); },
                        [this](const LookupResult& r) { return sitePicked(r); }});
    setEnterAction(hy29_, [this] { return productEntered(); });
    setEnterAction(hy36_, [this] {
        savbtn_->setFocus();
        return EnterOutcome::Stay;
    });
    // A date typed or picked in the calendar starts over on that date's orders.
    connect(date_, &QDateEdit::dateChanged, this, [this] {
        if (activated_) dateChosen();
    });
    // Another number typed leaves the order that was loaded: nothing is saved or deleted
    // under a key the fields no longer show.
    connect(hy02_, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only on typing, not on setText, so loadOrder writing the number keeps
        // loaded_.
        if (loaded_ && hy02_->text() != loaded_->second) loaded_.reset();
    });

    connect(newbtn_, &QPushButton::clicked, this, &OrderScreen::startNew);
    connect(edtbtn_, &QPushButton::clicked, this, &OrderScreen::startEdit);
    connect(delbtn_, &QPushButton::clicked, this, &OrderScreen::removeOrder);
    connect(savbtn_, &QPushButton::clicked, this, &OrderScreen::save);
    connect(canbtn_, &QPushButton::clicked, this, &OrderScreen::cancel);
    connect(prnbtn, &QPushButton::clicked, this, &OrderScreen::print);
    connect(clsbtn, &QPushButton::clicked, this, &QDialog::accept);
    // The master screens run modally on the same context. exec blocks until they close.
    connect(customers, &QPushButton::clicked, this, [this] {
        CustomerScreen s(context_);
        s.exec();
    });
    connect(sites, &QPushButton::clicked, this, [this] {
        SiteScreen s(context_);
        s.exec();
    });
    connect(carrybtn, &QPushButton::clicked, this, &OrderScreen::openCarryPrices);
    connect(releaseButton_, &QPushButton::clicked, this, &OrderScreen::releaseHold);
    // The row handlers run under guarded with the prompter, as the screen's database calls do.
    connect(gridhord3_, &QTableWidget::cellClicked, this,
            [this](int row, int) { guarded(context_.prompter, [&] { chooseDayRow(row); }); });
    connect(gridhord_, &QTableWidget::cellClicked, this,
            [this](int row, int) { guarded(context_.prompter, [&] { chooseContractRow(row); }); });
    resize(980, 760);
}

void OrderScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The setup and first load happen only on the first show. Later shows keep whatever the screen
    // holds.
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
    guarded(context_.prompter, [&] {
        // The copied context makes this dialog the parent, so the carry dialog opens over this
        // screen.
        ScreenContext c = context_;
        c.parent = this;
        OrderCarryDialog d(c, loaded_->first, loaded_->second);
        d.exec();
    });
}

QString OrderScreen::date() const {
    // This text is the date part of every order key passed to orders_ and the date printed on the
    // report.
    return date_->date().toString("yyyy-MM-dd");
}

// activated_ is set before setDate so the date signal is live from here on. Browse mode and locked
// fields are set before the lists load.
void OrderScreen::activate() {
    activated_ = true;
    date_->setDate(QDate::currentDate());
    hy02_->clear();
    clearFields();
    setMode(Browse);
    lockFields(true);
    guarded(context_.prompter, [this] {
        fillDropDowns();
        loadDayList();
    });
    status_->setModeText(msg::ModeBrowse);
    tabs_->setCurrentIndex(2);
    newbtn_->setFocus();
}

void OrderScreen::fillDropDowns() {
    const std::pair<QComboBox*, OrderTextList> lists[] = {{hy20_, OrderTextList::Cement},
                                                          {hy21_, OrderTextList::Gravel},
                                                          {hy22_, OrderTextList::Japum},
                                                          {hy23_, OrderTextList::Con}};
    for (const auto& [c, list] : lists) {
        c->clear();
        c->addItems(orders_.valuesInUse(list));
        // addItems makes the first entry current in an editable combo. Clearing the text leaves
        // the field blank until a value is chosen or typed.
        c->setCurrentText({});
    }
}

// Delete stays enabled in Browse and Edit but not in New. Save and Cancel work only outside
// Browse.
void OrderScreen::setMode(int mode) {
    mode_ = mode;
    const bool browse = mode == Browse;
    newbtn_->setEnabled(browse);
    edtbtn_->setEnabled(browse);
    delbtn_->setEnabled(mode != New);
    savbtn_->setEnabled(!browse);
    canbtn_->setEnabled(!browse);
    status_->showMode(mode);
}

// This reads mode_, so callers must call setMode first, as startNew and startEdit do.
void OrderScreen::lockFields(bool locked) {
    for (QLineEdit* e : orderEdits_) e->setEnabled(!locked);
    for (QComboBox* c : {hy20_, hy21_, hy22_, hy23_, hy37_}) c->setEnabled(!locked);
    // The number of a stored order stays as it is while editing.
    if (!locked && mode_ == Edit) hy02_->setEnabled(false);
}

// hy02 is not cleared here; each caller clears it separately when the number should go. loaded_ is
// dropped, so after this call no stored order is targeted.
void OrderScreen::clearFields() {
    for (QLineEdit* e : infoFields_) e->clear();
    for (QLineEdit* e : {hy03_, hy05_, e_hon_, hy27_, hy28_, hy29_, hy36_, hy26_}) e->clear();
    // The numeric fields restart at "0" rather than empty.
    for (QLineEdit* e : {hy14_, hy25_, hy31_, hy32_, hy33_, hy34_, hy35_}) e->setText("0");
    rate_ = money::Exact();
    hy24_->setText("00:00");
    hy37_->setCurrentIndex(0);
    for (QComboBox* c : {hy20_, hy21_, hy22_, hy23_}) c->setCurrentText({});
    loaded_.reset();
    julsa_.clear();
    vatLetter_.clear();
    contractRows_.clear();
    amounts_ = {};
    for (QTableWidget* g : {gridhord_, gridhord1_, gridhord2_}) g->setRowCount(0);
}

// The cell order must match the gridhord3 titles. Column 3 holds remi_code under 규격코드, and columns
// 6, 7 and 10 are right-aligned numbers.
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

// In New mode the cement, gravel and product defaults are set again, because clearFields blanks
// them.
void OrderScreen::dateChosen() {
    hy02_->clear();
    clearFields();
    if (mode_ == New) setNewDefaults();
    guarded(context_.prompter, [this] { loadDayList(); });
}

EnterOutcome OrderScreen::dateEntered() {
    guarded(context_.prompter, [this] {
        // An empty proposal means the day has no free number left. hy02 is then set empty after
        // the message.
        const QString next = orders_.proposedNumber(date());
        if (next.isEmpty()) context_.prompter.inform(OrderService::kDayFull);
        hy02_->setText(next);
        loadDayList();
    });
    hy02_->setFocus();
    return EnterOutcome::Stay;
}

EnterOutcome OrderScreen::numberEntered() {
    QLineEdit* number = hy02_;
    if (!number->text().trimmed().isEmpty())
        number->setText(codes::zero_pad(number->text().trimmed(), 2));
    std::optional<Order> o;
    if (!guarded(context_.prompter, [&] { o = orders_.find(date(), number->text()); }))
        return EnterOutcome::Stay;
    // A stored order loads in any mode. In New mode this sets loaded_, so a later save replaces
    // that order instead of inserting a new one.
    if (o) {
        loadOrder(*o, true);
        return EnterOutcome::Stay;
    }
    // In New mode with a free number, entry continues at the customer code. Other modes stay on
    // the number.
    if (mode_ == New) {
        hy03_->setFocus();
        return EnterOutcome::Stay;
    }
    return EnterOutcome::Stay;
}

void OrderScreen::showCustomer(const QString& grcd) {
    const std::optional<Customer> c = CustomerService(context_.db).find(grcd);
    // An unknown code leaves the customer fields as they were.
    if (!c) return;
    hy04_->setText(c->name);
    hy07_->setText(cap::classCaption(c->kawn_sa));
    hy13_->setText(cap::vatCaption(c->vat));
    hy15_->setText(c->rank);
    // julsa_ feeds the price proposal. vatLetter_ becomes the default VAT letter for hy36.
    julsa_ = c->julsa;
    vatLetter_ = c->vat;
}

bool OrderScreen::customerPicked(const LookupResult& r) {
    if (!r.found || r.code.isEmpty()) return false;
    bool ok = guarded(context_.prompter, [&] { showCustomer(r.code); });
    if (!ok) return false;
    if (hy15_->text() == "F") context_.prompter.inform(kGradeF);
    // The VAT letter defaults to the picked customer's. The clerk can still change it before
    // saving.
    hy36_->setText(vatLetter_);
    hy05_->setFocus();
    return false;
}

void OrderScreen::showSite(const QString& grcd, const QString& code) {
    const std::optional<Site> s = SiteService(context_.db).find(grcd, code);
    if (!s) return;
    hy06_->setText(s->name);
    hy10_->setText(cap::misuCaption(s->misu));
    hy09_->setText(s->memo);
    hy11_->setText(s->ground_tel);
    hy12_->setText(s->ilja);
    // rate_ keeps the site's rate as an exact value for the price proposal. hy14 shows it to one
    // decimal.
    rate_ = money::Exact::fromDouble(s->order_nul);
    hy14_->setText(num(s->order_nul, "#,##0.#"));
    hy16_->setText(s->build);
    hy17_->setText(s->gover);
    hy18_->setText(s->gover_num);
    hy08_->setText(s->man_name);
}

bool OrderScreen::sitePicked(const LookupResult& r) {
    if (!r.found || r.code.isEmpty()) return false;
    // The private grid is emptied first, because buildPanel's government path does not clear it.
    gridhord2_->setRowCount(0);
    guarded(context_.prompter, [&] {
        showSite(hy03_->text(), r.code);
        buildPanel(false);
    });
    hy24_->setFocus();
    return false;
}

bool OrderScreen::isGovernment1() const {
    // This depends on hy07 having been filled by showCustomer, either from a pick or from
    // loadOrder.
    return hy07_->text() == cap::classCaption("K");
}

void OrderScreen::showAmounts(const ContractAmounts& a) {
    // amounts_ keeps the unshipped amount that quantityEntered caps against.
    amounts_ = a;
    hy33_->setText(won(a.contract, "#,##0"));
    hy34_->setText(won(a.shipped, "#,##0"));
    hy35_->setText(won(a.unshipped, "#,##0"));
}

void OrderScreen::fillContractGrid(QTableWidget* grid, const std::vector<ContractRow>& rows) {
    // One row is added for the totals. Two contracts give three rows, with the totals in row 2.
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
        // Quantities are summed as exact values and won amounts as whole integers, so the totals
        // row does not drift from the rows above it.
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

// fromList is true when the order comes from the day list. It adds a totals row to the private
// grid and fetches the contract amounts with a true flag instead of using the summary's amounts.
void OrderScreen::buildPanel(bool fromList) {
    const QString grcd = hy03_->text();
    const QString code = hy05_->text();
    gridhord1_->setRowCount(0);
    if (!isGovernment1()) {
        const std::vector<ProductSales> rows = panels_.privateSummary(grcd, code);
        // For example, three products from the list give four rows, with the totals in row 3.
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
        // A private order has no contract, so the amount fields go back to 0. On the list path,
        // clearFields in loadOrder has already zeroed them.
        if (!fromList) showAmounts({});
        return;
    }
    const GovernmentSummary s = panels_.governmentSummary(grcd, code);
    // The rows are kept so chooseContractRow can map a clicked row to its standard.
    contractRows_ = s.rows;
    fillContractGrid(gridhord_, s.rows);
    showAmounts(fromList ? panels_.contractAmounts(grcd, code, true) : s.amounts);
}

void OrderScreen::chooseContractRow(int row) {
    // This bound also rejects the totals row. With two contracts, clicking row 2 does nothing.
    if (row < 0 || row >= int(contractRows_.size())) return;
    fillContractGrid(gridhord1_, panels_.governmentDetail(hy03_->text(), hy05_->text(),
                                                          contractRows_[size_t(row)].standard));
}

EnterOutcome OrderScreen::productEntered() {
    QLineEdit* code = hy29_;
    LookupRequest request;
    request.text = code->text();
    // A government order with an empty code looks up the products of that customer's and site's
    // contracts. Any typed code, or a private order, searches all products.
    if (isGovernment1() && code->text().isEmpty()) {
        request.kind = lookup_kind::ContractProduct;
        request.customer = hy03_->text();
        request.site = hy05_->text();
    } else {
        request.kind = lookup_kind::Product;
    }
    const LookupResult r = code_find(context_.db, context_.prompter, request, this);
    if (!r.found || r.code.isEmpty()) return EnterOutcome::Stay;
    code->setText(r.code);
    hy30_->setText(r.name);
    hy38_->setText(r.val4);
    // The proposal keeps a price the clerk typed, so a price that is no number is refused first.
    const std::optional<money::Exact> current = price_.value();
    if (!current) return EnterOutcome::Stay;
    guarded(context_.prompter, [&] {
        OrderPriceInput in;
        in.grcd = hy03_->text();
        in.code = hy05_->text();
        in.remi_code = r.code;
        in.customerClass = cap::classLetter(hy07_->text());
        in.vatCaption = hy13_->text();
        in.rate = rate_;
        in.julsa = julsa_;
        in.kwanDanga = money::Exact::fromDouble(r.kwan_danga);
        in.saDanga = money::Exact::fromDouble(r.sa_danga);
        in.currentPrice = *current;
        // The proposal is computed from the customer class, VAT caption, site rate, julsa_, both
        // list prices and the price already typed.
        hy32_->setText(num(orders_.proposePrice(in).danga, "#,##0.###"));
        // For a government order, the contract amounts are refreshed so the quantity cap uses the
        // current unshipped figure.
        if (isGovernment1()) showAmounts(panels_.contractAmounts(in.grcd, in.code, false));
    });
    hy31_->setFocus();
    return EnterOutcome::Stay;
}

EnterOutcome OrderScreen::quantityEntered() {
    if (!isGovernment1()) return EnterOutcome::MoveOn;
    const std::optional<money::Exact> price = price_.value();
    // The quantity is read only when the price parsed, so one bad field is dealt with at a time.
    const std::optional<money::Exact> quantity = price ? quantity_.value() : std::nullopt;
    if (!quantity) return EnterOutcome::Stay;
    const QuantityCap c = OrderService::capQuantity(amounts_.unshipped, *price, *quantity);
    if (!c.reduced) return EnterOutcome::MoveOn;
    context_.prompter.inform(OrderService::kOverContract, "정보메세지");
    // The field takes the capped quantity, and focus stays so the clerk sees it before moving on.
    hy31_->setText(num(c.quantity, "#,##0.00"));
    return EnterOutcome::Stay;
}

void OrderScreen::loadOrder(const Order& o, bool storedVat) {
    // clearFields drops loaded_ first. It is set again only at the end, after every field holds
    // this order.
    clearFields();
    hy02_->setText(o.seq);
    hy03_->setText(o.grcd);
    hy05_->setText(o.code);
    showCustomer(o.grcd);
    showSite(o.grcd, o.code);
    // The receivable grouping shown for a loaded order is the customer's.
    if (const std::optional<Customer> c = CustomerService(context_.db).find(o.grcd))
        hy10_->setText(cap::misuCaption(c->misu));
    // The order's own date and stored names replace what showSite and showCustomer put in hy12,
    // hy04 and hy06.
    hy12_->setText(o.ilja);
    hy04_->setText(o.v_inout);
    hy06_->setText(o.v_station);
    hy24_->setText(o.time_.isEmpty() ? "00:00" : o.time_);
    hy25_->setText(num(o.dist, "#,##0"));
    hy37_->setCurrentText(o.v_okno == "NO" ? "NO" : "OK");
    hy27_->setText(o.memo);
    hy28_->setText(o.ground);
    hy29_->setText(o.remi_code);
    hy30_->setText(o.v_rule);
    hy38_->setText(o.kind);
    hy31_->setText(num(o.order_m3, "#,##0.00"));
    hy32_->setText(num(o.danga, "#,##0.###"));
    hy20_->setCurrentText(o.cement);
    hy21_->setCurrentText(o.gravel);
    hy22_->setCurrentText(o.japum);
    hy23_->setCurrentText(o.con);
    e_hon_->setText(o.v_hon);
    // The order keeps the VAT letter it was stored with.
    hy36_->setText(storedVat ? o.vat : vatLetter_);
    // From here, vatLetter_ is the order's letter, not the customer's.
    vatLetter_ = o.vat;
    // This date and number are the key that save, removeOrder, openCarryPrices and releaseHold
    // use.
    loaded_ = std::make_pair(o.ilja, o.seq);
}

void OrderScreen::chooseDayRow(int row) {
    if (row < 0 || row >= int(dayRows_.size())) return;
    // The order is reread by its key instead of copied from dayRows_, so the fields show the
    // stored state. A row deleted since the list loaded leaves the screen unchanged.
    const std::optional<Order> o = orders_.find(date(), dayRows_[size_t(row)].seq);
    if (!o) return;
    loadOrder(*o, true);
    buildPanel(true);
}

std::optional<Order> OrderScreen::fromFields() const {
    const std::optional<money::Exact> dist = distance_.value();
    // Distance, quantity and price are read in that order, and reading stops at the first that
    // fails.
    const std::optional<money::Exact> m3 = dist ? quantity_.value() : std::nullopt;
    const std::optional<money::Exact> danga = m3 ? price_.value() : std::nullopt;
    if (!danga) return std::nullopt;
    Order o;
    o.ilja = date();
    o.seq = hy02_->text();
    o.grcd = hy03_->text();
    o.v_inout = hy04_->text();
    o.code = hy05_->text();
    o.v_station = hy06_->text();
    o.time_ = hy24_->text();
    // acceptNumbers allows no decimals here, so the whole part is the full distance, for example
    // 12.
    o.dist = double(dist->wholePart());
    o.v_okno = hy37_->currentText();
    o.memo = hy27_->text();
    o.ground = hy28_->text();
    o.remi_code = hy29_->text();
    o.v_rule = hy30_->text();
    o.order_m3 = *m3;
    o.danga = *danga;
    // The VAT letter is stored trimmed and in upper case, so " v" is saved as "V".
    o.vat = hy36_->text().trimmed().toUpper();
    o.kind = hy38_->text();
    o.cement = hy20_->currentText();
    o.gravel = hy21_->currentText();
    o.japum = hy22_->currentText();
    o.con = hy23_->currentText();
    o.v_hon = e_hon_->text();
    return o;
}

void OrderScreen::setNewDefaults() {
    hy20_->setCurrentText("포틀랜드1종");
    hy21_->setCurrentText("보통콘크리트");
    hy22_->setCurrentText("AE감수제표준형");
}

void OrderScreen::startNew() {
    clearFields();
    hy02_->clear();
    setMode(New);
    // lockFields runs after setMode(New), so hy02 stays enabled for a new number.
    lockFields(false);
    setNewDefaults();
    date_->setFocus();
}

void OrderScreen::startEdit() {
    // The fields keep the order already loaded. With none loaded, save refuses with kRequired.
    setMode(Edit);
    lockFields(false);
    hy03_->setFocus();
}

void OrderScreen::save() {
    status_->setModeText(msg::ModeBrowse);
    status_->showMode(mode_);
    // The mode text goes back to browse even if the save is refused below.
    const std::optional<Order> typed = fromFields();
    if (!typed) return;
    Order o = *typed;
    // 수정 changes the order that was loaded; with none there is nothing to change.
    if (o.ilja.isEmpty() || o.grcd.isEmpty() || o.code.isEmpty() || o.remi_code.isEmpty() ||
        o.vat.isEmpty() || (loaded_ && o.seq.isEmpty()) || (mode_ == Edit && !loaded_)) {
        context_.prompter.inform(OrderService::kRequired);
        return;
    }
    OrderOutcome r;
    // In New mode, loaded_ is set only when numberEntered found a stored number. Such a save
    // replaces that order after the confirmation.
    if (loaded_) {
        if (!context_.prompter.confirm(msg::AskReplace)) return;
        // The key comes from loaded_. Changing the date or typing in hy02 drops loaded_, so the
        // key cannot drift from the fields.
        o.ilja = loaded_->first;
        o.seq = loaded_->second;
        if (!guarded(context_.prompter, [&] { r = orders_.update(o); })) return;
    } else {
        if (!guarded(context_.prompter, [&] { r = orders_.insert(o); })) return;
        // Another clerk may have taken the number shown meanwhile.
        if (r.ok && !o.seq.isEmpty() && r.seq != o.seq)
            context_.prompter.inform(QString("순번 %1(으)로 저장하였습니다.").arg(r.seq));
    }
    if (!r.ok) {
        context_.prompter.inform(r.message);
        return;
    }
    // The order was stored but is held on credit. The reason follows the service's message after a
    // carriage return.
    if (!r.hold.isEmpty())
        context_.prompter.inform(QString(credit::CreditService::kHeld) + "\r" + r.hold);
    hy02_->clear();
    clearFields();
    setMode(Browse);
    guarded(context_.prompter, [this] {
        // The drop-down lists are rebuilt because the save may have added a new cement, gravel,
        // product or concrete value.
        fillDropDowns();
        loadDayList();
    });
    lockFields(true);
    newbtn_->setFocus();
}

void OrderScreen::releaseHold() {
    if (!loaded_) {
        context_.prompter.inform(credit::CreditService::kNoOrder);
        return;
    }
    // The key is copied by value, so the callback releases the order loaded at the click even if
    // the fields change before it runs.
    const std::pair<QString, QString> key = *loaded_;
    password_->request([this, key] {
        const std::optional<QString> why = context_.prompter.input("여신해제", "해제 사유");
        // Only a cancelled prompt stops here. An empty reason is passed on.
        if (!why) return;
        credit::Outcome r;
        if (!guarded(context_.prompter, [&] {
                r = credit::CreditService(context_.db, context_.session)
                        .release(key.first, key.second, *why);
            }))
            return;
        if (!r.ok) {
            context_.prompter.inform(r.message);
            return;
        }
        // After a release, the fields are cleared and the day list is reloaded so its hold marking
        // shows the new state.
        cancel();
        guarded(context_.prompter, [this] { loadDayList(); });
    });
}

void OrderScreen::removeOrder() {
    // Only the order loaded into the fields is deleted, under the key it was loaded with.
    if (!loaded_) {
        context_.prompter.inform(OrderService::kNoOrder);
        return;
    }
    // The key is copied before the confirmation, so the delete targets the order loaded at the
    // click.
    const auto [ilja, seq] = *loaded_;
    status_->setModeText(msg::ModeDelete);
    if (!context_.prompter.confirm(msg::AskDelete)) {
        status_->setModeText(msg::ModeBrowse);
        return;
    }
    OrderOutcome r;
    const bool ran = guarded(context_.prompter, [&] { r = orders_.remove(ilja, seq); });
    if (ran && !r.ok) context_.prompter.inform(r.message);
    status_->setModeText(msg::ModeBrowse);
    // An order another clerk deleted meanwhile leaves the screen as if it was deleted here.
    if (!ran || (!r.ok && r.message != OrderService::kNoOrder)) return;
    // The list reloads before the fields clear, so the deleted row disappears from the day list.
    guarded(context_.prompter, [this] { loadDayList(); });
    hy02_->clear();
    clearFields();
    lockFields(true);
}

void OrderScreen::cancel() {
    // Typed changes are dropped without a confirmation.
    hy02_->clear();
    clearFields();
    setMode(Browse);
    lockFields(true);
    newbtn_->setFocus();
}

void OrderScreen::print() {
    guarded(context_.prompter, [this] {
        const report::ReportDocument doc =
            orderSchedule(context_.db, context_.session, date(), context_.settings.pictureFolder());
        QPrinter printer;
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, this);
    });
}

}  // namespace mixdesk
