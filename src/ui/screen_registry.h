#pragma once

#include <QString>
#include <functional>
#include <map>

class QDialog;
class QWidget;

namespace mixdesk {

class Database;
class Prompter;
class Settings;
struct Session;

struct ScreenContext;

// Prints the customer ledger of a site, or of a whole customer on site "000"; `siteColumn` for
// "원장(현장)". The statements library offers it; where it is empty the ledger items stay off.
using LedgerPrinter = std::function<void(ScreenContext& context, const QString& grcd,
                                         const QString& code, bool siteColumn)>;

// What a screen gets when a menu command opens it.
struct ScreenContext {
    Session& session;
    Database& db;
    Prompter& prompter;
    Settings& settings;
    QWidget* parent = nullptr;
    LedgerPrinter printLedger = {};
};

// Creates the screen of one menu item; the menu shows it modally and frees it afterwards.
using ScreenFactory = std::function<QDialog*(ScreenContext&)>;

// A menu command that works without a screen of its own (asks, runs, reports); the context's
// parent is the main window.
using MenuCommand = std::function<void(ScreenContext&)>;

// Menu item object name -> screen. Each subsystem's screen library offers
// `void registerXxxScreens(ScreenRegistry&)`, which the program calls at start-up; a menu item
// without a screen stays disabled.
class ScreenRegistry {
public:
    void add(const QString& menuItem, ScreenFactory factory) {
        factories_[menuItem] = std::move(factory);
    }
    const ScreenFactory* find(const QString& menuItem) const {
        auto it = factories_.find(menuItem);
        return it == factories_.end() ? nullptr : &it->second;
    }
    bool contains(const QString& menuItem) const { return find(menuItem) != nullptr; }

    void addCommand(const QString& menuItem, MenuCommand command) {
        commands_[menuItem] = std::move(command);
    }
    const MenuCommand* command(const QString& menuItem) const {
        auto it = commands_.find(menuItem);
        return it == commands_.end() ? nullptr : &it->second;
    }

    // Windows that screens open from their buttons (search dialogs, list windows, printout
    // previews), by form name, so that the screen tour visits them too.
    void addTourStop(const QString& form, ScreenFactory factory) {
        stops_[form] = std::move(factory);
    }
    const std::map<QString, ScreenFactory>& tourStops() const { return stops_; }

    // The ledger printout that screens of other subsystems open (customer and site screens).
    void setLedgerPrinter(LedgerPrinter printer) { ledger_ = std::move(printer); }
    const LedgerPrinter& ledgerPrinter() const { return ledger_; }

private:
    std::map<QString, ScreenFactory> factories_;
    std::map<QString, ScreenFactory> stops_;
    std::map<QString, MenuCommand> commands_;
    LedgerPrinter ledger_;
};

}  // namespace mixdesk
