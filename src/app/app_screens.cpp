/*
 * Registers the shell's screens by code, each as a factory that creates the screen on demand. The
 * help window takes only the context's parent widget.
 */
#include "app/app_screens.h"

#include "app/enrol_screen.h"
#include "app/help_window.h"
#include "app/iso_screen.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerAppScreens(ScreenRegistry& registry) {
    registry.add("N47", [](ScreenContext& ctx) { return new EnrolScreen(ctx); });
    registry.add("ISO1", [](ScreenContext& ctx) { return new IsoScreen(ctx); });
    registry.add("W1", [](ScreenContext& ctx) { return new HelpWindow(ctx.parent); });
}

}  // namespace mixdesk
