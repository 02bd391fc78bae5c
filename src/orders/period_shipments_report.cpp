/*
 * Builds the three period shipment printouts from cholha tickets joined to their r_suju orders,
 * filtered on o_fdate between the period's dates, both inclusive. Each builder runs its query,
 * asks the shipment layout functions for a layout headed by a frame made from the session and the
 * period, and passes both through finish, which applies the print time and the collect-sheet flag
 * before laying out. periodShipmentDefinitions exposes the same three builders as command-line
 * report definitions.
 */
#include "orders/period_shipments_report.h"

#include "core/database.h"
#include "core/iso.h"
#include "core/session.h"
#include "core/settings.h"
#include "orders/shipment_report.h"
#include "report/engine.h"
#include "report/formats.h"
#include "report/rows.h"

namespace mixdesk {

namespace {

// The frame carries the current site name, the ISO document number looked up by the session's
// document code, the picture folder and the period's two dates.
ShipmentPrintFrame frameOf(Database& db, const Session& session, const ShipmentPeriod& p) {
    return {session.cur_saup_name, iso_number(db, session.iso_doc_code), p.pictureFolder, p.from,
            p.to};
}

report::ReportDocument finish(report::Layout l, const report::Rows& rows, const ShipmentPeriod& p) {
    // Only a valid printedAt overrides the layout's own print time, and an invalid one leaves the
    // value the layout already holds.
    if (p.printedAt.isValid()) l.printedAt = p.printedAt;
    // The sheet flag is always copied, so a false period flag turns the collect sheet off even if
    // the layout had it on.
    l.collectSheet = p.sheet;
    return report::layOut(l, rows);
}

QString quantity(double v) {
    return report::formatNumber(report::Decimal::fromDouble(v, 2), "%.2n");
}

}  // namespace

report::ReportDocument shipmentJournalReport(Database& db, const Session& session,
                                             const ShipmentPeriod& p) {
    // The inner join drops tickets whose order row is missing. The sort by customer, site, ticket
    // date and departure time gives each customer-and-site page its tickets in departure order.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select se.o_otime, se.o_outorder, se.o_carnum, su.v_inout, se.o_date, su.v_station, "
        "su.v_rule, su.kind from cholha se join r_suju su "
        "on se.o_fdate = su.ilja and se.o_scode = su.seq "
        "where se.o_fdate >= ? and se.o_fdate <= ? "
        "order by su.v_inout, su.v_station, se.o_date, se.o_otime",
        {p.from, p.to});
    return finish(shipmentJournalLayout(frameOf(db, session, p)), rows, p);
}

report::ReportDocument shipmentsByCustomerReport(Database& db, const Session& session,
                                                 const ShipmentPeriod& p) {
    const QString join =
        " from cholha se join r_suju su on se.o_fdate = su.ilja and se.o_scode = su.seq "
        "join customer cu on su.grcd = cu.grcd ";
    // Grouped per ticket row: out_count counts the group's tickets whose order has a site, and
    // out_ is their summed quantity, 0 when every quantity is null. The customer join is inner, so
    // tickets whose order's customer code has no customer row are left out. Grouping and sorting
    // on kawn_sa first keeps one kind of customer together.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select su.v_inout, su.v_station, su.v_rule, su.kind, su.memo, "
        "count(su.v_station) as out_count, coalesce(sum(se.o_outorder), 0) as out_" +
            join +
            "where se.o_fdate >= ? and se.o_fdate <= ? "
            "group by cu.kawn_sa, su.v_inout, su.v_station, su.v_rule, su.kind, su.memo "
            "order by cu.kawn_sa, su.v_inout, su.v_station, su.v_rule, su.kind, su.memo",
        {p.from, p.to});
    // The period's and the month's to the first date, government ('K') and the others.
    const auto sums = [&](const QString& from, const QString& to) {
        // A case without else yields null for the other kind of customer, and coalesce turns an
        // empty sum into 0. A ticket whose kawn_sa is null matches neither test and falls into
        // neither total.
        Query q = db.query(
            "select coalesce(sum(case when cu.kawn_sa = 'K' then se.o_outorder "
            "end), 0), coalesce(sum(case when cu.kawn_sa <> 'K' then "
            "se.o_outorder end), 0)" +
                join + "where se.o_fdate >= ? and se.o_fdate <= ?",
            {from, to});
        // An aggregate without group by always returns exactly one row, so the single next is not
        // checked.
        q.next();
        return std::pair{q.number(0), q.number(1)};
    };
    const auto [dayGov, dayPri] = sums(p.from, p.to);
    // Month to date runs from the first of the from date's month to the from date itself, not to
    // the period's end. For example, a from of yyyy-mm-15 gives yyyy-mm-01 through yyyy-mm-15.
    const auto [monthGov, monthPri] = sums(p.from.left(7) + "-01", p.from);
    // Each sum and each government-plus-private total goes through the same two-place formatting
    // as the rows.
    const CustomerShipmentTotals totals{quantity(dayGov),          quantity(dayPri),
                                        quantity(dayGov + dayPri), quantity(monthGov),
                                        quantity(monthPri),        quantity(monthGov + monthPri)};
    return finish(shipmentsByCustomerLayout(frameOf(db, session, p), totals), rows, p);
}

report::ReportDocument shipmentsByTruckReport(Database& db, const Session& session,
                                              const ShipmentPeriod& p) {
    // Both joins are inner: a ticket whose truck has no car_code row, or whose car's company has
    // no car_cust row, is not printed.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select s.o_date, s.o_carnum, c.name, cu.name as name_1, c.gubun, "
        "s.o_outorder as s_sum, s.o_otime from cholha s "
        "join car_code c on s.o_carnum = c.code join car_cust cu on cu.code = c.carco "
        "where s.o_fdate >= ? and s.o_fdate <= ? order by s.o_carnum, s.o_date, s.o_otime",
        {p.from, p.to});
    return finish(shipmentsByTruckLayout(frameOf(db, session, p)), rows, p);
}

// Each definition carries the report name, a usage line naming its caption, the two required
// options and the builder to run.
std::vector<report::ReportDefinition> periodShipmentDefinitions() {
    using Build = report::ReportDocument (*)(Database&, const Session&, const ShipmentPeriod&);
    const std::tuple<const char*, const char*, Build> reports[] = {
        {"shipment-journal", "거래처별 출하일지", &shipmentJournalReport},
        {"shipments-by-customer", "거래처별 출하현황", &shipmentsByCustomerReport},
        {"shipments-by-truck", "차량별 출하현황", &shipmentsByTruckReport}};
    std::vector<report::ReportDefinition> out;
    for (const auto& [name, caption, build] : reports) {
        out.push_back({name,
                       QString("--from YYYY-MM-DD --to YYYY-MM-DD (%1)").arg(caption),
                       {"--from", "--to"},
                       {},
                       [build](report::ReportRequest& r) {
                           // Shipment tickets are not filtered by the data level.
                           const auto [from, to] = report::periodOptions(r);
                           // The request's wantSheet picks the collect sheet, and the print time
                           // stays invalid.
                           return build(r.db, r.session,
                                        {from, to, r.settings.pictureFolder(), {}, r.wantSheet});
                       }});
    }
    return out;
}

}  // namespace mixdesk
