#pragma once

#include <QRandomGenerator>
#include <QString>
#include <optional>
#include <vector>

namespace mixdesk {
class Database;
}

namespace mixdesk::dispatch {

// One truck load sent out: the ticket written and what the order has left.
struct Load {
    QString ticket;  // o_ccode
    QString seq;     // the order's number
    QString truck;   // o_carnum
    QString time;    // o_otime, hh:mm:ss
    double m3 = 0;
    double remaining = 0;
};

// A stand-in for the plant's dispatching program: ships the approved orders of one date with
// the registered trucks, one load at a time, writing a ticket into cholha and raising the
// running columns of r_suju the way the plant's program does.
class Dispatcher {
public:
    // Throws DbError; `trucks()` is empty when no truck can carry a load.
    Dispatcher(Database& db, QString date, quint32 seed);

    struct Truck {
        QString code;
        int m3 = 0;
    };
    const std::vector<Truck>& trucks() const { return trucks_; }

    // Ships one load of the order that has had the fewest loads (then by first-truck time and
    // number), departing at `time` (hh:mm:ss). One transaction; nothing when no approved order
    // of the date has anything left. A ticket number taken meanwhile by another dispatcher is
    // retried with the next one.
    std::optional<Load> shipOne(const QString& time);

private:
    std::optional<Load> shipOnce(const QString& time);
    QString nextTicket();

    Database& db_;
    QString date_;
    QRandomGenerator random_;
    std::vector<Truck> trucks_;
};

}  // namespace mixdesk::dispatch
