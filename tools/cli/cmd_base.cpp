/*
 * Setup commands: init brings the schema up to date and can record the business, user set creates
 * or updates a login whose password comes from standard input, and demo-data fills the database
 * with generated records.
 */
#include <QTextStream>
#include <cstdio>

#include "cli/cli.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "demo/demo_plant.h"

namespace mixdesk::cli {

namespace {

int init(Context& c) {
    const QString code = c.args.value("--business-code");
    const QString name = c.args.value("--business-name");
    c.args.finish();
    // Either both business options or neither; one alone is refused.
    if (code.isEmpty() != name.isEmpty())
        throw UsageError("give --business-code and --business-name together");
    // requireSchema=false because this command is what installs the schema.
    Database& db = c.db(false);
    const int v = schema::migrate(db);
    if (!code.isEmpty()) {
        Transaction tx(db);
        // The enrol table is emptied so it ends with this single business, its code upper-cased;
        // the delete and the insert share one transaction.
        db.exec("delete from enrol");
        db.insert("enrol", {{"saup", code.toUpper()}, {"name", name}});
        tx.commit();
    }
    c.out << "schema version " << v << "\n";
    return 0;
}

QString readPasswordLine() {
    QTextStream in(stdin);
    return in.readLine();
}

int userSet(Context& c) {
    const QString code = c.args.required("--code");
    const QString name = c.args.required("--name");
    const QString status = c.args.value("--status", "정상");
    c.args.finish();
    // Both checks run before the password is read or the database opened.
    if (code.isEmpty() || code.size() > 3) throw UsageError("--code takes one to three characters");
    if (status != "정상" && status != "퇴사") throw UsageError("--status is 정상 or 퇴사");
    const QString password = readPasswordLine();
    // The same rule as the login dialog and the password screens.
    if (const QString why = passwords::refusal(password); !why.isEmpty()) throw UsageError(why);
    Database& db = c.db();
    const QString hashed = passwords::hash(password);
    Transaction tx(db);
    const RowValues values = {{"man", name}, {"pass", hashed}, {"man_status", status}};
    // An existing code keeps its row and business; a new one is attached to the lowest saup in
    // enrol.
    if (db.exists("select 1 from youngup where code = ?", {code})) {
        db.update("youngup", values, "code = ?", {code});
    } else {
        RowValues row = {{"saup", db.scalar("select min(saup) from enrol").toString()},
                         {"code", code}};
        row.insert(row.end(), values.begin(), values.end());
        db.insert("youngup", row);
    }
    tx.commit();
    c.out << "user " << code << " saved\n";
    return 0;
}

int demoData(Context& c) {
    bool ok = true;
    const QString seedText = c.args.value("--seed", "1");
    // toUInt refuses seeds such as "-1" or "abc".
    const quint32 seed = seedText.toUInt(&ok);
    if (!ok) throw UsageError("--seed takes a whole number");
    const QString scale = c.args.value("--scale", "small");
    c.args.finish();
    if (scale != "small" && scale != "large") throw UsageError("--scale is small or large");
    Database& db = c.db(false);
    // The schema is migrated first, so demo data can go into a fresh database.
    schema::migrate(db);
    demo::Options o;
    o.seed = seed;
    o.large = scale == "large";
    o.progress = [&](const QString& step) {
        // Progress goes to the error stream, flushed per step, so standard output carries only the
        // summary.
        c.err << step << "\n";
        c.err.flush();
    };
    demo::Summary s;
    try {
        s = demo::generate(db, o);
    } catch (const demo::AlreadyFilled& e) {
        // A database that already holds data is reported as bad input, exit 2.
        throw UsageError(e.dbMessage());
    }
    c.out << s.describe() << "\n";
    return 0;
}

const bool registered = registerCommands({
    {"init", "init [--business-code CODE --business-name NAME]", init},
    {"user set", "user set --code CODE --name NAME [--status 정상|퇴사] < password", userSet},
    {"demo-data", "demo-data [--seed N] [--scale small|large]", demoData},
});

}  // namespace
}  // namespace mixdesk::cli
