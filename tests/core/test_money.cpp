/*
 * Tests the exact decimal type and the money rules built on it with Qt Test. The rules covered are
 * half-to-even rounding, splitting quantity times price into kum, vatkum and hap for VAT codes V,
 * N and X, refusing amounts too large for a double column, the reverse split from a total, price
 * and rate proposals, daily shares, and the command-line amount and price commands. Most checks
 * are data-driven: each slot ending in _data builds a table of named rows, and the slot of the
 * same name reads one row at a time with QFETCH. No slot depends on another, so rows can be added
 * to any table on their own.
 */
#include <QTest>

#include "core/codes.h"
#include "core/money.h"
#include "support/test_database.h"

using namespace mixdesk;
using money::Exact;

namespace {
// Unwraps the parse result without checking it, so it is used only on literals that are known to
// parse.
Exact dec(const char* text) {
    return *Exact::parse(QString::fromLatin1(text));
}
}  // namespace

// QtTest runs each private slot as a test function, and a slot named foo_data supplies the rows
// that slot foo then runs once per row.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void exactDecimals_data();
    void exactDecimals();
    void roundingAndWholePart_data();
    void roundingAndWholePart();
    void malformedDecimalsAreRefused();
    void amountRule_data();
    void amountRule();
    void outOfRangeIsAnError_data();
    void outOfRangeIsAnError();
    void storedDoublesGiveTheDecimalTheyStandFor();
    void theStoredAmountRange_data();
    void theStoredAmountRange();
    void amountsFromTotal_data();
    void amountsFromTotal();
    void priceProposal_data();
    void priceProposal();
    void rateFromPrice_data();
    void rateFromPrice();
    void dailyShares_data();
    void dailyShares();
    void zeroPadAndFiveMonths();
    void cliAmountAndPrice_data();
    void cliAmountAndPrice();
};

// Printing normalises the text it was parsed from: trailing zeros, a plus sign and the sign of
// zero are dropped, and a leading point gains a 0. Eighteen fractional places are kept, which is
// the most a parse accepts.
void TestMoney::exactDecimals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("whole") << "48125"
                           << "48125";
    QTest::newRow("hundredths") << "0.34"
                                << "0.34";
    QTest::newRow("trailing zeros") << "48125.000"
                                    << "48125";
    QTest::newRow("negative") << "-6.25"
                              << "-6.25";
    QTest::newRow("plus sign") << "+7.5"
                               << "7.5";
    QTest::newRow("point first") << ".5"
                                 << "0.5";
    QTest::newRow("minus zero") << "-0"
                                << "0";
    QTest::newRow("eighteen places") << "0.000000000000000001"
                                     << "0.000000000000000001";
}

void TestMoney::exactDecimals() {
    QFETCH(QString, text);
    QFETCH(QString, printed);
    // parse returns an empty result on refusal, so the check comes before the dereference.
    const auto v = Exact::parse(text);
    QVERIFY(v);
    QCOMPARE(v->toString(), printed);
}

// rounded is half to even and whole truncates toward zero. For example, 6.25 x 71230 is exactly
// 445187.5, which rounds to the even 445188 while its whole part is 445187.
void TestMoney::roundingAndWholePart_data() {
    QTest::addColumn<QString>("product");  // "a*b" of exact decimals
    QTest::addColumn<qint64>("rounded");
    QTest::addColumn<qint64>("whole");
    // Binary floating point gives 16362.500000000002 and rounds up; the exact half goes to even.
    QTest::newRow("0.34 x 48125") << "0.34*48125" << qint64(16362) << qint64(16362);
    // Binary floating point gives 11.499999999999998 and rounds down.
    QTest::newRow("1.15 x 10") << "1.15*10" << qint64(12) << qint64(11);
    QTest::newRow("half to even down") << "2.5*1" << qint64(2) << qint64(2);
    QTest::newRow("half to even up") << "3.5*1" << qint64(4) << qint64(3);
    QTest::newRow("negative half") << "-2.5*1" << qint64(-2) << qint64(-2);
    // Only an exact half goes to even: -2.51 is past the half and rounds away to -3, while its
    // whole part truncates toward zero to -2.
    QTest::newRow("negative above half") << "-2.51*1" << qint64(-3) << qint64(-2);
    QTest::newRow("just below half") << "0.4999*1" << qint64(0) << qint64(0);
    QTest::newRow("6.25 x 71230") << "6.25*71230" << qint64(445188) << qint64(445187);
}

void TestMoney::roundingAndWholePart() {
    QFETCH(QString, product);
    QFETCH(qint64, rounded);
    QFETCH(qint64, whole);
    // The product column holds exactly two factors around one '*'; the product is formed as an
    // exact decimal, so no binary error enters before rounding.
    const QStringList f = product.split('*');
    const Exact v = *Exact::parse(f[0]) * *Exact::parse(f[1]);
    QCOMPARE(v.roundHalfEven(), rounded);
    QCOMPARE(v.wholePart(), whole);
}

// Refused inputs include a sign or point with no digits, a grouping comma, an exponent, stray or
// leading characters, a second point and a nineteenth fractional place.
void TestMoney::malformedDecimalsAreRefused() {
    for (const char* bad : {"", "-", ".", "1,000", "1e3", "12a", "1.2.3", " 1",
                            "0.0000000000000000001", "1234567890123456789"})
        QVERIFY2(!Exact::parse(QString::fromLatin1(bad)), bad);
    // Division by the default value yields an empty result rather than throwing, while an infinite
    // double throws std::out_of_range.
    QVERIFY(!Exact(5).dividedBy(Exact()));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Exact::fromDouble(qInf()));
}

// For V, vatkum is the whole part of a tenth of kum and hap is their sum. For N, hap is the
// rounded product and kum, vatkum are split out of it. For X, vatkum is always 0.
void TestMoney::amountRule_data() {
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("m3");
    QTest::addColumn<QString>("danga");
    QTest::addColumn<qint64>("kum");
    QTest::addColumn<qint64>("vatkum");
    QTest::addColumn<qint64>("hap");
    QTest::newRow("V 7.5 x 68000") << "V"
                                   << "7.5"
                                   << "68000" << qint64(510000) << qint64(51000) << qint64(561000);
    // 6.25 x 71230 = 445187.5 goes to the even 445188; a tenth is 44518.8, cut to 44518, giving
    // 489706.
    QTest::newRow("V half to even, VAT cut")
        << "V"
        << "6.25"
        << "71230" << qint64(445188) << qint64(44518) << qint64(489706);
    QTest::newRow("V 0.34 x 48125") << "V"
                                    << "0.34"
                                    << "48125" << qint64(16362) << qint64(1636) << qint64(17998);
    QTest::newRow("V 1 x 61111") << "V"
                                 << "1"
                                 << "61111" << qint64(61111) << qint64(6111) << qint64(67222);
    // A negative quantity mirrors the sale exactly, since the VAT cut truncates toward zero:
    // -44518.8 becomes -44518.
    QTest::newRow("V return") << "V"
                              << "-6.25"
                              << "71230" << qint64(-445188) << qint64(-44518) << qint64(-489706);
    QTest::newRow("N 6 x 74800") << "N"
                                 << "6"
                                 << "74800" << qint64(408000) << qint64(40800) << qint64(448800);
    // Here hap stays the rounded product 10001 and kum is 9092, leaving 909 as vatkum so that the
    // two sum back to hap.
    QTest::newRow("N 1 x 10001") << "N"
                                 << "1"
                                 << "10001" << qint64(9092) << qint64(909) << qint64(10001);
    QTest::newRow("N 6.5 x 55000") << "N"
                                   << "6.5"
                                   << "55000" << qint64(325000) << qint64(32500) << qint64(357500);
    // q x p = 16362.5: the total is taken to even first, then split.
    QTest::newRow("N 0.34 x 48125") << "N"
                                    << "0.34"
                                    << "48125" << qint64(14875) << qint64(1487) << qint64(16362);
    QTest::newRow("X 3 x 50000") << "X"
                                 << "3"
                                 << "50000" << qint64(150000) << qint64(0) << qint64(150000);
    // The exact product 11.5 rounds to the even 12, where binary arithmetic would give
    // 11.499999999999998 and round to 11.
    QTest::newRow("X 1.15 x 10") << "X"
                                 << "1.15"
                                 << "10" << qint64(12) << qint64(0) << qint64(12);
    QTest::newRow("zero quantity") << "V"
                                   << "0"
                                   << "71230" << qint64(0) << qint64(0) << qint64(0);
}

void TestMoney::amountRule() {
    QFETCH(QString, vat);
    QFETCH(QString, m3);
    QFETCH(QString, danga);
    QFETCH(qint64, kum);
    QFETCH(qint64, vatkum);
    QFETCH(qint64, hap);
    // Amounts compares as the ordered triple kum, vatkum, hap.
    const money::Amounts expected{kum, vatkum, hap};
    const money::Vat v = *money::parseVat(vat);
    QCOMPARE(money::amountRule(v, *Exact::parse(m3), *Exact::parse(danga)), expected);
    // Stored columns are doubles; they must give the same amounts.
    QCOMPARE(money::amountRule(v, m3.toDouble(), danga.toDouble()), expected);
}

// Results past the range of whole won are refused, naming the value, never wrapped.
void TestMoney::outOfRangeIsAnError_data() {
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("m3");
    QTest::addColumn<QString>("danga");
    QTest::addColumn<QString>("named");
    // 100000 x 100000000000000 = 10^19, past the largest signed 64-bit value of about 9.22 x
    // 10^18; the error names the exact product.
    QTest::newRow("past 64 bits") << "V"
                                  << "100000"
                                  << "100000000000000"
                                  << "10000000000000000000";
    QTest::newRow("past 64 bits, negative") << "X"
                                            << "-100000"
                                            << "100000000000000"
                                            << "-10000000000000000000";
    // Fits 64 bits, but the VAT added on top does not fit what a double stores exactly.
    QTest::newRow("VAT on top") << "V"
                                << "1"
                                << "9000000000000000"
                                << "9900000000000000";
    // For N, 10 x 900000000000000000 = 9 x 10^18 still fits 64 bits but lies far past 2^53 - 1, so
    // the total itself is refused.
    QTest::newRow("included") << "N"
                              << "10"
                              << "900000000000000000"
                              << "9000000000000000000";
}

// Both the message text and the value the exception carries are checked, so the refusal is
// reported with the decimal that overflowed.
void TestMoney::outOfRangeIsAnError() {
    QFETCH(QString, vat);
    QFETCH(QString, m3);
    QFETCH(QString, danga);
    QFETCH(QString, named);
    try {
        money::amountRule(*money::parseVat(vat), *Exact::parse(m3), *Exact::parse(danga));
        QFAIL("an amount out of range was returned");
    } catch (const money::OutOfRange& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("out of range"), e.what());
        QCOMPARE(e.value(), named);
    }
    // A factor of a million pushes every row past 64 bits, so roundHalfEven itself must throw
    // OutOfRange before any VAT rule runs.
    QVERIFY_THROWS_EXCEPTION(
        money::OutOfRange,
        (*Exact::parse(m3) * *Exact::parse(danga) * Exact(1000000)).roundHalfEven());
}

// Every amount of every book stays within 2^53 - 1 either way, where a double column still
// holds the whole won typed; a stored value past it is read as "none", never as a wrong number.
void TestMoney::theStoredAmountRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("inRange");
    // 2^53 - 1 = 9007199254740991 is the largest whole number below which every integer has an
    // exact double.
    QTest::newRow("largest") << "9007199254740991" << true;
    QTest::newRow("smallest") << "-9007199254740991" << true;
    QTest::newRow("one past") << "9007199254740992" << false;
    QTest::newRow("one below") << "-9007199254740992" << false;
    QTest::newRow("largest 64-bit") << "9223372036854775807" << false;
    // This text has no integer form, so the 64-bit check is skipped. Its double rounds to 2^53,
    // which storedWon must read as none.
    QTest::newRow("a fraction past") << "9007199254740991.5" << false;
}

void TestMoney::theStoredAmountRange() {
    QFETCH(QString, typed);
    QFETCH(bool, inRange);
    const Exact v = *Exact::parse(typed);
    // The same limit is checked three ways: on the exact decimal, on a 64-bit integer, and on the
    // double a column would hold.
    QCOMPARE(v.inRange(), inRange);
    bool ok = false;
    const qint64 whole = typed.toLongLong(&ok);
    if (ok) QCOMPARE(money::inRange(whole), inRange);
    const std::optional<qint64> stored = money::storedWon(typed.toDouble());
    QCOMPARE(stored.has_value(), inRange);
    if (inRange) QCOMPARE(*stored, whole);
    // A refusal message begins with the given label, a space, the typed text and a colon, so it
    // can be shown as one line per field.
    QVERIFY(money::rangeRefusal("현금", typed).startsWith("현금 " + typed + ": "));
}

// fromDouble takes the shortest decimal that reads back as the same double, not its full binary
// expansion: 0.34 stays 0.34, and 2.675 stays 2.675 although its double lies just below it.
void TestMoney::storedDoublesGiveTheDecimalTheyStandFor() {
    QCOMPARE(Exact::fromDouble(0.34), dec("0.34"));
    QCOMPARE(Exact::fromDouble(0.1 + 0.2).toString(), QString("0.30000000000000004"));
    QCOMPARE(Exact::fromDouble(-1234.5), dec("-1234.5"));
    // Leftovers of floating-point sums keep at most 18 places.
    QCOMPARE(Exact::fromDouble(0.1 + 0.2 - 0.3).toString(), QString("0.000000000000000056"));
    // A value below the eighteenth place becomes zero instead of an error.
    QCOMPARE(Exact::fromDouble(1e-30), Exact());
    // Short decimals, found without text, are the same as read from their text.
    for (const char* text : {"0.1", "0.3", "-0.005", "12.345", "1.0001", "123456.78", "999999999.5",
                             "0.0625", "7.25", "-3.999", "0.00005", "2.675"})
        QCOMPARE(Exact::fromDouble(QString::fromLatin1(text).toDouble()), dec(text));
    QCOMPARE(Exact::fromDouble(1.1 * 1.1).toString(), QString("1.2100000000000002"));
    // VAT codes are a single uppercase letter; lowercase or longer text is refused.
    QVERIFY(!money::parseVat("v"));
    QVERIFY(!money::parseVat("VN"));
}

// amountsFromTotal works back from hap. V leaves the price unchanged. N and X set it to hap
// divided by the quantity, rounded half to even, so 16362 / 0.34 = 48123.53 becomes 48124. A zero
// quantity empties the price instead of dividing.
void TestMoney::amountsFromTotal_data() {
    QTest::addColumn<QString>("vat");
    QTest::addColumn<qint64>("hap");
    QTest::addColumn<QString>("m3");
    QTest::addColumn<qint64>("kum");
    QTest::addColumn<qint64>("vatkum");
    QTest::addColumn<int>("price");  // TotalSplit::Price
    QTest::addColumn<qint64>("danga");
    using P = money::TotalSplit::Price;
    QTest::newRow("V keeps the price") << "V" << qint64(561000) << "7.5" << qint64(510000)
                                       << qint64(51000) << int(P::Unchanged) << qint64(0);
    QTest::newRow("N") << "N" << qint64(448800) << "6" << qint64(408000) << qint64(40800)
                       << int(P::Set) << qint64(74800);
    // 16362 split for N gives kum 14875 and vatkum 1487, the same split amountRule makes after
    // rounding 16362.5.
    QTest::newRow("N price rounded") << "N" << qint64(16362) << "0.34" << qint64(14875)
                                     << qint64(1487) << int(P::Set) << qint64(48124);
    QTest::newRow("N no quantity") << "N" << qint64(10001) << "0" << qint64(9092) << qint64(909)
                                   << int(P::Emptied) << qint64(0);
    QTest::newRow("X") << "X" << qint64(150000) << "3" << qint64(150000) << qint64(0) << int(P::Set)
                       << qint64(50000);
    QTest::newRow("X no quantity") << "X" << qint64(150000) << "0" << qint64(150000) << qint64(0)
                                   << int(P::Emptied) << qint64(0);
    // 2.5 won per m3 goes to even.
    QTest::newRow("X half price") << "X" << qint64(5) << "2" << qint64(5) << qint64(0)
                                  << int(P::Set) << qint64(2);
}

void TestMoney::amountsFromTotal() {
    QFETCH(QString, vat);
    QFETCH(qint64, hap);
    QFETCH(QString, m3);
    QFETCH(qint64, kum);
    QFETCH(qint64, vatkum);
    QFETCH(int, price);
    QFETCH(qint64, danga);
    const money::TotalSplit s =
        money::amountsFromTotal(*money::parseVat(vat), hap, *Exact::parse(m3));
    QCOMPARE(s.amounts, (money::Amounts{kum, vatkum, hap}));
    QCOMPARE(int(s.price), price);
    // danga is compared only when a price was set, because it holds nothing meaningful for
    // Unchanged or Emptied.
    if (s.price == money::TotalSplit::Price::Set) QCOMPARE(s.danga, danga);
}

// In these rows julsa picks a cut of the proposed price. For 61234 x 95% = 58172.3, unit 0 rounds
// to 58172, unit 1 cuts to 58170, unit 10 to 58100 and unit 100 to 58000. yul is then recomputed
// from the resulting price against sa.
void TestMoney::priceProposal_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("julsa");
    QTest::addColumn<QString>("kwan");
    QTest::addColumn<QString>("sa");
    QTest::addColumn<QString>("before");  // the row's price before the proposal, "" for none
    QTest::addColumn<QString>("danga");   // "" for empty
    QTest::addColumn<QString>("yul");     // "" for empty
    QTest::newRow("V 95% unit 10 exact") << "S"
                                         << "V"
                                         << "95"
                                         << "10"
                                         << "0"
                                         << "60000"
                                         << ""
                                         << "57000"
                                         << "95";
    QTest::newRow("V 95% unit 10 cut") << "S"
                                       << "V"
                                       << "95"
                                       << "10"
                                       << "0"
                                       << "61234"
                                       << ""
                                       << "58100"
                                       << "95";
    QTest::newRow("V 95% unit 0 rounded") << "T"
                                          << "V"
                                          << "95"
                                          << "0"
                                          << "0"
                                          << "61234"
                                          << ""
                                          << "58172"
                                          << "95";
    QTest::newRow("V 95% unit 1 tens") << "S"
                                       << "V"
                                       << "95"
                                       << "1"
                                       << "0"
                                       << "61234"
                                       << ""
                                       << "58170"
                                       << "95";
    QTest::newRow("V 95% unit 100 thousands") << "S"
                                              << "V"
                                              << "95"
                                              << "100"
                                              << "0"
                                              << "61234"
                                              << ""
                                              << "58000"
                                              << "95";
    // 45 x 50% = 22.5 rounds to the even 22, and 22 / 45 = 48.9% gives yul 49.
    QTest::newRow("V base half to even") << "S"
                                         << "V"
                                         << "50"
                                         << "0"
                                         << "0"
                                         << "45"
                                         << ""
                                         << "22"
                                         << "49";
    // 60000 x 97.5% = 58500 exactly, and the rate 97.5 itself rounds to the even 98.
    QTest::newRow("V fractional rate") << "S"
                                       << "V"
                                       << "97.5"
                                       << "0"
                                       << "0"
                                       << "60000"
                                       << ""
                                       << "58500"
                                       << "98";
    // For N the proposal includes VAT: 50000 at 100% becomes 55000.
    QTest::newRow("N 100% unit 0") << "S"
                                   << "N"
                                   << "100"
                                   << "0"
                                   << "0"
                                   << "50000"
                                   << ""
                                   << "55000"
                                   << "100";
    QTest::newRow("N 90% unit 10") << "S"
                                   << "N"
                                   << "90"
                                   << "10"
                                   << "0"
                                   << "61234"
                                   << ""
                                   << "60600"
                                   << "90";
    // For X the list price is proposed unchanged, while the given rate is kept.
    QTest::newRow("X list price, rate kept") << "S"
                                             << "X"
                                             << "95"
                                             << "10"
                                             << "0"
                                             << "61234"
                                             << ""
                                             << "61234"
                                             << "95";
    // Classes K and L take the kwan price whatever the VAT code or unit, keeping the given rate.
    QTest::newRow("K government price") << "K"
                                        << "V"
                                        << "95"
                                        << "10"
                                        << "58000"
                                        << "61234"
                                        << ""
                                        << "58000"
                                        << "95";
    QTest::newRow("L any VAT") << "L"
                               << "N"
                               << "95"
                               << "0"
                               << "58000"
                               << "61234"
                               << ""
                               << "58000"
                               << "95";
    // A zero list price gives a zero price and no rate, since the rate would divide by it.
    QTest::newRow("zero list price") << "S"
                                     << "V"
                                     << "95"
                                     << "0"
                                     << "0"
                                     << "0"
                                     << ""
                                     << "0"
                                     << "";
    // An unknown unit leaves the row's earlier price in place and recomputes yul from it: 57000 /
    // 61234 = 93.1% gives 93.
    QTest::newRow("unknown unit keeps price") << "S"
                                              << "V"
                                              << "95"
                                              << "5"
                                              << "0"
                                              << "61234"
                                              << "57000"
                                              << "57000"
                                              << "93";
    QTest::newRow("unknown unit, no price") << "S"
                                            << "V"
                                            << "95"
                                            << "5"
                                            << "0"
                                            << "61234"
                                            << ""
                                            << ""
                                            << "";
}

void TestMoney::priceProposal() {
    QFETCH(QString, kind);
    QFETCH(QString, vat);
    QFETCH(QString, rate);
    QFETCH(QString, julsa);
    QFETCH(QString, kwan);
    QFETCH(QString, sa);
    QFETCH(QString, before);
    QFETCH(QString, danga);
    QFETCH(QString, yul);
    money::PriceInput in;
    in.customerClass = *money::parseClass(kind);
    in.vat = *money::parseVat(vat);
    in.rate = *Exact::parse(rate);
    in.julsa = julsa;
    in.kwanDanga = *Exact::parse(kwan);
    in.saDanga = *Exact::parse(sa);
    if (!before.isEmpty()) in.danga = Exact::parse(before);
    // yul starts as the input rate, so a row that keeps the rate can be told apart from one that
    // recomputes it.
    in.yul = in.rate;
    const money::PriceProposal p = money::proposePrice(in);
    // An empty result is compared as an empty string, matching the "" entries in the table.
    QCOMPARE(p.danga ? p.danga->toString() : QString(), danga);
    QCOMPARE(p.yul ? p.yul->toString() : QString(), yul);
}

// The rate is the price as a percentage of the list price, rounded half to even. K and L always
// give 100 even without a list price. A zero or missing list price gives no rate.
void TestMoney::rateFromPrice_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("danga");
    QTest::addColumn<QString>("sa");  // "" when the product has no price
    QTest::addColumn<qint64>("yul");  // -1 for empty
    QTest::newRow("private 60000 of 80000") << "S"
                                            << "60000"
                                            << "80000" << qint64(75);
    QTest::newRow("government") << "K"
                                << "60000"
                                << "80000" << qint64(100);
    QTest::newRow("government without list price") << "L"
                                                   << "60000"
                                                   << "" << qint64(100);
    QTest::newRow("rounded") << "T"
                             << "58100"
                             << "61234" << qint64(95);
    // 25 / 200 = 12.5% goes to the even 12.
    QTest::newRow("half to even") << "S"
                                  << "25"
                                  << "200" << qint64(12);
    QTest::newRow("zero list price") << "S"
                                     << "60000"
                                     << "0" << qint64(-1);
    QTest::newRow("no list price") << "S"
                                   << "60000"
                                   << "" << qint64(-1);
}

void TestMoney::rateFromPrice() {
    QFETCH(QString, kind);
    QFETCH(QString, danga);
    QFETCH(QString, sa);
    QFETCH(qint64, yul);
    const std::optional<Exact> list = sa.isEmpty() ? std::nullopt : Exact::parse(sa);
    const auto r = money::rateFromPrice(*money::parseClass(kind), *Exact::parse(danga), list);
    // -1 stands in for an empty result, so the table can stay qint64.
    QCOMPARE(r.value_or(-1), yul);
}

// Every share but the first is rate divided by tickets, rounded half to even, and the first takes
// what remains, so the shares always sum to the rate. For 100000 over 3, each later share is 33333
// and the first is 33334.
void TestMoney::dailyShares_data() {
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<QList<qint64>>("shares");
    QTest::newRow("three tickets") << qint64(100000) << 3 << QList<qint64>{33334, 33333, 33333};
    QTest::newRow("half to even") << qint64(10) << 4 << QList<qint64>{4, 2, 2, 2};
    // 7 / 2 = 3.5 rounds to the even 4, leaving 3 for the first share.
    QTest::newRow("half rounds up to even") << qint64(7) << 2 << QList<qint64>{3, 4};
    QTest::newRow("one ticket") << qint64(85000) << 1 << QList<qint64>{85000};
    QTest::newRow("no rate") << qint64(0) << 2 << QList<qint64>{0, 0};
    // No tickets gives an empty list instead of dividing by zero.
    QTest::newRow("no tickets") << qint64(100000) << 0 << QList<qint64>{};
}

void TestMoney::dailyShares() {
    QFETCH(qint64, rate);
    QFETCH(int, tickets);
    QFETCH(QList<qint64>, shares);
    const std::vector<qint64> got = money::dailyShares(rate, tickets);
    QCOMPARE(QList<qint64>(got.begin(), got.end()), shares);
}

// zero_pad pads on the left to the width and keeps only the last characters when the text is
// longer. five_months joins five year-month strings counting back from the given month across year
// ends, 7 characters each.
void TestMoney::zeroPadAndFiveMonths() {
    QCOMPARE(codes::zero_pad("7", 3), QString("007"));
    QCOMPARE(codes::zero_pad("1234", 3), QString("234"));
    QCOMPARE(codes::zero_pad("", 2), QString("00"));
    QCOMPARE(codes::zero_pad("12", 2), QString("12"));
    QCOMPARE(codes::five_months("2001", "02"), QString("2001-022001-012000-122000-112000-10"));
    QCOMPARE(codes::five_months("2024", "12"), QString("2024-122024-112024-102024-092024-08"));
    QCOMPARE(codes::five_months("2024", "12").size(), 35);
}

// A good command prints kum vatkum hap, or a price and a rate with "-" for no rate, and exits 0. A
// refused one exits 2, prints nothing on standard output and explains on standard error.
void TestMoney::cliAmountAndPrice_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::newRow("amount V") << QStringList{"amount", "--vat",   "V",    "--m3",
                                             "6.25",   "--price", "71230"}
                              << 0 << "445188 44518 489706\n";
    QTest::newRow("amount half to even")
        << QStringList{"amount", "--vat", "X", "--m3", "0.34", "--price", "48125"} << 0
        << "16362 0 16362\n";
    QTest::newRow("amount N") << QStringList{"amount", "--vat",   "N",    "--m3",
                                             "1",      "--price", "10001"}
                              << 0 << "9092 909 10001\n";
    QTest::newRow("amount unknown VAT")
        << QStringList{"amount", "--vat", "Z", "--m3", "1", "--price", "1"} << 2 << "";
    QTest::newRow("amount bad quantity")
        << QStringList{"amount", "--vat", "V", "--m3", "1,5", "--price", "1"} << 2 << "";
    QTest::newRow("amount missing price")
        << QStringList{"amount", "--vat", "V", "--m3", "1"} << 2 << "";
    QTest::newRow("amount out of range")
        << QStringList{"amount", "--vat", "V", "--m3", "100000", "--price", "100000000000000"} << 2
        << "";
    QTest::newRow("price private")
        << QStringList{"price",   "--class", "S",      "--vat", "V",    "--rate", "95",
                       "--julsa", "10",      "--kwan", "0",     "--sa", "61234"}
        << 0 << "58100 95\n";
    QTest::newRow("price zero list")
        << QStringList{"price",   "--class", "T",      "--vat", "N",    "--rate", "95",
                       "--julsa", "0",       "--kwan", "0",     "--sa", "0"}
        << 0 << "0 -\n";
    QTest::newRow("price government")
        << QStringList{"price",   "--class", "K",      "--vat", "X",    "--rate", "100",
                       "--julsa", "0",       "--kwan", "58000", "--sa", "61234"}
        << 0 << "58000 100\n";
    // Through the command line an unknown unit with no earlier price is an error, where
    // proposePrice returns empty values.
    QTest::newRow("price bad unit")
        << QStringList{"price",   "--class", "S",      "--vat", "V",    "--rate", "95",
                       "--julsa", "5",       "--kwan", "0",     "--sa", "61234"}
        << 2 << "";
    QTest::newRow("price bad class")
        << QStringList{"price",   "--class", "G",      "--vat", "V",    "--rate", "95",
                       "--julsa", "0",       "--kwan", "0",     "--sa", "61234"}
        << 2 << "";
}

void TestMoney::cliAmountAndPrice() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    // These commands touch no database.
    const test::CliResult r = test::runCli("sqlite:/nonexistent/never-opened.db", args);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, out);
    // Every refused command must say why on standard error, not fail silently.
    if (exitCode == 2) QVERIFY(!r.err.trimmed().isEmpty());
    // The out-of-range row must name the same exact product, 10^19, that amountRule reports.
    if (QTest::currentDataTag() == QByteArray("amount out of range"))
        QVERIFY2(r.err.contains("out of range") && r.err.contains("10000000000000000000"),
                 qPrintable(r.err));
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
