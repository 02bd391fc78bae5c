// Each subsystem adds its include and its call here, guarded by the HAVE_<LIBRARY> definition
// that src/app/CMakeLists.txt sets for every screen library it links.
#include "app/screens.h"

#include "app/app_screens.h"
#include "ui/screen_registry.h"
#if defined(HAVE_MIXDESK_MASTERS_UI)
#include "masters/masters_screens.h"
#endif
#if defined(HAVE_MIXDESK_ORDERS_UI)
#include "orders/orders_screens.h"
#endif
#if defined(HAVE_MIXDESK_BOOKS_UI)
#include "books/receipts_screen.h"
#include "books/sales_screen.h"
#endif
#if defined(HAVE_MIXDESK_CLOSING_UI)
#include "closing/closing_screens.h"
#endif
#if defined(HAVE_MIXDESK_TAX_UI)
#include "tax/tax_screens.h"
#endif
#if defined(HAVE_MIXDESK_STATEMENTS_UI)
#include "statements/statement_dialog.h"
#endif
#if defined(HAVE_MIXDESK_AGING_UI)
#include "aging/aging_dialog.h"
#endif
#if defined(HAVE_MIXDESK_STAFF_UI)
#include "staff/staff_screens.h"
#endif
#if defined(HAVE_MIXDESK_TRANSPORT_UI)
#include "transport/carry_closing_screen.h"
#endif
#if defined(HAVE_MIXDESK_PERIODS_UI)
#include "periods/periods_screens.h"
#endif
#if defined(HAVE_MIXDESK_RECEIVABLES_UI)
#include "receivables/overview_screen.h"
#endif
#if defined(HAVE_MIXDESK_COSTS_UI)
#include "costs/costs_screens.h"
#endif

namespace mixdesk {

void registerAllScreens(ScreenRegistry& registry) {
    registerAppScreens(registry);
#if defined(HAVE_MIXDESK_MASTERS_UI)
    registerMastersScreens(registry);
#endif
#if defined(HAVE_MIXDESK_ORDERS_UI)
    registerOrdersScreens(registry);
#endif
#if defined(HAVE_MIXDESK_BOOKS_UI)
    registerBooksScreens(registry);
    registerReceiptsScreens(registry);
#endif
#if defined(HAVE_MIXDESK_CLOSING_UI)
    registerClosingScreens(registry);
#endif
#if defined(HAVE_MIXDESK_TAX_UI)
    registerTaxScreens(registry);
#endif
#if defined(HAVE_MIXDESK_STATEMENTS_UI)
    registerStatementScreens(registry);
#endif
#if defined(HAVE_MIXDESK_AGING_UI)
    registerAgingScreens(registry);
#endif
#if defined(HAVE_MIXDESK_STAFF_UI)
    registerStaffScreens(registry);
#endif
#if defined(HAVE_MIXDESK_TRANSPORT_UI)
    registerTransportScreens(registry);
#endif
#if defined(HAVE_MIXDESK_PERIODS_UI)
    registerPeriodsScreens(registry);
#endif
#if defined(HAVE_MIXDESK_RECEIVABLES_UI)
    registerReceivablesScreens(registry);
#endif
#if defined(HAVE_MIXDESK_COSTS_UI)
    registerCostsScreens(registry);
#endif
}

}  // namespace mixdesk
