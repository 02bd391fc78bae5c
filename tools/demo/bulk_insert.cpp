/*
 * Collects rows and inserts them through a statement prepared once for a full batch. add queues a
 * row and flushes as soon as the batch is full; flush writes a shorter remainder through a
 * statement built for that many rows.
 */
#include "demo/bulk_insert.h"

namespace mixdesk::demo {

BulkInsert::BulkInsert(Database& db, QString table, QStringList columns)
    : db_(db),
      table_(std::move(table)),
      columns_(std::move(columns)),
      batch_(db.backend() == Backend::Sqlite ? 1 : 100) {
    full_.emplace(db_.prepare(statement(batch_)));
}

BulkInsert::~BulkInsert() = default;

// For columns a,b and 3 rows this gives "insert into t (a,b) values (?,?),(?,?),(?,?)".
QString BulkInsert::statement(int rows) const {
    QStringList marks(columns_.size(), "?");
    const QString one = "(" + marks.join(",") + ")";
    QStringList all(rows, one);
    return "insert into " + table_ + " (" + columns_.join(",") + ") values " + all.join(",");
}

void BulkInsert::add(const QVariantList& row) {
    Q_ASSERT(row.size() == columns_.size());
    pending_ += row;
    ++count_;
    if (++pendingRows_ == batch_) flush();
}

void BulkInsert::flush() {
    if (pendingRows_ == 0) return;
    // Only a full batch reuses the prepared statement; a remainder gets a statement with exactly
    // its own number of placeholders.
    if (pendingRows_ == batch_)
        full_->exec(pending_);
    else
        db_.exec(statement(pendingRows_), pending_);
    pending_.clear();
    pendingRows_ = 0;
}

}  // namespace mixdesk::demo
