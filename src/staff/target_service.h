#pragma once

#include <QString>
#include <vector>

#include "core/money.h"

namespace mixdesk {

class Database;
struct Session;

// Targets of a month: quantity in m³, collections and sales amount in won.
struct Target {
    money::Exact m3;
    qint64 kum = 0;     // collections
    qint64 pankum = 0;  // sales amount (with VAT)
    bool operator==(const Target&) const = default;
};

// What the books hold for a month: sales from r_mast (m3, hap), collections from r_ipkum (cash,
// bills, deposits, discounts and transfers; income `lee` is not a collection).
struct Actual {
    money::Exact m3;
    qint64 pankum = 0;
    qint64 kum = 0;
    bool operator==(const Actual&) const = default;
};

// actual / target x 100; 0 when the target is 0.
money::Exact achievement(const money::Exact& actual, const money::Exact& target);

// One line of the comparison: a month of one salesperson, or a salesperson in one month.
struct TargetLine {
    QString key;   // month '01'..'12', or the salesperson code
    QString name;  // salesperson name (month overview only)
    Target target;
    Actual actual;
    money::Exact ul1() const { return achievement(actual.m3, target.m3); }
    money::Exact ul2() const { return achievement(actual.kum, target.kum); }
    money::Exact ul3() const { return achievement(actual.pankum, target.pankum); }
};

// One month of the business place's plan: public sector (관수, class K) and private sector (민수,
// every other class, L included).
struct PlanMonth {
    QString month;  // '01'..'12'
    Target gov, pri;
    Actual govActual, priActual;
};

// Column totals of a list of lines.
Target totalTarget(const std::vector<TargetLine>& lines);
Actual totalActual(const std::vector<TargetLine>& lines);

// Sales targets per salesperson and month (damdang), the business place's plan (yejung), and
// the actuals beside them, summed by month through the books' `ul`. The data level of the
// session applies to the salespersons' actuals and the private sector's.
class TargetService {
public:
    TargetService(Database& db, const Session& session) : db_(db), session_(session) {}

    // Twelve lines for salesperson `man` in year `year` ('yyyy').
    std::vector<TargetLine> year(const QString& man, const QString& year);
    // One line per salesperson with a code up to '100', in code order, for month 'yyyy-mm'.
    std::vector<TargetLine> month(const QString& month);

    bool targetExists(const QString& month, const QString& man);
    // Inserts or replaces the target of `man` in month 'yyyy-mm'; true when it replaced one.
    bool saveTarget(const QString& month, const QString& man, const Target& target);

    // Twelve months of the plan of year `year`.
    std::vector<PlanMonth> plan(const QString& year);
    // Writes the public ('K') and private ('S') targets of month 'yyyy-mm'.
    void savePlan(const QString& month, const Target& gov, const Target& pri);

private:
    Database& db_;
    const Session& session_;
};

}  // namespace mixdesk

namespace mixdesk {
// Plain decimal text with exactly `decimals` places, rounded half to even ("12.50", "-3.0").
QString fixedText(const money::Exact& value, int decimals);
}  // namespace mixdesk
