/*
 * Asks for the business place, the first user and the two work passwords on a database with no
 * users, and writes them through applyFirstRun. save checks the input in order: every field
 * filled, then a numeric user code that is neither reserved code, then each password equal to its
 * confirmation. It stops at the first failure and focuses the field at fault. The dialog is
 * accepted only after the write succeeds, so a database error leaves it open.
 */
#include "app/first_run_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/business_place.h"
#include "app/upper_case.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/passwords.h"
#include "ui/entry_keys.h"
#include "ui/messages.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {
struct FieldSpec {
    const char* name;
    const char* label;
    int width;
    bool secret;
};

// Passwords keep the login field's width of five characters, so they can be typed there.
const FieldSpec kFields[] = {
    {"saup", "사업장코드", 2, false},
    {"saup_name", "회사명", 30, false},
    {"user_code", "사용자 코드", 3, false},
    {"user_name", "사용자 이름", 10, false},
    {"user_pass", "암호", passwords::kMaxLength, true},
    {"user_pass2", "암호 확인", passwords::kMaxLength, true},
    {"pass610", "관리 암호 (610)", passwords::kMaxLength, true},
    {"pass610_2", "관리 암호 확인", passwords::kMaxLength, true},
    {"pass111", "승인 암호 (111)", passwords::kMaxLength, true},
    {"pass111_2", "승인 암호 확인", passwords::kMaxLength, true},
};
}  // namespace

FirstRunDialog::FirstRunDialog(Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent), db_(db), prompter_(prompter) {
    setObjectName("first_run");
    setWindowTitle(QStringLiteral("처음 설정"));
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(
        QStringLiteral("등록된 사용자가 없습니다. 사업장과 첫 사용자, 작업 암호를 등록하시오."),
        this));
    const BusinessPlace current = loadBusinessPlace(db);
    for (const FieldSpec& f : kFields) {
        auto* e = new QLineEdit(this);
        e->setObjectName(f.name);
        e->setMaxLength(f.width);
        if (f.secret) e->setEchoMode(QLineEdit::Password);
        form->addRow(QString::fromUtf8(f.label), e);
        fields_[f.name] = e;
    }
    // Only the business place code and name are taken from any existing enrol row. Every other
    // field starts empty.
    fields_["saup"]->setText(current.values[0]);
    fields_["saup_name"]->setText(current.values[1]);
    keepUpperCase(fields_["saup"]);
    auto* saveButton = new QPushButton(QStringLiteral("등록"), this);
    saveButton->setObjectName("savbtn");
    saveButton->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName("canbtn");
    cancel->setAutoDefault(false);
    form->addRow(saveButton, cancel);
    connect(saveButton, &QPushButton::clicked, this, &FirstRunDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    installEntryKeys(this);
}

void FirstRunDialog::save() {
    for (QLineEdit* e : fields_) {
        if (e->text().trimmed().isEmpty()) {
            prompter_.inform(msg::FillAll);
            e->setFocus();
            return;
        }
    }
    QLineEdit* code = fields_["user_code"];
    bool digits = false;
    // The code must parse as a number, and its three-character padded form is compared with the
    // reserved codes 610 and 111, so the first user cannot take either row.
    code->text().toInt(&digits);
    const QString padded = codes::zero_pad(code->text(), 3);
    if (!digits || padded == kSupervisorCode || padded == kApprovalCode) {
        prompter_.inform(msg::BadCode);
        code->setFocus();
        return;
    }
    for (const char* pair : {"user_pass", "pass610", "pass111"}) {
        const QString name = QString::fromLatin1(pair);
        // Builds the confirmation field name in whichever of the two naming patterns its field
        // uses.
        const QString again = name == "user_pass" ? name + "2" : name + "_2";
        if (fields_[name]->text() != fields_[again]->text()) {
            prompter_.inform(kPasswordsDiffer);
            // Both fields are cleared and the first one gets focus, so the pair is typed again.
            fields_[again]->clear();
            fields_[name]->clear();
            fields_[name]->setFocus();
            return;
        }
    }
    FirstRun in;
    // The business place code is stored upper-cased, whatever the field shows.
    in.saup = fields_["saup"]->text().toUpper();
    in.saupName = fields_["saup_name"]->text();
    in.userCode = padded;
    in.userName = fields_["user_name"]->text();
    in.userPassword = fields_["user_pass"]->text();
    in.supervisorPassword = fields_["pass610"]->text();
    in.approvalPassword = fields_["pass111"]->text();
    // On a database error the message is shown and the dialog stays open for another try.
    try {
        applyFirstRun(db_, in);
    } catch (const DbError& e) {
        prompter_.error(e.userMessage());
        return;
    }
    accept();
}

}  // namespace mixdesk
