#include "orders/orders_screens.h"

#include "orders/order_screen.h"
#include "orders/shipment_inquiry_screen.h"
#include "orders/vehicle_trips_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerOrdersScreens(ScreenRegistry& registry) {
    registry.add("N8", [](ScreenContext& c) -> QDialog* { return new OrderScreen(c); });
    registry.add("N90", [](ScreenContext& c) -> QDialog* { return new ShipmentInquiryScreen(c); });
    registry.add("N92", [](ScreenContext& c) -> QDialog* { return new VehicleTripsScreen(c); });
}

}  // namespace mixdesk
