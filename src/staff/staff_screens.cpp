/*
 * Links menu items and tour stops to the staff screens and printouts. Each registration stores a
 * factory that builds a new dialog from a ScreenContext when the item is opened.
 */
#include "staff/staff_screens.h"

#include <QDate>
#include <QPrintPreviewDialog>

#include "core/settings.h"
#include "report/frame.h"
#include "staff/daily_performance_report.h"
#include "staff/daily_performance_screen.h"
#include "staff/handover_dialog.h"
#include "staff/plan_screen.h"
#include "staff/salesperson_month_report.h"
#include "staff/salesperson_month_screen.h"
#include "staff/salesperson_screen.h"
#include "staff/salesperson_target_screen.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerStaffScreens(ScreenRegistry& registry) {
    registry.add("Menu_man", [](ScreenContext& c) -> QDialog* {
        // The hand-over factory is passed in here, so the salesperson screen opened from this menu
        // item has its hand-over button enabled.
        return new SalespersonScreen(
            c, [](ScreenContext& h) -> QDialog* { return new HandOverDialog(h); });
    });
    registry.add("N48",
                 [](ScreenContext& c) -> QDialog* { return new SalespersonTargetScreen(c); });
    registry.add("N36", [](ScreenContext& c) -> QDialog* { return new SalespersonMonthScreen(c); });
    registry.add("N49", [](ScreenContext& c) -> QDialog* { return new PlanScreen(c); });
    registry.add("N30", [](ScreenContext& c) -> QDialog* { return new DailyPerformanceScreen(c); });

    // The same hand-over dialog can also be reached on its own as a tour stop.
    registry.addTourStop("Tghyun_job_f",
                         [](ScreenContext& c) -> QDialog* { return new HandOverDialog(c); });

    // The two printouts in the tour, on today and this month.
    registry.addTourStop("Tqr_youngup_siljec_f", [](ScreenContext& c) -> QDialog* {
        // The report is built when the stop opens, for today's date as 'yyyy-MM-dd', with the
        // approval picture from the settings' picture folder.
        return ui::createStandaloneReportPreview(
            reports::DailyPerformanceReport(c.db, c.session)
                .build(QDate::currentDate().toString("yyyy-MM-dd"),
                       report::approvalPicture(c.settings.pictureFolder())),
            c.parent);
    });
    registry.addTourStop("Tqr_damdang_ul_f", [](ScreenContext& c) -> QDialog* {
        // Built the same way as the daily printout, but for the current month as 'yyyy-MM'.
        return ui::createStandaloneReportPreview(
            reports::SalespersonMonthReport(c.db, c.session)
                .build(QDate::currentDate().toString("yyyy-MM"),
                       report::approvalPicture(c.settings.pictureFolder())),
            c.parent);
    });
}

}  // namespace mixdesk
