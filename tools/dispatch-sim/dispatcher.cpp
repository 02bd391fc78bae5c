#include "dispatcher.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/codes.h"
#include "core/database.h"

namespace mixdesk::dispatch {

Dispatcher::Dispatcher(Database& db, QString date, quint32 seed)
    : db_(db), date_(std::move(date)), random_(seed) {
    Query q = db_.query("select code, m3 from car_code where m3 > 0 order by code");
    while (q.next()) trucks_.push_back({q.text(0), int(q.integer(1))});
}

QString Dispatcher::nextTicket() {
    const QString prefix = QString(date_).remove('-');
    const QString last =
        db_.scalar("select max(o_ccode) from cholha where o_ccode like ?", {prefix + "____"})
            .toString();
    const int n = last.isEmpty() ? 1 : last.right(4).toInt() + 1;
    return prefix + codes::zero_pad(QString::number(n), 4);
}

std::optional<Load> Dispatcher::shipOne(const QString& time) {
    // Another dispatcher on the same database may store the proposed ticket number first; its
    // key refuses ours, and the load is taken again with the next free number.
    constexpr int kAttempts = 20;
    for (int attempt = 1;; ++attempt) {
        try {
            return shipOnce(time);
        } catch (const DbError& e) {
            if (!e.isUniqueViolation() || attempt == kAttempts) throw;
        }
    }
}

std::optional<Load> Dispatcher::shipOnce(const QString& time) {
    if (trucks_.empty()) return std::nullopt;
    // The ticket number is read inside the transaction that writes it, and two stand-ins take
    // turns per load, so neither ships an order's last load twice.
    Transaction t(db_);
    db_.lockNumbers("cholha " + date_);
    struct Candidate {
        QString seq, time_;
        int loads = 0;
        double left = 0;
    };
    std::vector<Candidate> open;
    Query q = db_.query(
        "select seq, time_, v_ccount, v_reorder from r_suju where ilja = ? and v_okno = 'OK' "
        "and v_reorder > 0",
        {date_});
    while (q.next()) open.push_back({q.text(0), q.text(1), q.text(2).toInt(), q.number(3)});
    if (open.empty()) return std::nullopt;
    const Candidate& c =
        *std::min_element(open.begin(), open.end(), [](const Candidate& a, const Candidate& b) {
            return std::tie(a.loads, a.time_, a.seq) < std::tie(b.loads, b.time_, b.seq);
        });
    const Truck& truck = trucks_[random_.bounded(quint32(trucks_.size()))];
    // Quantities are kept in hundredths of a cubic metre.
    const double m3 = std::min(std::round(c.left * 100), truck.m3 * 100.0) / 100;

    Load load{nextTicket(), c.seq, truck.code, time, m3, 0};
    const int count = c.loads + 1;
    db_.insert("cholha", {{"o_ccode", load.ticket},
                          {"o_fdate", date_},
                          {"o_scode", c.seq},
                          {"o_date", date_},
                          {"o_otime", time},
                          {"o_outorder", m3},
                          {"o_carnum", truck.code},
                          {"o_hogi", load.ticket.right(1).toInt() % 2 ? "1" : "2"},
                          {"o_count", QString::number(count)}});
    // One statement from the stored values: the office may change the order at any moment.
    const QString hhmm = time.left(5);
    db_.exec(
        "update r_suju set v_outorder = coalesce(v_outorder, 0) + ?, "
        "v_reorder = case when order_m3 > coalesce(v_outorder, 0) + ? "
        "then round(cast(order_m3 - coalesce(v_outorder, 0) - ? as numeric), 2) else 0 end, "
        "v_ccount = cast(cast(coalesce(nullif(v_ccount, ''), '0') as integer) + 1 as varchar(10)), "
        "v_ftime = case when v_ftime is null or v_ftime = '00:00' then ? else v_ftime end, "
        "v_ltime = ?, v_cincout = ?, "
        "v_state = case when order_m3 > coalesce(v_outorder, 0) + ? then 'ING' else 'END' end "
        "where ilja = ? and seq = ?",
        {m3, m3, m3, hhmm, hhmm, hhmm, m3, date_, c.seq});
    load.remaining =
        db_.scalar("select v_reorder from r_suju where ilja = ? and seq = ?", {date_, c.seq})
            .toDouble();
    t.commit();
    return load;
}

}  // namespace mixdesk::dispatch
