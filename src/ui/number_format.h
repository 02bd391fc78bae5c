#pragma once

#include <QString>

namespace mixdesk {

// Display masks of the screens: "#,##0" (whole, grouped), "#,##0.##" (up to two decimals),
// "#,##0.00" / "#,##0.0" (fixed decimals), "#,###" (blank for 0). Empty: plain number.
QString formatNumber(double value, const QString& format);
// Reads a number typed or shown with grouping commas; empty or unreadable text is 0.
double parseNumber(const QString& text);

}  // namespace mixdesk
