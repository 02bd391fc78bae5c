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
        if (--m == 0) {
            m = 12;
            --y;
        }
    }
    return out;
}

}  // namespace mixdesk::codes
