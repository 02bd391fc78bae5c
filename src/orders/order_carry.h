#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace mixdesk {

class Database;

// The transport price of one order for one truck cost class (a cont_carry row).
struct ClassPrice {
    QString gubun;
    std::optional<qint64> danga;  // none: no row for the class
};

// The order's transport prices per truck class: every class of car_code and any class the
// order already has a price for, ascending.
std::vector<ClassPrice> orderCarryPrices(Database& db, const QString& ilja, const QString& seq);

// Replaces the order's cont_carry rows with the classes that have a price, in one transaction.
// Returns false when the order no longer exists (nothing written).
bool saveOrderCarryPrices(Database& db, const QString& ilja, const QString& seq,
                          const std::vector<ClassPrice>& prices);

}  // namespace mixdesk
