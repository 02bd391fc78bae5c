#pragma once

#include <QString>
#include <array>
#include <cmath>
#include <map>

#include "report/formats.h"

namespace mixdesk {

class Database;

// The day, month-to-date and year-to-date figures of the daily management reports, read from
// the sales book (r_mast) and the receipts book (r_ipkum) in one grouped pass each over the
// year to the date, split by customer class (kawn_sa).
namespace daily {

enum Period { Day = 0, Month = 1, Year = 2 };

// A stored amount in whole won (sums of stored amounts come back as doubles).
inline qint64 won(double v) {
    return qint64(std::llround(v));
}

struct SalesSums {
    report::Decimal m3{0, 3};
    qint64 kum = 0, vatkum = 0, hap = 0;
    SalesSums& operator+=(const SalesSums& o);
};

struct ReceiptSums {
    qint64 hyun = 0, au = 0, gi = 0, hal = 0, dea = 0;
    ReceiptSums& operator+=(const ReceiptSums& o);
    // Cash, bills, bank, discount and transfer: what pays a receivable.
    qint64 paid() const { return hyun + au + gi + hal + dea; }
};

template <class T>
using ByPeriod = std::array<T, 3>;

// Keyed by class; a row without a class is filed under "".
std::map<QString, ByPeriod<SalesSums>> salesByClass(Database& db, const QString& date);
std::map<QString, ByPeriod<ReceiptSums>> receiptsByClass(Database& db, const QString& date);

// Whether the data level shows a class: "P" all but 'T', "R" only 'T', others all.
bool levelShows(const QString& loginLevel, const QString& kawnSa);

// Adds up the classes that `take` accepts.
template <class T, class Take>
ByPeriod<T> addClasses(const std::map<QString, ByPeriod<T>>& byClass, Take take) {
    ByPeriod<T> out{};
    for (const auto& [cls, sums] : byClass)
        if (take(cls))
            for (int p = 0; p < 3; ++p) out[size_t(p)] += sums[size_t(p)];
    return out;
}

// The receivables and prepayments of the day: every site with misu 'H' or 'T' that the level
// shows, its balance through the date on the sales book; above 0 a receivable, else a
// prepayment, of the government side when the site's class is 'K'.
struct BalanceSplit {
    qint64 govReceivable = 0, govPrepaid = 0, privReceivable = 0, privPrepaid = 0;
    // As the reports print them: rows prepaid, receivable, both; columns government, private,
    // all.
    std::array<std::array<qint64, 3>, 3> grid() const {
        const qint64 gov = govPrepaid + govReceivable, priv = privPrepaid + privReceivable;
        return {{{govPrepaid, privPrepaid, govPrepaid + privPrepaid},
                 {govReceivable, privReceivable, govReceivable + privReceivable},
                 {gov, priv, gov + priv}}};
    }
};
BalanceSplit balanceSplit(Database& db, const QString& firstMisuDate, const QString& loginLevel,
                          const QString& date);

}  // namespace daily
}  // namespace mixdesk
