/*
 * Wires the transport company entry screen to TransportCompanyService. makeSpec builds the fields,
 * the list columns and the callbacks that the EntryScreen kit calls to list, load, save, delete
 * and propose codes. Each callback converts between TransportCompany and the kit's Record through
 * toRecord. The code field's Enter hook normalises what was typed before the kit moves on, and the
 * name field's Enter hook hands focus to the save button.
 */
#include "masters/transport_company_screen.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/prompter.h"

namespace mixdesk {

namespace {
Record toRecord(const TransportCompany& c) {
    return {{"code", c.code}, {"name", c.name}};
}
}  // namespace

TransportCompanyScreen::TransportCompanyScreen(ScreenContext& context)
    : EntryScreen(context, makeSpec(this)), service_(context.db, context.session) {}

// Runs inside the base initialiser, before service_ is constructed, so the lambdas capture only
// self and reach the service when the kit calls them.
EntrySpec TransportCompanyScreen::makeSpec(TransportCompanyScreen* self) {
    EntrySpec s;
    s.objectName = "Tcar_cust";
    s.windowTitle = "tervane";
    s.title = "운반회사코드";
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
                 {"savbtn", "&4.저장"}, {"canbtn", "&5.취소"}, {"hlpbtn", "&6.도움"},
                 {"clsbtn", "&7.닫기"}};
    s.statusBar = false;

    EntryField code;
    code.name = "Edit1";
    code.label = "코     드";
    code.column = "code";
    code.type = EntryField::Type::DigitCode;
    code.maxLength = 3;
    code.key = true;
    code.onEnter = [self]() { return self->codeEntered(); };
    EntryField name;
    name.name = "Edit2";
    name.label = "업 체 명";
    name.column = "name";
    name.maxLength = 10;
    // Focus goes to the save button, and Stay keeps the kit from advancing past the last field.
    name.onEnter = [self]() {
        self->button("savbtn")->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    };
    s.fields = {code, name};
    s.columns = {{"코    드", "code", {}}, {"업 체 명", "name", {}}};
    s.numberedField = "Edit1";

    s.services.loadList = [self](const ListRequest&) {
        std::vector<Record> rows;
        for (const TransportCompany& c : self->service_.list()) rows.push_back(toRecord(c));
        return rows;
    };
    // The key is normalised first, so a typed "7" finds the stored "07"; a key that is not a valid
    // code gives no row.
    s.services.loadRow = [self](const Record& key) -> std::optional<Record> {
        const auto code = TransportCompanyService::normaliseCode(key.value("code").toString());
        if (!code) return std::nullopt;
        if (auto c = self->service_.find(*code)) return toRecord(*c);
        return std::nullopt;
    };
    s.services.save = [self](const Record& row, int mode) {
        const TransportCompany c{row.value("code").toString(), row.value("name").toString()};
        // ModeNew adds and any other mode renames; an empty refusal text means the save succeeded.
        const QString refusal = mode == ModeNew ? self->service_.add(c) : self->service_.rename(c);
        return refusal.isEmpty() ? SaveResult::ok() : SaveResult::refused(refusal);
    };
    s.services.remove = [self](const Record& row) {
        self->service_.remove(row.value("code").toString());
    };
    s.services.nextCode = [self]() {
        // Once code "99" is taken, proposeCode gives nothing, so the user is told and the kit gets
        // an empty code.
        const auto code = self->service_.proposeCode();
        if (!code) self->prompter().inform(TransportCompanyService::kFull);
        return code.value_or(QString());
    };
    return s;
}

// Runs after the kit's empty and taken checks: a code past two digits is refused, not cut.
EnterOutcome TransportCompanyScreen::codeEntered() {
    QLineEdit* e = lineEdit("Edit1");
    const auto code = TransportCompanyService::normaliseCode(e->text());
    if (!code) {
        prompter().inform(TransportCompanyService::kBadCode);
        return EnterOutcome::Stay;
    }
    // Writes the stored form back, so "7" shows as "07" before the cursor moves on.
    e->setText(*code);
    return EnterOutcome::MoveOn;
}

}  // namespace mixdesk
