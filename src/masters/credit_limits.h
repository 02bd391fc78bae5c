#pragma once

#include <QVariant>
#include <optional>

#include "core/database.h"

namespace mixdesk {

// The credit limits a customer or site row may carry; empty for none. 0 is stored as none.
struct CreditLimits {
    std::optional<qint64> limit;  // won of receivable and open orders
    std::optional<int> days;      // maximum age of the oldest unpaid sale
    bool operator==(const CreditLimits&) const = default;
    // 0 taken as none, as the screens show an empty field.
    CreditLimits normalised() const;
};

// The limits from the stored columns credit_limit and credit_days.
CreditLimits readCreditLimits(const QVariant& limit, const QVariant& days);
// The two columns to write; none as NULL.
RowValues creditValues(const CreditLimits& limits);

}  // namespace mixdesk
