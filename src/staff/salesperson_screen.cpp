/*
 * Runs the salesperson maintenance screen on the generic entry kit. makeSpec describes the fields,
 * list columns and buttons, and supplies lambdas that route list, load, save, delete and code
 * proposal to SalespersonService. The list paints rows of people who have left. The extra job
 * button opens the hand-over dialog from the injected factory and reloads the list afterwards.
 */
#include "staff/salesperson_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "core/session.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

// The record keys are the same names as the spec's field and column keys.
Record toRecord(const Salesperson& p) {
    return {{"code", p.code}, {"man", p.man}, {"man_status", p.status}};
}

// Rows of salespersons who left are painted aqua.
class LeftRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Every cell is centred. A row whose third column equals kLeft gets an aqua background.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
        if (index.siblingAtColumn(2).data().toString() == SalespersonService::kLeft)
            option->backgroundBrush = QColor(0, 255, 255);
    }
};

}  // namespace

// makeSpec runs before service_ is initialised, so its lambdas depend on not being called until
// construction has finished.
SalespersonScreen::SalespersonScreen(ScreenContext& context, ScreenFactory handOver)
    : EntryScreen(context, makeSpec(this)),
      service_(context.db, context.session),
      context_(context),
      handOver_(std::move(handOver)) {
    setWindowTitle(context.session.cur_saup_name);
    lineEdit("Edit3")->setEchoMode(QLineEdit::Password);
    list()->setItemDelegate(new LeftRowDelegate(list()));
    list()->setStyleSheet("QTableView { selection-background-color: lime; }");

    auto* guide = new QLabel(
        "* 영업 : 001 - 099\n* 관급 : 100\n* 생산 : 301 - 399\n* 출하 : 501 - 599", detailPanel());
    guide->setObjectName("Label5");
    detailLayout()->addWidget(guide, 0, 2, 4, 1);

    QPushButton* job = button("jobbtn");
    // Without a hand-over factory, the button stays disabled, and the click handler checks again.
    job->setEnabled(bool(handOver_));
    connect(job, &QPushButton::clicked, this, [this]() {
        if (!handOver_) return;
        // The copied context makes this screen the dialog's parent.
        ScreenContext c = context_;
        c.parent = this;
        // A null dialog from the factory does nothing. Otherwise, the dialog runs modally, is
        // deleted, and the list is reloaded whether it was accepted or closed.
        if (QDialog* d = handOver_(c)) {
            d->exec();
            delete d;
            reload();
        }
    });
}

EntrySpec SalespersonScreen::makeSpec(SalespersonScreen* self) {
    EntrySpec s;
    s.objectName = "Tyoung_f";
    s.windowTitle = "tervane";
    s.title = "담당자 관리";
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"},          {"delbtn", "&3.삭제"},
                 {"savbtn", "&4.저장"}, {"canbtn", "&5.취소"},          {"hlpbtn", "&6.도움"},
                 {"clsbtn", "&7.닫기"}, {"jobbtn", "거래처 담당자변경"}};
    s.statusBar = false;
    s.password = "111";
    s.listName = "rg_young";

    EntryField code = EntryField::digitCode("Edit1", "코     드", "code", 3);
    code.maxLength = 3;
    // The code field's Enter handler is codeEntered.
    code.onEnter = [self]() { return self->codeEntered(); };
    EntryField name = EntryField::text("Edit2", "이     름", "man", 10);
    EntryField pass = EntryField::text("Edit3", "암     호", "pass", 5);
    EntryField status =
        EntryField::choice("edit4", "근무여부", "man_status",
                           {SalespersonService::kEmployed, SalespersonService::kLeft});
    // A new entry starts as employed.
    status.defaultValue = QString(SalespersonService::kEmployed);
    s.fields = {code, name, pass, status};
    s.columns = {{"코드", "code", {}}, {"이름", "man", {}}, {"근무여부", "man_status", {}}};
    s.numberedField = "Edit1";

    // The list request is ignored, and every salesperson from the service is listed.
    s.services.loadList = [self](const ListRequest&) {
        std::vector<Record> rows;
        for (const Salesperson& p : self->service_.list()) rows.push_back(toRecord(p));
        return rows;
    };
    s.services.loadRow = [self](const Record& key) -> std::optional<Record> {
        // An invalid code finds no row rather than querying the service.
        const auto code = SalespersonService::normaliseCode(key.value("code").toString());
        if (!code) return std::nullopt;
        if (auto p = self->service_.find(*code)) return toRecord(*p);
        return std::nullopt;
    };
    s.services.save = [self](const Record& row, int mode) {
        const Salesperson p{row.value("code").toString(), row.value("man").toString(),
                            row.value("man_status").toString()};
        const QString password = row.value("pass").toString();
        // New mode adds and every other mode changes. Either call returns an empty string when it
        // succeeds.
        const QString refusal =
            mode == ModeNew ? self->service_.add(p, password) : self->service_.change(p, password);
        return refusal.isEmpty() ? SaveResult::ok() : SaveResult::refused(refusal);
    };
    s.services.remove = [self](const Record& row) {
        self->service_.remove(row.value("code").toString());
    };
    // When the service has no free code left, the user is told, and an empty code is returned.
    s.services.nextCode = [self]() {
        const auto code = self->service_.proposeCode();
        if (!code) self->prompter().inform(SalespersonService::kFull);
        return code.value_or(QString());
    };
    return s;
}

// After the kit's empty and taken checks.
EnterOutcome SalespersonScreen::codeEntered() {
    // The field is rewritten with the normalised code, so the saved record uses that form. An
    // invalid code keeps focus on the field.
    QLineEdit* e = lineEdit("Edit1");
    const auto code = SalespersonService::normaliseCode(e->text());
    if (!code) {
        prompter().inform(SalespersonService::kBadCode);
        return EnterOutcome::Stay;
    }
    e->setText(*code);
    return EnterOutcome::MoveOn;
}

}  // namespace mixdesk
