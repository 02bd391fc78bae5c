#pragma once

#include <QString>
#include <optional>

#include "core/database.h"

namespace mixdesk::day_rules {

// What the day sheets of the books (sales, receipts) share: the day approval kept on the rows
// of one table, the '111' and '610' passwords, the two-digit numbers of a day and the copy of a
// stored row into a history table.

inline constexpr const char* kApprovedText = "결재";
inline constexpr const char* kOpenText = "미결";
inline constexpr int kAttempts = 20;

// The day approval of the book whose rows carry it in `table` (r_mast, r_ipkum): a date is
// approved when one of its rows reads "결재", or when it lies on or before the latest approved
// date of the book, rows or not, and was not reopened since. Writers ask inside their
// transaction, before any other lock, so an approval waits for them or they for it.
bool approved(Database& db, const QString& table, const QString& ilja);
// Approving a date approves every earlier date of `table`, reopened ones included; reopening
// reopens that date only. The rows' okno is written as well.
void setApproved(Database& db, const QString& table, const QString& ilja, bool approve);

// The '111' (approval) and '610' (change and deletion) passwords; empty never matches.
bool checkApprovalPassword(Database& db, const QString& plain);
bool checkSupervisorPassword(Database& db, const QString& plain);

// Appended to a select that reads a row it is about to change, so a second writer waits for
// the first to end. SQLite's write transactions are serial already.
QString lockRowsClause(const Database& db);

// "7" -> "07"; empty when not a number from 1 to 99.
QString normalNumber(const QString& number);
// The two-digit number after `last` (0 for none); empty past "99".
QString numberAfter(int last);

// Inserts the history copy of a stored row: its values, then status ("E" changed, "D"
// deleted) and the reason, then any columns the history table adds.
void copyToHistory(Database& db, const QString& historyTable, RowValues stored,
                   const QString& status, const QString& why, const RowValues& extra = {});

// Runs a write that may take a new number of the day. `write(number)` runs one attempt in its
// own transaction and leaves in `number` the new number it took (empty when it took none);
// when it fails on a number another clerk stored meanwhile (`taken(number)`), the next
// attempt takes the following one. Returns nothing when every attempt clashed.
template <class Outcome, class Write, class Taken>
std::optional<Outcome> retryNumbered(Write write, Taken taken) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QString number;
        try {
            return write(number);
        } catch (const ValueTooLong&) {
            throw;
        } catch (const DbError&) {
            // Anything but a clash on the new number is the database's own failure.
            if (number.isEmpty() || !taken(number)) throw;
        }
    }
    return std::nullopt;
}

}  // namespace mixdesk::day_rules
