/*
 * Small text helpers for codes: zero-padding, a run of month keys, and the check digit of business
 * registration numbers.
 */
#include "core/codes.h"

namespace mixdesk::codes {

QString zero_pad(const QString& text, int width) {
    const QString padded = QStringLiteral("0000000000000") + text;
    return padded.right(width);
}

QString five_months(const QString& year, const QString& month) {
    int y = year.toInt();
    int m = month.toInt();
    QString out;
    for (int i = 0; i < 5; ++i) {
        out += QString("%1-%2").arg(y, 4, 10, QChar('0')).arg(m, 2, 10, QChar('0'));
        // From month 02 of 2024 the keys run 2024-02, then 2024-01, then m reaches 0 and wraps to
        // 2023-12.
        if (--m == 0) {
            m = 12;
            --y;
        }
    }
    return out;
}

QString businessNumberDigits(const QString& text) {
    QString digits;
    for (QChar c : text) {
        if (c == '-' || c == ' ') continue;
        if (c < '0' || c > '9') return {};
        digits += c;
    }
    return digits.size() == 10 ? digits : QString();
}

int businessCheckDigit(const QString& nineDigits) {
    if (nineDigits.size() != 9) return -1;
    static constexpr int kWeights[9] = {1, 3, 7, 1, 3, 7, 1, 3, 5};
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        const int d = nineDigits[i].digitValue();
        if (d < 0) return -1;
        sum += d * kWeights[i];
    }
    // Example 123456789: the weighted sum is 165, and 9 * 5 / 10 = 4 makes it 169, so the check
    // digit is (10 - 9) % 10 = 1.
    sum += nineDigits[8].digitValue() * 5 / 10;
    return (10 - sum % 10) % 10;
}

bool validBusinessNumber(const QString& text) {
    const QString d = businessNumberDigits(text);
    return !d.isEmpty() && businessCheckDigit(d.left(9)) == d[9].digitValue();
}

}  // namespace mixdesk::codes
