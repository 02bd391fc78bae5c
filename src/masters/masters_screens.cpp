#include "masters/masters_screens.h"

#include "ui/screen_registry.h"

namespace mixdesk {

void registerMastersScreens(ScreenRegistry& registry) {
    (void)registry;
}

}  // namespace mixdesk
