/*
 * Maps utility menu items to a settings key and per-platform default command lines, resolves the
 * configured command and launches it without waiting.
 */
#include "app/utilities.h"

#include <QProcess>

#include "core/settings.h"

namespace mixdesk {

namespace {
struct Utility {
    const char* item;
    const char* key;
    const char* windows;
    const char* other;
};

// Each entry holds the menu item, the settings key, the Windows default and the default elsewhere.
// For an item not listed here, both lookups return empty.
const Utility kUtilities[] = {
    {"menu_s34", "regional", "control intl.cpl", "gnome-control-center region"},
    {"menu_s35", "display", "control desk.cpl", "gnome-control-center display"},
    {"menu_s36", "datetime", "control timedate.cpl", "gnome-control-center datetime"},
    {"menu_s37", "calculator", "calc.exe", "gnome-calculator"},
};

const Utility* find(const QString& item) {
    for (const Utility& u : kUtilities)
        if (item == QLatin1String(u.item)) return &u;
    return nullptr;
}
}  // namespace

QString utilityKey(const QString& menuItem) {
    const Utility* u = find(menuItem);
    return u ? QString::fromLatin1(u->key) : QString();
}

QString utilityCommand(const Settings& settings, const QString& menuItem) {
    const Utility* u = find(menuItem);
    if (!u) return {};
#ifdef Q_OS_WIN
    // The platform default is chosen at compile time, and a command stored under the key overrides
    // it.
    const char* fallback = u->windows;
#else
    const char* fallback = u->other;
#endif
    return settings.command(QString::fromLatin1(u->key), QString::fromLatin1(fallback));
}

bool startDetached(const QString& commandLine, QString* error) {
    // splitCommand honours quotes, so a program path with spaces must be quoted, and a blank line
    // gives no parts. On either failure the whole command line is returned as the error.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        *error = commandLine;
        return false;
    }
    const QString program = parts.takeFirst();
    if (!QProcess::startDetached(program, parts)) {
        *error = commandLine;
        return false;
    }
    return true;
}

}  // namespace mixdesk
