#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace mixdesk {

// The one INI file of an installation. Found, in this order, by the --config option, the
// MIXDESK_CONFIG variable, or mixdesk.ini in the user's config folder.
class Settings {
public:
    static QString resolvePath(const QString& explicitPath);
    explicit Settings(const QString& explicitPath = {});
    ~Settings();

    QString path() const;

    // sqlite:PATH or postgresql://user@host:port/db; defaults to a file in the user's data folder,
    // which is created when missing.
    QString databaseUrl() const;
    void setDatabaseUrl(const QString& url);
    // MIXDESK_DB_PASSWORD wins over the setting; never printed.
    QString databasePassword() const;

    QString backupFolder() const;
    QString pictureFolder() const;
    bool showHiddenMenus() const;
    bool askBackupOnExit() const;
    QString command(const QString& name, const QString& fallback) const;
    double printOffset(const QString& form, const QString& axis) const;

    QString value(const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& key, const QString& value);

private:
    std::unique_ptr<QSettings> ini_;
};

}  // namespace mixdesk
