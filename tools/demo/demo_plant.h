#pragma once

#include <QString>
#include <functional>

#include "core/database.h"

namespace mixdesk::demo {

// The demo plant's passwords, as the README lists them.
inline constexpr const char* kUserPassword = "1234";        // every salesperson
inline constexpr const char* kSupervisorPassword = "6100";  // row '610'
inline constexpr const char* kApprovalPassword = "1110";    // row '111'

struct Options {
    quint32 seed = 1;
    bool large = false;
    // The last day of the generated books; fixed so the same seed gives the same data.
    QString lastDay = "2026-11-30";
    std::function<void(const QString&)> progress;
};

struct Summary {
    int customers = 0, sites = 0, products = 0, trucks = 0;
    qint64 orders = 0, tickets = 0, salesLines = 0, receipts = 0;
    QString describe() const;
};

// The refusal of a database that already holds a plant: bad input, not a database failure.
class AlreadyFilled : public DbError {
public:
    AlreadyFilled();
};

// Fills an empty database (schema in place) with a believable plant. Refuses a database that
// already holds customers (AlreadyFilled). The whole generation is one transaction.
Summary generate(Database& db, const Options& options);

}  // namespace mixdesk::demo
