/*
 * Builds the help dialog: a text browser opened at the contents page of the compiled-in help
 * resource, and one close button whose rejected signal closes the dialog.
 */
#include "app/help_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The pages live in a static library, so their resource is registered by hand.
static void initHelpResources() {
    // Q_INIT_RESOURCE must be used outside any namespace, so it is wrapped here and called from
    // the constructor before the browser loads its qrc URL.
    Q_INIT_RESOURCE(app);
}

namespace mixdesk {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    initHelpResources();
    setObjectName("help_window");
    setWindowTitle(QStringLiteral("Mixdesk 도움말"));
    resize(640, 520);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("help_browser");
    browser_->setSource(QUrl("qrc:/help/index.html"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("닫기"));
    buttons->button(QDialogButtonBox::Close)->setObjectName("clsbtn");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
}

}  // namespace mixdesk
