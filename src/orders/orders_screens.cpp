/*
 * Registers the order screens and printouts with the screen registry: three dialogs by menu item,
 * two credit printouts and three shipment printouts that take the period dialog's dates. Each
 * shipment printout is also registered as a tour stop under its form name. The tour stop builds
 * the same report for today alone and opens it in a standalone preview. Registration only stores
 * factories, and the lambdas run each time the item is chosen, with the ScreenContext of that
 * moment.
 */
#include "orders/orders_screens.h"

#include <QDate>
#include <QPrintPreviewDialog>

#include "core/settings.h"
#include "orders/credit_report.h"
#include "orders/order_screen.h"
#include "orders/period_shipments_report.h"
#include "orders/shipment_inquiry_screen.h"
#include "orders/vehicle_trips_screen.h"
#include "ui/period_dialog.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerOrdersScreens(ScreenRegistry& registry) {
    // Each factory constructs a new screen on every call, so nothing carries over from one opening
    // to the next.
    registry.add("N8", [](ScreenContext& c) -> QDialog* { return new OrderScreen(c); });
    registry.add("N90", [](ScreenContext& c) -> QDialog* { return new ShipmentInquiryScreen(c); });
    registry.add("N92", [](ScreenContext& c) -> QDialog* { return new VehicleTripsScreen(c); });

    // The credit printouts: the sites at risk on the last date of the dialog, and the releases
    // of held orders over its dates.
    addPeriodReport(registry, "N501",
                    {"여신 위험 현황", {}, -1, false, [](ScreenContext& c, const PeriodRequest& r) {
                         // Only the dialog's end date reaches the risk report, and its start date
                         // is ignored.
                         return credit::buildRiskReport(c.db, c.session, r.to);
                     }});
    addPeriodReport(
        registry, "N502",
        {"여신 보류 해제 내역", {}, -1, false, [](ScreenContext& c, const PeriodRequest& r) {
             return credit::buildReleaseReport(c.db, c.session, r.from, r.to);
         }});

    // The shipment printouts of a period, by order date: 거래처별 출하일지 (report kind 7),
    // 거래처별 출하현황 (8), 차량별 출하현황 (9).
    using Build = report::ReportDocument (*)(Database&, const Session&, const ShipmentPeriod&);
    // One table drives both registrations, so a printout's menu item and its tour-stop form are
    // built by the same function.
    const std::tuple<const char*, const char*, Build> printouts[] = {
        {"N13", "TF_PrnID", &shipmentJournalReport},
        {"N12", "TF_PrnOut", &shipmentsByCustomerReport},
        {"N17", "TFrm_CarPrint", &shipmentsByTruckReport}};
    for (const auto& [item, form, build] : printouts) {
        addPeriodReport(registry, item,
                        {{}, {}, -1, false, [build](ScreenContext& c, const PeriodRequest& r) {
                             // The printed time is left invalid and no collect sheet is asked for,
                             // so these fields keep the ShipmentPeriod defaults.
                             return build(c.db, c.session,
                                          {r.from, r.to, c.settings.pictureFolder(), {}, false});
                         }});
        registry.addTourStop(form, [build](ScreenContext& c) -> QDialog* {
            // Today is read when the tour stop opens, not at registration, so a session left
            // running past midnight still prints the current day.
            const QString today = QDate::currentDate().toString("yyyy-MM-dd");
            return ui::createStandaloneReportPreview(
                build(c.db, c.session, {today, today, c.settings.pictureFolder(), {}, false}),
                c.parent);
        });
    }
}

}  // namespace mixdesk
