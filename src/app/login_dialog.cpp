/*
 * Asks for the user name, password and a level of P, Q or R on a frameless dialog centred on the
 * screen. Enter in the level field checks the level and moves focus to the confirm button; confirm
 * checks it again and verifies name and password with passwords::verifyLogin. Success writes
 * login_user and login_level into the session and accepts; the third wrong pair rejects.
 */
#include "app/login_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/upper_case.h"
#include "core/database.h"
#include "core/passwords.h"
#include "core/session.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

LoginDialog::LoginDialog(Session& session, Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      session_(session),
      db_(db),
      prompter_(prompter) {
    setObjectName("TPASSWORD");
    setWindowTitle(QStringLiteral("사용자 암호 입력"));
    resize(347, 198);
    // Centred on the screen, not over the main window strip.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* namel = new QLabel(session.cur_saup_name, this);
    namel->setObjectName("namel");
    namel->setAlignment(Qt::AlignCenter);
    namel->setStyleSheet("color: blue; font-size: 16pt; font-weight: bold;");

    user_ = new QLineEdit(this);
    user_->setObjectName("useredt");
    user_->setInputMethodHints(Qt::ImhNone);
    pass_ = new QLineEdit(this);
    pass_->setObjectName("passedt");
    pass_->setMaxLength(passwords::kMaxLength);
    pass_->setEchoMode(QLineEdit::Password);
    level_ = new QLineEdit(this);
    level_->setObjectName("chuli_l");
    level_->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhUppercaseOnly);
    level_->setFixedWidth(30);
    keepUpperCase(level_);

    ok_ = new QPushButton(QStringLiteral("확  인"), this);
    ok_->setObjectName("Button1");
    // Neither button may become the dialog's default, so Enter is left to the screen key handling
    // instead of QDialog clicking a button.
    ok_->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("취  소"), this);
    cancel->setObjectName("Button2");
    cancel->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &LoginDialog::confirmClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(namel, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("사용자 이름"), this), 1, 0);
    grid->addWidget(user_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("암          호"), this), 2, 0);
    grid->addWidget(pass_, 2, 1, 1, 2);
    grid->addWidget(level_, 2, 3);
    grid->addWidget(ok_, 3, 1);
    grid->addWidget(cancel, 3, 2);

    installEntryKeys(this);
    // levelEnter places the focus itself: on confirm for a valid level, or back in the emptied
    // level field.
    setEnterAction(level_, [this] {
        levelEnter();
        return EnterOutcome::Stay;
    });
    user_->setFocus();
}

// Enter on a focused button presses it (the level's Enter leads to "확  인"), as on every
// entry screen.
void LoginDialog::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

bool LoginDialog::levelValid() const {
    const QString t = level_->text();
    // Compared exactly with the three session constants; any other text, including empty, is
    // invalid.
    return t == Session::kLevelP || t == Session::kLevelQ || t == Session::kLevelR;
}

void LoginDialog::levelEnter() {
    if (levelValid()) {
        ok_->setFocus();
    } else {
        level_->clear();
        level_->setFocus();
    }
}

void LoginDialog::confirmClicked() {
    // An empty level is filled with P and nothing is verified yet, so a blank level needs a second
    // click: the first shows P, the second logs in.
    if (level_->text().isEmpty()) {
        level_->setText(Session::kLevelP);
        return;
    }
    // A level other than P, Q or R is refused here as on Enter, so no screen sees it.
    if (!levelValid()) {
        level_->clear();
        level_->setFocus();
        return;
    }
    bool ok = false;
    try {
        ok = passwords::verifyLogin(db_, user_->text(), pass_->text());
    } catch (const DbError& e) {
        // A database error is shown and does not count as a wrong attempt.
        prompter_.error(e.userMessage());
        return;
    }
    if (ok) {
        session_.login_user = user_->text();
        session_.login_level = level_->text();
        accept();
        return;
    }
    // failures_ counts earlier wrong attempts: at 0 and 1 every field is cleared for a retry, at 2
    // the third wrong pair ends the dialog with reject.
    if (failures_ < 2) {
        prompter_.error(kLoginWrong);
        ++failures_;
        user_->clear();
        pass_->clear();
        level_->clear();
        user_->setFocus();
        return;
    }
    prompter_.error(kLoginThirdWrong);
    reject();
}

}  // namespace mixdesk
