#pragma once

#include <QPointer>
#include <functional>

class QProgressBar;
class QWidget;

namespace mixdesk {

// The main window's progress gauge ("Gauge1") for one long piece of work: shown while this
// object lives and hidden afterwards, even when the work throws. Without a main window (the
// CLI, tests) it does nothing.
class MainGauge {
public:
    explicit MainGauge(QWidget* mainWindow);
    ~MainGauge();
    MainGauge(const MainGauge&) = delete;
    MainGauge& operator=(const MainGauge&) = delete;

    // Advances to `done` of `total` (0 of 0: busy) and lets the window repaint now and then.
    void tick(int done, int total);
    // tick() as the services take a progress callback.
    std::function<void(int, int)> progress() {
        return [this](int done, int total) { tick(done, total); };
    }

private:
    QPointer<QProgressBar> gauge_;
};

}  // namespace mixdesk
