#pragma once

namespace mixdesk {

class ScreenRegistry;

// Registers the screens of the code tables with their menu items.
void registerMastersScreens(ScreenRegistry& registry);

}  // namespace mixdesk
