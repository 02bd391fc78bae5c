#pragma once

class QDialog;

namespace mixdesk {

class ScreenRegistry;
struct MenuRow;
struct ScreenContext;

// Sets the row's mode values and creates its screen; nullptr when no screen is registered.
// Errors of the screen's construction propagate.
QDialog* createScreen(const ScreenRegistry& registry, const MenuRow& row, ScreenContext& ctx);

// Frees a closed screen. A screen that lives for the whole run (a start-up instance handed out
// again) sets the property "keepAfterClose" and is only hidden.
void releaseScreen(QDialog* screen);

}  // namespace mixdesk
