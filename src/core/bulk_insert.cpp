/*
 * Writes rows into one table by one of two routes chosen when the object is built. When the
 * database is SQLite and the driver exposes its sqlite3 handle, the constructor prepares a one-row
 * insert, and add() binds and steps it for each row at once, so nothing stays pending. Otherwise
 * add() appends each row's values to one flat list and flushes after serverBatch() rows, and
 * finish() flushes the rest. On PostgreSQL a flush sends one insert from unnest over one array per
 * column when every value fits an array literal; in every other case it sends multi-row inserts of
 * bound values.
 */
#include "core/bulk_insert.h"

#include <sqlite3.h>

#include <QLocale>
#include <QSqlDriver>
#include <algorithm>
#include <cstring>
#include <optional>

#include "core/database.h"

namespace mixdesk {

namespace {

// Rows a statement. PostgreSQL takes them as one array a column: the server reads an array
// far faster than as many bound values. Firebird's insert takes one row; its prepared statement
// is run again for each.
int serverBatch(const Database& db) {
    // Firebird flushes after every row; other backends after 1000, which flushPostgres splits into
    // smaller statements when arrays can't be used.
    return db.backend() == Backend::Firebird ? 1 : 1000;
}

// A value as an element of a PostgreSQL array literal: quoted and escaped, NULL bare.
void appendElement(QString& out, const QVariant& v) {
    if (v.isNull()) {
        out += "NULL";
        return;
    }
    // Doubles are written in the shortest form that reads back as the same double, and other
    // values as their text; quotes and backslashes get a backslash, so a"b becomes "a\"b".
    const QString text = v.typeId() == QMetaType::Double
                             ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                             : v.toString();
    out += '"';
    for (const QChar c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// Values an array literal carries as they would go in bound: numbers and texts.
bool fitsArray(const QVariant& v) {
    // Any null passes, whatever its type; one Bool or byte array in the batch sends the whole
    // batch to the bound-value path.
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::QString:
            return true;
        default:
            return v.isNull();
    }
}

// Example: columns a, b and rows 2 give insert into t (a, b) values (?, ?), (?, ?).
QString insertSql(const QString& table, const QStringList& columns, int rows) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    const QString one = "(" + marks.join(", ") + ")";
    QStringList values;
    for (int i = 0; i < rows; ++i) values << one;
    return "insert into " + table + " (" + columns.join(", ") + ") values " + values.join(", ");
}

sqlite3* sqliteHandle(Database& db) {
    const QVariant h = db.handle().driver()->handle();
    // Null unless the driver's handle is a sqlite3 pointer; in that case the constructor prepares
    // nothing and rows take the pending path.
    if (!h.isValid() || std::strcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

}  // namespace

struct BulkInsert::Impl {
    Database& db;
    QString table;
    QStringList columns;
    QString rowSql;
    // SQLite
    sqlite3* handle = nullptr;
    // A non-null stmt is what routes add() and finish() to the direct path.
    sqlite3_stmt* stmt = nullptr;
    // PostgreSQL
    std::optional<Statement> full;
    std::optional<Statement> arrays;
    // The pending rows' values, row after row: pendingRows times columns.size() values.
    QVariantList pending;
    int pendingRows = 0;

    Impl(Database& d, const QString& t, const QStringList& c)
        : db(d), table(t), columns(c), rowSql(insertSql(t, c, 1)) {}

    // Reads SQLite's message and extended code for the connection's last failure, so it must be
    // built before anything else runs on the handle.
    DbError error(const QString& sql) const {
        return DbError(sql, QString::fromUtf8(sqlite3_errmsg(handle)),
                       QString::number(sqlite3_extended_errcode(handle)));
    }
    [[noreturn]] void fail(const QString& sql) const { throw error(sql); }

    void bind(int i, const QVariant& v) {
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i);
        } else {
            switch (v.typeId()) {
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(stmt, i, v.toDouble());
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Bool:
                    // A Bool binds as the integer 0 or 1.
                    rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
                    break;
                default: {
                    const QString s = v.toString();
                    // The length is in bytes, two per UTF-16 unit; SQLITE_TRANSIENT makes SQLite
                    // copy the text, because s is gone after this block.
                    rc = sqlite3_bind_text16(stmt, i, s.utf16(), int(s.size() * sizeof(char16_t)),
                                             SQLITE_TRANSIENT);
                }
            }
        }
        if (rc != SQLITE_OK) fail(rowSql);
    }

    // The columns' types, for the casts of the arrays; read once.
    QStringList columnTypes() {
        // format_type gives each column's declared type; a column that isn't found yields a null,
        // which reads here as an empty text.
        QStringList types;
        for (const QString& c : columns)
            types << db.scalar(
                           "select format_type(atttypid, null) from pg_attribute where "
                           "attrelid = to_regclass(?) and attname = ? and not attisdropped",
                           {table, c})
                         .toString();
        return types;
    }

    // insert ... select from unnest(one array a column), the rows in order.
    bool flushArrays() {
        if (db.backend() != Backend::Postgres ||
            !std::all_of(pending.cbegin(), pending.cend(), fitsArray))
            return false;
        if (!arrays) {
            const QStringList types = columnTypes();
            // An unknown type leaves no cast to write, so the bound-value path is used; arrays
            // stays unprepared, and the types are read again at the next flush.
            if (types.contains(QString())) return false;
            QStringList casts;
            for (const QString& t : types) casts << "?::" + t + "[]";
            arrays.emplace(db.prepare("insert into " + table + " (" + columns.join(", ") +
                                      ") select * from unnest(" + casts.join(", ") + ")"));
        }
        const qsizetype n = columns.size();
        QVariantList params;
        for (qsizetype c = 0; c < n; ++c) {
            QString literal = "{";
            // Column c takes every n-th value starting at c. With rows (a1, b1) and (a2, b2) the
            // literals are {a1,a2} and {b1,b2}, which unnest pairs back into the rows in order.
            for (qsizetype i = c; i < pending.size(); i += n) {
                if (i != c) literal += ',';
                appendElement(literal, pending.at(i));
            }
            params << literal + "}";
        }
        arrays->exec(params);
        return true;
    }

    void flushPostgres() {
        if (pendingRows == 0) return;
        if (!flushArrays()) {
            // Bound values, up to 100 rows and 2,000 values a statement.
            const qsizetype n = columns.size();
            // Example: 7 columns give min(100, 2000 / 7 = 285) = 100 rows a statement, so 250
            // pending rows go as 100, 100 and 50. The full-size statement is prepared once and
            // kept, while a shorter last one is prepared each time.
            const int rows = db.backend() == Backend::Firebird
                                 ? 1
                                 : std::max(1, std::min(100, 2000 / std::max(1, int(n))));
            for (int from = 0; from < pendingRows; from += rows) {
                const int count = std::min(rows, pendingRows - from);
                const QVariantList values = pending.mid(from * n, count * n);
                if (count == rows) {
                    if (!full) full.emplace(db.prepare(insertSql(table, columns, rows)));
                    full->exec(values);
                } else {
                    db.prepare(insertSql(table, columns, count)).exec(values);
                }
            }
        }
        pending.clear();
        pendingRows = 0;
    }
};

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns)
    : d_(std::make_unique<Impl>(db, table, columns)) {
    if (db.backend() != Backend::Sqlite) return;
    d_->handle = sqliteHandle(db);
    if (!d_->handle) return;  // not the system SQLite: the generic path below still works
    const QByteArray sql = d_->rowSql.toUtf8();
    if (sqlite3_prepare_v2(d_->handle, sql.constData(), int(sql.size()), &d_->stmt, nullptr) !=
        SQLITE_OK)
        d_->fail(d_->rowSql);
}

BulkInsert::~BulkInsert() {
    if (d_->stmt) sqlite3_finalize(d_->stmt);
}

void BulkInsert::add(const QVariantList& row) {
    if (d_->stmt) {
        for (int i = 0; i < row.size(); ++i) d_->bind(i + 1, row.at(i));
        if (sqlite3_step(d_->stmt) != SQLITE_DONE) {
            // The error is read before the reset, and the reset runs before the throw, so the
            // statement can take the next row.
            const DbError e = d_->error(d_->rowSql);
            sqlite3_reset(d_->stmt);
            throw e;
        }
        sqlite3_reset(d_->stmt);
        return;
    }
    d_->pending += row;
    // On Firebird this flushes every row; on other backends every thousandth.
    if (++d_->pendingRows == serverBatch(d_->db)) d_->flushPostgres();
}

void BulkInsert::finish() {
    // On the direct SQLite path add() already wrote each row, so nothing is pending.
    if (!d_->stmt) d_->flushPostgres();
}

}  // namespace mixdesk
