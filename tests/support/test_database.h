#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/database.h"

namespace mixdesk::test {

// The backend under test: MIXDESK_TEST_DB=sqlite (default), postgresql (server from PG*) or
// firebird (embedded, a file per test).
Backend backendUnderTest();

// A fresh, empty database on the backend under test, dropped afterwards.
class TestDatabase {
public:
    explicit TestDatabase(bool withSchema = true);
    ~TestDatabase();
    Database& db() { return *db_; }
    const QString& url() const { return url_; }
    QString password() const;
    // A second connection to the same database (a second clerk, the dispatching program).
    std::unique_ptr<Database> openAnother() const;

private:
    QTemporaryDir dir_;
    QString url_;
    QString pgName_;
    std::unique_ptr<Database> db_;
};

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built mixdesk-cli against a database, with optional standard input.
CliResult runCli(const QString& dbUrl, const QStringList& args, const QString& input = {});
// Runs one mixdesk-cli per argument list at the same time (two clerks), each with `input`.
std::vector<CliResult> runCliTogether(const QString& dbUrl, const std::vector<QStringList>& args,
                                      const QString& input = {});

}  // namespace mixdesk::test
