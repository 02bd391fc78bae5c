// `mixdesk-cli report order-schedule --date D (--pdf FILE | --text)`: the day's shipment schedule;
// and the shipment printouts of a period of order dates.
#include "core/settings.h"
#include "orders/order_schedule_report.h"
#include "orders/period_shipments_report.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = [] {
    report::registerReport(
        {"order-schedule",
         "--date D [--level P|Q|R] (the orders of a delivery date, [레미콘 출하 예정표])",
         {"--date", "--level"},
         {},
         [](report::ReportRequest& r) {
             const QString date = report::dayOption(r);
             // The private-order total leaves out what the data level hides.
             report::applyLevelOption(r);
             return orderSchedule(r.db, r.session, date, r.settings.pictureFolder());
         }});
    for (report::ReportDefinition& d : periodShipmentDefinitions())
        report::registerReport(std::move(d));
    return true;
}();

}  // namespace

}  // namespace mixdesk::cli
