#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "app/screens.h"
#include "app/shell.h"
#include "ui/screen_registry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("mixdesk");
    mixdesk::ShellOptions options;
    QString error;
    if (!options.parse(QApplication::arguments(), &error)) {
        QTextStream(stderr) << "mixdesk: " << error << "\n";
        return 2;
    }
    mixdesk::ScreenRegistry registry;
    mixdesk::registerAllScreens(registry);
    return mixdesk::runShell(options, registry);
}
