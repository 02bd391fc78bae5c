/*
 * Registers each code-table dialog under its menu item name, with a factory that builds the dialog
 * on the given screen context. The product screen can be reached under two names, and the site
 * list is added as a tour stop instead. The contract shipment screens register themselves through
 * their own function.
 */
#include "masters/masters_screens.h"

#include "masters/contract_shipment_dialog.h"
#include "masters/customer_screen.h"
#include "masters/distance_price_screen.h"
#include "masters/initial_balance_screen.h"
#include "masters/product_screen.h"
#include "masters/site_list_dialog.h"
#include "masters/site_screen.h"
#include "masters/transport_company_screen.h"
#include "masters/vehicle_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerMastersScreens(ScreenRegistry& registry) {
    registry.add("Menu_cust", [](ScreenContext& c) -> QDialog* { return new CustomerScreen(c); });
    registry.add("Menu_hyun", [](ScreenContext& c) -> QDialog* { return new SiteScreen(c); });
    registry.add("N21", [](ScreenContext& c) -> QDialog* { return new InitialBalanceScreen(c); });
    registry.add("Menu_remi_size",
                 [](ScreenContext& c) -> QDialog* { return new ProductScreen(c); });
    // A second menu name that opens the same product screen.
    registry.add("V1", [](ScreenContext& c) -> QDialog* { return new ProductScreen(c); });
    registry.add("Menu_car", [](ScreenContext& c) -> QDialog* { return new VehicleScreen(c); });
    registry.add("menu_carcust",
                 [](ScreenContext& c) -> QDialog* { return new TransportCompanyScreen(c); });
    registry.add("N22", [](ScreenContext& c) -> QDialog* { return new DistancePriceScreen(c); });
    registry.addTourStop("Thyunprn_f",
                         [](ScreenContext& c) -> QDialog* { return new SiteListDialog(c); });
    registerContractShipmentScreens(registry);
}

}  // namespace mixdesk
