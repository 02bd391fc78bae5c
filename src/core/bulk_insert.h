#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace mixdesk {

class Database;

// Inserts many rows into one table inside the caller's transaction. On SQLite each row is
// stepped through one prepared statement directly: binding tens of thousands of values through
// Qt SQL costs more than SQLite's own insert. On PostgreSQL many rows go in one statement, which
// saves the round trips. Throws DbError like every statement.
class BulkInsert {
public:
    BulkInsert(Database& db, const QString& table, const QStringList& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // One row, its values in the order of the columns.
    void add(const QVariantList& row);
    // Writes what is still pending; call before committing.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace mixdesk
