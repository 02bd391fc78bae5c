#pragma once

namespace mixdesk {

class ScreenRegistry;

// Every subsystem's screens, registered once at start-up.
void registerAllScreens(ScreenRegistry& registry);

}  // namespace mixdesk
