#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace mixdesk {

class Database;

inline constexpr const char* kBackupDone = "백업이 완료되었습니다.";
inline constexpr const char* kBackupFailed = "백업이 완료되지 않았습니다.";

struct BackupOptions {
    QString folder;  // created when missing
    QDate day = QDate::currentDate();
    QString pgDump = "pg_dump";  // program used for a PostgreSQL database
    QString gbak = "gbak";       // program used for a Firebird database
    // Called now and then while the copy runs, so a window can keep painting its progress.
    std::function<void()> tick;
};

struct BackupResult {
    bool ok = false;
    QString file;    // the day's file, also when the copy failed
    QString reason;  // why it failed; never holds the database password
};

// The day's backup file name: yyyymmdd with ".db" (SQLite copy), ".dump" (pg_dump custom
// format) or ".fbk" (gbak).
QString backupFileName(const Database& db, const QDate& day);

// A consistent copy of the open database while others keep working: VACUUM INTO for SQLite,
// pg_dump -Fc for PostgreSQL, gbak -b for Firebird (the password reaches either through its
// environment only). The
// copy is written beside the target and renamed over it, so a failed run keeps that day's older
// file.
BackupResult backupDatabase(Database& db, const BackupOptions& options);

}  // namespace mixdesk
