#include "staff/staff_screens.h"

#include "staff/daily_performance_screen.h"
#include "staff/plan_screen.h"
#include "staff/salesperson_month_screen.h"
#include "staff/salesperson_screen.h"
#include "staff/salesperson_target_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerStaffScreens(ScreenRegistry& registry) {
    // The hand-over of the sites (Tghyun_job_f) has no screen yet: its button shows disabled.
    registry.add("Menu_man", [](ScreenContext& c) -> QDialog* { return new SalespersonScreen(c); });
    registry.add("N48",
                 [](ScreenContext& c) -> QDialog* { return new SalespersonTargetScreen(c); });
    registry.add("N36", [](ScreenContext& c) -> QDialog* { return new SalespersonMonthScreen(c); });
    registry.add("N49", [](ScreenContext& c) -> QDialog* { return new PlanScreen(c); });
    registry.add("N30", [](ScreenContext& c) -> QDialog* { return new DailyPerformanceScreen(c); });
}

}  // namespace mixdesk
