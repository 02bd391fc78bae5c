#pragma once

#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mixdesk {

class Prompter;

// What a field's own Enter action wants afterwards.
enum class EnterOutcome {
    MoveOn,  // the kit moves the focus to the next control
    Stay,    // the focus stays where the action left it (a refusal, or a named next field)
};
using EnterAction = std::function<EnterOutcome()>;

// Keyboard movement of the entry screens on every input control of `form` (line edits,
// combos, spin and date boxes, check boxes; `form` itself when it is one): Enter runs the
// field's own action (enter1) and then moves to the next control in tab order; Page Up /
// Page Down move to the previous / next control when the key is released (back1). Arrow
// keys keep their meaning. Controls added later need another call; calling twice is harmless.
void installEntryKeys(QWidget* form);

// The field's own Enter action, run before the focus moves. Installs the keys on the field.
void setEnterAction(QWidget* field, EnterAction action);

// The next / previous enabled, visible control that takes focus, in tab order.
void focusNext(QWidget* from);
void focusPrevious(QWidget* from);

// For a screen's keyPressEvent (keys no field took): Enter presses the focused button, and
// neither Enter nor Esc may press a default button or close the screen while a clerk types.
// True when the key was handled.
bool handleScreenKey(QWidget* screen, QKeyEvent* event);

// The OK and cancel buttons of a search or print dialog, added to `layout` in a row: never
// default buttons (Enter belongs to the entry keys, which press a focused button); OK ("okbtn")
// runs `ok`, the cancel button rejects the dialog.
// A push button of a screen's button row, added to `row`: Enter stays with the kit, so the
// button is never the default one.
QPushButton* addScreenButton(QWidget* parent, QBoxLayout* row, const char* name,
                             const QString& caption);

void addDialogButtons(QDialog* dialog, QBoxLayout* layout, std::function<void()> ok,
                      const QString& cancelName = "canbtn", const QString& cancelCaption = "취소");

// Code fields: which characters they take and what Enter does with them.
struct CodeField {
    enum class Chars { Letters, Digits };
    Chars chars = Chars::Digits;
    // Digits: zero padding width on Enter (0: none). Letters: letters are upper-cased.
    int width = 0;
    // Shown on Enter with an empty field.
    QString emptyMessage = QStringLiteral("코드를 입력하시오");
    // A one-letter field: typing a letter replaces the text and moves on at once.
    bool advanceOnLetter = false;
    // Asked on Enter with the padded code; true means the code is taken: "이미 코드가
    // 존재합니다." is shown and the field cleared. Leave empty where no check applies (edit mode).
    std::function<bool(const QString& code)> taken;
    // Runs after a successful Enter, before the focus moves (e.g. to propose a number).
    EnterAction then;
};

// Letter fields refuse other printable keys with "영문으로 입력하시오" and clear; digit fields
// refuse them with "코드 등록이 잘못되었습니다." and keep the text. Enter checks empty, pads,
// asks `taken`, then moves on.
void installCodeField(QLineEdit* field, Prompter& prompter, CodeField options);

}  // namespace mixdesk
