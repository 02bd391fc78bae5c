/*
 * Reads and writes the transport-cost rows in carprice: the closing that prices every delivery
 * ticket of a period, hand corrections of single rows, and the lookups those screens need. close
 * reads tickets, orders, truck classes and prices in one snapshot transaction under the carprice
 * lock. It prices each truck either per load or by a daily rate split over its loads, bulk-inserts
 * the rows and returns them with subtotals. list reads stored rows back with subtotals. save and
 * remove change one row keyed by date and number, and save takes the same lock as close, so
 * numbers are handed out one writer at a time.
 */
#include "transport/transport_costs.h"

#include <cmath>
#include <map>

#include "core/bulk_insert.h"
#include "core/database.h"

namespace mixdesk::transport {

using money::Exact;

namespace {
// carprice.seq holds six characters.
constexpr int kMaxRunSeq = 999999;
// Closings and hand rows of carprice take their numbers one writer at a time.
const QString kCarpriceLock = QStringLiteral("carprice");
}  // namespace

// Takes the four characters from index 3, for example the fourth to seventh of an eight-character
// code; a code of three or fewer characters gives an empty text.
QString shortCarNumber(const QString& car) {
    return car.mid(3, 4);
}

// Splits a daily rate over the loads in whole won. Each load gets the rate divided by the loads,
// rounded half-even, and the first load absorbs the difference. 100 over 3 gives 34, 33, 33; 200
// over 3 rounds to 67 each, and the first gets 66. The shares therefore always sum to the rate,
// and no loads gives no shares.
std::vector<qint64> dailyShares(qint64 rate, int loads) {
    std::vector<qint64> shares;
    if (loads <= 0) return shares;
    const qint64 share = Exact(rate).dividedBy(Exact(loads))->roundHalfEven();
    shares.assign(size_t(loads), share);
    shares[0] += rate - share * loads;
    return shares;
}

// Per truck, the number of tickets in the period and their summed load, with coalesce giving 0
// when every load is null. Both date ends are inclusive.
std::vector<TruckTally> TransportCosts::trucks(const QString& from, const QString& to) {
    Query q = db_.query(
        "select o_carnum, count(*), coalesce(sum(o_outorder), 0) from cholha "
        "where o_date >= ? and o_date <= ? group by o_carnum order by o_carnum",
        {from, to});
    std::vector<TruckTally> out;
    while (q.next()) out.push_back({q.text(0), int(q.integer(1)), Exact::fromDouble(q.number(2))});
    return out;
}

bool TransportCosts::vehicleExists(const QString& car) {
    return db_.exists("select 1 from car_code where code = ?", {car});
}

QStringList TransportCosts::costClasses() {
    Query q = db_.query(
        "select distinct gubun from car_code where gubun is not null and gubun <> '' "
        "order by gubun");
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

QString TransportCosts::costClass(const QString& car) {
    return db_.scalar("select gubun from car_code where code = ?", {car}).toString();
}

// A period counts as closed when any carprice row falls in it, whether written by a closing or by
// hand.
bool TransportCosts::periodClosed(const QString& from, const QString& to) {
    return db_.exists("select 1 from carprice where ilja >= ? and ilja <= ?", {from, to});
}

namespace {

// A ticket of the period with its order, its truck's class and the order's price for that class.
struct Ticket {
    QString date, orderDate, orderSeq;
    Exact ton;
    bool hasOrder = false;
    QString grcd, grcd_name, code, code_name;
    qint64 dist = 0;
    QString gubun;
    std::optional<qint64> contDanga;
};

// Money from the database as whole won, rounded half-even: 1234.5 gives 1234 and 1235.5 gives
// 1236.
qint64 won(const QVariant& v) {
    return Exact::fromDouble(v.toDouble()).roundHalfEven();
}

// Counts, load, distance, added amount and total always add up. The unit prices are summed only
// when priceSums is set, so the summary rows of list leave them untouched.
void addTo(CarryRow& sum, const CarryRow& r, bool priceSums) {
    sum.ton = sum.ton + r.ton;
    sum.ton_dist += r.ton_dist;
    sum.cont += r.cont;
    sum.ildang += r.ildang;
    sum.add_kum += r.add_kum;
    sum.carry_kum += r.carry_kum;
    if (priceSums) {
        sum.ton_danga += r.ton_danga;
        sum.cont_danga += r.cont_danga;
        sum.il_danga += r.il_danga;
    }
}

}  // namespace

// Copies rows and inserts a subtotal after each run of consecutive rows with the same vehicle,
// then one total at the end. Rows A, A, B give A, A, subtotal A, B, subtotal B, total; no rows
// give only the total. The input order decides the runs, so a vehicle appearing in two separate
// places gets two subtotals.
std::vector<CarryRow> withSubtotals(const std::vector<CarryRow>& rows, bool priceSums) {
    std::vector<CarryRow> out;
    out.reserve(rows.size() + rows.size() / 8 + 2);
    CarryRow sub, total;
    sub.kind = CarryRow::Subtotal;
    sub.label = kSubtotal;
    total.kind = CarryRow::Total;
    total.label = kTotal;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CarryRow& r = rows[i];
        out.push_back(r);
        addTo(sub, r, priceSums);
        addTo(total, r, priceSums);
        if (i + 1 == rows.size() || rows[i + 1].car_num_1 != r.car_num_1) {
            sub.car_num_1 = r.car_num_1;
            out.push_back(sub);
            // A fresh subtotal starts for each run, so each one counts only its own vehicle.
            sub = CarryRow{};
            sub.kind = CarryRow::Subtotal;
            sub.label = kSubtotal;
        }
    }
    out.push_back(total);
    return out;
}

// Checks the truck choices before anything is written and returns the first refusal, or an empty
// text. A daily truck is refused if it is also listed per load, listed twice as daily, has no
// ticket in the period, or has a negative or out-of-range rate. A daily truck without a rate
// passes.
QString TransportCosts::refusal(const ClosingRequest& request) {
    QStringList seen = request.perLoad;
    QStringList loaded;
    for (const TruckTally& t : trucks(request.from, request.to)) loaded << t.car;
    for (const DayTruck& truck : request.byDay) {
        if (seen.contains(truck.car))
            return QString("일당 차량이 두 번 지정되었습니다: %1").arg(truck.car);
        seen << truck.car;
        // A mistyped truck would leave the real one paid per load.
        if (!loaded.contains(truck.car))
            return QString("기간 중 운반이 없는 차량입니다: %1").arg(truck.car);
        if (truck.rate && *truck.rate < 0)
            return QString("일당 금액이 범위를 벗어났습니다: %1 %2")
                .arg(truck.car)
                .arg(*truck.rate);
        if (truck.rate && !money::inRange(*truck.rate))
            return money::rangeRefusal(truck.car, QString::number(*truck.rate));
    }
    return {};
}

ClosingResult TransportCosts::close(const ClosingRequest& request) {
    ClosingResult result;
    // The tickets, orders and prices are read as one moment; a second clerk closing the same
    // period waits for the lock, then finds it closed.
    Transaction tx = Transaction::snapshot(db_, kCarpriceLock);
    // The checks run inside the snapshot, so they see the same tickets that get priced.
    if (const QString why = refusal(request); !why.isEmpty()) {
        result.status = ClosingResult::Refused;
        result.message = why;
        return result;
    }
    // Without replace, the caller is asked first. With replace, every row of the period, hand rows
    // included, is deleted in the same transaction before the new ones go in.
    if (periodClosed(request.from, request.to)) {
        if (!request.replace) {
            result.status = ClosingResult::NeedsReplace;
            result.message = kReplaceQuestion;
            return result;
        }
        db_.exec("delete from carprice where ilja >= ? and ilja <= ?", {request.from, request.to});
    }

    // Distance prices keyed by their code as text: a load matches the exact text of its distance.
    std::map<QString, qint64> distancePrices;
    {
        Query q = db_.query("select code, dis_kum from carry");
        while (q.next()) distancePrices[q.text(0)] = won(q.value(1));
    }

    // Every ticket of the period in one read, joined to its order by the order's key.
    std::map<QString, std::vector<Ticket>> byTruck;
    int total = 0;
    {
        // Left joins keep a ticket with no order, class or price; those columns come back null,
        // which hasOrder and contDanga record. The ordering makes each truck's tickets run by date
        // and time.
        Query q = db_.query(
            "select c.o_carnum, c.o_date, c.o_fdate, c.o_scode, c.o_outorder, s.ilja, s.grcd, "
            "s.v_inout, s.code, s.v_station, s.dist, k.gubun, cc.danga "
            "from cholha c "
            "left join r_suju s on s.ilja = c.o_fdate and s.seq = c.o_scode "
            "left join car_code k on k.code = c.o_carnum "
            "left join cont_carry cc on cc.ilja = c.o_fdate and cc.seq = c.o_scode "
            "and cc.gubun = k.gubun "
            "where c.o_date >= ? and c.o_date <= ? "
            "order by c.o_carnum, c.o_date, c.o_otime, c.o_ccode",
            {request.from, request.to});
        while (q.next()) {
            Ticket t;
            t.date = q.text(1);
            t.orderDate = q.text(2);
            t.orderSeq = q.text(3);
            t.ton = Exact::fromDouble(q.number(4));
            t.hasOrder = !q.value(5).isNull();
            t.grcd = q.text(6);
            t.grcd_name = q.text(7);
            t.code = q.text(8);
            t.code_name = q.text(9);
            // Distances are whole kilometres; a fraction is dropped as the order screen does.
            t.dist = qint64(std::trunc(q.number(10)));
            t.gubun = q.text(11);
            if (!q.value(12).isNull()) t.contDanga = won(q.value(12));
            byTruck[q.text(0)].push_back(std::move(t));
            ++total;
        }
    }

    // A month of a busy plant is thousands of loads: written in bulk, not a statement each.
    BulkInsert insert(db_, "carprice",
                      {"ilja", "seq", "car_num", "car_num_1", "grcd", "grcd_name", "code",
                       "code_name", "ton", "ton_dist", "ton_danga", "cont", "cont_dist",
                       "cont_danga", "ildang", "il_danga", "add_kum", "carry_kum"});
    // The run's counter goes over every load of the run, from the per-load trucks into the
    // day trucks.
    int counter = 0;
    std::vector<CarryRow> rows;
    int done = 0;
    // Numbers each row with the next counter value, fills the ticket's columns and queues the row
    // for the bulk insert. The counter runs over the whole closing, not per day, so the first
    // ticket of the second truck follows the last ticket of the first. Past kMaxRunSeq it marks
    // the result refused and stops.
    auto write = [&](const QString& car, const Ticket& t, CarryRow r) -> bool {
        const int seq = ++counter;
        if (seq > kMaxRunSeq) {
            // Nothing is written: the transaction rolls back.
            result.status = ClosingResult::Refused;
            result.written = 0;
            result.message =
                QString("한 번에 마감할 수 있는 운반은 %1건까지입니다.").arg(kMaxRunSeq);
            return false;
        }
        r.ilja = t.date;
        r.seq = QString::number(seq);
        r.car_num = shortCarNumber(car);
        r.car_num_1 = car;
        r.grcd = t.grcd;
        r.grcd_name = t.grcd_name;
        r.code = t.code;
        r.code_name = t.code_name;
        r.ton = t.ton;
        r.cont_dist = t.gubun;
        insert.add({r.ilja, r.seq, r.car_num, r.car_num_1, r.grcd, r.grcd_name, r.code, r.code_name,
                    r.ton.toDouble(), r.ton_dist, double(r.ton_danga), r.cont, r.cont_dist,
                    double(r.cont_danga), r.ildang, double(r.il_danga), double(r.add_kum),
                    double(r.carry_kum)});
        rows.push_back(std::move(r));
        ++result.written;
        if (request.progress) request.progress(++done, total);
        return true;
    };
    // Records a load priced at zero with its truck, dates, order key and reason; the row itself is
    // still written.
    auto zero = [&](const QString& car, const Ticket& t, const QString& reason) {
        result.zeroLoads.push_back({car, t.date, t.orderDate, t.orderSeq, reason});
    };

    // Per-load trucks: a ticket with a distance is priced from the distance table, so a distance
    // of 12 looks up code 12. A ticket with distance 0 takes its order's price for the truck's
    // class. A missing price writes 0 and records why.
    for (const QString& car : request.perLoad) {
        for (const Ticket& t : byTruck[car]) {
            CarryRow r;
            r.cont = 1;
            if (t.dist != 0) {
                const auto price = distancePrices.find(QString::number(t.dist));
                r.ton_dist = t.dist;
                r.ton_danga = price == distancePrices.end() ? 0 : price->second;
                if (price == distancePrices.end()) zero(car, t, "거리 단가 없음");
            } else {
                r.cont_danga = t.contDanga.value_or(0);
                if (!t.hasOrder)
                    zero(car, t, "수주 없음");
                else if (!t.contDanga)
                    zero(car, t, "수주 운반단가 없음");
            }
            r.carry_kum = r.ton_danga + r.cont_danga;
            if (!write(car, t, std::move(r))) return result;
        }
    }
    for (const DayTruck& truck : request.byDay) {
        const std::vector<Ticket>& tickets = byTruck[truck.car];
        // A daily truck's rate is split over its tickets; with no rate every share is 0 and every
        // ticket is recorded as a zero load.
        const std::vector<qint64> shares = dailyShares(truck.rate.value_or(0), int(tickets.size()));
        for (size_t i = 0; i < tickets.size(); ++i) {
            CarryRow r;
            r.ildang = 1;
            r.il_danga = shares[i];
            r.carry_kum = shares[i];
            if (!truck.rate) zero(truck.car, tickets[i], "일당 단가 없음");
            if (!write(truck.car, tickets[i], std::move(r))) return result;
        }
    }
    insert.finish();
    tx.commit();
    // The returned list sums the unit prices too, unlike list, and keeps the closing's order:
    // per-load trucks first, then daily trucks.
    result.list = withSubtotals(rows, true);
    return result;
}

namespace {

// Maps one carprice row in the column order selected by list; money columns go through won and the
// load stays exact.
CarryRow fromQuery(Query& q) {
    CarryRow r;
    r.ilja = q.text(0);
    r.seq = q.text(1);
    r.car_num = q.text(2);
    r.car_num_1 = q.text(3);
    r.grcd = q.text(4);
    r.grcd_name = q.text(5);
    r.code = q.text(6);
    r.code_name = q.text(7);
    r.ton = Exact::fromDouble(q.number(8));
    r.ton_dist = q.integer(9);
    r.ton_danga = won(q.value(10));
    r.cont = q.integer(11);
    r.cont_dist = q.text(12);
    r.cont_danga = won(q.value(13));
    r.ildang = q.integer(14);
    r.il_danga = won(q.value(15));
    r.add_kum = won(q.value(16));
    r.carry_kum = won(q.value(17));
    return r;
}

}  // namespace

// An empty vehicle reads every vehicle of the period. Rows come back with subtotals but without
// summed prices, and sorting by length(seq) before seq puts number 9 before 10.
std::vector<CarryRow> TransportCosts::list(const QString& from, const QString& to,
                                           const QString& car) {
    QString sql =
        "select ilja, seq, car_num, car_num_1, grcd, grcd_name, code, code_name, ton, ton_dist, "
        "ton_danga, cont, cont_dist, cont_danga, ildang, il_danga, add_kum, carry_kum "
        "from carprice where ilja >= ? and ilja <= ?";
    QVariantList params{from, to};
    if (!car.isEmpty()) {
        sql += " and car_num_1 = ?";
        params << car;
    }
    // The vehicle code after its middle digits keeps two trucks sharing them apart.
    sql += " order by car_num, car_num_1, ilja, length(seq), seq";
    Query q = db_.query(sql, params);
    std::vector<CarryRow> rows;
    while (q.next()) rows.push_back(fromQuery(q));
    return withSubtotals(rows, false);
}

QStringList TransportCosts::vehicles() {
    Query q = db_.query("select distinct code from car_code order by code");
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

QString TransportCosts::nextSeq(const QString& ilja) {
    // Numbers are text; the longest, then the highest text, is the highest number.
    Query q = db_.query(
        "select seq from carprice where ilja = ? order by length(seq) desc, seq desc", {ilja});
    // A day without rows starts at 1; with 9 and 10 stored, 10 sorts first and 11 comes back.
    const qint64 last = q.next() ? q.text(0).toLongLong() : 0;
    return QString::number(last + 1);
}

// The distance is looked up as the text of its whole number, as close does; an invalid or null
// value gives none.
std::optional<qint64> TransportCosts::distancePrice(qint64 distance) {
    const QVariant v =
        db_.scalar("select dis_kum from carry where code = ?", {QString::number(distance)});
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return won(v);
}

// Refuses a row without a date or vehicle, or an update without its number, by returning a
// message. The short number and the amount are always derived here, so the stored amount is the
// sum of the four price columns whatever the screen sent.
QString TransportCosts::save(CarryRow r, bool insert) {
    if (r.ilja.isEmpty() || (!insert && r.seq.isEmpty()) || r.car_num_1.isEmpty())
        return "자료가 모두 입력되지 않았읍니다.";
    r.car_num = shortCarNumber(r.car_num_1);
    r.carry_kum = r.ton_danga + r.cont_danga + r.il_danga + r.add_kum;
    const RowValues values{{"car_num", r.car_num},
                           {"car_num_1", r.car_num_1},
                           {"ton", r.ton.toDouble()},
                           {"ton_dist", r.ton_dist},
                           {"ton_danga", double(r.ton_danga)},
                           {"cont", r.cont},
                           {"cont_dist", r.cont_dist},
                           {"cont_danga", double(r.cont_danga)},
                           {"ildang", r.ildang},
                           {"il_danga", double(r.il_danga)},
                           {"add_kum", double(r.add_kum)},
                           {"carry_kum", double(r.carry_kum)},
                           {"grcd", r.grcd},
                           {"grcd_name", r.grcd_name},
                           {"code", r.code},
                           {"code_name", r.code_name}};
    Transaction tx(db_);
    // This is the same lock that close holds, so a hand row and a closing never number rows at the
    // same time.
    db_.lockNumbers(kCarpriceLock);
    if (insert) {
        // The number is taken inside the write, so two clerks never take the same one.
        r.seq = nextSeq(r.ilja);
        RowValues all{{"ilja", r.ilja}, {"seq", r.seq}};
        all.insert(all.end(), values.begin(), values.end());
        db_.insert("carprice", all);
    } else if (db_.update("carprice", values, "ilja = ? and seq = ?", {r.ilja, r.seq}) == 0) {
        return "자료가 없습니다.";
    }
    tx.commit();
    return {};
}

// Deletes by date and number without checking that a row was there.
void TransportCosts::remove(const QString& ilja, const QString& seq) {
    db_.exec("delete from carprice where ilja = ? and seq = ?", {ilja, seq});
}

}  // namespace mixdesk::transport
