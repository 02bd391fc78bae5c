#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

namespace mixdesk {

class Database;

// Hears each statement a connection runs through exec, query, scalar and exists, with its
// values, before it runs: how a check sees what the services ask of the database. An empty
// observer stops it; it also ends with the connection.
using StatementObserver = std::function<void(const QString& sql, const QVariantList& params)>;
void observeStatements(Database& db, StatementObserver observer);

}  // namespace mixdesk
