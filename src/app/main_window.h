#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPrinter>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace mixdesk {

class Database;
class Prompter;
class ScreenRegistry;
class Settings;
struct Session;

// The main window strip TMIXDESK with the menu bar of every command, the two progress gauges
// that long operations show (children "Gauge1" and "Gauge2") and the printer chosen for reports.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Session& session, Prompter& prompter, Settings& settings,
               const ScreenRegistry& registry, bool showHiddenMenus, QWidget* parent = nullptr);

    // The open connection; menu commands need it.
    void setDatabase(Database* db) { db_ = db; }
    // After a successful login closing the window may offer the exit-time backup.
    void setLoggedIn(bool on) { loggedIn_ = on; }

    // The item of a menu row (the submenu's action for a submenu).
    QAction* menuItem(const QString& name) const { return items_.value(name); }
    // Runs a menu command as a click on it does.
    void run(const QString& name);

    QProgressBar* gauge(int number) const;
    QPrinter& printer() { return printer_; }

    // The database backup with its progress and messages; `caption` titles the result box.
    void backup(const QString& caption = {});

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu(bool showHidden);
    void openScreen(const QString& name);
    void printerSetup();
    void startUtility(const QString& name);

    Session& session_;
    Prompter& prompter_;
    Settings& settings_;
    const ScreenRegistry& registry_;
    Database* db_ = nullptr;
    bool loggedIn_ = false;
    QMap<QString, QAction*> items_;
    QMap<QString, std::function<void()>> builtIn_;
    QProgressBar* gauges_[2] = {nullptr, nullptr};
    QLabel* animate_ = nullptr;
    QPrinter printer_;
};

}  // namespace mixdesk
