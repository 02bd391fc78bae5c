#pragma once

#include <QRandomGenerator>
#include <QString>
#include <optional>
#include <vector>

#include "dialect1_session.h"
#include "dispatcher.h"

namespace mixdesk::dispatch {

// The dispatching program as a plant runs it beside Mixdesk on Firebird: its own connection in
// client dialect 1 and statements written out as text with double-quoted strings, the habit of
// that program (Mixdesk's own code binds every value). It ships like Dispatcher: one load per
// transaction, the ticket into cholha and one UPDATE of the order's running columns computed
// from the stored ones. A conflict with another writer of the row (a clerk saving the order,
// another dispatcher taking the same ticket number) rolls the load back and takes it again.
class Dialect1Dispatcher {
public:
    Dialect1Dispatcher(Dialect1Session& session, QString date, quint32 seed);
    const std::vector<Dispatcher::Truck>& trucks() const { return trucks_; }
    std::optional<Load> shipOne(const QString& time);
    // Loads taken again after a conflict, over the whole run.
    int retries() const { return retries_; }

private:
    std::optional<Load> shipOnce(const QString& time);

    Dialect1Session& s_;
    QString date_;
    QRandomGenerator random_;
    std::vector<Dispatcher::Truck> trucks_;
    int retries_ = 0;
};

}  // namespace mixdesk::dispatch
