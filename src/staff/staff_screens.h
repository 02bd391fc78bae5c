#pragma once

namespace mixdesk {

class ScreenRegistry;

// Salespersons, targets, the business place's plan and the daily sales performance.
void registerStaffScreens(ScreenRegistry& registry);

}  // namespace mixdesk
