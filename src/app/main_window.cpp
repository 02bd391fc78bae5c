/*
 * Builds the main window strip and menu bar and dispatches menu commands. The constructor fills
 * builtIn_ before buildMenu, which reads it to enable items; run then tries builtIn_, then a
 * registry command, then a screen dialog. Commands and screens do nothing until setDatabase
 * supplies a connection, and the exit-time backup question needs setLoggedIn(true). Errors thrown
 * by commands and screens are shown through the prompter instead of leaving run.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProgressBar>
#include <QScreen>
#include <memory>

#include "app/menu_table.h"
#include "app/screen_runner.h"
#include "app/utilities.h"
#include "core/backup.h"
#include "core/database.h"
#include "core/settings.h"
#include "ui/prompter.h"
#include "ui/screen_registry.h"

namespace mixdesk {

namespace {
const char* const kExitBackupQuestion = "종료버튼을 누르셨읍니다. 백업하시겠읍니까?";
const char* const kQuestionCaption = "물음메세지";
const char* const kInfoCaption = "정보메세지";
}  // namespace

MainWindow::MainWindow(Session& session, Prompter& prompter, Settings& settings,
                       const ScreenRegistry& registry, bool showHiddenMenus, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      prompter_(prompter),
      settings_(settings),
      registry_(registry) {
    setObjectName("TMIXDESK");
    setWindowTitle("Mixdesk");

    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    for (int i = 0; i < 2; ++i) {
        gauges_[i] = new QProgressBar(strip);
        gauges_[i]->setObjectName(QString("Gauge%1").arg(i + 1));
        gauges_[i]->setStyleSheet("QProgressBar::chunk { background: red; }");
        gauges_[i]->hide();
        row->addWidget(gauges_[i]);
    }
    animate_ = new QLabel(QStringLiteral("백업 중..."), strip);
    animate_->setObjectName("Animate1");
    animate_->hide();
    row->addWidget(animate_);
    row->addStretch();
    setCentralWidget(strip);

    const QString printerName = settings_.value("print/printer");
    if (!printerName.isEmpty()) printer_.setPrinterName(printerName);

    // Filled before buildMenu, which enables an item only when it is built in or known to the
    // registry.
    builtIn_["N27"] = [this] { backup(); };
    builtIn_["N54"] = [this] { close(); };
    builtIn_["Z1"] = [this] { close(); };
    builtIn_["menu_s33"] = [this] { printerSetup(); };
    for (const char* u : {"menu_s34", "menu_s35", "menu_s36", "menu_s37"}) {
        const QString name = QString::fromLatin1(u);
        // name is captured by value so each utility item starts its own command.
        builtIn_[name] = [this, name] { startUtility(name); };
    }
    buildMenu(showHiddenMenus);

    resize(1024, 127);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().topLeft());
}

void MainWindow::buildMenu(bool showHidden) {
    QMap<QString, QMenu*> menus;
    for (const MenuRow& r : menuTable()) {
        const QString name = QString::fromLatin1(r.name);
        const QString caption = QString::fromUtf8(r.caption);
        QMenu* parentMenu = menus.value(QString::fromLatin1(r.parent));
        QAction* action = nullptr;
        if (isSubmenu(r)) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menus[name] = menu;
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : menuBar()->addAction(caption);
            // An item with no handler is disabled, not removed.
            action->setEnabled(builtIn_.contains(name) || registry_.contains(name) ||
                               registry_.command(name));
            connect(action, &QAction::triggered, this, [this, name] { run(name); });
        }
        action->setObjectName(name);
        if (*r.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
        action->setVisible(showHidden || !r.hidden);
        // Separators are added only inside a menu, never on the menu bar.
        if (r.separatorAfter && parentMenu) parentMenu->addSeparator();
        items_[name] = action;
    }
}

void MainWindow::run(const QString& name) {
    if (auto it = builtIn_.find(name); it != builtIn_.end()) {
        (*it)();
        return;
    }
    if (const MenuCommand* command = registry_.command(name)) {
        const MenuRow* row = findMenuRow(name);
        if (!row || !db_) return;
        // The row's report and book kinds are written into the session before the command runs, so
        // the command reads this item's values.
        applyModeValues(*row, session_);
        ScreenContext ctx{session_, *db_, prompter_, settings_, this, registry_.ledgerPrinter()};
        try {
            (*command)(ctx);
        } catch (const DbError& e) {
            prompter_.error(e.userMessage());
        } catch (const std::exception& e) {
            prompter_.error(QString::fromUtf8(e.what()));
        }
        return;
    }
    openScreen(name);
}

void MainWindow::openScreen(const QString& name) {
    const MenuRow* row = findMenuRow(name);
    if (!row || !db_) return;
    ScreenContext ctx{session_, *db_, prompter_, settings_, this, registry_.ledgerPrinter()};
    // The releaseScreen deleter disposes of the screen however the block ends, including when exec
    // throws.
    std::unique_ptr<QDialog, void (*)(QDialog*)> screen(nullptr, releaseScreen);
    try {
        screen.reset(createScreen(registry_, *row, ctx));
        if (screen) screen->exec();
    } catch (const DbError& e) {
        prompter_.error(e.userMessage());
    } catch (const std::exception& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
}

QProgressBar* MainWindow::gauge(int number) const {
    // Gauges are numbered from 1 like Gauge1 and Gauge2; gauge(0) or gauge(3) gives null.
    return number >= 1 && number <= 2 ? gauges_[number - 1] : nullptr;
}

void MainWindow::backup(const QString& caption) {
    if (!db_) return;
    QProgressBar* g = gauges_[0];
    // A range of 0 to 0 turns the bar into a busy indicator, since the backup reports no
    // percentage.
    g->setRange(0, 0);
    g->show();
    animate_->show();
    // Lets the gauge and label paint before backupDatabase starts; tick lets it keep events
    // flowing while it runs.
    QApplication::processEvents();
    BackupOptions o;
    o.folder = settings_.backupFolder();
    o.pgDump = settings_.command("pg_dump", o.pgDump);
    o.gbak = settings_.command("gbak", o.gbak);
    o.tick = [] { QApplication::processEvents(); };
    const BackupResult r = backupDatabase(*db_, o);
    animate_->hide();
    g->hide();
    // The normal 0 to 100 range is restored for other operations that use this gauge.
    g->setRange(0, 100);
    // On failure the reason follows the failure text after a carriage return.
    if (r.ok)
        prompter_.inform(kBackupDone, caption);
    else
        prompter_.inform(QString(kBackupFailed) + "\r" + r.reason, caption);
}

void MainWindow::printerSetup() {
    QPrintDialog dialog(&printer_, this);
    // The printer name is saved only when the dialog is accepted; the constructor restores it at
    // the next start.
    if (dialog.exec() == QDialog::Accepted)
        settings_.setValue("print/printer", printer_.printerName());
}

void MainWindow::startUtility(const QString& name) {
    QString failed;
    if (!startDetached(utilityCommand(settings_, name), &failed))
        prompter_.error(kCannotStart + failed);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The backup is offered only after a login, with a connection, when the setting asks for it
    // and the user answers yes; the close is accepted in every case.
    if (loggedIn_ && db_ && settings_.askBackupOnExit() &&
        prompter_.ask(kExitBackupQuestion, kQuestionCaption))
        backup(kInfoCaption);
    // Cleared so a second close event does not ask about the backup again.
    loggedIn_ = false;
    event->accept();
}

}  // namespace mixdesk
