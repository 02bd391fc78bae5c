#pragma once

#include <QString>
#include <QStringList>

namespace mixdesk {

class ScreenRegistry;

// Command-line options of the program.
struct ShellOptions {
    QString config;         // --config FILE
    QString dbUrl;          // --db URL, wins over the settings
    bool allMenus = false;  // --all-menus
    QString screenshots;    // --screenshots DIR: the screen tour instead of the interactive run
    QString login;          // --login NAME (tour)
    QString level;          // --level P|Q|R (tour)

    // Parses the arguments (program name first). Returns false with a message on bad input.
    bool parse(const QStringList& arguments, QString* error);
};

// Start-up, activation (connect, business place, first run, login) and the message loop.
// Returns the process exit code. Needs a QApplication.
int runShell(const ShellOptions& options, const ScreenRegistry& registry);

}  // namespace mixdesk
