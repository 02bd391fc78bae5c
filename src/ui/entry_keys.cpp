/*
 * Gives form controls keyboard entry. One EntryKeyFilter child per control, found again by object
 * name, handles Enter, Page Up/Down and focus-in selection. Enter runs the control's action and
 * moves on when it answers MoveOn. Page Up/Down move focus back and forward through moveFocus,
 * which walks the focus chain to the next control that can take focus. installCodeField adds a
 * character filter, a validator and an Enter action that normalises the code. The remaining
 * helpers handle screen-level Enter and Esc and build buttons that are never auto-default.
 */
#include "ui/entry_keys.h"

#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPushButton>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "core/codes.h"
#include "ui/messages.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

// The controls that get an entry filter; buttons are not among them.
bool isInput(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w) ||
           qobject_cast<QRadioButton*>(w);
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter and Page Up/Down of one control. A child of the control, so it lives as long as it does.
class EntryKeyFilter : public QObject {
public:
    explicit EntryKeyFilter(QWidget* field) : QObject(field), field_(field) {
        setObjectName("entry_keys");
        field->installEventFilter(this);
    }
    EnterAction action;

    // Only Enter without modifiers is taken; both its press and release are swallowed, and the
    // action runs on the press.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) return focusIn(watched, event);
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        if (isEnter(key->key()) && key->modifiers() == Qt::NoModifier) {
            if (press) enter();
            return true;
        }
        if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
            // Moves on release, as the plant's screens do; the press is swallowed so spin boxes
            // and date boxes do not step.
            if (!press && !key->isAutoRepeat()) {
                if (key->key() == Qt::Key_PageUp)
                    focusPrevious(field_);
                else
                    focusNext(field_);
            }
            return true;
        }
        return false;
    }

private:
    // A line edit reached by the keyboard or by a field's action holds its whole text selected,
    // so what is typed replaces it ("18.00" then "20" is 20, a masked time takes "0830" from
    // its start). A click keeps the cursor where it went; a message box closing keeps the
    // selection as it was.
    bool focusIn(QObject* watched, QEvent* event) {
        // Only line edits are handled here. Other focus reasons, such as a mouse click or a popup
        // closing, fall through to the default handling.
        auto* edit = qobject_cast<QLineEdit*>(field_);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!edit || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
                      reason != Qt::OtherFocusReason && reason != Qt::ShortcutFocusReason))
            return false;
        // The line edit's own focus handling first: it would move the cursor afterwards.
        watched->event(event);
        // The event was already delivered above, so returning true keeps it from being handled a
        // second time.
        edit->selectAll();
        return true;
    }

    void enter() {
        // The action may destroy the field, for example by closing its screen; the guard then
        // skips moving focus.
        QPointer<QWidget> field = field_;
        const EnterOutcome outcome = action ? action() : EnterOutcome::MoveOn;
        if (field && outcome == EnterOutcome::MoveOn) focusNext(field);
    }

    QWidget* field_;
};

// Looking up the filter by name means repeated installs and setEnterAction on one control reuse
// the same filter instead of stacking a second one that would run Enter twice.
EntryKeyFilter* filterOf(QWidget* w) {
    if (auto* f = w->findChild<EntryKeyFilter*>("entry_keys", Qt::FindDirectChildrenOnly)) return f;
    return new EntryKeyFilter(w);
}

bool canTakeFocus(QWidget* w, QWidget* window) {
    // Skips controls in other windows, controls without tab focus or with a focus proxy, disabled
    // ones, and ones hidden within the window, for example on a hidden tab page.
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
           w->isEnabled() && w->isVisibleTo(window);
}

void moveFocus(QWidget* from, bool forward) {
    if (!from) return;
    QWidget* window = from->window();
    QWidget* w = from;
    // The walk stops when it wraps back to the start or the chain ends; the guard bounds it if the
    // chain never returns. Tab and Backtab reasons make a reached line edit select its text.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return;
        if (canTakeFocus(w, window)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace

void focusNext(QWidget* from) {
    moveFocus(from, true);
}
void focusPrevious(QWidget* from) {
    moveFocus(from, false);
}

// Enter clicks the focused button when it is enabled. Enter and Esc are reported as handled even
// when nothing happens, so neither one reaches the default handling.
bool handleScreenKey(QWidget* screen, QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto* b = qobject_cast<QAbstractButton*>(screen->focusWidget());
        if (b && b->isEnabled()) b->click();
        event->accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return false;
}

void installEntryKeys(QWidget* form) {
    if (!form) return;
    // A single input control gets its own filter, and its children are not searched.
    if (isInput(form)) {
        filterOf(form);
        return;
    }
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // The line edit inside a combo or spin box is reached through its owner; the password
        // panel reads its own Enter and Esc.
        if (isInput(w) && !w->focusProxy() && !qobject_cast<QAbstractSpinBox*>(w->parent()) &&
            !qobject_cast<QComboBox*>(w->parent()) && !qobject_cast<PasswordPanel*>(w->parent()))
            filterOf(w);
    }
}

void setEnterAction(QWidget* field, EnterAction action) {
    if (!field) return;
    // Creates the filter when the control has none; a second call replaces the earlier action.
    filterOf(field)->action = std::move(action);
}

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Refuses the characters a code field does not take, before they reach the field.
class CodeCharFilter : public QObject {
public:
    CodeCharFilter(QLineEdit* field, Prompter& prompter, CodeField options)
        : QObject(field), field_(field), prompter_(prompter), options_(std::move(options)) {
        field->installEventFilter(this);
    }

    // Only a printable first character without Ctrl or Alt is checked, so Backspace, arrows, Enter
    // and shortcuts pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar c = text.at(0);
        if (options_.chars == CodeField::Chars::Digits) {
            // isDigit also accepts digits of other scripts, so the check is limited to ASCII. A
            // refused key is swallowed, and the field is left as it was.
            if (c.isDigit() && c.unicode() < 128) return false;
            prompter_.inform(QString::fromUtf8(msg::BadCode));
            return true;
        }
        if (!isAsciiLetter(c)) {
            prompter_.inform(QString::fromUtf8(msg::LettersOnly));
            // In letter mode a refused key also empties the field.
            field_->clear();
            return true;
        }
        const QString upper = QString(c).toUpper();
        // With advanceOnLetter, typing 'b' makes the field text "B", runs `then`, and moves on on
        // MoveOn; otherwise the uppercased letter is inserted at the cursor.
        if (options_.advanceOnLetter) {
            field_->setText(upper);
            QPointer<QLineEdit> field = field_;
            const EnterOutcome o = options_.then ? options_.then() : EnterOutcome::MoveOn;
            if (field && o == EnterOutcome::MoveOn) focusNext(field);
        } else {
            field_->insert(upper);
        }
        return true;
    }

private:
    QLineEdit* field_;
    Prompter& prompter_;
    CodeField options_;
};

}  // namespace

void installCodeField(QLineEdit* field, Prompter& prompter, CodeField options) {
    const bool digits = options.chars == CodeField::Chars::Digits;
    // Pasted text obeys the same rule as typed text.
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(digits ? "[0-9]*" : "[A-Za-z]*"), field));
    new CodeCharFilter(field, prompter, options);
    Prompter* p = &prompter;
    // Empty input keeps focus with the empty message. Digits are passed through codes::zero_pad
    // with the width, and letters are uppercased. The result is written back before the `taken`
    // check, so a taken code is reported for its normalised form, then cleared, and focus stays.
    setEnterAction(field, [field, p, options, digits]() {
        QString code = field->text().trimmed();
        if (code.isEmpty()) {
            p->inform(options.emptyMessage);
            return EnterOutcome::Stay;
        }
        if (digits && options.width > 0) code = codes::zero_pad(code, options.width);
        if (!digits) code = code.toUpper();
        field->setText(code);
        if (options.taken && options.taken(code)) {
            p->inform(QString::fromUtf8(msg::CodeExists));
            field->clear();
            return EnterOutcome::Stay;
        }
        return options.then ? options.then() : EnterOutcome::MoveOn;
    });
}

QPushButton* addScreenButton(QWidget* parent, QBoxLayout* row, const char* name,
                             const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Not auto-default, so Enter elsewhere in a dialog never presses it.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

void addDialogButtons(QDialog* dialog, QBoxLayout* layout, std::function<void()> ok,
                      const QString& cancelName, const QString& cancelCaption) {
    auto* row = new QHBoxLayout;
    auto* okButton = new QPushButton("&OK", dialog);
    okButton->setObjectName("okbtn");
    auto* cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(cancelName);
    for (QPushButton* b : {okButton, cancel}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    // The OK slot does not close the dialog itself; the given function decides. The dialog as
    // context removes the connection when the dialog is destroyed.
    QObject::connect(okButton, &QPushButton::clicked, dialog, std::move(ok));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace mixdesk
