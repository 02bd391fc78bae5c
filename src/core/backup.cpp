#include "core/backup.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <system_error>

#include "core/database.h"

namespace mixdesk {

namespace {

void copySqlite(Database& db, const QString& target) {
    db.exec("VACUUM INTO ?", {target});
}

// Returns an empty text on success, otherwise the reason.
QString dumpPostgres(Database& db, const QString& target, const BackupOptions& o) {
    const QSqlDatabase h = db.handle();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", h.password());
    p.setProcessEnvironment(env);
    p.start(o.pgDump, {"-Fc", "--no-password", "-h", h.hostName(), "-p", QString::number(h.port()),
                       "-U", h.userName(), "-f", target, h.databaseName()});
    if (!p.waitForStarted()) return o.pgDump + ": " + p.errorString();
    while (!p.waitForFinished(100))
        if (o.tick) o.tick();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return err.isEmpty() ? o.pgDump + QString(" exited with %1").arg(p.exitCode()) : err;
    }
    return {};
}

// gbak reads the database through the engine, so the copy is consistent while others work.
// Returns an empty text on success, otherwise the reason.
QString backupFirebird(Database& db, const QString& target, const BackupOptions& o) {
    DbUrl u;
    QString error;
    if (!DbUrl::parse(db.url(), &u, &error)) return error;
    const QSqlDatabase h = db.handle();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", u.user);
    env.insert("ISC_PASSWORD", h.password());
    p.setProcessEnvironment(env);
    const QString source =
        u.embedded() ? u.path : QString("%1/%2:%3").arg(u.host).arg(u.port).arg(u.path);
    p.start(o.gbak, {"-b", "-g", source, target});
    if (!p.waitForStarted()) return o.gbak + ": " + p.errorString();
    while (!p.waitForFinished(100))
        if (o.tick) o.tick();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return err.isEmpty() ? o.gbak + QString(" exited with %1").arg(p.exitCode()) : err;
    }
    return {};
}

// The copy and what SQLite may leave beside it when a run is cut short.
void removePartial(const QString& partial) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(partial + suffix);
}

// Flushes a file (or a folder's entries) to the disk; false when the system refuses.
bool syncPath(const QString& path, bool folder) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDWR);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

QString backupFileName(const Database& db, const QDate& day) {
    switch (db.backend()) {
        case Backend::Sqlite:
            return day.toString("yyyyMMdd") + ".db";
        case Backend::Postgres:
            return day.toString("yyyyMMdd") + ".dump";
        case Backend::Firebird:
            return day.toString("yyyyMMdd") + ".fbk";
    }
    return day.toString("yyyyMMdd");
}

BackupResult backupDatabase(Database& db, const BackupOptions& o) {
    BackupResult r;
    const QDir dir(o.folder);
    r.file = dir.filePath(backupFileName(db, o.day));
    if (o.folder.isEmpty() || !QDir().mkpath(o.folder)) {
        r.reason = "백업 폴더를 만들 수 없습니다: " + o.folder;
        return r;
    }
    const QString partial = dir.filePath("." + QFileInfo(r.file).fileName() + ".partial");
    // A stale journal beside the copy would be rolled into the new file as a hot journal.
    removePartial(partial);
    if (o.tick) o.tick();
    try {
        if (db.backend() == Backend::Sqlite)
            copySqlite(db, partial);
        else if (db.backend() == Backend::Firebird)
            r.reason = backupFirebird(db, partial, o);
        else
            r.reason = dumpPostgres(db, partial, o);
    } catch (const DbError& e) {
        r.reason = e.dbMessage();
    }
    if (r.reason.isEmpty() && !QFileInfo::exists(partial)) r.reason = "백업 파일이 없습니다.";
    // On disk before the rename, so a crash never leaves a renamed but empty day's file.
    if (r.reason.isEmpty() && !syncPath(partial, false))
        r.reason = "백업 파일을 디스크에 기록할 수 없습니다.";
    if (r.reason.isEmpty()) {
        std::error_code ec;
        std::filesystem::rename(partial.toStdString(), r.file.toStdString(), ec);
        if (ec) r.reason = QString::fromStdString(ec.message());
    }
    if (!r.reason.isEmpty()) {
        removePartial(partial);
        return r;
    }
    syncPath(o.folder, true);
    r.ok = true;
    return r;
}

}  // namespace mixdesk
