#pragma once

namespace mixdesk {

class ScreenRegistry;

// The period dialog's sales and receipts reports and the yearly sales of a standard from their
// menu entries, and their tour stops.
void registerPeriodsScreens(ScreenRegistry& registry);

}  // namespace mixdesk
