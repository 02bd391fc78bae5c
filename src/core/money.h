#pragma once

#include <QString>
#include <concepts>
#include <optional>
#include <stdexcept>
#include <vector>

namespace mixdesk::money {

// A result that does not fit the range of whole won (a 64-bit integer, and for amounts what a
// stored double holds exactly). The message says "out of range" and names the value.
class OutOfRange : public std::out_of_range {
public:
    explicit OutOfRange(const QString& value);
    const QString& value() const { return value_; }

private:
    QString value_;
};

// The largest amount in won the double columns store exactly (2^53 - 1).
inline constexpr qint64 kMaxAmount = 9007199254740991;

// Whether an amount lies within +-kMaxAmount, the range every amount of every book is kept in:
// beyond it a stored double no longer holds the whole won typed.
bool inRange(qint64 won);
// A whole-won amount as stored in a double column; empty when it lies beyond that range (a
// row an older writer stored unchecked).
std::optional<qint64> storedWon(double value);
// The refusal of an amount beyond that range, naming the field ("현금") and the value.
QString rangeRefusal(const QString& field, const QString& value);

// An exact rational number. Quantities, prices and rates enter as decimals (typed text, or the
// shortest decimal that reads back as a stored double), so products and quotients of the money
// rules stay exact and rounding happens once, on the exact value: 0.34 x 48,125 is 16,362.5,
// never 16,362.500000000002.
class Exact {
public:
    Exact() = default;
    template <std::integral I>
    Exact(I whole) : num_(whole) {}
    // A double would lose the decimal it stands for; fromDouble says what it does.
    Exact(double) = delete;

    // Within +-kMaxAmount (see inRange).
    bool inRange() const;

    // Plain decimal text: optional sign, digits, optional point and up to 18 decimals ("12",
    // "-0.34", "48125.000"). No exponent, no separators. Empty when malformed.
    static std::optional<Exact> parse(const QString& text);
    // The shortest decimal that reads back as `value` (0.34 stays 0.34); beyond 18 decimals it
    // is rounded half to even. Throws std::out_of_range for infinities, NaN and |value| >= 1e18.
    static Exact fromDouble(double value);

    Exact operator+(const Exact& o) const;
    Exact operator-(const Exact& o) const;
    Exact operator*(const Exact& o) const;
    Exact operator-() const;
    // Empty when the divisor is 0.
    std::optional<Exact> dividedBy(const Exact& divisor) const;

    bool isZero() const { return num_ == 0; }
    int sign() const { return num_ < 0 ? -1 : (num_ > 0 ? 1 : 0); }
    bool operator==(const Exact& o) const { return num_ == o.num_ && den_ == o.den_; }
    bool operator<(const Exact& o) const;

    // Decimal text without separators ("16362.5", "-3", "0.125"); a value that has no finite
    // decimal is printed to 6 places, rounded half to even.
    QString toString() const;
    double toDouble() const;

    // R: the nearest whole number, an exact half going to the even neighbour. Throws OutOfRange
    // when it does not fit 64 bits.
    qint64 roundHalfEven() const;
    // The whole part: the fraction dropped toward zero. Throws OutOfRange as roundHalfEven.
    qint64 wholePart() const;

private:
    Exact(__int128 num, __int128 den);
    __int128 num_ = 0;
    __int128 den_ = 1;  // always > 0, lowest terms
};

// VAT mode of a customer and a sales line: V added on top, N included in the price, X none.
enum class Vat { V, N, X };
// Exactly "V", "N" or "X"; empty otherwise.
std::optional<Vat> parseVat(const QString& letter);
QString vatLetter(Vat vat);

// Customer and site class: K, L government ("관수1", "관수2"), S, T private ("민수1", "민수2").
enum class CustomerClass { K, L, S, T };
std::optional<CustomerClass> parseClass(const QString& letter);
inline bool isGovernment(CustomerClass c) {
    return c == CustomerClass::K || c == CustomerClass::L;
}

struct Amounts {
    qint64 kum = 0;     // supply amount
    qint64 vatkum = 0;  // VAT
    qint64 hap = 0;     // total
    bool operator==(const Amounts&) const = default;
};

// The amount rule of a sales line, the one rule of the sales screen and the shipment closing:
//   V: kum = R(m3 x danga), vatkum = whole part of kum x 0.1, hap = kum + vatkum;
//   N: hap = R(m3 x danga), kum = R(hap / 1.1), vatkum = hap - kum;
//   X: kum = hap = R(m3 x danga), vatkum = 0.
// Throws OutOfRange when an amount passes kMaxAmount either way.
Amounts amountRule(Vat vat, const Exact& m3, const Exact& danga);
// The same for values read from the database.
Amounts amountRule(Vat vat, double m3, double danga);

// Amounts worked back from a typed total. V: kum = R(hap / 1.1), price unchanged. N: the same
// split and danga = R(hap / m3). X: kum = hap, vatkum = 0, danga = R(hap / m3). The price is
// emptied when m3 is 0.
struct TotalSplit {
    enum class Price { Unchanged, Set, Emptied };
    Amounts amounts;
    Price price = Price::Unchanged;
    qint64 danga = 0;  // when price is Set
};
TotalSplit amountsFromTotal(Vat vat, qint64 hap, const Exact& m3);

// What the price proposal of a product for a customer and site starts from.
struct PriceInput {
    CustomerClass customerClass = CustomerClass::S;
    Vat vat = Vat::V;
    Exact rate;       // the site's contract rate in percent
    QString julsa;    // the customer's truncation unit: "0", "1", "10" or "100"
    Exact kwanDanga;  // the product's government price G
    Exact saDanga;    // the product's private price P
    // The row's price and rate before the proposal; kept where the proposal leaves them (an
    // unknown truncation unit keeps the price; government customers and X keep the rate).
    std::optional<Exact> danga;
    std::optional<Exact> yul;
};

struct PriceProposal {
    std::optional<Exact> danga;
    std::optional<Exact> yul;  // empty when it cannot be computed (list price 0, no price)
};

// Government customers (K, L): the government price. Others by VAT letter: V base = P / 100 x r,
// N base = P x 1.1 / 100 x r, then by truncation unit "0" R(base), "1" tens, "10" hundreds,
// "100" thousands (whole part of base scaled down, times the unit); X: P. For private customers
// the rate is recomputed: V R(danga / P x 100), N R(danga / (P x 1.1) x 100), X kept.
PriceProposal proposePrice(const PriceInput& in);

// The rate stored with a sales line: 100 for government customers, otherwise R(danga / P x 100);
// empty when P is 0 or missing.
std::optional<qint64> rateFromPrice(CustomerClass customerClass, const Exact& danga,
                                    const std::optional<Exact>& saDanga);

// A daily truck rate spread over the truck's tickets: R(rate / tickets) each, the first ticket
// also taking the remainder so that the shares add up to the rate. No tickets, no shares.
std::vector<qint64> dailyShares(qint64 rate, int tickets);

}  // namespace mixdesk::money
