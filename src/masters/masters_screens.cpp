#include "masters/masters_screens.h"

#include "masters/customer_screen.h"
#include "masters/initial_balance_screen.h"
#include "masters/site_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerMastersScreens(ScreenRegistry& registry) {
    registry.add("Menu_cust", [](ScreenContext& c) -> QDialog* { return new CustomerScreen(c); });
    registry.add("Menu_hyun", [](ScreenContext& c) -> QDialog* { return new SiteScreen(c); });
    registry.add("N21", [](ScreenContext& c) -> QDialog* { return new InitialBalanceScreen(c); });
}

}  // namespace mixdesk
