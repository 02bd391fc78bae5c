#pragma once

#include <QString>

namespace mixdesk::codes {

// The last `width` characters of thirteen zeros followed by the text: 7 at width 3 is "007",
// "1234" at width 3 is "234".
QString zero_pad(const QString& text, int width);

// The month year-month followed by the four months before it, newest first, 'yyyy-mm' each
// with no separator: 35 characters.
QString five_months(const QString& year, const QString& month);

// A business registration number's ten digits, hyphens and spaces dropped; empty when the text
// holds anything else or another count of digits.
QString businessNumberDigits(const QString& text);
// The check digit of the first nine digits: weights 1,3,7,1,3,7,1,3,5, plus the tens digit of
// the ninth digit times 5, the check digit makes the sum a multiple of 10. -1 for bad input.
int businessCheckDigit(const QString& nineDigits);
// True when the number has ten digits and its last is the check digit.
bool validBusinessNumber(const QString& text);
// The warning where a number is typed; old records may hold such numbers, so it is no refusal.
inline constexpr const char* kBadBusinessNumber =
    "사업자번호가 올바르지 않습니다 (검증번호 불일치). 다시 확인하십시오.";

}  // namespace mixdesk::codes
