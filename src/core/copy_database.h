#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace mixdesk {

class Database;

// What one table holds: its rows and, per number column, the sum of its values in hundredths
// (amounts are whole won, quantities have two decimals), summed exactly here rather than by
// each database's own floating-point sum, so that every backend gives the same figure.
struct TableTally {
    QString table;
    qint64 rows = 0;
    std::vector<std::pair<QString, qint64>> hundredths;
};

struct CopyOutcome {
    bool ok = false;
    // Why nothing or nothing lasting was copied (a target with rows, a differing count or sum).
    QString refusal;
    // The differences found by the check, one line each ("r_mast: 10 rows, copy 9").
    QStringList mismatches;
    // The source's figures, table by table, when the copy was checked.
    std::vector<TableTally> tallies;
};

// Called as rows go in: table, rows written so far, rows the table holds.
using CopyProgress = std::function<void(const QString& table, qint64 done, qint64 total)>;

// Copies every table of the program from one database into another, any two backends. The
// target must hold no rows; its schema is created or brought up to date by the migrations. Each
// table goes in one transaction. At the end the counts and number sums of every table are read
// again on both sides; when they differ, or when the copy fails, every row written is deleted,
// so the target is left without rows, as it was (the schema the migrations created stays, as
// any start of the program would create it). The source is only read: stop work on it first,
// or a change made during the copy shows as a difference. Throws DbError on a database
// failure, after emptying the target.
CopyOutcome copyDatabase(Database& from, Database& to, const CopyProgress& progress = {});

// The counts and sums the check compares, for one database.
std::vector<TableTally> tallyTables(Database& db);

}  // namespace mixdesk
