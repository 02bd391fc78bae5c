#include "core/database.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include "core/firebird.h"
#include "core/schema.h"
#include "core/statement_observer.h"

namespace mixdesk {

namespace {
QAtomicInt connectionCounter;

// A SQLite writer waits this long for the write lock: longer than the longest closing of a busy
// plant (two years of transport costs take about 20 s), so a clerk saving meanwhile waits for
// it instead of failing.
constexpr int kBusyWaitMs = 120000;

// Few connections are ever observed (checks of query plans); kept out of the class so that
// observing costs the connections that are not one lookup in an empty table.
QHash<const Database*, StatementObserver>& observers() {
    static QHash<const Database*, StatementObserver> all;
    return all;
}

QString errorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    return t;
}

// Opens a configured connection; on failure the connection is removed and the driver's reason
// is thrown in Korean.
void openOrThrow(QSqlDatabase& db, const QString& name) {
    if (db.open()) return;
    const QString msg = "데이터베이스에 연결할 수 없습니다: " + errorText(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw DbError({}, msg);
}
}  // namespace

bool DbUrl::parse(const QString& text, DbUrl* out, QString* error) {
    DbUrl u;
    if (text.startsWith("sqlite:")) {
        u.backend = Backend::Sqlite;
        u.path = text.mid(7);
        if (u.path.startsWith("//")) u.path = u.path.mid(2);
        // The shell's home shorthand, as the README writes the default.
        if (u.path == "~" || u.path.startsWith("~/")) u.path = QDir::homePath() + u.path.mid(1);
        if (u.path.isEmpty()) {
            *error = "SQLite 파일 경로가 없습니다: " + text;
            return false;
        }
    } else if (text.startsWith("postgresql://") || text.startsWith("postgres://")) {
        const QUrl q(text);
        if (!q.isValid() || q.path().size() < 2) {
            *error = "데이터베이스 주소가 잘못되었습니다: " + text;
            return false;
        }
        u.backend = Backend::Postgres;
        u.user = q.userName();
        u.host = q.host().isEmpty() ? QStringLiteral("localhost") : q.host();
        u.port = q.port(5432);
        u.dbname = q.path().mid(1);
    } else if (text.startsWith("firebird://")) {
        const QUrl q(text);
        if (!q.isValid() || q.host().isEmpty() || q.path().size() < 2) {
            *error = "데이터베이스 주소가 잘못되었습니다: " + text;
            return false;
        }
        u.backend = Backend::Firebird;
        u.user = q.userName().isEmpty() ? QStringLiteral("SYSDBA") : q.userName();
        u.host = q.host();
        u.port = q.port(3050);
        u.path = q.path();
    } else if (text.startsWith("firebird:")) {
        u.backend = Backend::Firebird;
        u.user = "SYSDBA";
        u.port = 0;
        u.path = text.mid(9);
        if (u.path == "~" || u.path.startsWith("~/")) u.path = QDir::homePath() + u.path.mid(1);
        if (u.path.isEmpty()) {
            *error = "Firebird 데이터베이스 파일 경로가 없습니다: " + text;
            return false;
        }
    } else {
        *error =
            "데이터베이스 주소는 sqlite:경로, postgresql://사용자@호스트:포트/이름, "
            "firebird:경로 또는 firebird://사용자@호스트:포트/경로 형식이어야 합니다: " +
            text;
        return false;
    }
    *out = u;
    return true;
}

QString DbUrl::toString() const {
    if (backend == Backend::Sqlite) return "sqlite:" + path;
    if (embedded()) return "firebird:" + path;
    if (backend == Backend::Firebird)
        return QString("firebird://%1@%2:%3%4").arg(user, host).arg(port).arg(path);
    return QString("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(dbname);
}

DbError::DbError(const QString& statement, const QString& dbMessage, const QString& code)
    : std::runtime_error((dbMessage + " [" + statement.simplified() + "]").toStdString()),
      statement_(statement),
      dbMessage_(dbMessage),
      code_(code) {}

bool DbError::isUniqueViolation() const {
    // PostgreSQL's SQLSTATE; SQLite's extended codes for a unique index and a primary key;
    // Firebird's SQL code.
    return code_ == "23505" || code_ == "2067" || code_ == "1555" || code_ == "-803";
}

bool DbError::isLockConflict() const {
    // Firebird: -913 is an update conflict (another writer changed the row first, or held it
    // past the lock wait); a lock time-out comes as -901 with its own text.
    // PostgreSQL's lock_timeout ran out: 55P03.
    return code_ == "-913" || code_ == "55P03" ||
           (code_ == "-901" && dbMessage_.contains("lock time-out"));
}

QString DbError::userMessage() const {
    if (isLockConflict())
        return "다른 사용자가 같은 자료를 저장하고 있어 기다렸으나 끝나지 않았습니다. 잠시 후 "
               "다시 시도하십시오.";
    // SQLite's busy code and its extended forms (recovery, snapshot, timeout): another
    // connection held the write lock past the busy wait.
    if (code_ == "5" || code_ == "261" || code_ == "517" || code_ == "773")
        return "다른 사용자의 작업(마감 등)이 끝나지 않아 데이터베이스에 쓸 수 없습니다. 잠시 후 "
               "다시 시도하십시오.";
    if (statement_.isEmpty()) return dbMessage_;
    return dbMessage_ + "\n(" + statement_.simplified().left(200) + ")";
}

ValueTooLong::ValueTooLong(const QString& table, const QString& column, int width, int length)
    : DbError({}, QString("%1.%2: 입력한 값이 너무 깁니다 (%3자, 최대 %4자).")
                      .arg(table, column)
                      .arg(length)
                      .arg(width)),
      column_(column) {}

Database::Database(Backend backend, QString connectionName, QString url)
    : backend_(backend), connection_(std::move(connectionName)), url_(std::move(url)) {}

namespace {

// Where a SQLite file can be read but not written (read-only media, a write-protected file).
bool sqliteReadOnly(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) return false;
    return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

// A read-only SQLite connection. Immutable where the journal files cannot be made beside the
// database (a folder that cannot be written): WAL readers would otherwise need them.
QString readOnlySqliteUri(const QString& path, bool immutable) {
    const QFileInfo file(path);
    QString uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri += "?mode=ro";
    if (immutable || !QFileInfo(file.absolutePath()).isWritable()) uri += "&immutable=1";
    return uri;
}

const char* const kReadOnlyNote =
    "데이터베이스 파일에 쓸 수 없어 읽기 전용으로 열었습니다. 저장은 되지 않습니다.";

}  // namespace

std::unique_ptr<Database> Database::open(const QString& url, const QString& password) {
    DbUrl u;
    QString error;
    if (!DbUrl::parse(url, &u, &error)) throw DbError({}, error);
    if (u.backend == Backend::Firebird) {
        if (u.embedded()) firebird::prepareEmbedded();
        // A new plant starts with an empty database made here; a server's file is made by its
        // administrator.
        if (u.embedded() && !QFileInfo::exists(u.path)) firebird::createDatabase(u, password);
        const QString name = QString("mixdesk-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", name);
            db.setDatabaseName(u.path);
            if (!u.embedded()) {
                db.setHostName(u.host);
                db.setPort(u.port);
                db.setPassword(password);
            }
            db.setUserName(u.user);
            db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
            openOrThrow(db, name);
            // Asked in a read-only transaction: a read-only database refuses any other kind.
            firebird::registerConnection(db, true, kBusyWaitMs / 1000);
        }
        std::unique_ptr<Database> d(new Database(u.backend, name, u.toString()));
        if (d->scalar("select mon$read_only from mon$database").toInt() == 1)
            d->readOnlyNote_ = QString::fromUtf8(kReadOnlyNote);
        else
            firebird::registerConnection(d->handle(), false, kBusyWaitMs / 1000);
        return d;
    }
    bool readOnly = u.backend == Backend::Sqlite && sqliteReadOnly(u.path);
    bool immutable = false;
    for (;;) {
        const QString name = QString("mixdesk-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(u.backend == Backend::Sqlite ? "QSQLITE" : "QPSQL", name);
            if (u.backend == Backend::Sqlite && readOnly) {
                db.setDatabaseName(readOnlySqliteUri(u.path, immutable));
                db.setConnectOptions(
                    QString("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")
                        .arg(kBusyWaitMs));
            } else if (u.backend == Backend::Sqlite) {
                db.setDatabaseName(u.path);
                db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs));
            } else {
                db.setHostName(u.host);
                db.setPort(u.port);
                db.setUserName(u.user);
                db.setPassword(password);
                db.setDatabaseName(u.dbname);
            }
            openOrThrow(db, name);
        }
        std::unique_ptr<Database> d(new Database(u.backend, name, u.toString()));
        if (u.backend == Backend::Postgres) {
            d->exec("SET client_min_messages TO warning");
            return d;
        }
        if (readOnly) {
            d->readOnlyNote_ = QString::fromUtf8(kReadOnlyNote);
            d->exec("PRAGMA foreign_keys=OFF");
            return d;
        }
        try {
            d->query("PRAGMA journal_mode=WAL");
        } catch (const DbError&) {
            // The file or its folder refused a write that the permissions did not predict
            // (a read-only mount seen by root): read it as it is.
            if (!QFileInfo::exists(u.path)) throw;
            readOnly = immutable = true;
            continue;
        }
        d->exec("PRAGMA foreign_keys=OFF");
        d->exec("PRAGMA synchronous=NORMAL");
        return d;
    }
}

void observeStatements(Database& db, StatementObserver observer) {
    if (observer)
        observers().insert(&db, std::move(observer));
    else
        observers().remove(&db);
}

Database::~Database() {
    observers().remove(this);
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) {
            if (backend_ == Backend::Firebird) firebird::forgetConnection(db);
            if (depth_ > 0) db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase Database::handle() const {
    return QSqlDatabase::database(connection_, false);
}

QSqlQuery Database::run(const QString& sql, const QVariantList& params, bool forwardOnly) {
    if (!observers().isEmpty())
        if (const auto o = observers().constFind(this); o != observers().constEnd())
            (*o)(sql, params);
    QSqlQuery q(handle());
    q.setForwardOnly(forwardOnly);
    const QString text = backend_ == Backend::Firebird ? firebird::translate(sql) : sql;
    QElapsedTimer waited;
    waited.start();
    const auto execute = [&] {
        if (params.isEmpty()) return q.exec(text);
        return q.exec();
    };
    bool ok = true;
    if (!params.isEmpty()) {
        ok = q.prepare(text);
        for (const QVariant& p : params) q.addBindValue(p);
    }
    if (ok) ok = execute();
    // Firebird 3 ends a write that waited on a row with an update conflict when the holder
    // commits, where PostgreSQL's read committed goes on with the new row. Read committed here
    // too, the failed statement left nothing behind and is run again against the committed row;
    // a snapshot would never see it. A wait that ran out comes as the same conflict: only the
    // time spent tells it apart.
    if (!ok && backend_ == Backend::Firebird && !snapshot_) {
        const qint64 waitMs = qint64(firebird::lockWait(handle())) * 900;
        while (!ok && q.lastError().nativeErrorCode() == "-913" &&
               errorText(q.lastError()).contains("update conflicts") && !waited.hasExpired(waitMs))
            ok = execute();
    }
    if (!ok) throw DbError(sql, errorText(q.lastError()), q.lastError().nativeErrorCode());
    return q;
}

int Database::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery q = run(sql, params, true);
    // Firebird's driver counts no rows for a schema statement and says so on standard error.
    static const QRegularExpression schemaStatement("^\\s*(create|alter|drop|recreate)\\b",
                                                    QRegularExpression::CaseInsensitiveOption);
    if (backend_ == Backend::Firebird && schemaStatement.match(sql).hasMatch()) return 0;
    return q.numRowsAffected();
}

Query Database::query(const QString& sql, const QVariantList& params) {
    // The PostgreSQL driver streams a forward-only result row by row over the connection, and the
    // next statement on that connection cuts it short; services write while they read, so a
    // PostgreSQL result is fetched whole.
    return Query(run(sql, params, backend_ == Backend::Sqlite));
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = run(sql, params, true);
    return q.next() ? q.value(0) : QVariant();
}

bool Database::exists(const QString& sql, const QVariantList& params) {
    QSqlQuery q = run(sql, params, true);
    return q.next();
}

Statement Database::prepare(const QString& sql) {
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(backend_ == Backend::Firebird ? firebird::translate(sql) : sql))
        throw DbError(sql, errorText(q.lastError()), q.lastError().nativeErrorCode());
    return Statement(std::move(q), sql);
}

int Statement::exec(const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) q_.bindValue(i, params.at(i));
    if (!q_.exec())
        throw DbError(sql_, errorText(q_.lastError()), q_.lastError().nativeErrorCode());
    return q_.numRowsAffected();
}

namespace {
void checkWidths(const QString& table, const RowValues& values) {
    for (const auto& [column, value] : values) {
        const int width = schema::textWidth(table, column);
        if (width <= 0 || value.isNull()) continue;
        const int length = value.toString().size();
        if (length > width) throw ValueTooLong(table, column, width, length);
    }
}
}  // namespace

void Database::insert(const QString& table, const RowValues& values) {
    checkWidths(table, values);
    QStringList cols, marks;
    QVariantList params;
    for (const auto& [column, value] : values) {
        cols << column;
        marks << "?";
        params << value;
    }
    exec("insert into " + table + " (" + cols.join(", ") + ") values (" + marks.join(", ") + ")",
         params);
}

int Database::update(const QString& table, const RowValues& values, const QString& where,
                     const QVariantList& whereParams) {
    checkWidths(table, values);
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : values) {
        sets << column + " = ?";
        params << value;
    }
    params << whereParams;
    return exec("update " + table + " set " + sets.join(", ") + " where " + where, params);
}

void Database::begin() {
    if (depth_++ > 0) return;
    rollbackOnly_ = false;
    if (backend_ == Backend::Sqlite && !readOnly()) {
        // Qt's transaction() issues a deferred BEGIN; the write lock is taken here instead.
        QSqlQuery q(handle());
        if (!q.exec("BEGIN IMMEDIATE")) {
            depth_ = 0;
            throw DbError("BEGIN IMMEDIATE", errorText(q.lastError()),
                          q.lastError().nativeErrorCode());
        }
        return;
    }
    if (!handle().transaction()) {
        depth_ = 0;
        throw DbError("begin", errorText(handle().lastError()));
    }
}

void Database::lockNumbers(const QString& name) {
    if (depth_ == 0) throw DbError({}, "lockNumbers outside a transaction");
    if (backend_ == Backend::Postgres) query("select pg_advisory_xact_lock(hashtext(?))", {name});
    // A snapshot that met a newer holder cannot see past it; the user saves again.
    if (backend_ == Backend::Firebird && !lockFirebirdRow(name))
        throw DbError("lock " + name, "update conflicts with concurrent update", "-913");
}

bool Database::lockFirebirdRow(const QString& name) {
    // The update waits while another transaction holds the row. When that one commits,
    // Firebird reports an update conflict instead of going on; read committed, the statement
    // is simply run again and now finds the row free. Inserting the row the first time
    // meets a second inserter the same way, as a clash on its key.
    const QString key = name.left(kLockNameWidth);
    // The engine answers a wait that ran out with the same update conflict as a holder that
    // committed; only the time spent tells them apart (a holder's commit ends the wait early).
    const qint64 waitMs = qint64(firebird::lockWait(handle())) * 900;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            if (exec("update mixdesk_lock set taken = taken + 1 where name = ?", {key}) > 0)
                return true;
            exec("insert into mixdesk_lock (name, taken) values (?, 1)", {key});
            return true;
        } catch (const DbError& e) {
            // A lock time-out or a true deadlock ends the wait; only a holder that committed
            // (an update conflict, a clash on the new row's key) lets the statement run again.
            const bool holderCommitted =
                !e.dbMessage().contains("time-out") &&
                (e.isUniqueViolation() ||
                 (e.code() == "-913" && e.dbMessage().contains("update conflicts")));
            if (!holderCommitted || waited.hasExpired(waitMs)) throw;
            // A snapshot began before the holder committed and would never see the row free.
            if (snapshot_) return false;
        }
    }
}

void Database::setLockWait(int seconds) {
    switch (backend_) {
        case Backend::Sqlite:
            exec(QString("pragma busy_timeout = %1").arg(seconds * 1000));
            break;
        case Backend::Postgres:
            exec(QString("set lock_timeout = %1").arg(seconds * 1000));
            break;
        case Backend::Firebird:
            firebird::setLockWait(handle(), seconds);
            break;
    }
}

void Database::beginSnapshot(const QString& serialize) {
    if (depth_ == 0 && backend_ == Backend::Firebird) {
        // The snapshot has to begin after the previous holder's commit: one that began while
        // it waited is given up and begun again, before it has read anything.
        for (;;) {
            firebird::nextTransactionIsSnapshot();
            snapshot_ = true;
            try {
                begin();
                if (lockFirebirdRow(serialize)) return;
            } catch (...) {
                rollback();
                snapshot_ = false;
                throw;
            }
            rollback();
        }
    }
    if (depth_ > 0 || backend_ != Backend::Postgres) {
        begin();
        lockNumbers(serialize);
        return;
    }
    // A transaction lock would be taken inside the snapshot, which is fixed by the first
    // statement: a waiter would then read the moment before the holder's commit.
    query("select pg_advisory_lock(hashtext(?))", {serialize});
    sessionLock_ = serialize;
    try {
        begin();
        exec("set transaction isolation level repeatable read");
    } catch (...) {
        if (depth_ > 0)
            rollback();
        else
            releaseSessionLock();
        throw;
    }
}

void Database::releaseSessionLock() {
    if (sessionLock_.isEmpty()) return;
    // Runs on the way out of an error too, so it never throws; a lost connection drops the
    // lock with the session anyway.
    QSqlQuery q(handle());
    q.prepare("select pg_advisory_unlock(hashtext(?))");
    q.addBindValue(std::exchange(sessionLock_, QString()));
    q.exec();
}

void Database::commit() {
    if (depth_ <= 0) return;
    if (--depth_ > 0) return;
    snapshot_ = false;
    if (rollbackOnly_) {
        handle().rollback();
        releaseSessionLock();
        throw DbError("commit", "작업 중 오류가 있어 저장하지 않았습니다.");
    }
    if (!handle().commit()) {
        const QString msg = errorText(handle().lastError());
        handle().rollback();
        releaseSessionLock();
        throw DbError("commit", msg);
    }
    releaseSessionLock();
}

void Database::rollback() {
    if (depth_ <= 0) return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    snapshot_ = false;
    handle().rollback();
    releaseSessionLock();
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

Transaction::Transaction(Database& db, Snapshot, const QString& serialize) : db_(db) {
    db_.beginSnapshot(serialize);
}

Transaction Transaction::snapshot(Database& db, const QString& serialize) {
    return Transaction(db, Snapshot{}, serialize);
}

Transaction::~Transaction() {
    if (!done_) db_.rollback();
}

void Transaction::commit() {
    done_ = true;
    db_.commit();
}

}  // namespace mixdesk
