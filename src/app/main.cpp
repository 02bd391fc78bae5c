/*
 * Starts the application with a Korean-capable font list and Qt's own Korean translations, parses
 * the shell options, and registers every screen before runShell takes over; its return value is
 * the exit code.
 */
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>

#include "app/screens.h"
#include "app/shell.h"
#include "ui/screen_registry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("mixdesk");
    QFont font = QApplication::font();
    font.setFamilies({"NanumGothic", "Gulim", "Noto Sans CJK KR"});
    QApplication::setFont(font);
    // Qt's own dialog texts (buttons of message boxes, the printer dialog) in Korean.
    QTranslator qtTexts;
    // The translator is installed only if its file loads; qtTexts lives until main returns, so it
    // outlasts the shell.
    if (qtTexts.load(QLocale(QLocale::Korean), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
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
