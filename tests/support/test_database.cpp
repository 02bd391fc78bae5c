/*
 * Gives each test its own empty database on the backend chosen by MIXDESK_TEST_DB, opens a
 * connection to it and can migrate the schema, then removes it afterwards. SQLite and Firebird
 * keep a file in a temporary directory that goes away with the object. PostgreSQL creates a
 * uniquely named database through an admin connection to a maintenance database, and the
 * destructor drops it the same way. The CLI helpers launch the built mixdesk-cli against a
 * database URL through a shared start and finish pair, so a single run and concurrent runs get the
 * same environment.
 */
#include "support/test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/firebird.h"
#include "core/schema.h"

namespace mixdesk::test {

namespace {
// Shared by every TestDatabase in the process; together with the process id, it keeps names
// distinct across parallel test processes, e.g. pid 4242's second database is mixdesk_t_4242_1.
QAtomicInt counter;

QString pgAdminUrl(const QString& dbname) {
    const auto env = QProcessEnvironment::systemEnvironment();
    QString host = env.value("PGHOST", "localhost");
    // A PGHOST starting with '/' is a Unix socket directory, which cannot go into the URL host
    // part, so TCP to localhost is used instead.
    if (host.startsWith('/')) host = "localhost";
    return QString("postgresql://%1@%2:%3/%4")
        .arg(env.value("PGUSER", "postgres"), host, env.value("PGPORT", "5432"), dbname);
}
}  // namespace

Backend backendUnderTest() {
    // Any other value, including an unset variable, selects SQLite.
    const QString name = qEnvironmentVariable("MIXDESK_TEST_DB", "sqlite");
    if (name == "postgresql") return Backend::Postgres;
    if (name == "firebird") return Backend::Firebird;
    return Backend::Sqlite;
}

QString TestDatabase::password() const {
    return qEnvironmentVariable(backendUnderTest() == Backend::Firebird ? "ISC_PASSWORD"
                                                                        : "PGPASSWORD");
}

TestDatabase::TestDatabase(bool withSchema) {
    if (backendUnderTest() == Backend::Sqlite) {
        url_ = "sqlite:" + dir_.filePath("test.db");
    } else if (backendUnderTest() == Backend::Firebird) {
        const QString server = qEnvironmentVariable("MIXDESK_TEST_FB_SERVER");
        if (server.isEmpty()) {
            // Embedded. A throwaway file needs no flush to disk after every commit: the schema's
            // many committed steps would otherwise take seconds per test.
            url_ = "firebird:" + dir_.filePath("test.fdb");
            DbUrl u;
            QString error;
            // Splits url_ into its parts so that createDatabase and gfix get the bare file path.
            DbUrl::parse(url_, &u, &error);
            firebird::prepareEmbedded();
            firebird::createDatabase(u, {});
            QProcess::execute("gfix", {"-write", "async", u.path, "-user", "SYSDBA"});
        } else {
            // A throwaway server on this machine (scripts/fb_virtualenv) keeps the file here.
            url_ = "firebird://SYSDBA@" + server + dir_.filePath("test.fdb");
            DbUrl u;
            QString error;
            DbUrl::parse(url_, &u, &error);
            firebird::createDatabase(u, password());
        }
    } else {
        pgName_ = QString("mixdesk_t_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(counter.fetchAndAddRelaxed(1));
        auto admin =
            Database::open(pgAdminUrl(qEnvironmentVariable("PGDATABASE", "postgres")), password());
        // Dropping first keeps a leftover database with the same pid and counter from making the
        // create fail.
        admin->exec("drop database if exists " + pgName_);
        admin->exec("create database " + pgName_);
        url_ = pgAdminUrl(pgName_);
    }
    db_ = Database::open(url_, password());
    if (withSchema) schema::migrate(*db_);
}

TestDatabase::~TestDatabase() {
    // Closes this connection before the drop; "with (force)" also ends other sessions on it, such
    // as those opened by openAnother.
    db_.reset();
    if (!pgName_.isEmpty()) {
        try {
            auto admin = Database::open(pgAdminUrl(qEnvironmentVariable("PGDATABASE", "postgres")),
                                        password());
            admin->exec("drop database if exists " + pgName_ + " with (force)");
        } catch (const DbError&) {
            // A leftover test database is harmless in a throwaway cluster.
        }
    }
}

std::unique_ptr<Database> TestDatabase::openAnother() const {
    return Database::open(url_, password());
}

namespace {

void startCli(QProcess& p, const QString& dbUrl, const QStringList& args, const QString& input) {
    // The child reads the server password the way the program does, and no user settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Hands the child the server password under the name the program reads; under Firebird,
    // ISC_PASSWORD then overrides the PostgreSQL one.
    if (env.contains("PGPASSWORD")) env.insert("MIXDESK_DB_PASSWORD", env.value("PGPASSWORD"));
    if (backendUnderTest() == Backend::Firebird && env.contains("ISC_PASSWORD"))
        env.insert("MIXDESK_DB_PASSWORD", env.value("ISC_PASSWORD"));
    env.insert("MIXDESK_CONFIG", QDir::tempPath() + "/mixdesk-test-none.ini");
    p.setProcessEnvironment(env);
    QStringList all = {"--db", dbUrl};
    all << args;
    p.start(MIXDESK_CLI_PATH, all);
    p.waitForStarted();
    // A null input writes nothing, but the write channel is still closed so that a child reading
    // standard input sees end-of-file instead of waiting.
    if (!input.isNull()) p.write(input.toUtf8());
    p.closeWriteChannel();
}

CliResult finishCli(QProcess& p) {
    // Waits at most 600000 ms (ten minutes) before the output is collected.
    p.waitForFinished(600000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

CliResult runCli(const QString& dbUrl, const QStringList& args, const QString& input) {
    QProcess p;
    startCli(p, dbUrl, args, input);
    return finishCli(p);
}

std::vector<CliResult> runCliTogether(const QString& dbUrl, const std::vector<QStringList>& args,
                                      const QString& input) {
    std::vector<std::unique_ptr<QProcess>> running;
    // Every process is started before any is waited on, so the runs overlap; results come back in
    // the order of `args`.
    for (const QStringList& a : args) {
        running.push_back(std::make_unique<QProcess>());
        startCli(*running.back(), dbUrl, a, input);
    }
    std::vector<CliResult> out;
    for (auto& p : running) out.push_back(finishCli(*p));
    return out;
}

}  // namespace mixdesk::test
