/*
 * Parses clerk-typed numbers into money::Exact and builds refusals that name the field. plainText
 * drops grouping commas only when they sit in threes; parseNumber then parses the rest, treating
 * empty text as 0. numberRefusal checks readability, sign, range and decimal places in that order,
 * returning the first refusal. installNumberField runs the check on Enter. checkNumberField,
 * checkNumber and NumberField::value repeat it at save and show the refusal, while peek checks
 * silently.
 */
#include "ui/number_input.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "report/formats.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

// The text without spaces around; grouping commas are allowed only in threes before the point,
// so a comma typed for a decimal point ("9,5") is refused instead of read as 95.
std::optional<QString> plainText(const QString& text) {
    const QString t = text.trimmed();
    // Comma-free text passes unchanged; Exact::parse decides whether it is a number.
    if (!t.contains(',')) return t;
    // "1,234.5" matches; "9,5" and "12,34" do not.
    static const QRegularExpression grouped(R"(^[-+]?[0-9]{1,3}(,[0-9]{3})+(\.[0-9]*)?$)");
    if (!grouped.match(t).hasMatch()) return std::nullopt;
    return QString(t).remove(',');
}

// Decimals typed, trailing zeros not counted ("12.50" has one).
int placesOf(const QString& plain) {
    const qsizetype point = plain.indexOf('.');
    if (point < 0) return 0;
    QString decimals = plain.mid(point + 1);
    while (decimals.endsWith('0')) decimals.chop(1);
    return int(decimals.size());
}

// The label as one word: "계   약   율" -> "계약율".
QString word(const QString& label) {
    QString w = label;
    w.remove(QRegularExpression("\\s"));
    return w;
}

// The object particle after a word: 을 after a final consonant, 를 after a vowel.
QString withObjectParticle(const QString& w) {
    if (w.isEmpty()) return w;
    const char16_t last = w.back().unicode();
    // In the Hangul syllable block, (code − 0xAC00) % 28 is the final-consonant index; "율" has a
    // final ㄹ, so it takes "을".
    if (last >= 0xAC00 && last <= 0xD7A3) return w + ((last - 0xAC00) % 28 ? "을" : "를");
    // A word ending in a non-Hangul character gets both particles.
    return w + "을(를)";
}

}  // namespace

std::optional<money::Exact> parseNumber(const QString& text) {
    const std::optional<QString> plain = plainText(text);
    if (!plain) return std::nullopt;
    // Whitespace-only text is trimmed to empty and read as 0.
    if (plain->isEmpty()) return money::Exact(0);
    return money::Exact::parse(*plain);
}

int formatDecimals(const QString& format) {
    const qsizetype point = format.indexOf('.');
    if (point < 0) return 0;
    int n = 0;
    // Counts only the run of '#' or '0' right after the point: "#,##0.00" gives 2.
    for (qsizetype i = point + 1; i < format.size() && (format[i] == '#' || format[i] == '0'); ++i)
        ++n;
    return n;
}

QString numberRefusal(const QString& text, const NumberRule& rule) {
    const QString name = withObjectParticle(word(rule.label));
    const std::optional<money::Exact> value = parseNumber(text);
    if (!value) return name + " 숫자로 입력하시오.";
    // The sign is checked before the range, so a disallowed negative always gets the "0 이상"
    // refusal.
    if (!rule.negative && value->sign() < 0) return name + " 0 이상으로 입력하시오.";
    if (!value->inRange()) return money::rangeRefusal(word(rule.label), text.trimmed());
    // plainText is known to succeed here because parseNumber already read the same text;
    // "1,234.567" against 2 decimals counts 3 places and is refused.
    if (placesOf(*plainText(text)) > rule.decimals)
        return rule.decimals == 0
                   ? name + " 소수점 없이 입력하시오."
                   : name + QString(" 소수 %1자리까지 입력하시오.").arg(rule.decimals);
    return {};
}

void installNumberField(QLineEdit* field, Prompter& prompter, NumberRule rule, EnterAction then) {
    // The lambda keeps the prompter's address, so the prompter must outlive the field.
    Prompter* p = &prompter;
    setEnterAction(field, [field, p, rule, then]() {
        const QString refusal = numberRefusal(field->text(), rule);
        if (!refusal.isEmpty()) {
            p->inform(refusal);
            // Stay keeps the text and the focus for the clerk to correct.
            return EnterOutcome::Stay;
        }
        // The field's own action runs only on an accepted number.
        return then ? then() : EnterOutcome::MoveOn;
    });
}

std::optional<money::Exact> checkNumberField(QLineEdit* field, Prompter& prompter,
                                             const NumberRule& rule) {
    const QString refusal = numberRefusal(field->text(), rule);
    if (!refusal.isEmpty()) {
        prompter.inform(refusal);
        // The focus goes to the refused field, since a click on 저장 may have left it elsewhere.
        field->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    // This second parse cannot fail, because the refusal check already read the same text.
    return parseNumber(field->text());
}

std::optional<money::Exact> checkNumber(const QString& text, Prompter& prompter,
                                        const NumberRule& rule) {
    const QString refusal = numberRefusal(text, rule);
    if (!refusal.isEmpty()) {
        prompter.inform(refusal);
        return std::nullopt;
    }
    return parseNumber(text);
}

NumberField::NumberField(QLineEdit* edit, Prompter& prompter, NumberRule rule, QString format,
                         EnterAction then)
    : edit_(edit), prompter_(&prompter), rule_(std::move(rule)), format_(std::move(format)) {
    edit_->setAlignment(Qt::AlignRight);
    // The Enter action holds its own copy of the rule.
    installNumberField(edit_, prompter, rule_, std::move(then));
}

std::optional<money::Exact> NumberField::value() const {
    return checkNumberField(edit_, *prompter_, rule_);
}

std::optional<money::Exact> NumberField::peek() const {
    // Used while typing, so it shows no message and leaves the focus alone.
    if (!numberRefusal(edit_->text(), rule_).isEmpty()) return std::nullopt;
    return parseNumber(edit_->text());
}

void NumberField::show(const money::Exact& v) const {
    // The value is shown through a double, in the field's display format.
    edit_->setText(report::formatNumber(v.toDouble(), format_));
}

bool numbersValid(std::initializer_list<const NumberField*> fields) {
    // Stops at the first refused field, so only one message appears and that field keeps the
    // focus.
    for (const NumberField* f : fields)
        if (!f->value()) return false;
    return true;
}

}  // namespace mixdesk
