/*
 * Builds the freight-rate entry screen, where each distance carries one price in whole won.
 * makeSpec hands EntryScreen the fields, the list columns and the service callbacks. Each lambda
 * captures the screen so that it can reach service_. The constructor then adds a heading below the
 * detail fields. Distances are normalised both on entry and on load, so "05" and "5" name the same
 * row.
 */
#include "masters/distance_price_screen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/prompter.h"

namespace mixdesk {

namespace {
Record toRecord(const DistancePrice& p) {
    return {{"code", p.code}, {"dis_kum", p.dis_kum}};  // whole won
}
}  // namespace

DistancePriceScreen::DistancePriceScreen(ScreenContext& context)
    : EntryScreen(context, makeSpec(this)), service_(context.db) {
    // The heading goes in a new row below the existing detail rows and spans both columns. Its
    // font is 1.3 times larger, so a 9-point font becomes 11.7.
    auto* heading = new QLabel("거  리  단  가", detailPanel());
    heading->setObjectName("heading");
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    detailLayout()->addWidget(heading, detailLayout()->rowCount(), 0, 1, 2);
}

EntrySpec DistancePriceScreen::makeSpec(DistancePriceScreen* self) {
    EntrySpec s;
    s.objectName = "Tcarry_f";
    s.windowTitle = "운반비 단가";
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
                 {"savbtn", "&4.저장"}, {"canbtn", "&5.취소"}, {"hlpbtn", "&6.도움"},
                 {"clsbtn", "&7.닫기"}};
    s.statusBar = false;
    s.listName = "RxDBGrid1";

    EntryField distance;
    distance.name = "Edit1";
    distance.label = "거     리";
    distance.column = "code";
    distance.type = EntryField::Type::DigitCode;
    distance.maxLength = 3;
    distance.key = true;
    // "05" is the distance 5: stored and shown without leading zeros.
    distance.onEnter = [self]() {
        QLineEdit* e = self->lineEdit("Edit1");
        e->setText(DistancePriceService::normaliseDistance(e->text()).value_or(e->text()));
        return EnterOutcome::MoveOn;
    };
    // Typed as text so that the service can refuse what is not a number.
    EntryField price;
    price.name = "Edit2";
    price.label = "단     가";
    price.column = "dis_kum";
    price.maxLength = 10;
    // Enter on the price moves focus to the 저장 button, and Stay keeps the entry flow where it is.
    price.onEnter = [self]() {
        self->button("savbtn")->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    };
    s.fields = {distance, price};
    s.columns = {{"거  리 ", "code", {}}, {"단  가", "dis_kum", "#,##0"}};
    s.numberedField = "Edit1";

    s.services.loadList = [self](const ListRequest&) {
        std::vector<Record> rows;
        for (const DistancePrice& p : self->service_.list()) rows.push_back(toRecord(p));
        return rows;
    };
    s.services.loadRow = [self](const Record& key) -> std::optional<Record> {
        // The key is normalised as it is on entry. A distance that cannot be read, is empty or is
        // not stored shows no row.
        const auto code = DistancePriceService::normaliseDistance(key.value("code").toString());
        if (!code || code->isEmpty() || !self->service_.exists(*code)) return std::nullopt;
        // The price is looked up with the distance as a number: "5" becomes 5.
        return Record{{"code", *code}, {"dis_kum", self->service_.priceFor(code->toLongLong())}};
    };
    s.services.save = [self](const Record& row, int mode) {
        const QString code = row.value("code").toString();
        const QString price = row.value("dis_kum").toString();
        // A new row goes to add, and every other mode goes to change. An empty refusal text means
        // the save succeeded.
        const QString refusal =
            mode == ModeNew ? self->service_.add(code, price) : self->service_.change(code, price);
        return refusal.isEmpty() ? SaveResult::ok() : SaveResult::refused(refusal);
    };
    s.services.remove = [self](const Record& row) {
        // remove returns nothing here, so this callback never refuses a delete.
        self->service_.remove(row.value("code").toString());
    };
    // The proposed distance comes from the service.
    s.services.nextCode = [self]() { return self->service_.proposeDistance(); };
    return s;
}

}  // namespace mixdesk
