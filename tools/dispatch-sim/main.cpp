// mixdesk-dispatch-sim: ships a date's approved orders truck by truck, beside the program, on
// the same database. For demos and tests.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <QThread>
#include <QTime>
#include <QUrl>
#include <functional>

#include "core/database.h"
#include "core/firebird.h"
#include "core/settings.h"
#include "dialect1_dispatcher.h"
#include "dispatcher.h"

using namespace mixdesk;

namespace {

int fail(const QString& message) {
    // Every usage or database error leaves main through this function with exit code 2.
    QTextStream(stderr) << "mixdesk-dispatch-sim: " << message << "\n";
    return 2;
}

// The client library's name of a Firebird database URL: the file (embedded) or host/port:file,
// and the user; empty when the URL is not a Firebird one.
QString firebirdTarget(const QString& url, QString* user) {
    *user = "SYSDBA";
    if (url.startsWith("firebird://")) {
        const QUrl u(url);
        if (!u.isValid() || u.path().size() < 2) return {};
        if (!u.userName().isEmpty()) *user = u.userName();
        return QString("%1/%2:%3")
            .arg(u.host().isEmpty() ? "localhost" : u.host())
            .arg(u.port(3050))
            .arg(u.path());
    }
    // firebird:/srv/plant.fdb hands "/srv/plant.fdb" to the library as it is, for an embedded
    // open. Without a user in the URL, SYSDBA is used.
    if (url.startsWith("firebird:")) return url.mid(9);
    return {};
}

bool readCount(const QCommandLineParser& p, const QString& name, qint64 min, qint64* out) {
    // An unset option keeps the caller's default and succeeds. A set one must parse as an integer
    // of at least min.
    if (!p.isSet(name)) return true;
    bool ok = false;
    *out = p.value(name).toLongLong(&ok);
    return ok && *out >= min;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription("Ships the approved orders of a date with the registered trucks.");
    p.addHelpOption();
    p.addOptions({{"db", "database URL (sqlite:PATH or postgresql://user@host:port/db)", "URL"},
                  {"config", "settings file (for the server password)", "FILE"},
                  {"date", "order date yyyy-mm-dd", "D"},
                  {"seed", "seed of the truck choice (default 1)", "N"},
                  {"loads", "stop after N loads (default: until every order is shipped)", "N"},
                  {"every", "ship one load every N seconds, stamped with the clock", "SECONDS"},
                  {"dialect1",
                   "speak as the plant's program: own Firebird connection, dialect-1 SQL text"}});
    if (!p.parse(app.arguments())) return fail(p.errorText());
    if (p.isSet("help")) {
        QTextStream(stdout) << p.helpText();
        return 0;
    }
    if (!p.positionalArguments().isEmpty())
        return fail("unexpected argument " + p.positionalArguments().first());
    const QString date = p.value("date");
    // The day has to exist (2023-02-30 fails) and the text has to be exactly ten characters.
    if (!QDate::fromString(date, "yyyy-MM-dd").isValid() || date.size() != 10)
        return fail("--date needs a day yyyy-mm-dd");
    // loads -1 means no limit. every 0 stamps loads with the simulated clock instead of sleeping.
    qint64 seed = 1, loads = -1, every = 0;
    // Checked against the quint32 range because the seed is cast to quint32 below.
    if (!readCount(p, "seed", 0, &seed) || seed > 0xffffffffLL)
        return fail("--seed needs a number");
    if (!readCount(p, "loads", 1, &loads)) return fail("--loads needs a number of at least 1");
    if (!readCount(p, "every", 1, &every)) return fail("--every needs a number of seconds");

    const Settings settings(p.value("config"));
    const QString url = p.isSet("db") ? p.value("db") : settings.databaseUrl();
    QTextStream out(stdout);
    const auto run = [&](const std::function<std::optional<dispatch::Load>(const QString&)>& ship) {
        // Without --every, departures start at 07:00:00 and advance six minutes per shipped load:
        // 07:00:00, 07:06:00, 07:12:00. With --every, the loop sleeps between loads (not before
        // the first) and stamps the wall clock. The loop ends when ship returns nothing or the
        // limit is reached.
        QTime clock(7, 0);
        qint64 shipped = 0;
        while (loads < 0 || shipped < loads) {
            if (every > 0 && shipped > 0) QThread::sleep(every);
            const QString time = (every > 0 ? QTime::currentTime() : clock).toString("HH:mm:ss");
            const std::optional<dispatch::Load> l = ship(time);
            if (!l) break;
            ++shipped;
            clock = clock.addSecs(6 * 60);
            out << l->ticket << " " << l->seq << " " << l->truck << " " << l->time << " "
                << QString::number(l->m3, 'f', 2) << " " << QString::number(l->remaining, 'f', 2)
                << "\n";
            // Flushed after each load so that a reader of stdout sees loads as they happen.
            out.flush();
        }
        // The count is printed however the loop ended.
        out << shipped << " loads\n";
    };
    if (p.isSet("dialect1")) {
        QString user;
        const QString target = firebirdTarget(url, &user);
        if (target.isEmpty())
            return fail("--dialect1 needs a firebird: or firebird:// database URL");
        // The program's engine folder: both processes then open the file in Classic mode.
        firebird::prepareEmbedded();
        try {
            // Everything lives inside the try, so a Dialect1Error from anywhere in the block
            // reaches the handler. The session is destroyed first, rolling back any open
            // transaction and detaching.
            dispatch::Dialect1Session session(target, user, settings.databasePassword());
            dispatch::Dialect1Dispatcher dispatcher(session, date, quint32(seed));
            if (dispatcher.trucks().empty()) return fail("no truck with a capacity in car_code");
            run([&](const QString& time) { return dispatcher.shipOne(time); });
            // Written to stderr so that stdout keeps only the load lines and the count.
            if (dispatcher.retries() > 0)
                QTextStream(stderr) << "mixdesk-dispatch-sim: " << dispatcher.retries()
                                    << " loads taken again after a conflict\n";
        } catch (const dispatch::Dialect1Error& e) {
            return fail(QString::fromStdString(e.what()));
        }
        return 0;
    }
    try {
        // A DbError from opening, from the dispatcher's truck query or from any load ends the run
        // with its user message.
        std::unique_ptr<Database> db = Database::open(url, settings.databasePassword());
        dispatch::Dispatcher dispatcher(*db, date, quint32(seed));
        if (dispatcher.trucks().empty()) return fail("no truck with a capacity in car_code");
        run([&](const QString& time) { return dispatcher.shipOne(time); });
    } catch (const DbError& e) {
        return fail(e.userMessage());
    }
    return 0;
}
