#pragma once

#include <QString>

class QTextStream;

namespace mixdesk {

class Database;
class ScreenRegistry;
class Settings;
struct Session;

// For review and smoke tests, with a logged-in session: saves DIR/main.png, then opens every
// menu command that has a screen, with the mode values of its row, and saves DIR/<item>.png.
// Returns 0, or 1 after naming the first screen that could not open or showed an error.
int runScreenTour(Session& session, Database& db, Settings& settings,
                  const ScreenRegistry& registry, bool showHiddenMenus, const QString& dir,
                  QTextStream& err);

}  // namespace mixdesk
