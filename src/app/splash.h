#pragma once

#include <QWidget>

namespace mixdesk {

// The start-up window: borderless, centred, the product title on a silver panel.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();
};

}  // namespace mixdesk
