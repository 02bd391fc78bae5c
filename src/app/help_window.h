#pragma once

#include <QDialog>

class QTextBrowser;

namespace mixdesk {

// The help window of "[&W] 도움말": Korean pages about the day's work, the menus, the login and
// the settings, starting at the contents page.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace mixdesk
