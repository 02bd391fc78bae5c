// `mixdesk-cli report order-schedule --date D (--pdf FILE | --text)`: the day's shipment schedule;
// and the shipment printouts of a period of order dates.
#include <QDate>

#include "core/settings.h"
#include "orders/order_schedule_report.h"
#include "orders/period_shipments_report.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = [] {
    report::registerReport(
        {"order-schedule",
         "--date D (the orders of a delivery date, [레미콘 출하 예정표])",
         {"--date"},
         {},
         [](report::ReportRequest& r) {
             const QString date = r.option("--date");
             if (date.size() != 10 || !QDate::fromString(date, "yyyy-MM-dd").isValid())
                 throw report::ReportOptionError("--date needs a day yyyy-mm-dd");
             return orderSchedule(r.db, r.session, date, r.settings.pictureFolder());
         }});
    for (report::ReportDefinition& d : periodShipmentDefinitions())
        report::registerReport(std::move(d));
    return true;
}();

}  // namespace

}  // namespace mixdesk::cli
