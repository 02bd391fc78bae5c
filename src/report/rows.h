#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace mixdesk {
class Database;
}

namespace mixdesk::report {

// The records a report runs over: a query's result or rows built in memory. Column names are
// matched without regard to case (layouts say `CODE_name`, the database says code_name).
class Rows {
public:
    Rows() = default;
    explicit Rows(QStringList columns);
    // Runs the query with bound parameters and keeps every row. Throws DbError.
    static Rows fromQuery(Database& db, const QString& sql, const QVariantList& params = {});

    // Appends one record; missing trailing values are null, extra ones are an error.
    void append(const QVariantList& values);
    void reserve(int rows);

    int size() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    const QStringList& columns() const { return columns_; }
    // Index of a column, -1 when there is none.
    int column(const QString& name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& name) const;

private:
    QStringList columns_;
    QStringList lower_;
    std::vector<QVariant> cells_;
    // Where a name was last found, by the name's text buffer: a layout asks for the same few
    // field names for every record.
    mutable QHash<const void*, int> found_;
    int count_ = 0;
};

}  // namespace mixdesk::report
