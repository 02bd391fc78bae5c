/*
 * Keeps a table of records as one flat vector of cells, row after row, every row padded to the
 * column count, so cell (row, column) sits at row × columns + column. fromQuery runs a prepared
 * statement, translated first on a Firebird backend, takes the column names from the result record
 * and appends each fetched row; the constructor plus append builds rows in memory instead. Column
 * lookup ignores case by searching a lowered copy of the names, with a cache of earlier hits in
 * front.
 */
#include "report/rows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

#include "core/database.h"
#include "core/firebird.h"

namespace mixdesk::report {

Rows::Rows(QStringList columns) : columns_(std::move(columns)) {
    // lower_ stays index for index with columns_, so a position found in it is a column index.
    for (const QString& c : columns_) lower_ << c.toLower();
}

Rows Rows::fromQuery(Database& db, const QString& sql, const QVariantList& params) {
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.prepare(db.backend() == Backend::Firebird ? firebird::translate(sql) : sql))
        throw DbError(sql, q.lastError().text());
    // Parameters bind positionally, in the order of the statement's ? placeholders.
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw DbError(sql, q.lastError().text());
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    Rows rows(names);
    QVariantList values;
    while (q.next()) {
        // One list is reused across rows, so it is emptied before each row is read.
        values.clear();
        for (int i = 0; i < rec.count(); ++i) values << q.value(i);
        rows.append(values);
    }
    return rows;
}

void Rows::append(const QVariantList& values) {
    if (values.size() > columns_.size())
        throw std::invalid_argument("report row has more values than columns");
    for (const QVariant& v : values) cells_.push_back(v);
    // Pads short rows with null cells to keep the stride: with 3 columns and 1 value, two nulls
    // follow.
    for (qsizetype i = values.size(); i < columns_.size(); ++i) cells_.emplace_back();
    ++count_;
}

void Rows::reserve(int rows) {
    // Capacity is counted in cells: rows × columns.
    cells_.reserve(size_t(rows) * size_t(columns_.size()));
}

int Rows::column(const QString& name) const {
    const void* key = name.constData();
    // A hit is trusted only when that column still equals the name ignoring case, because a later
    // string can occupy the same buffer.
    if (const auto hit = found_.constFind(key);
        hit != found_.constEnd() && columns_[*hit].compare(name, Qt::CaseInsensitive) == 0)
        return *hit;
    const int index = int(lower_.indexOf(name.toLower()));
    if (index >= 0) {
        // Names built on the fly get a new buffer each time: keep the memory bounded.
        if (found_.size() >= 256) found_.clear();
        found_.insert(key, index);
    }
    return index;
}

QVariant Rows::value(int row, int column) const {
    // Out-of-range positions give a null QVariant; an unknown name reaches here as column -1 and
    // so yields null too.
    if (row < 0 || row >= count_ || column < 0 || column >= columns_.size()) return {};
    return cells_[size_t(row) * size_t(columns_.size()) + size_t(column)];
}

QVariant Rows::value(int row, const QString& name) const {
    return value(row, column(name));
}

}  // namespace mixdesk::report
