// Every subsystem registers its screens here; src/app/CMakeLists.txt links their libraries.
#include "app/screens.h"

#include "aging/aging_dialog.h"
#include "app/app_screens.h"
#include "books/receipts_screen.h"
#include "books/sales_screen.h"
#include "closing/closing_screens.h"
#include "costs/costs_screens.h"
#include "masters/masters_screens.h"
#include "orders/orders_screens.h"
#include "periods/periods_screens.h"
#include "receivables/overview_screen.h"
#include "staff/staff_screens.h"
#include "statements/statement_dialog.h"
#include "tax/tax_screens.h"
#include "transport/carry_closing_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

// Calls each subsystem's registration in turn, starting with the application's own screens. A
// subsystem's screens reach the registry, and so the menus and the screen tour, only once its
// register call is listed here.
void registerAllScreens(ScreenRegistry& registry) {
    registerAppScreens(registry);
    registerMastersScreens(registry);
    registerOrdersScreens(registry);
    registerBooksScreens(registry);
    registerReceiptsScreens(registry);
    registerClosingScreens(registry);
    registerTaxScreens(registry);
    registerStatementScreens(registry);
    registerAgingScreens(registry);
    registerStaffScreens(registry);
    registerTransportScreens(registry);
    registerPeriodsScreens(registry);
    registerReceivablesScreens(registry);
    registerCostsScreens(registry);
}

}  // namespace mixdesk
