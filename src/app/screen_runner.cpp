/*
 * Looks up a menu row's screen factory in the registry and builds the screen, then disposes of
 * closed screens by hiding those marked to persist and deleting the rest.
 */
#include "app/screen_runner.h"

#include <QDialog>

#include "app/menu_table.h"
#include "core/session.h"
#include "ui/screen_registry.h"

namespace mixdesk {

QDialog* createScreen(const ScreenRegistry& registry, const MenuRow& row, ScreenContext& ctx) {
    const ScreenFactory* factory = registry.find(QString::fromLatin1(row.name));
    if (!factory) return nullptr;
    // Mode values are applied only once a factory exists, so a row without a screen leaves the
    // session untouched.
    applyModeValues(row, ctx.session);
    return (*factory)(ctx);
}

void releaseScreen(QDialog* screen) {
    if (!screen) return;
    if (screen->property("keepAfterClose").toBool())
        screen->hide();
    else
        delete screen;
}

}  // namespace mixdesk
