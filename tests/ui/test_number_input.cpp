/*
 * Checks the shared parser that turns typed text into exact decimal values and the refusal
 * messages built from it. Each data table feeds its same-named test slot row by row. The value
 * column holds the exact decimal text that toString must give back, which is only compared when
 * the input parses. A third test checks how many decimals a display format allows.
 */
#include <QTest>

#include "ui/number_input.h"

using namespace mixdesk;

// The one reading of typed numbers that every screen shares.
class TestNumberInput : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("value");  // exact decimal text
        // Blank or space-only input reads as zero, not as a refusal, so an empty field always has
        // a value.
        QTest::newRow("empty is zero") << "" << true << "0";
        QTest::newRow("spaces only") << "   " << true << "0";
        QTest::newRow("grouped") << "1,234,567.25" << true << "1234567.25";
        QTest::newRow("spaces around") << " 97.5 " << true << "97.5";
        QTest::newRow("negative") << "-5,000" << true << "-5000";
        QTest::newRow("exact tenth") << "0.1" << true << "0.1";
        // Any character outside digits, sign, point and correctly placed commas refuses the whole
        // text rather than being dropped.
        QTest::newRow("letter O for zero") << "9O.5" << false << "";
        QTest::newRow("Korean unit") << "95퍼" << false << "";
        QTest::newRow("unit letter") << "12t" << false << "";
        // A comma is read only as a thousands separator in groups of three, so "9,5" and "12,34"
        // are refused instead of being taken as 9.5 or 1234.
        QTest::newRow("comma for a point") << "9,5" << false << "";
        QTest::newRow("groups of two") << "12,34" << false << "";
        QTest::newRow("comma after the point") << "1.234,5" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("sign alone") << "-" << false << "";
        QTest::newRow("space inside") << "1 000" << false << "";
    }
    void parse() {
        QFETCH(QString, typed);
        QFETCH(bool, number);
        QFETCH(QString, value);
        const std::optional<money::Exact> v = parseNumber(typed);
        QCOMPARE(v.has_value(), number);
        if (v) QCOMPARE(v->toString(), value);
    }

    void refusals_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // The label's inner spaces are dropped, and the particle follows the last syllable: "율"
        // has a final consonant and gets "을", "가" ends in a vowel and gets "를", and a non-Korean
        // label gets both forms.
        QTest::newRow("final consonant") << "계   약   율" << 2 << "x"
                                         << "계약율을 숫자로 입력하시오.";
        QTest::newRow("vowel ending") << "단가" << 0 << "x"
                                      << "단가를 숫자로 입력하시오.";
        QTest::newRow("not Korean") << "W/C(%)" << 2 << "x"
                                    << "W/C(%)을(를) 숫자로 입력하시오.";
        QTest::newRow("whole only") << "적재량" << 0 << "6.5"
                                    << "적재량을 소수점 없이 입력하시오.";
        // Decimals are counted after trailing zeros are dropped, so "6.00" passes a whole-number
        // field while "6.5" does not.
        QTest::newRow("trailing zeros are no decimals") << "적재량" << 0 << "6.00"
                                                        << "";
        QTest::newRow("too many decimals") << "계약율" << 2 << "95.125"
                                           << "계약율을 소수 2자리까지 입력하시오.";
        QTest::newRow("below zero") << "계약율" << 2 << "-1"
                                    << "계약율을 0 이상으로 입력하시오.";
        QTest::newRow("fine") << "계약율" << 2 << "1,234.25"
                              << "";
    }
    void refusals() {
        QFETCH(QString, label);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // The empty string means the text is accepted; the third option value is false in every
        // row here.
        QCOMPARE(numberRefusal(typed, {label, decimals, false}), refusal);
    }

    void decimalsOfAFormat() {
        // The allowed decimals count both "#" and "0" after the point, so optional and fixed
        // digits give the same 2.
        QCOMPARE(formatDecimals("#,##0"), 0);
        QCOMPARE(formatDecimals("#,##0.##"), 2);
        QCOMPARE(formatDecimals("#,##0.00"), 2);
    }
};

QTEST_GUILESS_MAIN(TestNumberInput)
#include "test_number_input.moc"
