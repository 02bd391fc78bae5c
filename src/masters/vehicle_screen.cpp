/*
 * Runs the truck master screen on the EntryScreen kit over VehicleService. makeSpec declares the
 * eleven fields, the list columns and the callbacks that load, save and delete trucks, converting
 * between Vehicle and the kit's Record with toRecord and fromRecord. The constructor then takes
 * the widgets the kit built by their object names, limits the transport company code to digits and
 * fills the cost-class choices from the classes in use. The overrides and Enter hooks steer focus,
 * check the code mask and look up the transport company name. The 출력 button previews the vehicle
 * code book.
 */
#include "masters/vehicle_screen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/database.h"
#include "masters/vehicle_code_book.h"
#include "ui/code_lookup.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// m3 is handed to the number field as a double; fromRecord rounds it back to an integer.
Record toRecord(const Vehicle& v) {
    return {{"code", v.code},     {"scode", v.scode},  {"name", v.name},       {"m3", double(v.m3)},
            {"wight", v.wight},   {"carco", v.carco},  {"company", v.company}, {"gubun", v.gubun},
            {"sudang", v.sudang}, {"c_bool", v.c_bool}};
}

Vehicle fromRecord(const Record& r) {
    Vehicle v;
    v.code = r.value("code").toString();
    v.scode = r.value("scode").toString().trimmed();
    v.name = r.value("name").toString();
    // Rounds rather than truncates, so an entered 12.6 is stored as 13. scode and carco are
    // trimmed so that blank padding does not reach the service's checks.
    v.m3 = qRound64(r.value("m3").toDouble());
    v.wight = r.value("wight").toDouble();
    v.carco = r.value("carco").toString().trimmed();
    v.company = r.value("company").toString();
    v.gubun = r.value("gubun").toString();
    v.sudang = r.value("sudang").toString();
    v.c_bool = r.value("c_bool").toString();
    return v;
}

// Sets only the attributes every field shares; callers add masks, items and hooks afterwards.
EntryField makeField(const char* name, const char* label, const char* column,
                     EntryField::Type type = EntryField::Type::Text, int maxLength = 0) {
    EntryField f;
    f.name = name;
    f.label = label;
    f.column = column;
    f.type = type;
    f.maxLength = maxLength;
    return f;
}

}  // namespace

// The base constructor builds every widget from the spec, so the lineEdit and combo lookups in
// these initialisers find them by the names given in makeSpec.
VehicleScreen::VehicleScreen(ScreenContext& context)
    : EntryScreen(context, makeSpec(this)),
      service_(context.db, context.session),
      companies_(context.db, context.session),
      code_(lineEdit("ca1")),
      driver_(lineEdit("ca2")),
      company_(lineEdit("ca5")),
      companyName_(lineEdit("ca6")),
      kind_(combo("ca7")),
      costClass_(combo("ca8")) {
    // Accepts zero to two digits, matching the two-digit company codes; an empty field is still
    // possible.
    company_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), this));
    fillCostClasses();
}

// Called in the base initialiser before service_ and the widget pointers exist, so each callback
// goes through self at call time.
EntrySpec VehicleScreen::makeSpec(VehicleScreen* self) {
    using Type = EntryField::Type;
    EntrySpec s;
    s.objectName = "TFrm_Car";
    s.windowTitle = "차량 관리";
    s.title = "차량 코드 관리";
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
                 {"savbtn", "&4.저장"}, {"canbtn", "&5.취소"}, {"hlpbtn", "&6.출력"},
                 {"clsbtn", "&7.닫기"}};
    s.statusBar = false;
    s.duplicateMessage = VehicleService::kDuplicate;

    EntryField code = makeField("ca1", "차 량      코 드", "code");
    code.mask = "00-0000-0";
    code.key = true;
    code.onEnter = [self]() { return self->codeEntered(); };
    EntryField scode = makeField("ca1_1", "", "scode", Type::Text, 4);
    scode.onEnter = [self]() {
        QLineEdit* e = self->lineEdit("ca1_1");
        // Pads on Enter, so "12" shows as "0012", the same form the service stores.
        e->setText(VehicleService::padShortNumber(e->text()));
        return EnterOutcome::MoveOn;
    };
    // Widths leave room for the thousands separator of the display mask.
    EntryField m3 = makeField("ca3", "적      재     량", "m3", Type::Number, 7);
    m3.format = "#,##0";
    EntryField wight = makeField("ca4", "공 차  중  량", "wight", Type::Number, 6);
    wight.format = "#,##0";
    EntryField carco = makeField("ca5", "운반 회사 코드", "carco", Type::Text, 2);
    carco.defaultValue = "00";
    carco.onEnter = [self]() { return self->companyEntered(); };
    // Has no column, so the company name is only displayed. rowShown and the company lookup fill
    // it, and it is never saved.
    EntryField carName = makeField("ca6", "운반 회사 명", "");
    carName.readOnly = true;
    EntryField company = makeField("ca7", "자/타사    구분", "company", Type::Choice);
    company.items = VehicleService::ownerships();
    // EditChoice lets a new class be typed; its list comes from fillCostClasses rather than from
    // items.
    EntryField gubun = makeField("ca8", "운반비     구분", "gubun", Type::EditChoice, 20);
    // The allowance is stored as the position of the choice: "0" for Y, "1" for N.
    EntryField sudang = makeField("ca10", "연장 수당 지급", "sudang", Type::Choice);
    sudang.items = {"Y", "N"};
    sudang.values = {"0", "1"};
    sudang.onEnter = [self]() {
        self->button("savbtn")->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    };
    EntryField print = makeField("ca11", "출 력      여 부", "c_bool", Type::Choice);
    print.items = {"Y", "N"};
    s.fields = {code,    scode,   makeField("ca2", "기    사    명", "name", Type::Text, 10),
                m3,      wight,   carco,
                carName, company, gubun,
                sudang,  print};
    s.columns = {{"차량코드", "code", {}},   {"번호", "scode", {}},
                 {"기사명", "name", {}},     {"적재량", "m3", "#,##0"},
                 {"출력여부", "c_bool", {}}, {"운반비구분", "gubun", {}}};

    s.services.loadList = [self](const ListRequest&) {
        std::vector<Record> rows;
        for (const Vehicle& v : self->service_.list()) rows.push_back(toRecord(v));
        return rows;
    };
    // Scans the full list for the code instead of querying a single row; no match gives no row.
    s.services.loadRow = [self](const Record& key) -> std::optional<Record> {
        const QString code = key.value("code").toString();
        for (const Vehicle& v : self->service_.list())
            if (v.code == code) return toRecord(v);
        return std::nullopt;
    };
    s.services.save = [self](const Record& row, int mode) {
        const Vehicle v = fromRecord(row);
        const QString refusal = mode == ModeNew ? self->service_.add(v) : self->service_.change(v);
        if (!refusal.isEmpty()) return SaveResult::refused(refusal);
        // Refills the choices after a successful save, so a class typed for the first time appears
        // in the list.
        self->fillCostClasses();
        return SaveResult::ok();
    };
    s.services.remove = [self](const Record& row) {
        self->service_.remove(row.value("code").toString());
    };
    return s;
}

// clear() empties the edit text as well, so the typed class is kept first and put back afterwards.
void VehicleScreen::fillCostClasses() {
    const QString typed = costClass_->currentText();
    QStringList classes;
    guarded(prompter(), [&] { classes = service_.costClasses(); });
    costClass_->clear();
    costClass_->addItems(classes);
    costClass_->setCurrentText(typed);
}

void VehicleScreen::cleared() {
    // The base screen clears before this screen's fields are taken.
    if (costClass_) costClass_->setCurrentText({});
    // Typing starts at the first digit of the mask.
    if (code_) code_->setCursorPosition(0);
}

// An empty carco skips the lookup; an unknown code also leaves the name blank.
void VehicleScreen::rowShown(const Record& row) {
    const QString carco = row.value("carco").toString();
    const auto company = carco.isEmpty() ? std::nullopt : companies_.find(carco);
    companyName_->setText(company ? company->name : QString());
}

void VehicleScreen::enteredMode(int mode) {
    // An edit starts at the driver.
    if (mode == ModeEdit) driver_->setFocus(Qt::OtherFocusReason);
}

// In ModeNew a complete code already in car_code is refused here, before the other fields are
// typed; in other modes only the mask is checked.
EnterOutcome VehicleScreen::codeEntered() {
    if (!VehicleService::isCompleteCode(code_->text())) {
        prompter().inform(VehicleService::kEnterCode);
        return EnterOutcome::Stay;
    }
    if (mode() == ModeNew && service_.exists(code_->text())) {
        prompter().inform(VehicleService::kCodeTaken);
        return EnterOutcome::Stay;
    }
    return EnterOutcome::MoveOn;
}

// The lookup starts from whatever was typed, and applyLookup writes its result into the code and
// name fields. Focus then jumps past the read-only name to the ownership choice, and Stay keeps
// the kit from moving focus again.
EnterOutcome VehicleScreen::companyEntered() {
    LookupRequest request;
    request.kind = lookup_kind::Company;
    request.text = company_->text();
    const LookupResult result = code_find(db(), prompter(), request, this);
    applyLookup(result, company_, companyName_);
    kind_->setFocus(Qt::OtherFocusReason);
    return EnterOutcome::Stay;
}

// The book is laid out from the current car_code rows and shown in the on-screen preview, which is
// given a default QPrinter.
void VehicleScreen::printCodeBook() {
    guarded(prompter(), [this] {
        QPrinter printer;
        ui::outputReport(vehicleCodeBook(db(), session()), ui::ReportOutput::Screen, printer, this);
    });
}

}  // namespace mixdesk
