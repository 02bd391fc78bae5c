#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <tuple>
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
    mutable QSet<QString> read;      // the options the report asked for

    QString option(const QString& name, const QString& fallback = {}) const {
        read.insert(name);
        return options.value(name, fallback);
    }
    bool flag(const QString& name) const {
        read.insert(name);
        return options.contains(name);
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

// The options every report reads the same way, so that one fault gets one message. Each
// throws ReportOptionError.

// `--level P|Q|R` (Q when absent) into the request's session.
void applyLevelOption(ReportRequest& r);
// A day 'yyyy-mm-dd', required.
QString dayOption(ReportRequest& r, const QString& name = "--date");
// A month 'yyyy-mm', required.
QString monthOption(ReportRequest& r, const QString& name = "--month");
// `--from` and `--to` as days, the first not after the second.
std::pair<QString, QString> periodOptions(ReportRequest& r);
// `--from` and `--to` as months, the first not after the second.
std::pair<QString, QString> monthPeriodOptions(ReportRequest& r);
// `--book`, one of `books` (of "sales", "tax", "union", "purchase"); `fallback` when absent,
// required when the fallback is empty. Returns the book number (0 sales ... 3 purchase) and
// sets it as the session's book.
int bookOption(ReportRequest& r, const QStringList& books, const QString& fallback = "sales");
// The option among --book and --level that was given but that the report never read, or
// empty: a report that ignores one must not accept it.
QString ignoredOption(const ReportRequest& r);

bool registerReport(ReportDefinition definition);
const std::vector<ReportDefinition>& registeredReports();
const ReportDefinition* findReport(const QString& name);

}  // namespace mixdesk::report
