/*
 * Shows a small modal form for handing one salesperson's sites to another from a chosen date. The
 * two code fields use the salesperson lookup, and each shows the looked-up name in a read-only box
 * beside it. The change button runs SalespersonHandOver with the two typed codes and the date. The
 * dialog stays open on a refusal or a database error and closes with accept() only after a
 * hand-over succeeds.
 */
#include "staff/handover_dialog.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/dates.h"
#include "core/session.h"
#include "staff/salesperson_handover.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

HandOverDialog::HandOverDialog(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Tghyun_job_f");
    setWindowTitle(context.session.cur_saup_name);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel("거래처.현장 담당자 변경작업", this);
    heading->setObjectName("title_label");
    root->addWidget(heading);

    auto* form = new QWidget(this);
    auto* g = new QGridLayout(form);
    // Builds one grid row with a label, a code edit of at most three characters and a read-only
    // name box. It returns the edit and the box as a pair so the caller can wire the lookup.
    auto code = [&](int row, const char* label, const char* codeName, const char* nameName) {
        g->addWidget(new QLabel(QString::fromUtf8(label), form), row, 0);
        auto* c = new QLineEdit(form);
        c->setObjectName(codeName);
        c->setMaxLength(3);
        auto* n = new QLineEdit(form);
        n->setObjectName(nameName);
        n->setReadOnly(true);
        // The name box is filled by the lookup, so it is kept out of the tab order.
        n->setFocusPolicy(Qt::NoFocus);
        g->addWidget(c, row, 1);
        g->addWidget(n, row, 2);
        return std::pair{c, n};
    };
    const auto [before, beforeName] = code(0, "변경전 담당자", "edt_jun_man", "edt_jun_name");
    const auto [after, afterName] = code(1, "변경후 담당자", "edt_hu_man", "edt_hu_name");
    g->addWidget(new QLabel("변경일자", form), 2, 0);
    date_ = new QDateEdit(QDate::currentDate(), form);
    date_->setObjectName("edt_date");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    g->addWidget(date_, 2, 1);
    root->addWidget(form);

    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton("변경", this);
    run->setObjectName("chgbtn");
    auto* close = new QPushButton("닫기", this);
    close->setObjectName("clsbtn");
    // With autoDefault off, pressing Enter in an entry field does not click either button. Enter
    // is handled by the entry-key handlers instead.
    for (QPushButton* b : {run, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(run, &QPushButton::clicked, this, [this]() { change(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    installEntryKeys(form);
    // Both code fields get the same salesperson lookup, each paired with its own name box.
    for (const auto& [field, name] : {std::pair{before, beforeName}, std::pair{after, afterName}}) {
        LookupField salesperson;
        salesperson.kind = lookup_kind::Salesperson;
        installLookupField(field, name, context_.db, context_.prompter, salesperson);
    }
    // Enter on the date moves focus to the change button and does not run the change. The user
    // must still press the button.
    setEnterAction(date_, [run]() {
        run->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
    before->setFocus(Qt::OtherFocusReason);
}

void HandOverDialog::keyPressEvent(QKeyEvent* event) {
    // Screen-wide keys are tried first, and only keys they leave unhandled reach the standard
    // QDialog handling.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

void HandOverDialog::change() {
    HandOverOutcome o;
    try {
        // The codes are read back by object name, so these names must match the ones set in the
        // constructor. The date is passed in the text form produced by dates::day.
        o = SalespersonHandOver(context_.db)
                .run(findChild<QLineEdit*>("edt_jun_man")->text(),
                     findChild<QLineEdit*>("edt_hu_man")->text(), dates::day(date_->date()));
    } catch (const DbError& e) {
        // A database error shows its message and leaves the dialog open for another try.
        context_.prompter.error(e.userMessage());
        return;
    }
    if (!o.ok()) {
        // A refusal such as an empty, equal or unknown code is only shown, and nothing has been
        // written.
        context_.prompter.inform(o.refusal);
        return;
    }
    context_.prompter.inform("작업완료!");
    accept();
}

}  // namespace mixdesk
