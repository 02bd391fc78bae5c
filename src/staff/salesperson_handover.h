#pragma once

#include <QString>

namespace mixdesk {

class Database;

// What a hand-over did, or why it was refused.
struct HandOverOutcome {
    QString refusal;  // empty when done
    int sites = 0;    // sites handed over (history rows written)
    bool ok() const { return refusal.isEmpty(); }
};

// Hands every site of one salesperson to another: a history row per site in `hyun_status`
// (the salesperson before the change), then the salesperson of the sites, the three sales
// books and both receipt books. Orders and tax invoices keep theirs. One transaction.
class SalespersonHandOver {
public:
    explicit SalespersonHandOver(Database& db) : db_(db) {}

    HandOverOutcome run(const QString& from, const QString& to, const QString& date);

private:
    Database& db_;
};

}  // namespace mixdesk
