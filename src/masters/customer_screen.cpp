/*
 * Implements the customer master screen on EntryScreen, driven by the spec that makeSpec builds:
 * fields, buttons, the list, and callbacks into CustomerService. Records go to Customer through
 * fromRecord and come back through toRecord, and saveRow adds the credit limits and the
 * customer-level site panel before insert or change. The class and grouping combos drive each
 * other and that panel, so public classes switch it on. rowShown loads the credit limits, panel
 * and ledger actions for the row shown. The "현  장" button opens the site screen modally.
 */
#include "masters/customer_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>

#include "core/codes.h"
#include "core/database.h"
#include "core/lookup.h"
#include "core/session.h"
#include "core/zipcodes.h"
#include "masters/credit_widgets.h"
#include "masters/customer_code_book.h"
#include "masters/site_screen.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/guarded.h"
#include "ui/number_input.h"
#include "ui/postal_finder.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"
#include "ui/status_bar.h"

namespace mixdesk {

namespace {

// The contract rate of the customer-level site: percent with up to two decimals.
const NumberRule kRate{"계약율", 2, false};

// The two lists run in parallel, so the shown item at index i is stored as the letter at i, for
// example "민수1" at index 2 becomes "S". classChosen maps the combo's index through this order.
const QStringList kClassItems = {"관수1", "관수2", "민수1", "민수2"};
const QStringList kClassValues = {"K", "L", "S", "T"};

// The keys match the column names given to the spec's fields. Credit limits are not carried, and
// rowShown fetches them separately.
Record toRecord(const Customer& c) {
    return {{"saup", c.saup},     {"cust_set", c.cust_set}, {"cust_seq", c.cust_seq},
            {"grcd", c.grcd},     {"name", c.name},         {"daepyo", c.daepyo},
            {"saupja", c.saupja}, {"uptae", c.uptae},       {"jongmok", c.jongmok},
            {"post", c.post},     {"address1", c.address1}, {"address2", c.address2},
            {"tel", c.tel},       {"fax", c.fax},           {"kawn_sa", c.kawn_sa},
            {"misu", c.misu},     {"vat", c.vat},           {"ilja", c.ilja},
            {"memo", c.memo},     {"post_yn", c.post_yn},   {"rank", c.rank},
            {"enable", c.enable}, {"julsa", c.julsa}};
}

// The letter is upper-cased and the code is rebuilt from the key parts, so "a" with "012" gives
// grcd "A012".
Customer fromRecord(const Record& r) {
    auto t = [&r](const char* c) { return r.value(c).toString(); };
    Customer c;
    c.saup = t("saup");
    c.cust_set = t("cust_set").toUpper();
    c.cust_seq = t("cust_seq");
    c.grcd = c.cust_set + c.cust_seq;
    c.name = t("name");
    c.daepyo = t("daepyo");
    c.saupja = t("saupja");
    c.uptae = t("uptae");
    c.jongmok = t("jongmok");
    c.post = t("post");
    c.address1 = t("address1");
    c.address2 = t("address2");
    c.tel = t("tel");
    c.fax = t("fax");
    c.kawn_sa = t("kawn_sa");
    c.misu = t("misu");
    c.vat = t("vat");
    c.ilja = t("ilja");
    c.memo = t("memo");
    c.post_yn = t("post_yn");
    c.rank = t("rank");
    c.enable = t("enable");
    c.julsa = t("julsa");
    return c;
}

EntryField textField(const char* name, const char* label, const char* column, int maxLength) {
    EntryField f;
    f.name = name;
    f.label = QString::fromUtf8(label);
    f.column = column;
    f.maxLength = maxLength;
    return f;
}

EntryField choice(const char* name, const char* label, const char* column, QStringList items,
                  QStringList values, const QString& byDefault) {
    EntryField f = textField(name, label, column, 0);
    f.type = EntryField::Type::Choice;
    f.items = std::move(items);
    f.values = std::move(values);
    f.defaultValue = byDefault;
    return f;
}

}  // namespace

// The callbacks reach service_ and the screen's widgets through self. Those are built only after
// the EntryScreen base constructor returns, so the callbacks must not run before then.
EntrySpec CustomerScreen::makeSpec(CustomerScreen* self) {
    EntrySpec s;
    s.objectName = "TCUSTOMER_F";
    s.windowTitle = "Tervane";
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
                 {"prnbtn", "&5.출력"}, {"savbtn", "&6.저장"}, {"canbtn", "&7.취소"},
                 {"hlpbtn", "&8.도움"}, {"clsbtn", "&9.닫기"}, {"BitBtn1", "현  장"}};
    s.listName = "cust_grid";
    s.columns = {{"코드", "grcd", {}}, {"거래처명", "name", {}}};
    s.search = true;
    s.sortByTitle = true;
    s.listInEdit = true;
    s.password = "610";
    s.emptyKeyMessage = QString::fromUtf8(msg::CustomerCodeMissing);
    s.deleteQuestion = CustomerService::removalQuestion();

    // The code is a letter followed by a three-digit number. Entering the letter asks letterTyped
    // for the next free number.
    EntryField letter = textField("CU01", "거래처 코드", "cust_set", 1);
    letter.type = EntryField::Type::LetterCode;
    letter.key = true;
    letter.advanceOnLetter = true;
    letter.onEnter = [self]() { return self->letterTyped(); };
    EntryField number = textField("CU02", "", "cust_seq", 3);
    number.type = EntryField::Type::DigitCode;
    number.width = 3;
    number.key = true;
    number.emptyMessage = QString::fromUtf8(msg::BadCode);
    EntryField name = textField("CU03", "거 래 처  명", "name", 30);
    name.onEnter = [self]() { return self->nameEntered(); };
    EntryField post = textField("CU10", "우 편  번 호", "post", 7);
    post.onEnter = [self]() { return self->postEntered(); };
    EntryField day = textField("CU15", "최초등록일자", "ilja", 0);
    day.type = EntryField::Type::Date;
    day.defaultValue = "today";
    EntryField classes =
        choice("CU12", "관급,사급 구분", "kawn_sa", kClassItems, kClassValues, "민수1");
    classes.onEnter = [self]() {
        self->classChosen(true);
        return EnterOutcome::MoveOn;
    };
    // Stored "H" means per site and "G" means whole customer. rowShown tests for "G".
    EntryField modes =
        choice("CU13", "미수   구분", "misu", {"현장별", "현장통합"}, {"H", "G"}, "현장별");
    modes.onEnter = [self]() {
        self->modeChosen(true);
        return EnterOutcome::MoveOn;
    };
    EntryField saupja = textField("cu05", "사업주민번호", "saupja", 30);
    saupja.onEnter = [self]() { return self->businessNumberEntered(); };
    s.fields = {letter, number, name, textField("CU04", "대   표   자", "daepyo", 15), saupja,
                textField("CU06", "업          태", "uptae", 30),
                textField("CU07", "종          목", "jongmok", 30), post,
                textField("CU08", "주          소", "address1", 50),
                textField("CU09", "", "address2", 20), textField("CU11", "전화번호/FAX", "tel", 20),
                textField("CU27", "", "fax", 20), classes, modes,
                choice("CU14", "부 가 세    구분", "vat", {"별도", "포함", "무시"}, {"V", "N", "X"},
                       "별도"),
                day, textField("CU16", "메           모", "memo", 30),
                choice("CU17", "우편발송여부", "post_yn", {"Y", "N"}, {}, "Y"),
                choice("CU18", "등           급", "rank", {"A", "B", "C", "D", "E", "F"}, {}, "A"),
                choice("CU19", "출 력   여 부", "enable", {"Y", "N"}, {}, "Y"),
                // The stored codes of the truncation unit.
                choice("cu28", "절 사   단 위", "julsa", {"0", "1", "10", "100"}, {}, "0")};

    // An empty search lists every customer, ordered by name or by code; otherwise the service's
    // search decides the rows.
    s.services.loadList = [self](const ListRequest& r) {
        std::vector<Customer> found =
            r.search.isEmpty() ? self->service_.list(r.byName ? CustomerService::Order::ByName
                                                              : CustomerService::Order::ByCode)
                               : self->service_.search(r.search);
        std::vector<Record> rows;
        for (const Customer& c : found) rows.push_back(toRecord(c));
        return rows;
    };
    s.services.loadRow = [self](const Record& key) -> std::optional<Record> {
        // The key is rebuilt the same way as in fromRecord, with the letter upper-cased, so a
        // lower-case letter still finds the row.
        const QString grcd =
            key.value("cust_set").toString().toUpper() + key.value("cust_seq").toString();
        if (std::optional<Customer> c = self->service_.find(grcd)) return toRecord(*c);
        return std::nullopt;
    };
    s.services.save = [self](const Record& row, int mode) { return self->saveRow(row, mode); };
    // A refused removal is only reported to the clerk, and the callback returns nothing.
    s.services.remove = [self](const Record& row) {
        const MasterOutcome o = self->service_.remove(row.value("grcd").toString());
        if (!o.ok()) self->prompter().inform(o.message);
    };
    return s;
}

CustomerScreen::CustomerScreen(ScreenContext& context)
    : EntryScreen(context, makeSpec(this)), context_(context), service_(context.db) {
    resize(838, 490);
    const std::pair<const char*, const char*> hints[] = {
        {"CU12", "* 1.조달관급   2.일반관급   3.사급   4.기타"},
        {"CU13", "* 1.현장별      2.현장 통합          ( 조달관급,일반관급은  현장별)"},
        {"CU14", "* 1.별도         2.포함         3.무시   ( 조달관급,일반관급은  포함)"}};
    // Each hint goes in column 2 of the grid row that holds its field. Only the row is used from
    // the looked-up position.
    for (const auto& [fieldName, hint] : hints) {
        int row, col, rs, cs;
        detailLayout()->getItemPosition(detailLayout()->indexOf(field(fieldName)), &row, &col, &rs,
                                        &cs);
        detailLayout()->addWidget(new QLabel(QString::fromUtf8(hint), detailPanel()), row, 2);
    }
    class_ = combo("CU12");
    grouping_ = combo("CU13");
    // The panel and the credit fields are each added at the current rowCount, so the panel lands
    // above the credit fields at the bottom.
    buildWholePanel();
    credit_ = new CreditFields(detailPanel());
    detailLayout()->addWidget(credit_, detailLayout()->rowCount(), 0, 1, 3);

    // The whole-customer ledgers, of the customer shown, while it is held as a whole.
    list()->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto& [objectName, caption] :
         {std::pair{"N1", "원장(메모)"}, {"N2", "원장(현장)"}}) {
        auto* a = new QAction(QString::fromUtf8(caption), list());
        a->setObjectName(objectName);
        a->setEnabled(false);
        // Only "N2" asks the ledger for the site column.
        const bool siteColumn = QString(objectName) == "N2";
        connect(a, &QAction::triggered, this, [this, siteColumn]() {
            if (!ledgerCustomer_.isEmpty() && context_.printLedger)
                context_.printLedger(context_, ledgerCustomer_, "000", siteColumn);
        });
        list()->addAction(a);
    }

    // activated is emitted only on the clerk's own pick, not on setText, so these calls pass false
    // and skip the Enter-only defaults.
    connect(class_, &QComboBox::activated, this, [this]() { classChosen(false); });
    connect(grouping_, &QComboBox::activated, this, [this]() { modeChosen(false); });
    connect(button("BitBtn1"), &QPushButton::clicked, this, [this]() { openSites(); });
}

void CustomerScreen::buildWholePanel() {
    dampan_ = new QGroupBox(detailPanel());
    dampan_->setObjectName("DamPAN");
    auto* g = new QGridLayout(dampan_);
    // add places an optional label at col and its edit at col+1. The salesperson's name has no
    // label and sits at column 3.
    auto add = [this, g](const char* name, const char* label, int row, int col, int maxLength) {
        if (label) g->addWidget(new QLabel(QString::fromUtf8(label), dampan_), row, col);
        auto* e = new QLineEdit(dampan_);
        e->setObjectName(name);
        if (maxLength) e->setMaxLength(maxLength);
        g->addWidget(e, row, col + 1);
        return e;
    };
    manCode_ = add("CU20", "담   당   자", 0, 0, 3);
    manName_ = add("CU21", nullptr, 0, 2, 10);
    manName_->setReadOnly(true);
    officeTel_ = add("CU22", "사무실 전화", 1, 0, 20);
    groundTel_ = add("CU23", "현 장 전 화", 2, 0, 35);
    build_ = add("CU24", "시 공 자", 3, 0, 30);
    // The rate field checks the typed text against kRate and shows it with the "#,##0.##" mask.
    rate_ = NumberField(add("cu25", "계 약 율", 4, 0, 12), prompter(), kRate, "#,##0.##");
    g->addWidget(new QLabel("%", dampan_), 4, 2);
    memo_ = add("CU26", "메      모", 5, 0, 30);
    detailLayout()->addWidget(dampan_, detailLayout()->rowCount(), 0, 1, 3);
    installEntryKeys(dampan_);
    LookupField salesperson;
    salesperson.kind = lookup_kind::Salesperson;
    // The lookup ties the salesperson code to the read-only name beside it.
    installLookupField(manCode_, manName_, db(), prompter(), salesperson);
    dampan_->hide();
}

// With clear set, the panel is emptied first. Its edits accept input only outside browse mode, and
// the looked-up name never does.
void CustomerScreen::showWholePanel(bool show, bool clear) {
    if (clear) fillWholePanel({});
    dampan_->setVisible(show);
    const bool editing = mode() != ModeBrowse;
    for (QLineEdit* e : {manCode_, officeTel_, groundTel_, build_, rate_.edit(), memo_})
        e->setEnabled(editing);
    manName_->setEnabled(false);
}

void CustomerScreen::fillWholePanel(const WholeCustomerSite& w) {
    manCode_->setText(w.man_code);
    manName_->setText(w.man_name);
    officeTel_->setText(w.office_tel);
    groundTel_->setText(w.ground_tel);
    build_->setText(w.build);
    // 100 is shown as "100" and 12.5 as "12.5".
    rate_.edit()->setText(report::formatNumber(w.order_nul, "#,##0.##"));
    memo_->setText(w.memo);
}

WholeCustomerSite CustomerScreen::wholePanelValues() const {
    WholeCustomerSite w;
    w.man_code = manCode_->text();
    w.man_name = manName_->text();
    w.office_tel = officeTel_->text();
    w.ground_tel = groundTel_->text();
    w.build = build_->text();
    // checkBeforeSave let only a number through; the column is double.
    w.order_nul = parseNumber(rate_.edit()->text()).value_or(money::Exact(100)).toDouble();
    w.memo = memo_->text();
    return w;
}

// In edit mode, credit limits that do not validate stop the save; values has already told the
// clerk why.
bool CustomerScreen::checkBeforeSave(Record&) {
    if (mode() == ModeEdit && !credit_->values(prompter())) return false;
    // The rate counts only for a customer held as a whole; there it must be a number.
    if (!dampan_->isVisible()) return true;
    return rate_.value().has_value();
}

// The null checks let this run before the panel and credit fields have been built.
void CustomerScreen::cleared() {
    if (dampan_) showWholePanel(false, true);
    if (credit_) credit_->clear();
    ledgerCustomer_.clear();
    for (QAction* a : list()->actions()) a->setEnabled(false);
}

void CustomerScreen::rowShown(const Record& row) {
    // The credit limits come from the service rather than the record. If the customer has none,
    // the fields are emptied.
    if (const std::optional<Customer> c = service_.find(row.value("grcd").toString()))
        credit_->show(c->credit.value_or(CreditLimits{}));
    // Only misu "G" loads the stored customer-level site; any other value shows an empty panel.
    const bool whole = row.value("misu").toString() == "G";
    fillWholePanel(
        whole ? service_.wholeSite(row.value("grcd").toString()).value_or(WholeCustomerSite{})
              : WholeCustomerSite{});
    showWholePanel(whole, false);
    // The ledger customer is taken from the grouping combo's text, so "현장통합" enables the actions
    // and "현장별" clears them.
    ledgerCustomer_ =
        grouping_->currentText() != "현장별" ? row.value("grcd").toString() : QString();
    for (QAction* a : list()->actions())
        a->setEnabled(!ledgerCustomer_.isEmpty() && bool(context_.printLedger));
}

void CustomerScreen::enteredMode(int mode) {
    // 수정 has asked the supervisor password; a new customer starts without limits.
    if (credit_) credit_->setEditable(mode == ModeEdit);
    if (dampan_) showWholePanel(dampan_->isVisible(), false);
}

// Public classes force "현장통합" grouping and "포함" VAT. byEnter is true only when Enter was pressed
// in the class field.
void CustomerScreen::classChosen(bool byEnter) {
    const QString letter = kClassValues.value(class_->currentIndex());
    const bool isPublic = customer_captions::isPublic(letter);
    const bool wasWhole = grouping_->currentText() == "현장통합";
    setText("CU13", isPublic ? "현장통합" : "현장별");
    if (isPublic) setText("CU14", "포함");
    // Only a switch clears the panel; typed '000' data stays while the clerk moves on.
    if (isPublic != wasWhole || isPublic != dampan_->isVisible())
        showWholePanel(isPublic, isPublic);
    // Entering class "K" also resets the rank to "A" and the truncation code to "0".
    if (byEnter && letter == "K") {
        setText("CU18", "A");
        setText("cu28", "0");
    }
}

// The panel follows the grouping, and it is cleared when switched.
void CustomerScreen::modeChosen(bool byEnter) {
    const bool whole = grouping_->currentText() == "현장통합";
    if (whole != dampan_->isVisible()) showWholePanel(whole, whole);
    // For "관수1", Enter looks up salesperson "100" and fills the code and name only when exactly
    // one match is found.
    if (byEnter && whole && class_->currentText() == "관수1") {
        LookupRequest request;
        request.kind = lookup_kind::Salesperson;
        request.text = "100";
        const LookupOutcome found = LookupService(db()).find(request);
        if (found.single) {
            manCode_->setText(found.result.code);
            manName_->setText(found.result.name);
        }
    }
}

// The next number is assigned only when adding a customer. A refusal empties the letter and keeps
// focus on it.
EnterOutcome CustomerScreen::letterTyped() {
    if (mode() != ModeNew) return EnterOutcome::MoveOn;
    const CustomerService::NextNumber next = service_.nextNumber(text("CU01"));
    if (!next.refusal.isEmpty()) {
        prompter().inform(next.refusal);
        lineEdit("CU01")->clear();
        return EnterOutcome::Stay;
    }
    setText("CU02", next.number);
    return EnterOutcome::MoveOn;
}

// A customer with the same name under another code only triggers a warning; the entry still moves
// on.
EnterOutcome CustomerScreen::nameEntered() {
    if (mode() == ModeNew || mode() == ModeEdit) {
        const std::optional<Customer> same = service_.findByName(text("CU03"));
        if (same && same->grcd != text("CU01") + text("CU02"))
            prompter().inform("이미 등록된 거래처 입니다.\r거래처 코드는 '" + same->grcd +
                              "'입니다.");
    }
    return EnterOutcome::MoveOn;
}

// Only a non-empty number is checked, and a bad one is only reported.
EnterOutcome CustomerScreen::businessNumberEntered() {
    const QString typed = text("cu05").trimmed();
    if (!typed.isEmpty() && !codes::validBusinessNumber(typed))
        prompter().inform(codes::kBadBusinessNumber);
    return EnterOutcome::MoveOn;
}

// An empty postal code opens the picker, which fills the code and the address. A typed code fills
// the address, or empties it if the code is not found. Focus is moved here and Stay returned, so
// the framework does not move it again.
EnterOutcome CustomerScreen::postEntered() {
    const QString post = text("CU10").trimmed();
    if (post.isEmpty()) {
        if (auto picked = Tgrid_f::pick(db(), prompter(), this)) {
            setText("CU10", picked->first);
            setText("CU08", picked->second);
        }
    } else {
        setText("CU08", zipcodes::addressOf(db(), post).value_or(QString()));
    }
    field("CU09")->setFocus(Qt::OtherFocusReason);
    return EnterOutcome::Stay;
}

SaveResult CustomerScreen::saveRow(const Record& row, int mode) {
    Customer c = fromRecord(row);
    // The business is stamped only on new rows; edits keep the stored value.
    if (mode == ModeNew) c.saup = session().cur_saup;
    // Credit is taken only in edit mode, after checkBeforeSave has already validated it.
    if (mode == ModeEdit) c.credit = credit_->values(prompter());
    const WholeCustomerSite whole = wholePanelValues();
    const MasterOutcome o = mode == ModeNew
                                ? service_.insert(c, whole)
                                : service_.change(c, whole, [this](const QString& question) {
                                      return prompter().confirm(question);
                                  });
    if (o.ok()) return SaveResult::ok();
    // When the service marks the code as the cause, both key fields are emptied so a new code can
    // be entered.
    if (o.clearCode) {
        lineEdit("CU01")->clear();
        lineEdit("CU02")->clear();
    }
    return SaveResult::refused(o.message);
}

void CustomerScreen::openSites() {
    // The site screen gets a copy of the context with this screen as parent, and runs modally.
    ScreenContext context = context_;
    context.parent = this;
    SiteScreen sites(context);
    sites.exec();
}

void CustomerScreen::print() {
    // guarded reports any error thrown while building or showing the code book through the
    // prompter.
    guarded(prompter(), [this] {
        QPrinter printer;
        ui::outputReport(customerCodeBook(db(), session()), ui::ReportOutput::Screen, printer,
                         this);
    });
}

}  // namespace mixdesk
