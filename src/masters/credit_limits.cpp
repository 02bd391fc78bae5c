/*
 * Converts credit limits between the stored columns and CreditLimits. normalised treats a 0 as
 * "none", and creditValues applies it before writing.
 */
#include "masters/credit_limits.h"

#include "core/money.h"

namespace mixdesk {

CreditLimits CreditLimits::normalised() const {
    CreditLimits out = *this;
    if (out.limit && *out.limit == 0) out.limit.reset();
    if (out.days && *out.days == 0) out.days.reset();
    return out;
}

CreditLimits readCreditLimits(const QVariant& limit, const QVariant& days) {
    CreditLimits l;
    // The stored value is read as a double and rounded half-even to whole won, so 1500.5 becomes
    // 1500 and 1501.5 becomes 1502.
    if (!limit.isNull()) l.limit = money::Exact::fromDouble(limit.toDouble()).roundHalfEven();
    if (!days.isNull()) l.days = days.toInt();
    return l;
}

RowValues creditValues(const CreditLimits& limits) {
    const CreditLimits l = limits.normalised();
    // "None" is written as a null of the column's own type, double or int.
    return {{"credit_limit",
             l.limit ? QVariant(double(*l.limit)) : QVariant(QMetaType::fromType<double>())},
            {"credit_days", l.days ? QVariant(*l.days) : QVariant(QMetaType::fromType<int>())}};
}

}  // namespace mixdesk
