#pragma once

#include <QString>
#include <array>

#include "core/money.h"

namespace mixdesk {

class Database;

// The customer classes of the lines, in print order: 관수1 (K), 관수2 (L), 민수1 (S), 민수2 (T).
inline constexpr int kStandardYearClasses = 4;
inline constexpr std::array<const char*, kStandardYearClasses> kStandardYearClassLetters = {
    "K", "L", "S", "T"};

// What one class bought of the standard in a month or a year.
struct ClassSales {
    money::Exact m3;
    qint64 kum = 0, vatkum = 0, hap = 0;

    ClassSales& operator+=(const ClassSales& o);
};

// One month of the year: a line per class and the month's totals over the four classes.
struct StandardYearMonth {
    int month = 0;  // 1 to 12
    std::array<ClassSales, kStandardYearClasses> classes{};

    money::Exact tot1() const;  // quantity
    qint64 tot2() const;        // supply amount
    qint64 tot3() const;        // VAT
    qint64 tot4() const { return tot2() + tot3(); }
};

// The standard's sales of one year by month and class.
struct StandardYear {
    QString standard;
    int year = 0;
    int bookKind = 0;
    std::array<StandardYearMonth, 12> months{};
    std::array<ClassSales, kStandardYearClasses> classes{};  // the class's year

    // Under a class's total column the year shows its supply amount plus its VAT, not the
    // sum of the rows' totals.
    qint64 classYearTotal(int cls) const {
        return classes[size_t(cls)].kum + classes[size_t(cls)].vatkum;
    }
    money::Exact tot1() const;
    qint64 tot2() const;
    qint64 tot3() const;
    qint64 tot4() const { return tot2() + tot3(); }  // "총합계"
};

// Standard `standard`'s sales of `year` in the book (0 the sales book, 1 the tax book) by month
// and class, in one grouped query. Class T is counted only at data levels Q and R; at any other
// level its lines stay 0 and out of the totals.
StandardYear standardYear(Database& db, const QString& standard, int year, int bookKind,
                          const QString& loginLevel);

// True when some product has this standard.
bool standardKnown(Database& db, const QString& standard);

}  // namespace mixdesk
