#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include "core/money.h"

namespace mixdesk::report {

// An exact decimal: `units` in steps of 10^-decimals. Report sums are kept in these so that a
// column of quantities or amounts adds up exactly as printed, never through binary doubles.
struct Decimal {
    qint64 units = 0;
    int decimals = 0;

    // The double's shortest decimal text, rounded half to even at `decimals` places.
    static Decimal fromDouble(double value, int decimals);
    // The exact value rounded half to even at `decimals` places.
    static Decimal fromExact(const money::Exact& value, int decimals);
    double toDouble() const;
    bool isZero() const { return units == 0; }
    // Brings both to the larger number of places before adding.
    Decimal& operator+=(const Decimal& other);
    Decimal& operator-=(const Decimal& other);
    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend bool operator==(const Decimal& a, const Decimal& b);
};

// Display masks of the printouts: "#,##0", "#,##0.00", "#,##0.##", "#,###" (blank for 0),
// "#,###,##0", "%.2n", "%.0n" ("%0.n" reads as "%.0n"). Rounding is half to even on the
// number's exact decimal text; negatives carry a leading minus. An empty mask prints the
// number in its shortest form. Throws std::invalid_argument for a mask it does not know.
QString formatNumber(double value, const QString& mask);
QString formatNumber(const Decimal& value, const QString& mask);

// Numbers (double, integers, Decimal) through the mask; text and dates as they are; null empty.
QString formatValue(const QVariant& value, const QString& mask);

// The day 'yyyy-mm-dd' in the long date format of the printouts: "2026년 12월 12일 토요일".
// Text that is not a day comes back unchanged.
QString longDate(const QString& day);

}  // namespace mixdesk::report

Q_DECLARE_METATYPE(mixdesk::report::Decimal)
