#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "core/database.h"

namespace mixdesk::demo {

// Inserts many rows through one prepared statement. On PostgreSQL rows go in multi-row VALUES
// batches to save round trips; SQLite is fastest one row per execution (its driver looks up
// parameter names per bind, which grows with the number of placeholders).
class BulkInsert {
public:
    BulkInsert(Database& db, QString table, QStringList columns);
    ~BulkInsert();
    void add(const QVariantList& row);
    void flush();
    qint64 count() const { return count_; }

private:
    QString statement(int rows) const;

    Database& db_;
    QString table_;
    QStringList columns_;
    int batch_;
    int pendingRows_ = 0;
    QVariantList pending_;
    std::optional<Statement> full_;
    qint64 count_ = 0;
};

}  // namespace mixdesk::demo
