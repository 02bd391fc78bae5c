#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

#include "core/money.h"
#include "ui/entry_keys.h"

class QLineEdit;

namespace mixdesk {

class Prompter;

// A number as a clerk types it or a screen shows it: spaces around, grouping commas, an
// optional minus and decimals. Empty text is 0. Anything else ("9O.5", "95퍼", "12t") is
// empty, never 0.
std::optional<money::Exact> parseNumber(const QString& text);

// What a number field takes; the label names the field in the refusals.
struct NumberRule {
    QString label;     // "계   약   율": spaces are dropped in the messages
    int decimals = 2;  // places after the point that may be typed
    bool negative = false;
};

// The decimals a display format shows: "#,##0" 0, "#,##0.##" 2.
int formatDecimals(const QString& format);

// The refusal of a typed text, naming the field ("계약율을 숫자로 입력하시오."), or an empty
// text when the number is acceptable.
QString numberRefusal(const QString& text, const NumberRule& rule);

// A number field of a hand-built screen: Enter with a text the rule refuses shows the refusal
// and keeps the focus; otherwise the field's own action runs (`then`, when given) and Enter moves
// on as on every field. Screens check again at save (checkNumberField), since a click on 저장
// skips Enter.
void installNumberField(QLineEdit* field, Prompter& prompter, NumberRule rule,
                        EnterAction then = {});
// At save: the parsed value, or empty after the refusal was shown and the field focused.
std::optional<money::Exact> checkNumberField(QLineEdit* field, Prompter& prompter,
                                             const NumberRule& rule);

// The refusal of a typed text shown through the prompter; the parsed value when there is none.
// For numbers typed where there is no line edit to focus (a grid cell).
std::optional<money::Exact> checkNumber(const QString& text, Prompter& prompter,
                                        const NumberRule& rule);

// A typed number field of a hand-built screen: the line edit with its rule and display format.
// Enter refuses a text that is no number (the refusal shown, the text and the focus kept for
// the clerk to correct) and runs the field's own action on a good one. Reading it never turns
// a refused text into 0.
class NumberField {
public:
    NumberField() = default;
    NumberField(QLineEdit* edit, Prompter& prompter, NumberRule rule, QString format,
                EnterAction then = {});

    QLineEdit* edit() const { return edit_; }
    // At save: the number, or nullopt after the refusal was shown and the field focused.
    std::optional<money::Exact> value() const;
    // While typing (running totals, proposals): the number, or nullopt without a message.
    std::optional<money::Exact> peek() const;
    // Shows a number in the field's format.
    void show(const money::Exact& v) const;

private:
    QLineEdit* edit_ = nullptr;
    Prompter* prompter_ = nullptr;
    NumberRule rule_;
    QString format_;
};

// Every field holds a number: the first refused one shows its refusal and takes the focus.
bool numbersValid(std::initializer_list<const NumberField*> fields);

}  // namespace mixdesk
