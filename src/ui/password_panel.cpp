/*
 * A hidden password strip that a screen opens with request(), giving actions for granted and
 * refused. Enter checks the typed text for the user code against the database and Escape cancels.
 * Both go through finish(), which clears and hides the panel, emits the matching signal and then
 * runs the stored action. A database error shows its message and counts as a silent refusal.
 */
#include "ui/password_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/database.h"
#include "core/passwords.h"
#include "ui/messages.h"
#include "ui/prompter.h"

namespace mixdesk {

PasswordPanel::PasswordPanel(Database& db, Prompter& prompter, QWidget* parent,
                             const QString& userCode)
    : QFrame(parent), db_(db), prompter_(prompter), userCode_(userCode) {
    setObjectName("pass_pan");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("암호 등록"), this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName("pass_edit");
    edit_->setEchoMode(QLineEdit::Password);
    // The filter sees Enter and Escape before the line edit does.
    edit_->installEventFilter(this);
    layout->addWidget(edit_);
    hide();
}

void PasswordPanel::request(std::function<void()> granted, std::function<void()> refused) {
    onGranted_ = std::move(granted);
    onRefused_ = std::move(refused);
    // A new request never shows text left from an earlier one.
    edit_->clear();
    show();
    raise();
    edit_->setFocus(Qt::OtherFocusReason);
}

bool PasswordPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bool ok = false;
        try {
            ok = passwords::verifyUser(db_, userCode_, edit_->text());
        } catch (const DbError& e) {
            edit_->clear();
            hide();
            prompter_.error(e.userMessage());
            // The error was already shown, so the refusal adds no wrong-password message.
            finish(false, false);
            return true;
        }
        // Only a wrong password shows the message.
        finish(ok, !ok);
        return true;
    }
    if (key == Qt::Key_Escape) {
        finish(false, false);
        return true;
    }
    // All other keys reach the line edit for typing.
    return false;
}

void PasswordPanel::finish(bool ok, bool showMessage) {
    edit_->clear();
    hide();
    // Taken out first: the action may open the panel again.
    auto granted = std::move(onGranted_);
    auto refusedAction = std::move(onRefused_);
    // Setting both to null leaves them surely empty after the move.
    onGranted_ = nullptr;
    onRefused_ = nullptr;
    if (ok) {
        // The signal goes out before the stored action runs.
        emit this->granted();
        if (granted) granted();
        return;
    }
    if (showMessage) prompter_.inform(QString::fromUtf8(msg::WrongPassword));
    emit refused();
    if (refusedAction) refusedAction();
}

}  // namespace mixdesk
