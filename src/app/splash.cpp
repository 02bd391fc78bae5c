/*
 * Builds the start-up splash: a fixed-size borderless window with a large blue bold title and a
 * second line over a silver background, centred on the primary screen's available area.
 */
#include "app/splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace mixdesk {

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("splash");
    setFixedSize(410, 251);
    setAutoFillBackground(true);
    setStyleSheet("QWidget#splash { background: silver; }");
    auto* title = new QLabel("Mixdesk", this);
    title->setObjectName("title");
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("color: blue; font-size: 40pt; font-weight: bold;");
    auto* line = new QLabel("For Windows95.98.NT", this);
    line->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addStretch();
    // Without a primary screen the window keeps its default position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

}  // namespace mixdesk
