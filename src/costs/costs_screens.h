#pragma once

namespace mixdesk {

class ScreenRegistry;

// The unit costs screen, the cost statement's months dialog and the statement's tour stop.
void registerCostsScreens(ScreenRegistry& registry);

}  // namespace mixdesk
