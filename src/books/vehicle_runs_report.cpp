/*
 * Builds the vehicle-runs report for a date and registers it as a report command. One grouped
 * query over the shipment table gives each truck number its runs and quantity for the day and for
 * the month to date. The truck-trips layout then lays these rows out.
 */
#include "books/vehicle_runs_report.h"

#include "books/daily_receivables_report.h"
#include "core/database.h"
#include "core/dates.h"
#include "core/iso.h"
#include "core/session.h"
#include "core/settings.h"
#include "orders/shipment_report.h"
#include "report/engine.h"
#include "report/rows.h"

namespace mixdesk {

report::ReportDocument vehicleRunsReport(Database& db, const Session& session, const QString& date,
                                         const QString& pictureFolder, const QDateTime& printedAt,
                                         bool sheet) {
    // One grouped pass over the month to the date; a truck without a vehicle row still counts.
    const report::Rows rows = report::Rows::fromQuery(
        db,
        "select c.o_carnum, coalesce(max(k.name), '') as name, "
        "sum(case when c.o_fdate = ? then 1 else 0 end) as il_count, "
        "coalesce(sum(case when c.o_fdate = ? then c.o_outorder else 0 end), 0) as il_m3, "
        "count(*) as ul_count, coalesce(sum(c.o_outorder), 0) as ul_m3 "
        "from cholha c left join car_code k on k.code = c.o_carnum "
        "where c.o_fdate >= ? and c.o_fdate <= ? group by c.o_carnum order by c.o_carnum",
        {date, date, date.left(7) + "-01", date});
    // The layout's period is the one date as both start and end. The month start appears only in
    // the query, where a date of YYYY-MM-DD gives YYYY-MM-01.
    report::Layout l = truckTripsLayout(
        {session.cur_saup_name, iso_number(db, session.iso_doc_code), pictureFolder, date, date});
    // Without a valid time the layout keeps its own print time; the command below always passes
    // none.
    if (printedAt.isValid()) l.printedAt = printedAt;
    l.collectSheet = sheet;
    return report::layOut(l, rows);
}

report::ReportDefinition vehicleRunsDefinition() {
    return {"vehicle-runs",
            "--date YYYY-MM-DD (차량운행현황)",
            {"--date"},
            {},
            [](report::ReportRequest& r) {
                const QString date = report::dayOption(r);
                return vehicleRunsReport(r.db, r.session, date, r.settings.pictureFolder(), {},
                                         r.wantSheet);
            }};
}

}  // namespace mixdesk
