#pragma once

#include <QString>
#include <optional>

#include "core/money.h"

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
// and keeps the focus; otherwise Enter moves on as on every field. Screens check again at save
// (checkNumberField), since a click on 저장 skips Enter.
void installNumberField(QLineEdit* field, Prompter& prompter, NumberRule rule);
// At save: the parsed value, or empty after the refusal was shown and the field focused.
std::optional<money::Exact> checkNumberField(QLineEdit* field, Prompter& prompter,
                                             const NumberRule& rule);

}  // namespace mixdesk
