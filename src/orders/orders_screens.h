#pragma once

namespace mixdesk {

class ScreenRegistry;

// Registers the order screen and the shipment inquiries with their menu items.
void registerOrdersScreens(ScreenRegistry& registry);

}  // namespace mixdesk
