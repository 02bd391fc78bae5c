/*
 * Copies every schema table from one database into another and checks the result. copyDatabase
 * refuses a source that isn't at the latest schema version, a target newer than the program, or a
 * target holding rows. It then migrates the target, deletes what the migrations wrote, and copies
 * table by table, each in its own transaction through BulkInsert, while the source is streamed.
 * Afterwards tally() reads both sides and differences() compares them; any difference or DbError
 * empties the target again.
 */
#include "core/copy_database.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "core/bulk_insert.h"
#include "core/database.h"
#include "core/schema.h"

namespace mixdesk {

namespace {

// progress is called every 10,000 rows of a table and once more when the table is done.
constexpr qint64 kProgressEvery = 10000;

QStringList columnNames(const schema::Table& t) {
    QStringList names;
    for (const schema::Column& c : t.columns) names << c.name;
    return names;
}

// A whole table read row by row. Qt's forward-only results stream on every backend, where the
// service's own query() fetches a PostgreSQL result whole; the source is never written meanwhile.
QSqlQuery stream(Database& db, const QString& sql) {
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DbError(sql, q.lastError().text().trimmed(), q.lastError().nativeErrorCode());
    return q;
}

// The value as its column stores it, whatever type the source's driver handed back (SQLite
// keeps what it was given; Firebird and PostgreSQL their column types).
QVariant asColumn(const QVariant& v, schema::Type type) {
    switch (type) {
        case schema::Type::Number:
            // A null stays a null of the column's type, which BulkInsert sends as NULL; any other
            // value converts, so a text "12.5" from SQLite becomes the double 12.5.
            return v.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(v.toDouble());
        case schema::Type::Integer:
            return v.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(v.toLongLong());
        case schema::Type::Text:
            return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toString());
    }
    return v;
}

QSet<QString> tablesPresent(Database& db) {
    QSet<QString> names;
    // Lowered, so the comparison doesn't depend on the case in which the driver reports names.
    for (const QString& n : db.handle().tables()) names.insert(n.toLower());
    return names;
}

// The migrations write one row per approval book ('' for nothing approved yet); a database that
// holds only those has no rows of its own.
QString ownRows(const schema::Table& t) {
    return t.name == "approved_through" ? " where ilja <> ''" : QString();
}

QStringList tablesWithRows(Database& db) {
    const QSet<QString> present = tablesPresent(db);
    QStringList full;
    for (const schema::Table& t : schema::tables())
        if (present.contains(t.name) && db.exists("select 1 from " + t.name + ownRows(t)))
            full << t.name;
    return full;
}

void emptyTables(Database& db) {
    Transaction tx(db);
    const auto& all = schema::tables();
    // Deletes run in the reverse of the order in which the tables are copied.
    for (auto t = all.rbegin(); t != all.rend(); ++t) db.exec("delete from " + t->name);
    tx.commit();
}

void copyTable(Database& from, Database& to, const schema::Table& t, const CopyProgress& progress) {
    const QStringList names = columnNames(t);
    // Counted before the stream opens, so total is the same figure in every progress call.
    const qint64 total = from.scalar("select count(*) from " + t.name).toLongLong();
    Transaction tx(to);
    BulkInsert out(to, t.name, names);
    QSqlQuery in = stream(from, "select " + names.join(", ") + " from " + t.name);
    qint64 done = 0;
    QVariantList row;
    row.reserve(names.size());
    while (in.next()) {
        row.clear();
        for (int i = 0; i < names.size(); ++i) row << asColumn(in.value(i), t.columns[i].type);
        out.add(row);
        if (++done % kProgressEvery == 0 && progress) progress(t.name, done, total);
    }
    // finish() must come before the commit, or rows still pending in BulkInsert would not be
    // written inside the transaction.
    out.finish();
    tx.commit();
    // This last call reports done as the rows read, even when that count isn't a multiple of
    // 10,000.
    if (progress) progress(t.name, done, total);
}

TableTally tally(Database& db, const schema::Table& t) {
    TableTally r{t.name, 0, {}};
    QStringList numbers;
    for (const schema::Column& c : t.columns)
        if (c.type == schema::Type::Number) {
            numbers << c.name;
            r.hundredths.push_back({c.name, 0});
        }
    if (numbers.isEmpty()) {
        r.rows = db.scalar("select count(*) from " + t.name).toLongLong();
        return r;
    }
    QSqlQuery q = stream(db, "select " + numbers.join(", ") + " from " + t.name);
    while (q.next()) {
        ++r.rows;
        for (int i = 0; i < numbers.size(); ++i)
            if (!q.isNull(i)) r.hundredths[i].second += std::llround(q.value(i).toDouble() * 100);
    }
    return r;
}

QString hundredthsText(qint64 h) {
    return QString::number(double(h) / 100, 'f', 2);
}

QStringList differences(const TableTally& a, const TableTally& b) {
    QStringList out;
    if (a.rows != b.rows)
        out << QString("%1: %2 rows, copy %3").arg(a.table).arg(a.rows).arg(b.rows);
    // Both tallies come from the same schema table, so entry i names the same column on each side.
    for (size_t i = 0; i < a.hundredths.size(); ++i)
        if (a.hundredths[i].second != b.hundredths[i].second)
            out << QString("%1.%2: sum %3, copy %4")
                       .arg(a.table, a.hundredths[i].first, hundredthsText(a.hundredths[i].second),
                            hundredthsText(b.hundredths[i].second));
    return out;
}

}  // namespace

std::vector<TableTally> tallyTables(Database& db) {
    std::vector<TableTally> all;
    for (const schema::Table& t : schema::tables()) all.push_back(tally(db, t));
    return all;
}

CopyOutcome copyDatabase(Database& from, Database& to, const CopyProgress& progress) {
    CopyOutcome r;
    const int version = schema::installedVersion(from);
    if (version != schema::latestVersion()) {
        r.refusal = QString(
                        "the source database is at schema version %1, this program copies "
                        "version %2; open it once with this program (mixdesk-cli init) first")
                        .arg(version)
                        .arg(schema::latestVersion());
        return r;
    }
    if (schema::installedVersion(to) > schema::latestVersion()) {
        r.refusal = "the target database is newer than this program";
        return r;
    }
    const QStringList full = tablesWithRows(to);
    if (!full.isEmpty()) {
        r.refusal = "the target database is not empty: rows in " + full.join(", ");
        return r;
    }
    // Migration runs before the try, so a failure here throws without emptying the target.
    schema::migrate(to);
    try {
        // What the migrations wrote into the empty target makes way for the source's rows.
        emptyTables(to);
        for (const schema::Table& t : schema::tables()) copyTable(from, to, t, progress);
        for (const schema::Table& t : schema::tables()) {
            TableTally source = tally(from, t);
            // Every table is tallied on both sides even after a mismatch, so the refusal covers
            // all differences.
            r.mismatches << differences(source, tally(to, t));
            r.tallies.push_back(std::move(source));
        }
    } catch (const DbError&) {
        // The target is emptied before rethrowing, so a failed copy leaves no rows, even in tables
        // already committed.
        emptyTables(to);
        throw;
    }
    if (!r.mismatches.isEmpty()) {
        emptyTables(to);
        r.refusal = "the copy differs from the source; every copied row was removed";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace mixdesk
