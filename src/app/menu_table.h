#pragma once

#include <QString>
#include <span>

namespace mixdesk {

struct Session;

// One row of the main menu. Rows are in menu order; a row with children is a submenu.
struct MenuRow {
    const char* name;     // object name of the item
    const char* caption;  // exact caption, leading spaces and accelerator included
    const char* parent;   // "" on the menu bar
    bool hidden;          // present but not shown unless hidden menus are switched on
    bool separatorAfter;
    const char* shortcut;  // "" for none
    int reportKind;        // -1: the command leaves report_kind as it is
    int bookKind;          // -1: the command leaves book_kind as it is
};

std::span<const MenuRow> menuTable();
const MenuRow* findMenuRow(const QString& name);
bool isSubmenu(const MenuRow& row);

// The mode values a command sets before its screen opens.
void applyModeValues(const MenuRow& row, Session& session);

}  // namespace mixdesk
