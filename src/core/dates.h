#pragma once

#include <QDate>
#include <QString>

namespace mixdesk::dates {

// Dates are stored as text: days 'yyyy-mm-dd', months 'yyyy-mm', years 'yyyy'.
bool isDay(const QString& text);
bool isMonth(const QString& text);
bool isYear(const QString& text);
QString day(const QDate& d);
QString month(const QDate& d);
QDate parseDay(const QString& text);  // invalid QDate when malformed
QString today();

}  // namespace mixdesk::dates
