/*
 * Does the program's money arithmetic on exact fractions of 128-bit integers. Decimals are read
 * from text or recovered from doubles into a reduced numerator and denominator. They are combined
 * by checked addition and multiplication that throw OutOfRange when 128 bits overflow, and rounded
 * half to even only when a whole-won result is taken. The amount, price-proposal, rate and
 * daily-share rules build on Exact and narrow their results to 64 bits or to plus or minus
 * kMaxAmount. Helpers in the anonymous namespace hold the overflow checks, rounding and decimal
 * reading that the Exact members share.
 */
#include "core/money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mixdesk::money {

namespace {

using i128 = __int128;

// readDecimal keeps at most this many decimals and accepts at most this many integer digits, so a
// numerator stays within 36 digits, below the 38 an i128 holds. toString also searches for a
// finite decimal only up to this many places.
constexpr int kMaxDigits = 18;

i128 abs128(i128 v) {
    return v < 0 ? -v : v;
}

i128 gcd128(i128 a, i128 b) {
    a = abs128(a);
    b = abs128(b);
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Decimal digits of a 128-bit integer, for messages.
QString digits128(i128 v) {
    const bool negative = v < 0;
    QString out;
    do {
        const int d = int(v % 10);
        // v % 10 takes the sign of v, so a negative digit is flipped here. v itself is never
        // negated.
        out.prepend(QChar(u'0' + (d < 0 ? -d : d)));
        v /= 10;
    } while (v != 0);
    return negative ? u'-' + out : out;
}

i128 mul(i128 a, i128 b) {
    i128 r;
    // The builtin reports a wrapped result instead of leaving it undefined. The message names both
    // operands in decimal.
    if (__builtin_mul_overflow(a, b, &r)) throw OutOfRange(digits128(a) + " x " + digits128(b));
    return r;
}

i128 add(i128 a, i128 b) {
    i128 r;
    if (__builtin_add_overflow(a, b, &r)) throw OutOfRange(digits128(a) + " + " + digits128(b));
    return r;
}

// Bound for roundHalfEven and wholePart: the full 64-bit range, which is wider than kMaxAmount.
qint64 narrow(i128 v) {
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw OutOfRange(digits128(v));
    return qint64(v);
}

// Bound for money amounts: plus or minus kMaxAmount, stricter than narrow.
qint64 amount(i128 v) {
    if (v > kMaxAmount || v < -kMaxAmount) throw OutOfRange(digits128(v));
    return qint64(v);
}

// Unchecked. Callers pass small counts (up to 19 from toString's search), far inside i128.
i128 pow10(int n) {
    i128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Rounds num/den (den > 0) to a whole number, an exact half to the even neighbour.
i128 roundHalfEven(i128 num, i128 den) {
    i128 q = num / den;  // toward zero
    const i128 r2 = abs128(num % den) * 2;
    // q is truncated toward zero, and r2 compares twice the remainder with den. For 7/2: q 3, r2 2
    // equals den and q is odd, so the result is 4. For -5/2: q -2 is even, so it stays -2.
    if (r2 > den || (r2 == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    return q;
}

// Reads a plain decimal. With roundExtra, decimals beyond the eighteenth are rounded half to
// even (stored doubles); otherwise they make the text malformed (typed input).
std::optional<std::pair<i128, i128>> readDecimal(QStringView text, bool roundExtra) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    i128 num = 0;
    int intDigits = 0, places = 0;
    bool point = false, any = false;
    QString extra;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // A second point is not a digit and fails the check below.
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        any = true;
        // Past the eighteenth decimal, digits are only collected for rounding. Without roundExtra
        // they refuse the text.
        if (point && places == kMaxDigits) {
            if (!roundExtra) return std::nullopt;
            extra += c;
            continue;
        }
        // Leading integer zeros do not count toward the 18 digits, so "000123" reads as 123.
        if (!point && num == 0 && c == u'0') continue;  // leading zeros
        if (!point && ++intDigits > kMaxDigits) return std::nullopt;
        num = num * 10 + (c.unicode() - u'0');
        if (point) ++places;
    }
    // Empty text, a lone sign or a lone point has no digit and is refused.
    if (!any) return std::nullopt;
    i128 den = pow10(places);
    if (!extra.isEmpty()) {
        // The dropped digits decide the last kept one: above half up, exact half to even.
        const bool half = extra[0] == u'5' && extra.mid(1).count(u'0') == extra.size() - 1;
        // Rounding acts on the magnitude before the sign is applied, so -x rounds to exactly the
        // negation of x. With 18 kept decimals ending in 1 and extra "5", the tie goes up to the
        // even 2.
        if (extra[0] > u'5' || (extra[0] == u'5' && !half) || (half && num % 2 != 0)) ++num;
    }
    // den is a power of ten, not reduced; the Exact constructor reduces the pair.
    return std::make_pair(negative ? -num : num, den);
}

}  // namespace

bool inRange(qint64 won) {
    return won >= -kMaxAmount && won <= kMaxAmount;
}

std::optional<qint64> storedWon(double value) {
    // Values beyond kMaxAmount are refused before conversion. A fractional value is rounded half
    // to even, so 2.5 reads as 2.
    if (!std::isfinite(value) || std::fabs(value) > double(kMaxAmount)) return std::nullopt;
    return Exact::fromDouble(value).roundHalfEven();
}

QString rangeRefusal(const QString& field, const QString& value) {
    return QString("%1 %2: 금액이 너무 큽니다 (최대 ±9,007,199,254,740,991원).").arg(field, value);
}

bool Exact::inRange() const {
    // The bounds are compared through operator<, as numerators alone are not comparable across
    // denominators.
    return !(Exact(kMaxAmount) < *this) && !(*this < Exact(-kMaxAmount));
}

OutOfRange::OutOfRange(const QString& value)
    : std::out_of_range(("out of range: " + value).toStdString()), value_(value) {}

// Moves the sign onto num and divides by the gcd, which keeps the invariant operator== relies on.
// gcd128(0, den) is den, so any zero becomes 0/1.
Exact::Exact(i128 num, i128 den) {
    if (den == 0) throw std::domain_error("money: division by zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const i128 g = gcd128(num, den);
    num_ = g > 1 ? num / g : num;
    den_ = g > 1 ? den / g : den;
}

std::optional<Exact> Exact::parse(const QString& text) {
    const auto d = readDecimal(text, false);
    if (!d) return std::nullopt;
    return Exact(d->first, d->second);
}

Exact Exact::fromDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e18)
        throw std::out_of_range("money: number out of range");
    // Whole won below 2^53 are exact doubles: the common case, taken without text.
    if (std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value)
        return Exact(qint64(value));
    // Quantities and prices of up to four places: the first scale whose whole number gives the
    // double back is the shortest decimal that stands for it (below 1e9 a double is finer than
    // 0.0001, so no other decimal of as many places does).
    if (std::fabs(value) < 1e9) {
        qint64 scale = 1;
        for (int places = 1; places <= 4; ++places) {
            scale *= 10;
            const double whole = std::nearbyint(value * double(scale));
            // For 0.34: scale 10 gives 3, and 3/10 is not 0.34. Scale 100 gives 34, and 34/100
            // reads back, so the result is 34/100, reduced to 17/50.
            if (whole / double(scale) == value) return Exact(i128(whole), i128(scale));
        }
    }
    char buf[400];
    // Without a precision, to_chars writes the shortest fixed decimal that reads back as the
    // value. readDecimal then folds decimals past the eighteenth.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    const auto d = readDecimal(QString::fromLatin1(buf, r.ptr - buf), true);
    return Exact(d->first, d->second);
}

Exact Exact::operator+(const Exact& o) const {
    // Whole numbers skip the cross products. e starts at den 1.
    if (den_ == 1 && o.den_ == 1) {
        Exact e;
        e.num_ = add(num_, o.num_);
        return e;
    }
    // a/b + c/d is (ad + cb)/bd, each product and the sum checked, then reduced by the
    // constructor.
    return Exact(add(mul(num_, o.den_), mul(o.num_, den_)), mul(den_, o.den_));
}

Exact Exact::operator-(const Exact& o) const {
    return *this + (-o);
}

Exact Exact::operator*(const Exact& o) const {
    // Cross-cancel first so that chains of prices, rates and quantities stay small.
    const i128 g1 = gcd128(num_, o.den_), g2 = gcd128(o.num_, den_);
    const i128 a = g1 > 1 ? num_ / g1 : num_, d = g1 > 1 ? o.den_ / g1 : o.den_;
    const i128 b = g2 > 1 ? o.num_ / g2 : o.num_, c = g2 > 1 ? den_ / g2 : den_;
    // Worked case: 10/11 x 11/10 cancels 10 and 11 first, leaving 1 x 1 over 1 x 1.
    return Exact(mul(a, b), mul(c, d));
}

Exact Exact::operator-() const {
    // Negation keeps lowest terms and a positive denominator, so the reducing constructor is
    // skipped.
    Exact e;
    e.num_ = -num_;
    e.den_ = den_;
    return e;
}

std::optional<Exact> Exact::dividedBy(const Exact& divisor) const {
    if (divisor.isZero()) return std::nullopt;
    // Multiplies by the reciprocal. The private constructor moves a negative divisor's sign onto
    // the numerator.
    return *this * Exact(divisor.den_, divisor.num_);
}

bool Exact::operator<(const Exact& o) const {
    // The sign of the difference decides; the subtraction can throw OutOfRange like operator+.
    return (*this - o).sign() < 0;
}

QString Exact::toString() const {
    // The value has a finite decimal exactly when some power of ten is a multiple of den.
    int places = 0;
    while (places <= kMaxDigits && pow10(places) % den_ != 0) ++places;
    i128 scaled;
    if (places > kMaxDigits) {
        places = 6;
        scaled = mixdesk::money::roundHalfEven(mul(num_, pow10(places)), den_);
    } else {
        // Exact division, since den divides the power: 1/8 becomes 1 x 125 = 125 with 3 places.
        scaled = mul(num_, pow10(places) / den_);
    }
    i128 v = abs128(scaled);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v != 0);
    while (digits.size() <= places) digits.prepend(u'0');
    if (places > 0) {
        digits.insert(digits.size() - places, u'.');
        while (digits.endsWith(u'0')) digits.chop(1);
        if (digits.endsWith(u'.')) digits.chop(1);
    }
    // A negative value that rounded to zero prints as "0", never "-0".
    return scaled < 0 && digits != u"0" ? u'-' + digits : digits;
}

double Exact::toDouble() const {
    // Numerator and denominator are converted to double separately before dividing.
    return double(num_) / double(den_);
}

qint64 Exact::roundHalfEven() const {
    return narrow(mixdesk::money::roundHalfEven(num_, den_));
}

qint64 Exact::wholePart() const {
    // i128 division truncates toward zero: -7/2 gives -3.
    return narrow(num_ / den_);
}

std::optional<Vat> parseVat(const QString& letter) {
    if (letter == u"V") return Vat::V;
    if (letter == u"N") return Vat::N;
    if (letter == u"X") return Vat::X;
    return std::nullopt;
}

QString vatLetter(Vat vat) {
    switch (vat) {
        case Vat::V:
            return "V";
        case Vat::N:
            return "N";
        case Vat::X:
            return "X";
    }
    return {};
}

std::optional<CustomerClass> parseClass(const QString& letter) {
    if (letter == u"K") return CustomerClass::K;
    if (letter == u"L") return CustomerClass::L;
    if (letter == u"S") return CustomerClass::S;
    if (letter == u"T") return CustomerClass::T;
    return std::nullopt;
}

namespace {

// x / 1.1 done as x * 10 / 11.
const Exact& tenElevenths() {
    // Built once, on first use. The divisor is non-zero, so the optional always holds a value.
    static const Exact e = *Exact(10).dividedBy(11);
    return e;
}

const Exact& elevenTenths() {
    static const Exact e = *Exact(11).dividedBy(10);
    return e;
}

// A total split into supply amount and VAT, the price being included.
Amounts splitIncluded(qint64 hap) {
    // Called only for its range check: a total beyond kMaxAmount throws OutOfRange before the
    // split.
    amount(hap);
    const qint64 kum = (Exact(hap) * tenElevenths()).roundHalfEven();
    // hap 1,005: 1,005 x 10/11 is 913.63…, so kum is 914 and vatkum is 91.
    return {kum, hap - kum, hap};
}

}  // namespace

Amounts amountRule(Vat vat, const Exact& m3, const Exact& danga) {
    // 0.34 x 48,125 is exactly 16,362.5, which rounds to the even 16,362.
    const qint64 gross = amount((m3 * danga).roundHalfEven());
    switch (vat) {
        case Vat::V: {
            // gross 16,362 gives vatkum 1,636 and hap 17,998; for negatives, -15 / 10 gives -1.
            const qint64 vatkum = gross / 10;  // whole part of kum x 0.1, toward zero
            // The total is checked again, as gross plus VAT can pass kMaxAmount when gross does
            // not.
            return {gross, vatkum, amount(i128(gross) + vatkum)};
        }
        case Vat::N:
            return splitIncluded(gross);
        case Vat::X:
            return {gross, 0, gross};
    }
    return {};
}

Amounts amountRule(Vat vat, double m3, double danga) {
    // fromDouble throws std::out_of_range for non-finite values and those of 1e18 or more.
    return amountRule(vat, Exact::fromDouble(m3), Exact::fromDouble(danga));
}

TotalSplit amountsFromTotal(Vat vat, qint64 hap, const Exact& m3) {
    TotalSplit out;
    amount(hap);
    // V and N both treat the total as VAT-inclusive; only X keeps it whole as the supply amount.
    out.amounts = vat == Vat::X ? Amounts{hap, 0, hap} : splitIncluded(hap);
    // V leaves price Unchanged, the default.
    if (vat == Vat::V) return out;
    if (const auto unit = Exact(hap).dividedBy(m3)) {
        out.price = TotalSplit::Price::Set;
        // hap 100,000 over 3 m3 is 33,333.33…, which rounds to 33,333.
        out.danga = unit->roundHalfEven();
    } else {
        out.price = TotalSplit::Price::Emptied;
    }
    return out;
}

PriceProposal proposePrice(const PriceInput& in) {
    PriceProposal out{in.danga, in.yul};
    // The rate in out keeps in.yul.
    if (isGovernment(in.customerClass)) {
        out.danga = in.kwanDanga;
        return out;
    }
    if (in.vat == Vat::X) {
        out.danga = in.saDanga;
        return out;
    }
    // The list price the rate applies to: VAT-inclusive prices carry the 10 % on top.
    const Exact list = in.vat == Vat::N ? in.saDanga * elevenTenths() : in.saDanga;
    // Dividing by the constant 100 never yields an empty optional.
    const Exact base = *(list * in.rate).dividedBy(100);
    // Units "1", "10" and "100" cut the price to tens, hundreds and thousands.
    const int cut = in.julsa == u"1" ? 10 : in.julsa == u"10" ? 100 : in.julsa == u"100" ? 1000 : 0;
    if (in.julsa == u"0")
        out.danga = Exact(base.roundHalfEven());
    else if (cut > 0)
        out.danga = Exact((*base.dividedBy(cut)).wholePart() * cut);
    out.yul.reset();
    if (out.danga) {
        // A list price of 0 gives an empty quotient, leaving yul empty, as does a missing price.
        // With list 80,000 and price 73,400, 91.75 rounds to 92.
        if (const auto share = (*out.danga * 100).dividedBy(list))
            out.yul = Exact(share->roundHalfEven());
    }
    return out;
}

std::optional<qint64> rateFromPrice(CustomerClass customerClass, const Exact& danga,
                                    const std::optional<Exact>& saDanga) {
    // Government customers get 100 whatever the price.
    if (isGovernment(customerClass)) return 100;
    if (!saDanga) return std::nullopt;
    const auto share = (danga * 100).dividedBy(*saDanga);
    if (!share) return std::nullopt;
    return share->roundHalfEven();
}

std::vector<qint64> dailyShares(qint64 rate, int tickets) {
    if (tickets <= 0) return {};
    const qint64 share = (*Exact(rate).dividedBy(tickets)).roundHalfEven();
    std::vector<qint64> shares(tickets, share);
    // rate 100 over 6 tickets: each share is R(16.67) = 17, six make 102, so the first ticket gets
    // 17 - 2 = 15.
    shares.front() += rate - tickets * share;
    return shares;
}

}  // namespace mixdesk::money
