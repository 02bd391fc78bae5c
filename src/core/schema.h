#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/database.h"

namespace mixdesk {

namespace schema {

enum class Type { Text, Number, Integer };

struct Column {
    QString name;
    Type type;
    int width = 0;  // text(n); 0 for text without a fixed width
    int since = 1;  // migration that adds it
};

struct Index {
    QString name;
    QStringList columns;
    int since = 1;
};

struct Table {
    Table(QString n, std::vector<Column> c, QStringList k = {}, std::vector<Index> i = {},
          int s = 1)
        : name(std::move(n)),
          columns(std::move(c)),
          key(std::move(k)),
          indexes(std::move(i)),
          since(s) {}
    QString name;
    std::vector<Column> columns;
    QStringList key;  // primary key; empty for history and directory tables
    std::vector<Index> indexes;
    int since = 1;
};

// Every table of the program, in creation order. The DDL of both backends comes from here.
const std::vector<Table>& tables();
const Table* findTable(const QString& name);
// Width of a text column; 0 when unbounded, not text or unknown.
int textWidth(const QString& table, const QString& column);

// Highest migration this build knows.
int latestVersion();
// Statements of one migration: the same for SQLite and PostgreSQL; Firebird spells a few
// differently (no unbounded text, column additions, an expression index).
QStringList migrationStatements(int version, Backend backend = Backend::Sqlite);
// Version recorded in the database; 0 for an empty database.
int installedVersion(Database& db);
// Creates or upgrades the schema, each migration in one transaction. Returns the new version.
// A Firebird database the old system made (its tables, no schema_version) is first copied with
// gbak into `legacyBackupFolder` (empty: a folder "backup" beside an embedded file, the
// temporary folder for a server), then upgraded in place in one transaction: the version
// table, missing tables, columns and indexes are added; no column is dropped or retyped and no
// table renamed.
int migrate(Database& db, const QString& legacyBackupFolder = {});
// True for a database the old system made: the plant's tables without schema_version.
bool isLegacy(Database& db);

}  // namespace schema
}  // namespace mixdesk
