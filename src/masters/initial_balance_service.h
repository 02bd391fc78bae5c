#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "masters/customer_service.h"

namespace mixdesk {

class Database;

// One row of `r_misu` with the names the list shows.
struct InitialBalance {
    QString grcd, customerName, code, siteName;
    QString ilja;    // 'yyyy-mm'
    qint64 kum = 0;  // whole won
};

// What the entry panel holds when "저장" is pressed: texts as typed.
struct InitialBalanceEntry {
    QString saup;  // business place of a new row
    QString grcd, code, month, amount;
};

// The initial receivables (`r_misu`): one month for the whole table, one row per site that
// carries a receivable (its own, or the customer-level '000').
class InitialBalanceService {
public:
    explicit InitialBalanceService(Database& db) : db_(db) {}

    // All rows by customer, site and month; rows whose site is gone still show, so they can
    // be deleted.
    std::vector<InitialBalance> list();
    // The one month of the stored rows, empty when there are none.
    QString storedMonth();

    // Inserts the row, or replaces the amount of a stored one after `confirm` said yes. The
    // question is asked before the write's transaction (a clerk may take a while); the
    // transaction reads again and refuses when another clerk deleted or added the row meanwhile.
    MasterOutcome save(const InitialBalanceEntry& entry, const Confirm& confirm);
    // Deletes one row after `confirm` said yes; a row already gone is reported.
    MasterOutcome remove(const QString& grcd, const QString& code, const QString& month,
                         const Confirm& confirm);

    // A whole-won amount; thousands separators and spaces are accepted.
    static std::optional<qint64> parseAmount(const QString& text);

private:
    // The checks against the stored rows; sets `stored` when the row exists.
    MasterOutcome check(const InitialBalanceEntry& e, const QString& month, bool* stored);
    Database& db_;
};

}  // namespace mixdesk
