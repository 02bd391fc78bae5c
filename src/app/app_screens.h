#pragma once

namespace mixdesk {

class ScreenRegistry;

// The shell's own screens: business place (N47), ISO numbers (ISO1) and help (W1).
void registerAppScreens(ScreenRegistry& registry);

}  // namespace mixdesk
