#include "books/day_rules.h"

#include "core/codes.h"
#include "core/passwords.h"

namespace mixdesk::day_rules {

namespace {

// The latest approved date of the book ('' for none; invalid without its row). On PostgreSQL
// the row is locked until the transaction ends: shared by the writers that ask, exclusive for
// an approval. Firebird has no shared row lock: inside a transaction the writers and the
// approval of a book take turns on the book's lock row.
QVariant approvedThrough(Database& db, const QString& table, bool exclusive) {
    QString sql = "select ilja from approved_through where book = ?";
    if (db.backend() == Backend::Postgres) sql += exclusive ? " for update" : " for share";
    if (db.backend() == Backend::Firebird && db.inTransaction())
        db.lockNumbers("approval " + table);
    return db.scalar(sql, {table});
}

bool reopened(Database& db, const QString& table, const QString& ilja) {
    return db.exists("select 1 from reopened_day where book = ? and ilja = ?", {table, ilja});
}

}  // namespace

bool approved(Database& db, const QString& table, const QString& ilja) {
    const QString through = approvedThrough(db, table, false).toString();
    if (!through.isEmpty() && ilja <= through && !reopened(db, table, ilja)) return true;
    return db.exists("select 1 from " + table + " where ilja = ? and okno = ?",
                     {ilja, kApprovedText});
}

void setApproved(Database& db, const QString& table, const QString& ilja, bool approve) {
    Transaction t(db);
    const QVariant through = approvedThrough(db, table, true);
    if (approve) {
        if (!through.isValid())
            db.insert("approved_through", {{"book", table}, {"ilja", ilja}});
        else if (ilja > through.toString())
            db.exec("update approved_through set ilja = ? where book = ?", {ilja, table});
        db.exec("delete from reopened_day where book = ? and ilja <= ?", {table, ilja});
        db.exec("update " + table + " set okno = ? where ilja <= ? and (okno is null or okno <> ?)",
                {kApprovedText, ilja, kApprovedText});
    } else {
        if (through.isValid() && ilja <= through.toString() && !reopened(db, table, ilja))
            db.insert("reopened_day", {{"book", table}, {"ilja", ilja}});
        db.exec("update " + table + " set okno = ? where ilja = ?", {kOpenText, ilja});
    }
    t.commit();
}

bool checkApprovalPassword(Database& db, const QString& plain) {
    return !plain.isEmpty() && passwords::verifyUser(db, "111", plain);
}

bool checkSupervisorPassword(Database& db, const QString& plain) {
    return !plain.isEmpty() && passwords::verifyUser(db, "610", plain);
}

QString lockRowsClause(const Database& db) {
    switch (db.backend()) {
        case Backend::Postgres:
            return QStringLiteral(" for update");
        case Backend::Firebird:
            // Without "for update": the client driver returns no rows for a statement of that
            // kind, and "with lock" alone locks every selected row as the statement runs.
            return QStringLiteral(" with lock");
        case Backend::Sqlite:
            break;
    }
    return {};
}

QString normalNumber(const QString& number) {
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 99) return {};
    return codes::zero_pad(QString::number(n), 2);
}

QString numberAfter(int last) {
    const int n = std::max(last, 0) + 1;
    if (n > 99) return {};
    return codes::zero_pad(QString::number(n), 2);
}

void copyToHistory(Database& db, const QString& historyTable, RowValues stored,
                   const QString& status, const QString& why, const RowValues& extra) {
    stored.insert(stored.end(), {{"status", status}, {"why", why}});
    stored.insert(stored.end(), extra.begin(), extra.end());
    db.insert(historyTable, stored);
}

}  // namespace mixdesk::day_rules
