#pragma once

#include <QString>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace mixdesk::dispatch {

// A failed statement of the dialect-1 connection, with Firebird's own message and error codes.
class Dialect1Error : public std::runtime_error {
public:
    Dialect1Error(const QString& message, std::vector<long> codes)
        : std::runtime_error(message.toStdString()), codes_(std::move(codes)) {}
    // Another transaction held the row or the key (lock conflict, update conflict, deadlock,
    // a ticket number stored first): the work can be taken again.
    bool isConflict() const;

private:
    std::vector<long> codes_;
};

// A connection the way the plant's dispatching program holds one: the client library's own
// interface, client dialect 1 (double-quoted strings are text), statements sent as text.
// Qt's Firebird driver prepares every statement in dialect 3, so it cannot speak this way.
class Dialect1Session {
public:
    // `database` as the client library names it: a file path (embedded) or host/port:path.
    Dialect1Session(const QString& database, const QString& user, const QString& password);
    ~Dialect1Session();
    Dialect1Session(const Dialect1Session&) = delete;
    Dialect1Session& operator=(const Dialect1Session&) = delete;

    // Read committed, waiting for a row another transaction holds.
    void begin();
    void commit();
    void rollback();
    void execute(const QString& sql);
    // Every row of a query; text as QString, numbers as double or qint64, NULL as a null value.
    std::vector<std::vector<QVariant>> select(const QString& sql);

private:
    unsigned int db_ = 0;
    unsigned int tr_ = 0;
};

// A text as a dialect-1 string literal: in double quotes, a double quote inside doubled.
QString literal(const QString& text);

}  // namespace mixdesk::dispatch
