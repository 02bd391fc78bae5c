#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/session.h"
#include "report/document.h"

namespace mixdesk {
class Database;
class Settings;
}  // namespace mixdesk

namespace mixdesk::report {

// A bad option of a named report; the CLI prints it and exits 2.
class ReportOptionError : public std::runtime_error {
public:
    explicit ReportOptionError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// One run of a named report.
struct ReportRequest {
    Database& db;
    const Settings& settings;
    Session session;                 // loaded from the database; the caller may set the level
    QMap<QString, QString> options;  // "--date" -> "2026-12-12"; flags map to "1"
    bool wantSheet = false;          // the caller will export the rows

    QString option(const QString& name, const QString& fallback = {}) const {
        return options.value(name, fallback);
    }
};

// A report that `mixdesk-cli report NAME` can produce. Layout code adds one with a single
// registerReport() call (from a static initialiser in a CLI command file).
struct ReportDefinition {
    QString name;         // "daily-sales"
    QString usage;        // the options, as shown in the help
    QStringList options;  // options taking a value: "--date", "--book"
    QStringList flags;    // options without a value
    std::function<ReportDocument(ReportRequest&)> build;
};

// `--level P|Q|R` (Q when absent) into the request's session. Throws ReportOptionError.
void applyLevelOption(ReportRequest& r);
// `--from` and `--to` as days 'yyyy-mm-dd', the first not after the second, and `--level`.
// Throws ReportOptionError.
std::pair<QString, QString> periodOptions(ReportRequest& r);

bool registerReport(ReportDefinition definition);
const std::vector<ReportDefinition>& registeredReports();
const ReportDefinition* findReport(const QString& name);

}  // namespace mixdesk::report
