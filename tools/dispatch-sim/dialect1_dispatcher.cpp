/*
 * Ships concrete loads for one day against a Dialect1Session, picking open orders from r_suju and
 * writing a ticket into cholha. The constructor reads the truck list once; shipOne wraps shipOnce
 * and retries it on write conflicts. Each shipOnce call runs in its own transaction: it chooses an
 * order and a truck, numbers the ticket, inserts it, updates the order's totals and reads back
 * what is left.
 */
#include "dialect1_dispatcher.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace mixdesk::dispatch {

namespace {

// A quantity as the program writes it into a statement.
QString m3Text(double m3) {
    // Two decimals, so 7.5 becomes "7.50".
    return QString::number(m3, 'f', 2);
}

}  // namespace

Dialect1Dispatcher::Dialect1Dispatcher(Dialect1Session& session, QString date, quint32 seed)
    : s_(session), date_(std::move(date)), random_(seed) {
    s_.begin();
    // Only trucks with a positive capacity are kept; toLongLong drops any fraction of the
    // capacity.
    for (const auto& row : s_.select("select code, m3 from car_code where m3 > 0 order by code"))
        trucks_.push_back({row[0].toString(), int(row[1].toLongLong())});
    s_.commit();
}

std::optional<Load> Dialect1Dispatcher::shipOne(const QString& time) {
    constexpr int kAttempts = 50;
    // Any error other than a conflict, or a conflict on the 50th attempt, is rethrown; the
    // rollback first discards the failed attempt's writes. The wait grows by 5 ms per attempt.
    for (int attempt = 1;; ++attempt) {
        try {
            return shipOnce(time);
        } catch (const Dialect1Error& e) {
            s_.rollback();
            if (!e.isConflict() || attempt == kAttempts) throw;
            ++retries_;
            // The other writer's transaction is short; let it finish before taking the load again.
            QThread::msleep(5 * attempt);
        }
    }
}

std::optional<Load> Dialect1Dispatcher::shipOnce(const QString& time) {
    // With no trucks nothing ships, and no transaction is opened.
    if (trucks_.empty()) return std::nullopt;
    const QString day = literal(date_);
    s_.begin();
    struct Candidate {
        QString seq, time_;
        int loads = 0;
        double left = 0;
    };
    std::vector<Candidate> open;
    for (const auto& row : s_.select("select seq, time_, v_ccount, v_reorder from r_suju "
                                     "where ilja = " +
                                     day + " and v_okno = \"OK\" and v_reorder > 0"))
        open.push_back(
            {row[0].toString(), row[1].toString(), row[2].toString().toInt(), row[3].toDouble()});
    if (open.empty()) {
        s_.commit();
        return std::nullopt;
    }
    // The order with the fewest loads so far wins; ties go to the earliest time_, then the lowest
    // seq.
    const Candidate& c =
        *std::min_element(open.begin(), open.end(), [](const Candidate& a, const Candidate& b) {
            return std::tie(a.loads, a.time_, a.seq) < std::tie(b.loads, b.time_, b.seq);
        });
    const Dispatcher::Truck& truck = trucks_[random_.bounded(quint32(trucks_.size()))];
    // Rounds the remainder to cents and caps it at the truck's capacity: 7.456 left on a 6 m3
    // truck gives min(746, 600) / 100 = 6.00.
    const double m3 = std::min(std::round(c.left * 100), truck.m3 * 100.0) / 100;

    const QString prefix = QString(date_).remove('-');
    const auto last =
        s_.select("select max(o_ccode) from cholha where o_ccode like " + literal(prefix + "____"));
    const QString lastTicket = last.empty() ? QString() : last[0][0].toString();
    // The ticket is the date's digits plus a four-digit counter: the day's first is 0001, and
    // after ...0041 comes ...0042.
    const int n = lastTicket.isEmpty() ? 1 : lastTicket.right(4).toInt() + 1;
    Load load{prefix + QString("%1").arg(n, 4, 10, QChar('0')), c.seq, truck.code, time, m3, 0};
    // An odd last digit gives "1", an even one "2".
    const QString hogi = load.ticket.right(1).toInt() % 2 ? "1" : "2";
    s_.execute(
        "insert into cholha (o_ccode, o_fdate, o_scode, o_date, o_otime, o_outorder, o_carnum, "
        "o_hogi, o_count) values (" +
        QStringList{literal(load.ticket), day, literal(c.seq), day, literal(time), m3Text(m3),
                    literal(truck.code), literal(hogi), literal(QString::number(c.loads + 1))}
            .join(", ") +
        ")");
    const QString q = m3Text(m3), hhmm = literal(time.left(5));
    // The SQL expressions read the row's values from before the update, so v_outorder is added to
    // q again in the later expressions. v_ftime is set only on the first load.
    s_.execute("update r_suju set v_outorder = coalesce(v_outorder, 0) + " + q +
               ", v_reorder = case when order_m3 > coalesce(v_outorder, 0) + " + q +
               " then round(order_m3 - coalesce(v_outorder, 0) - " + q +
               ", 2) else 0 end, "
               // Dialect 1 adds integers as double precision: back to an integer before the text.
               "v_ccount = cast(cast(cast(coalesce(nullif(v_ccount, \"\"), \"0\") as integer) + 1 "
               "as integer) as varchar(10)), "
               "v_ftime = case when v_ftime is null or v_ftime = \"00:00\" then " +
               hhmm + " else v_ftime end, v_ltime = " + hhmm + ", v_cincout = " + hhmm +
               ", v_state = case when order_m3 > coalesce(v_outorder, 0) + " + q +
               " then \"ING\" else \"END\" end where ilja = " + day +
               " and seq = " + literal(c.seq));
    const auto left = s_.select("select v_reorder from r_suju where ilja = " + day +
                                " and seq = " + literal(c.seq));
    // A row that cannot be read back counts as nothing left.
    load.remaining = left.empty() ? 0 : left[0][0].toDouble();
    s_.commit();
    return load;
}

}  // namespace mixdesk::dispatch
