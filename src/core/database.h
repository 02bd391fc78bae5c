#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mixdesk {

enum class Backend { Sqlite, Postgres, Firebird };

// A parsed database URL: sqlite:PATH, postgresql://user@host:port/dbname,
// firebird:/path/file.fdb (embedded, no server) or firebird://user@host:port/path/file.fdb.
struct DbUrl {
    Backend backend = Backend::Sqlite;
    QString path;  // SQLite file; Firebird database file (on the server's disk for a server)
    QString user, host, dbname;
    int port = 5432;
    // A Firebird URL without a host: the engine runs inside the program.
    bool embedded() const { return backend == Backend::Firebird && host.isEmpty(); }

    // Returns false and sets error on a malformed URL.
    static bool parse(const QString& text, DbUrl* out, QString* error);
    QString toString() const;
};

// A failed statement. Carries the statement text (never the bound values, so no password ever
// shows) and the database's own message.
class DbError : public std::runtime_error {
public:
    DbError(const QString& statement, const QString& dbMessage, const QString& code = {});
    const QString& statement() const { return statement_; }
    const QString& dbMessage() const { return dbMessage_; }
    // The database's own error code (SQLSTATE, SQLite's extended code, Firebird's SQL code).
    const QString& code() const { return code_; }
    // True when a unique or primary key refused the row (another writer took the key first).
    bool isUniqueViolation() const;
    // True when another writer held the rows past the lock wait, or changed them first.
    bool isLockConflict() const;
    // One text for a message box or the CLI.
    QString userMessage() const;

private:
    QString statement_;
    QString dbMessage_;
    QString code_;  // the database's own error code
};

// A value that does not fit its column, refused before it reaches the database.
class ValueTooLong : public DbError {
public:
    ValueTooLong(const QString& table, const QString& column, int width, int length);
    const QString& column() const { return column_; }

private:
    QString column_;
};

// Column name and value pairs of one row, in insert order.
using RowValues = std::vector<std::pair<QString, QVariant>>;

// An executed query; rows are read with next() and value(). Lives only inside services.
class Query {
public:
    explicit Query(QSqlQuery q) : q_(std::move(q)) {}
    bool next() { return q_.next(); }
    QVariant value(int i) const { return q_.value(i); }
    QVariant value(const QString& name) const { return q_.value(name); }
    QString text(int i) const { return q_.value(i).toString(); }
    QString text(const QString& name) const { return q_.value(name).toString(); }
    double number(int i) const { return q_.value(i).toDouble(); }
    double number(const QString& name) const { return q_.value(name).toDouble(); }
    qint64 integer(int i) const { return q_.value(i).toLongLong(); }

private:
    QSqlQuery q_;
};

// A statement prepared once and run many times with new values (bulk work).
class Statement {
public:
    Statement(QSqlQuery q, QString sql) : q_(std::move(q)), sql_(std::move(sql)) {}
    // Runs with the values bound in order; returns the rows affected. Throws DbError.
    int exec(const QVariantList& params);

private:
    QSqlQuery q_;
    QString sql_;
};

// The one connection of the program (or of a tool), over Qt SQL for both backends. Every value
// goes in as a bound parameter; the only text spliced into statements is a table name taken from
// fixed tables of the code.
class Database {
public:
    // Opens a connection. SQLite: WAL, foreign keys off, a long busy wait; a file that cannot be
    // written (read-only media) is opened read-only, with readOnlyNote() saying so. Throws DbError.
    static std::unique_ptr<Database> open(const QString& url, const QString& password = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Backend backend() const { return backend_; }
    const QString& url() const { return url_; }
    QSqlDatabase handle() const;
    bool readOnly() const { return !readOnlyNote_.isEmpty(); }
    // Empty unless the database could only be opened for reading.
    const QString& readOnlyNote() const { return readOnlyNote_; }

    // Runs one statement with positional (?) parameters; returns the rows affected.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs a query; the result is read forward only.
    Query query(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    bool exists(const QString& sql, const QVariantList& params = {});
    Statement prepare(const QString& sql);

    // Inserts one row, refusing values wider than their columns (ValueTooLong).
    void insert(const QString& table, const RowValues& values);
    // Updates the rows matching `where` (with its own parameters), widths checked as in insert.
    int update(const QString& table, const RowValues& values, const QString& where,
               const QVariantList& whereParams);

    // Nested calls join the outermost transaction. Prefer Transaction. On SQLite the outermost
    // begin takes the write lock at once (BEGIN IMMEDIATE), so a read that decides a write cannot
    // be overtaken by another writer, and a second writer waits out the busy timeout. On
    // Firebird a transaction reads committed data and waits for a row another writer holds, up
    // to the lock wait.
    void begin();
    void commit();
    void rollback();
    // Serializes the writers that take numbers under one name (the per-date numbers) until the
    // transaction ends. SQLite's write transactions are serial already; on PostgreSQL two
    // clerks would otherwise read the same last number and one would lose every retry. Firebird
    // has no advisory locks: the name's row of mixdesk_lock is updated, which a second writer
    // waits for.
    void lockNumbers(const QString& name);
    // How long a writer waits for a lock another connection holds before it fails with a
    // message (the default: two minutes, longer than the longest closing).
    void setLockWait(int seconds);
    bool inTransaction() const { return depth_ > 0; }
    // Begins a unit of work whose reads all see one moment, for a computation that reads many
    // times and writes what it computed (the closings). On PostgreSQL: REPEATABLE READ, begun
    // after the lock `serialize` is held, so the moment follows the commit of the previous
    // holder; SQLite's write transaction sees one moment already. Prefer Transaction::snapshot.
    void beginSnapshot(const QString& serialize);

private:
    Database(Backend backend, QString connectionName, QString url);
    QSqlQuery run(const QString& sql, const QVariantList& params, bool forwardOnly);

    Backend backend_;
    QString connection_;
    QString url_;
    QString readOnlyNote_;
    // Ends the outermost transaction's session lock (beginSnapshot), if one is held.
    void releaseSessionLock();

    // Firebird: takes the lock row of `name`; false when this transaction is a snapshot that
    // began before the holder committed and has to begin again.
    bool lockFirebirdRow(const QString& name);
    static constexpr int kLockNameWidth = 100;

    int depth_ = 0;
    bool rollbackOnly_ = false;
    bool snapshot_ = false;
    QString sessionLock_;
};

// The one lock name of a date's numbers (orders, sales lines, receipts), which depend on each
// other: an order skips the numbers of hand sales rows, a hand row goes above the orders.
inline QString numbersLock(const QString& ilja) {
    return "numbers " + ilja;
}

// One unit of work: commits on commit(), rolls back when it leaves scope without it (an error).
class Transaction {
public:
    explicit Transaction(Database& db);
    // A unit of work that reads one moment (Database::beginSnapshot).
    static Transaction snapshot(Database& db, const QString& serialize);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    struct Snapshot {};
    Transaction(Database& db, Snapshot, const QString& serialize);

    Database& db_;
    bool done_ = false;
};

}  // namespace mixdesk
