/*
 * Reads and writes the installation's INI settings through one QSettings object opened on the path
 * that resolvePath picks. Each getter reads one key with a fallback, so a missing key never fails.
 * Folder values pass through a home-folder expansion. The database URL falls back to an SQLite
 * file in a data folder that is created when it is needed. setValue writes to disk at once, while
 * setDatabaseUrl leaves the writing to QSettings.
 */
#include "core/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace mixdesk {

namespace {
const char* const kDefaultServerPassword = "gravelpit";

// Falls back to ~/.mixdesk when Qt reports no data location; otherwise it uses a mixdesk subfolder
// of that location.
QString defaultDataFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dir.isEmpty() ? QDir::homePath() + "/.mixdesk" : dir + "/mixdesk";
}

// A folder written as the shell would take it: "~/x" is in the home folder.
QString expandHome(const QString& path) {
    // Only a lone ~ or a leading "~/" is expanded, so "~user/x" and "a/~/b" stay as written; for
    // example "~/pics" becomes the home folder followed by "/pics".
    if (path == "~" || path.startsWith("~/")) return QDir::homePath() + path.mid(1);
    return path;
}
}  // namespace

QString Settings::resolvePath(const QString& explicitPath) {
    if (!explicitPath.isEmpty()) return explicitPath;
    const QString env = qEnvironmentVariable("MIXDESK_CONFIG");
    if (!env.isEmpty()) return env;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // When Qt gives no config location, ~/.config under the home folder takes its place.
    if (dir.isEmpty()) dir = QDir::homePath() + "/.config";
    return dir + "/mixdesk/mixdesk.ini";
}

Settings::Settings(const QString& explicitPath)
    : ini_(std::make_unique<QSettings>(resolvePath(explicitPath), QSettings::IniFormat)) {}

Settings::~Settings() = default;

QString Settings::path() const {
    return ini_->fileName();
}

QString Settings::databaseUrl() const {
    const QString url = ini_->value("database/url").toString();
    if (!url.isEmpty()) return url;
    // A fresh start: the default file's folder has to exist before SQLite can create the file.
    const QString folder = defaultDataFolder();
    // This runs on every call that finds no url set; mkpath leaves an existing folder as it is.
    QDir().mkpath(folder);
    return "sqlite:" + folder + "/mixdesk.db";
}

void Settings::setDatabaseUrl(const QString& url) {
    ini_->setValue("database/url", url);
}

QString Settings::databasePassword() const {
    if (qEnvironmentVariableIsSet("MIXDESK_DB_PASSWORD"))
        return qEnvironmentVariable("MIXDESK_DB_PASSWORD");
    return ini_->value("database/password", kDefaultServerPassword).toString();
}

QString Settings::backupFolder() const {
    return expandHome(ini_->value("backup/folder", defaultDataFolder() + "/backup").toString());
}

QString Settings::pictureFolder() const {
    // There is no fallback here: an unset key gives an empty string, which expandHome returns
    // unchanged.
    return expandHome(ini_->value("pictures/folder").toString());
}

bool Settings::showHiddenMenus() const {
    return ini_->value("menu/show_hidden", false).toBool();
}

bool Settings::askBackupOnExit() const {
    return ini_->value("backup/ask_on_exit", false).toBool();
}

QString Settings::command(const QString& name, const QString& fallback) const {
    return ini_->value("commands/" + name, fallback).toString();
}

double Settings::printOffset(const QString& form, const QString& axis) const {
    // The key is built as print/<form>_offset_<axis>, so form "tax" with axis "x" reads
    // print/tax_offset_x; an unset key gives 0.
    return ini_->value("print/" + form + "_offset_" + axis, 0.0).toDouble();
}

QString Settings::value(const QString& key, const QString& fallback) const {
    return ini_->value(key, fallback).toString();
}

void Settings::setValue(const QString& key, const QString& value) {
    ini_->setValue(key, value);
    // sync writes the file at once, so a value set here is on disk before the call returns;
    // setDatabaseUrl does not sync and relies on QSettings writing later.
    ini_->sync();
}

}  // namespace mixdesk
