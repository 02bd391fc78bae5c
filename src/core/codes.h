#pragma once

#include <QString>

namespace mixdesk::codes {

// The last `width` characters of thirteen zeros followed by the text: 7 at width 3 is "007",
// "1234" at width 3 is "234".
QString zero_pad(const QString& text, int width);

// The month year-month followed by the four months before it, newest first, 'yyyy-mm' each
// with no separator: 35 characters.
QString five_months(const QString& year, const QString& month);

}  // namespace mixdesk::codes
