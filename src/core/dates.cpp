/*
 * Checks and formats the text forms of days, months and years; only days are checked by parsing,
 * while months and years are checked by pattern alone.
 */
#include "core/dates.h"

#include <QRegularExpression>

namespace mixdesk::dates {

bool isDay(const QString& text) {
    return parseDay(text).isValid();
}

bool isMonth(const QString& text) {
    static const QRegularExpression re("^\\d{4}-(0[1-9]|1[0-2])$");
    return re.match(text).hasMatch();
}

bool isYear(const QString& text) {
    static const QRegularExpression re("^\\d{4}$");
    return re.match(text).hasMatch();
}

QString day(const QDate& d) {
    return d.toString("yyyy-MM-dd");
}
QString month(const QDate& d) {
    return d.toString("yyyy-MM");
}

QDate parseDay(const QString& text) {
    static const QRegularExpression re("^\\d{4}-\\d{2}-\\d{2}$");
    // The shape is checked first; 2024-02-30 passes it but parses to an invalid QDate, so isDay
    // rejects it.
    if (!re.match(text).hasMatch()) return {};
    return QDate::fromString(text, "yyyy-MM-dd");
}

QString today() {
    return day(QDate::currentDate());
}

}  // namespace mixdesk::dates
