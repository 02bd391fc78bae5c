/*
 * Converts doubles to display text for the screens' masks and reads such text back.
 */
#include "ui/number_format.h"

#include <QLocale>

namespace mixdesk {

QString formatNumber(double value, const QString& format) {
    if (format.isEmpty()) return QString::number(value, 'g', 15);
    if (format == "#,###" && value == 0) return {};
    const QLocale c = QLocale::c();
    const int dot = format.indexOf('.');
    // Every character after the point counts as a place: "#,##0.##" gives 2.
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    // A '#' after the point makes the decimals optional: 12.50 prints "12.50", then trims to
    // "12.5".
    const bool optional = dot >= 0 && format.at(dot + 1) == '#';
    // The English locale groups with commas; the C locale omits group separators.
    QString text = format.contains(',') ? QLocale(QLocale::English).toString(value, 'f', decimals)
                                        : c.toString(value, 'f', decimals);
    if (optional && text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text;
}

double parseNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(',');
    return t.toDouble();
}

}  // namespace mixdesk
