/*
 * Drives the main window's Gauge1 bar for one object's lifetime: shown at construction, hidden at
 * destruction.
 */
#include "ui/main_gauge.h"

#include <QApplication>
#include <QProgressBar>

namespace mixdesk {

MainGauge::MainGauge(QWidget* mainWindow)
    : gauge_(mainWindow ? mainWindow->findChild<QProgressBar*>("Gauge1") : nullptr) {
    if (!gauge_) return;
    gauge_->setValue(0);
    gauge_->show();
}

MainGauge::~MainGauge() {
    if (gauge_) gauge_->hide();
}

void MainGauge::tick(int done, int total) {
    if (!gauge_) return;
    gauge_->setRange(0, total);
    gauge_->setValue(done);
    // Pumping events only every 20th step and at the end keeps long loops responsive.
    if (done % 20 == 0 || done == total) QApplication::processEvents();
}

}  // namespace mixdesk
