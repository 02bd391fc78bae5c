#pragma once

#include <QSqlDatabase>
#include <QString>

#include "core/database.h"

// What Firebird needs beside Qt's QIBASE driver: a private engine configuration for embedded use,
// creating a database file, the transaction kind of each connection, and the few SQL spellings
// that differ from SQLite and PostgreSQL.
namespace mixdesk::firebird {

// Points the embedded engine at a configuration that lets several processes open one database
// file (the program, mixdesk-cli, the dispatching program); the engine's default locks a file to
// the first process. Kept when FIREBIRD is set already. Call before the first connection.
void prepareEmbedded();

// Creates an empty dialect-1 database with UTF8 text. Throws DbError.
void createDatabase(const DbUrl& url, const QString& password);

// Registers an open connection: its transactions read committed rows and wait `lockWaitSeconds`
// for a row another writer holds; a read-only database gets read-only transactions.
void registerConnection(const QSqlDatabase& db, bool readOnly, int lockWaitSeconds);
void forgetConnection(const QSqlDatabase& db);
void setLockWait(const QSqlDatabase& db, int seconds);
int lockWait(const QSqlDatabase& db);
// The next transaction started on this thread sees one moment (a snapshot), for the closings.
void nextTransactionIsSnapshot();

// The statement in Firebird's spelling: length() is char_length(), substr() is the schema's
// mixdesk_substr(), a trailing "limit N" is "rows N", strpos(column, ?) is position(?, column),
// a bare numeric keeps four decimals.
QString translate(const QString& sql);

}  // namespace mixdesk::firebird
