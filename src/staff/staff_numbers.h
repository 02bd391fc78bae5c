#pragma once

#include "core/money.h"
#include "report/formats.h"

namespace mixdesk {

// An exact value as the display masks take it, rounded half to even at `decimals` places.
inline report::Decimal decimalOf(const money::Exact& value, int decimals) {
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    return {(value * money::Exact(scale)).roundHalfEven(), decimals};
}

inline report::Decimal decimalOf(qint64 won) {
    return {won, 0};
}

}  // namespace mixdesk
