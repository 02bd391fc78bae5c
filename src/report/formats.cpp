/*
 * Turns numbers into the printouts' text and keeps report sums exact. Doubles go through their
 * shortest decimal text and roundText; whole doubles and most Decimals go through formatUnits in
 * integers instead. Both paths round half to even at the mask's most places, then trim, group and
 * sign the result the same way. Each thread parses a mask once in cachedMask, and an unknown mask
 * is never cached, so parseMask throws again on every use of it. Decimal's arithmetic and equality
 * first rescale both sides to the larger number of places.
 */
#include "report/formats.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace mixdesk::report {

namespace {

// A number as sign and decimal digits, the fraction exactly `decimals` long.
struct Digits {
    bool negative = false;
    QString whole;     // no sign, at least one digit
    QString fraction;  // exactly the kept places
};

// Whether decimal digits hold anything but zeros. A loop, not a pattern: this runs for every
// number of every report.
bool hasNonZeroDigit(QStringView digits) {
    for (QChar c : digits)
        if (c >= '1' && c <= '9') return true;
    return false;
}

// Rounds plain decimal text ("-445187.5") half to even at `decimals` places.
Digits roundText(const QString& plain, int decimals) {
    Digits d;
    QString t = plain;
    if (t.startsWith('-')) {
        d.negative = true;
        t.remove(0, 1);
    }
    const int dot = t.indexOf('.');
    QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    // An empty whole part becomes 0, so digits always has a last digit to test and raise, even at
    // 0 places.
    if (whole.isEmpty()) whole = "0";
    // Nothing is dropped here and the fraction is only padded: "1.5" at 2 places keeps whole 1 and
    // fraction "50".
    if (frac.size() <= decimals) {
        d.whole = whole;
        d.fraction = frac.leftJustified(decimals, '0');
    } else {
        const QString rest = frac.mid(decimals);
        QString digits = whole + frac.left(decimals);
        bool up = false;
        // Only the first dropped digit and whether any nonzero digit follows it decide. With
        // "-445187.5" at 0 places, rest is "5" with nothing beyond it and the kept 7 is odd, so
        // the result is 445188; "2.5" stays 2.
        if (rest.at(0) > '5') {
            up = true;
        } else if (rest.at(0) == '5') {
            const bool beyond = hasNonZeroDigit(QStringView(rest).mid(1));
            up = beyond || (digits.back().digitValue() % 2 == 1);
        }
        if (up) {
            // The carry runs left through the 9s: "9.96" at 1 place gives digits "99", both become
            // 0, and the prepended 1 makes "100", which splits into whole "10" and fraction "0".
            int i = digits.size() - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i < 0)
                digits.prepend('1');
            else
                digits[i] = QChar('0' + digits[i].digitValue() + 1);
        }
        d.whole = digits.left(digits.size() - decimals);
        d.fraction = digits.right(decimals);
        if (d.whole.isEmpty()) d.whole = "0";
    }
    while (d.whole.size() > 1 && d.whole.startsWith('0')) d.whole.remove(0, 1);
    // Leading zeros go, keeping one, and a value that rounds to zero loses its minus: "-0.001" at
    // 2 places gives 0.00, not -0.00.
    if (d.whole == "0" && !hasNonZeroDigit(d.fraction)) d.negative = false;
    return d;
}

QString plainText(double v) {
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString plainText(const Decimal& v) {
    const bool negative = v.units < 0;
    QString digits = QString::number(negative ? -v.units : v.units);
    if (v.decimals > 0) {
        // Zero-pads to at least one whole digit before placing the point: units 5 at 2 places
        // becomes "005", then "0.05".
        digits = digits.rightJustified(v.decimals + 1, '0');
        digits.insert(digits.size() - v.decimals, '.');
    }
    return negative ? "-" + digits : digits;
}

// 10^n, with 1 for n ≤ 0; powers up to 10^18 fit in qint64.
qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

Decimal rescaled(const Decimal& v, int decimals) {
    // Callers pass the larger place count, so the units are only multiplied: {15,1} at 2 places
    // becomes {150,2}.
    return {v.units * pow10(decimals - v.decimals), decimals};
}

struct Mask {
    bool grouping = false;
    int minWhole = 0;  // 0: a zero whole part prints nothing
    int minPlaces = 0;
    int maxPlaces = 0;
};

Mask parseMask(const QString& mask) {
    Mask m;
    // In the printf form, grouping and one whole digit are always on, and the places after the
    // point are both the fewest and the most: "%.0n" prints 1234.5 as 1,234 (half to even), and
    // "%0.n" reads the same.
    static const QRegularExpression printfForm(R"(^%(\d*)\.(\d*)n$)");
    // In "#,##0.##" a comma anywhere turns on grouping, a 0 before the point forces a whole digit,
    // and after the point 0s are kept places while #s are optional ones: minPlaces 0, maxPlaces 2.
    static const QRegularExpression pictureForm(R"(^([#,0]*)(?:\.([0#]*))?$)");
    if (const auto pm = printfForm.match(mask); pm.hasMatch()) {
        m.grouping = true;
        m.minWhole = 1;
        m.minPlaces = m.maxPlaces = pm.captured(2).isEmpty() ? 0 : pm.captured(2).toInt();
        return m;
    }
    const auto pm = pictureForm.match(mask);
    // The picture pattern also matches the empty string, so an empty mask is rejected here;
    // applyMask returns before reaching it.
    if (!pm.hasMatch() || mask.isEmpty())
        throw std::invalid_argument("unknown display mask: " + mask.toStdString());
    const QString whole = pm.captured(1);
    const QString places = pm.captured(2);
    m.grouping = whole.contains(',');
    m.minWhole = whole.contains('0') ? 1 : 0;
    m.minPlaces = int(places.count('0'));
    m.maxPlaces = int(places.size());
    return m;
}

// A printout uses a handful of masks for thousands of numbers: each is parsed once.
const Mask& cachedMask(const QString& mask) {
    // Each thread builds its own cache, so no locking is needed; a mask that throws is never
    // inserted.
    thread_local QHash<QString, Mask> masks;
    auto it = masks.constFind(mask);
    if (it == masks.constEnd()) it = masks.insert(mask, parseMask(mask));
    return *it;
}

// The rounded digits through the mask.
QString masked(const Digits& d, const Mask& m) {
    QString frac = d.fraction;
    while (frac.size() > m.minPlaces && frac.endsWith('0')) frac.chop(1);
    QString whole = d.whole;
    if (whole == "0" && m.minWhole == 0) whole.clear();
    // With no forced whole digit, 0 through "#,###" prints blank and 0.5 through "#,###.##" prints
    // ".5".
    if (whole.isEmpty() && frac.isEmpty()) return {};
    if (m.grouping)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, ',');
    QString out = d.negative ? "-" + whole : whole;
    if (!frac.isEmpty()) out += "." + frac;
    return out;
}

QString applyMask(const QString& plain, const QString& mask) {
    if (mask.isEmpty()) return plain;
    const Mask& m = cachedMask(mask);
    return masked(roundText(plain, m.maxPlaces), m);
}

// An exact decimal rounded half to even at the mask's places and printed through it, in
// integers: the same text as rounding its digits, without building them as strings first.
QString formatUnits(const Decimal& v, const Mask& m) {
    qint64 units = v.units;
    int decimals = v.decimals;
    if (decimals > m.maxPlaces) {
        const qint64 div = pow10(decimals - m.maxPlaces);
        qint64 q = units / div;
        const qint64 rest = units % div < 0 ? -(units % div) : units % div;
        // Extra places are dropped by integer division, rounding half to even on the remainder's
        // magnitude. Units 12345 at 3 places through 2 places give q 1234 and rest 5, exactly half
        // of 10, and q is even, so the result is 12.34; -12355 gives q -1235, which is odd, so
        // -12.36.
        if (rest * 2 > div || (rest * 2 == div && q % 2 != 0)) q += units < 0 ? -1 : 1;
        units = q;
        decimals = m.maxPlaces;
    }
    const bool negative = units < 0;
    // Negating through unsigned keeps even the most negative qint64 representable as a magnitude.
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    const quint64 scale = quint64(pow10(decimals));
    quint64 whole = magnitude / scale, fraction = magnitude % scale;

    char frac[24];
    int places = decimals;
    // Fraction digits are written from the right, padded with zeros up to the mask's most places,
    // then trimmed back toward its fewest, as masked does.
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10) frac[i] = char('0' + fraction % 10);
    while (places < m.maxPlaces) frac[places++] = '0';
    while (places > m.minPlaces && frac[places - 1] == '0') --places;
    const bool noWhole = whole == 0 && m.minWhole == 0;
    if (noWhole && places == 0) return {};

    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    char out[64];
    int o = 0;
    if (negative) out[o++] = '-';
    if (!noWhole)
        for (int i = n - 1; i >= 0; --i) {
            out[o++] = digits[i];
            // Digits are stored least significant first, so a comma follows each digit whose index
            // is a positive multiple of 3: 1234567 gets commas after indices 6 and 3.
            if (m.grouping && i > 0 && i % 3 == 0) out[o++] = ',';
        }
    if (places > 0) {
        out[o++] = '.';
        for (int i = 0; i < places; ++i) out[o++] = frac[i];
    }
    return QString::fromLatin1(out, o);
}

}  // namespace

Decimal Decimal::fromExact(const money::Exact& value, int decimals) {
    return {(value * money::Exact(pow10(decimals))).roundHalfEven(), decimals};
}

Decimal Decimal::fromDouble(double value, int decimals) {
    // NaN and infinities become zero at the requested places.
    if (!std::isfinite(value)) return {0, decimals};
    // Most stored amounts are whole won or short decimals: when the scaled value is a whole
    // number well inside the exact range of a double it is the rounded text's digits already.
    if (decimals >= 0 && decimals <= 6) {
        const double scaled = value * double(pow10(decimals));
        // Under 4.5e15 the whole product is held exactly by a double, so it converts to qint64
        // without loss.
        if (std::fabs(scaled) < 4.5e15 && scaled == std::trunc(scaled))
            return {qint64(scaled), decimals};
    }
    // Otherwise the text is rounded: 0.125 at 2 places scales to 12.5, which is not whole, so
    // "0.125" gives digits "012" with an even last digit and stays at units 12.
    const Digits d = roundText(plainText(value), decimals);
    const qint64 units = (d.whole + d.fraction).toLongLong();
    return {d.negative ? -units : units, decimals};
}

double Decimal::toDouble() const {
    return plainText(*this).toDouble();
}

Decimal& Decimal::operator+=(const Decimal& other) {
    // {15,1} += {3,2} rescales to {150,2} and adds 3, giving {153,2}, that is 1.53.
    const int places = std::max(decimals, other.decimals);
    *this = rescaled(*this, places);
    units += rescaled(other, places).units;
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& other) {
    Decimal negated = other;
    negated.units = -negated.units;
    return *this += negated;
}

bool operator==(const Decimal& a, const Decimal& b) {
    const int places = std::max(a.decimals, b.decimals);
    // Equal values at different places compare equal: {10,1} and {1,0} are both 10 at 1 place.
    return rescaled(a, places).units == rescaled(b, places).units;
}

QString formatNumber(double value, const QString& mask) {
    if (!std::isfinite(value)) return {};
    // Whole won, the most printed number, skips the text.
    if (!mask.isEmpty() && std::fabs(value) < 4.5e15 && value == std::trunc(value))
        return formatUnits({qint64(value), 0}, cachedMask(mask));
    return applyMask(plainText(value), mask);
}

QString formatNumber(const Decimal& value, const QString& mask) {
    // pow10 of the places must fit in qint64, so Decimals with more than 18 places, negative
    // places or no mask go through the text path.
    if (mask.isEmpty() || value.decimals < 0 || value.decimals > 18)
        return applyMask(plainText(value), mask);
    return formatUnits(value, cachedMask(mask));
}

QString formatValue(const QVariant& value, const QString& mask) {
    if (value.isNull() || !value.isValid()) return {};
    // Decimal is a custom meta type, so it is tested before the switch on built-in type ids.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return formatNumber(value.value<Decimal>(), mask);
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Integers take the exact path as Decimals with no places.
            return formatNumber(Decimal{value.toLongLong(), 0}, mask);
        case QMetaType::Double:
        case QMetaType::Float:
            return formatNumber(value.toDouble(), mask);
        default:
            break;
    }
    const QString text = value.toString();
    if (mask.isEmpty()) return text;
    // A numeric column may arrive as text from some drivers; words stay as they are.
    bool ok = false;
    // Text that parses as a number goes through the mask; any other text comes back as it is.
    const double number = text.toDouble(&ok);
    return ok ? formatNumber(number, mask) : text;
}

QString longDate(const QString& day) {
    const QDate d = QDate::fromString(day, "yyyy-MM-dd");
    if (!d.isValid()) return day;
    return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(d, "yyyy년 M월 d일 dddd");
}

}  // namespace mixdesk::report
