#pragma once

#include <QString>

namespace mixdesk {

class Settings;

// The settings key (commands/<key>) of a utility menu item, empty for other items.
QString utilityKey(const QString& menuItem);
// The command line of a utility item: the setting, or this operating system's default.
QString utilityCommand(const Settings& settings, const QString& menuItem);
// Starts a command line without waiting for it. Returns false with the reason when it cannot start.
bool startDetached(const QString& commandLine, QString* error);

inline constexpr const char* kCannotStart = "프로그램을 실행할 수 없습니다: ";

}  // namespace mixdesk
