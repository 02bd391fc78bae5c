/*
 * Reads orders from r_suju and shipment tickets from cholha for the inquiry screen. choices fills
 * the drop-downs with the distinct values of each filterable column over the dates. orders lists
 * the orders of a date range, optionally narrowed to one column's value, with totals. tickets
 * lists one order's tickets through the ilja/seq to o_fdate/o_scode link, and trips lists one
 * truck's tickets with their orders' customer and site. Each call runs its own query through db_
 * and keeps no state between calls.
 */
#include "orders/shipment_inquiry.h"

#include "core/database.h"
#include "core/money.h"

namespace mixdesk {

namespace {

// The column name is spliced into the SQL text, and the only callers pass fixed column names. Null
// values are excluded, both dates are inclusive, and the list comes back sorted by the column
// itself.
QStringList distinctValues(Database& db, const char* column, const QString& from,
                           const QString& to) {
    Query q = db.query(QString("select distinct %1 from r_suju where ilja between ? and ? and %1 "
                               "is not null order by %1")
                           .arg(column),
                       {from, to});
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// Maps a filter to its r_suju column. All, and any value outside the switch, yields nullptr, and
// orders then adds no condition.
const char* filterColumn(ShipmentInquiry::Filter f) {
    switch (f) {
        case ShipmentInquiry::Filter::OrderNumber:
            return "seq";
        case ShipmentInquiry::Filter::Customer:
            return "v_inout";
        case ShipmentInquiry::Filter::Site:
            return "v_station";
        case ShipmentInquiry::Filter::Product:
            return "remi_code";
        case ShipmentInquiry::Filter::All:
            break;
    }
    return nullptr;
}

// Heads the information line of a filtered search. All gets an empty label, which orders never
// uses.
const char* filterLabel(ShipmentInquiry::Filter f) {
    switch (f) {
        case ShipmentInquiry::Filter::OrderNumber:
            return "수주별 : ";
        case ShipmentInquiry::Filter::Customer:
            return "거래처별 : ";
        case ShipmentInquiry::Filter::Site:
            return "현장별 : ";
        case ShipmentInquiry::Filter::Product:
            return "규격코드별 : ";
        case ShipmentInquiry::Filter::All:
            break;
    }
    return "";
}

}  // namespace

ShipmentInquiry::Choices ShipmentInquiry::choices(const QString& from, const QString& to) {
    return {distinctValues(db_, "seq", from, to), distinctValues(db_, "v_inout", from, to),
            distinctValues(db_, "v_station", from, to), distinctValues(db_, "remi_code", from, to)};
}

ShipmentInquiry::OrderList ShipmentInquiry::orders(const QString& from, const QString& to,
                                                   Filter filter, const QString& value) {
    QString where = "ilja between ? and ?";
    QVariantList params = {from, to};
    // The column comes from the fixed map and the value is bound as a parameter, so the match is
    // exact equality. An empty value still filters, on equality with empty text.
    if (const char* column = filterColumn(filter)) {
        where += QString(" and %1 = ?").arg(column);
        params << value;
    }
    // Only an unfiltered single-day search drops ilja from the sort. A filtered search keeps it,
    // which changes nothing when every row shares one date.
    const bool oneDay = filter == Filter::All && from == to;
    Query q = db_.query(
        "select ilja, seq, v_inout, v_station, remi_code, v_rule, kind, time_, memo, order_m3, "
        "v_outorder, v_reorder, v_okno, hold_reason from r_suju where " +
            where +
            (oneDay ? " order by v_inout, v_station, seq"
                    : " order by ilja, v_inout, v_station, seq"),
        params);
    OrderList out;
    money::Exact ordered, shipped, remaining;
    while (q.next()) {
        OrderProgress o;
        // The pointer table fills the first nine text fields in select-list order, so it must
        // change together with the select list.
        QString* texts[] = {&o.ilja,   &o.seq,  &o.v_inout, &o.v_station, &o.remi_code,
                            &o.v_rule, &o.kind, &o.time_,   &o.memo};
        for (int i = 0; i < int(std::size(texts)); ++i) *texts[i] = q.text(i);
        o.order_m3 = money::Exact::fromDouble(q.number(9));
        o.v_outorder = money::Exact::fromDouble(q.number(10));
        o.v_reorder = money::Exact::fromDouble(q.number(11));
        o.v_okno = q.text(12);
        o.hold_reason = q.text(13);
        // The totals add the converted Exact values, so each total equals the sum of the
        // quantities shown in its column.
        ordered = ordered + o.order_m3;
        shipped = shipped + o.v_outorder;
        remaining = remaining + o.v_reorder;
        out.orders.push_back(o);
    }
    out.totals = {ordered, shipped, remaining};
    // The information line stays empty for an unfiltered list.
    if (filter != Filter::All)
        out.information =
            QString(filterLabel(filter)) + from + " 부터 " + to + " 까지 날짜의 조회입니다.";
    return out;
}

std::vector<Ticket> ShipmentInquiry::tickets(const QString& ilja, const QString& seq) {
    // Ties in departure time fall back to ticket code, newest first.
    Query q = db_.query(
        "select o_ccode, o_fdate, o_scode, o_date, o_otime, o_carnum, o_hogi, o_count, "
        "o_outorder from cholha where o_fdate = ? and o_scode = ? order by o_otime desc, o_ccode "
        "desc",
        {ilja, seq});
    std::vector<Ticket> out;
    while (q.next()) {
        Ticket t;
        QString* texts[] = {&t.o_ccode, &t.o_fdate,  &t.o_scode, &t.o_date,
                            &t.o_otime, &t.o_carnum, &t.o_hogi,  &t.o_count};
        for (int i = 0; i < int(std::size(texts)); ++i) *texts[i] = q.text(i);
        t.o_outorder = money::Exact::fromDouble(q.number(8));
        out.push_back(t);
    }
    return out;
}

QString ShipmentInquiry::productStandard(const QString& remi_code) {
    // A code may have several r_suju rows, and the sort puts the lowest gubun first and, within
    // it, the latest ilja.
    return db_
        .scalar("select standard from r_size where remi_code = ? order by gubun, ilja desc",
                {remi_code})
        .toString();
}

QString ShipmentInquiry::selectionText(const QString& seq, const QString& ilja) {
    // Static and database-free, since it only formats the two keys.
    return "수주코드 : " + seq + "     날짜 : " + ilja + "를 선택";
}

QStringList ShipmentInquiry::vehicles() {
    Query q = db_.query("select code from car_code order by code");
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

TripList ShipmentInquiry::trips(const QString& vehicle, const QString& from, const QString& to,
                                const QString& customerPrefix, const QString& sitePrefix) {
    // Unlike orders, this range is tested on the ship date o_date, not on the order date.
    QString sql =
        "select c.o_ccode, c.o_date, c.o_otime, r.v_inout, r.v_station, c.o_outorder, "
        "c.o_carnum from cholha c join r_suju r on r.ilja = c.o_fdate and r.seq = c.o_scode "
        "where c.o_date between ? and ? and c.o_carnum = ?";
    QVariantList params = {from, to, vehicle};
    // A prefix compared as text: typed % and _ are no wildcards.
    if (!customerPrefix.isEmpty()) {
        // The prefix length and the prefix are bound as two parameters. For example, a prefix of
        // AB binds 2 and AB and keeps customers whose first two characters are AB.
        sql += " and substr(r.v_inout, 1, ?) = ?";
        params << int(customerPrefix.size()) << customerPrefix;
    }
    if (!sitePrefix.isEmpty()) {
        sql += " and substr(r.v_station, 1, ?) = ?";
        params << int(sitePrefix.size()) << sitePrefix;
    }
    Query q = db_.query(sql + " order by c.o_date, c.o_otime, c.o_ccode", params);
    TripList out;
    while (q.next()) {
        // Column 6, the truck code, comes before column 5, the quantity, to follow the field order
        // of Trip.
        Trip t{q.text(0),
               q.text(1),
               q.text(2),
               q.text(3),
               q.text(4),
               q.text(6),
               money::Exact::fromDouble(q.number(5))};
        out.total = out.total + t.o_outorder;
        out.trips.push_back(t);
    }
    out.count = int(out.trips.size());
    // With no trips the average keeps its default value, and no division by zero is attempted. For
    // example, three trips of 6, 6 and 7.5 give a total of 19.5 and an average of 6.5.
    if (out.count > 0) out.average = *out.total.dividedBy(out.count);
    return out;
}

}  // namespace mixdesk
