/*
 * Provides two right-aligned line edits for the credit limit and the day limit. They are read-only
 * from construction until setEditable(true). show fills them from normalised limits. values checks
 * both fields, caps the days and returns normalised limits, so a typed 0 comes back as "none".
 */
#include "masters/credit_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "report/formats.h"
#include "ui/number_input.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

// Zero decimal places for both fields, so only whole won and whole days are expected.
const NumberRule kLimit{"여신한도", 0, false};
const NumberRule kDays{"경과일한도", 0, false};

// Prints whole won with grouping, so 1234567 is shown as "1,234,567". "None" is shown as an empty
// field.
QString shown(const std::optional<qint64>& v) {
    return v ? report::formatNumber(double(*v), "#,##0") : QString();
}

}  // namespace

CreditFields::CreditFields(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    limit_ = new QLineEdit(this);
    limit_->setObjectName("credit_limit");
    limit_->setAlignment(Qt::AlignRight);
    days_ = new QLineEdit(this);
    days_->setObjectName("credit_days");
    days_->setAlignment(Qt::AlignRight);
    row->addWidget(new QLabel("여신한도", this));
    row->addWidget(limit_);
    row->addWidget(new QLabel("원   경과일한도", this));
    row->addWidget(days_);
    row->addWidget(new QLabel("일", this));
    setEditable(false);
}

void CreditFields::show(const CreditLimits& limits) {
    const CreditLimits l = limits.normalised();
    limit_->setText(shown(l.limit));
    // Days are shown plain, without digit grouping.
    days_->setText(l.days ? QString::number(*l.days) : QString());
}

void CreditFields::clear() {
    limit_->clear();
    days_->clear();
}

void CreditFields::setEditable(bool on) {
    limit_->setReadOnly(!on);
    days_->setReadOnly(!on);
}

// The limit is checked before the days, so when both are wrong the clerk hears only about the
// limit.
std::optional<CreditLimits> CreditFields::values(Prompter& prompter) const {
    const std::optional<money::Exact> limit = checkNumberField(limit_, prompter, kLimit);
    if (!limit) return std::nullopt;
    const std::optional<money::Exact> days = checkNumberField(days_, prompter, kDays);
    if (!days) return std::nullopt;
    // The cap applies after half-even rounding. 36500.5 rounds to 36500 and passes, while 36501 is
    // refused.
    if (days->roundHalfEven() > 36500) {
        prompter.inform("경과일한도는 36500일까지 입력하시오.");
        return std::nullopt;
    }
    // The result is normalised, so 0 in either field comes back as "none".
    return CreditLimits{limit->roundHalfEven(), int(days->roundHalfEven())}.normalised();
}

}  // namespace mixdesk
