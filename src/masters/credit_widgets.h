#pragma once

#include <QWidget>
#include <optional>

#include "masters/credit_limits.h"

class QLineEdit;

namespace mixdesk {

class Prompter;

// The credit limit fields of the customer and site screens: "여신한도" (won) and "경과일한도"
// (days), empty for none. Open only while the supervisor's change is under way.
class CreditFields : public QWidget {
    Q_OBJECT
public:
    explicit CreditFields(QWidget* parent = nullptr);

    void show(const CreditLimits& limits);
    void clear();
    void setEditable(bool on);
    // The typed limits; nullopt after telling the clerk what is wrong.
    std::optional<CreditLimits> values(Prompter& prompter) const;

    QLineEdit* limitEdit() const { return limit_; }
    QLineEdit* daysEdit() const { return days_; }

private:
    QLineEdit* limit_ = nullptr;
    QLineEdit* days_ = nullptr;
};

}  // namespace mixdesk
