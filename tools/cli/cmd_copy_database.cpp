/*
 * Copies every table of one database into another from the command line. It refuses when the two
 * URLs name the same database or when the target is read-only. copyDatabase does the work and
 * reports progress per table through a callback. On success a CSV line per table goes to standard
 * output and the total goes to standard error.
 */
#include "cli/cli.h"
#include "core/copy_database.h"

namespace mixdesk::cli {

namespace {

int copyDatabaseCommand(Context& c) {
    const QString from = c.args.required("--from");
    const QString to = c.args.required("--to");
    c.args.finish();
    DbUrl a, b;
    QString error;
    // Both URLs are parsed before anything opens; the short-circuit leaves `error` holding the
    // message of the first URL that fails.
    if (!DbUrl::parse(from, &a, &error) || !DbUrl::parse(to, &b, &error)) throw UsageError(error);
    // The two URLs are compared by their parsed toString form, not by the raw option text.
    if (a.toString() == b.toString()) throw UsageError("--from and --to name the same database");
    std::unique_ptr<Database> source = Database::open(from, c.settings.databasePassword());
    std::unique_ptr<Database> target = Database::open(to, c.settings.databasePassword());
    if (target->readOnly()) throw UsageError("the target database cannot be written");

    const CopyOutcome r =
        copyDatabase(*source, *target, [&](const QString& table, qint64 done, qint64 total) {
            // Each progress line is flushed at once so it shows while a long table is still
            // copying.
            c.err << "copy-database: " << table << " " << done << "/" << total << "\n";
            c.err.flush();
        });
    if (!r.ok) {
        for (const QString& m : r.mismatches) c.err << "copy-database: " << m << "\n";
        // Every mismatch is listed on standard error before the refusal ends the command.
        throw UsageError(r.refusal);
    }
    qint64 rows = 0;
    for (const TableTally& t : r.tallies) {
        c.out << t.table << "," << t.rows << "\n";
        rows += t.rows;
    }
    c.err << "copy-database: " << rows << " rows in " << r.tallies.size()
          << " tables copied; counts and sums match\n";
    return 0;
}

const bool registered = registerCommands({
    {"copy-database",
     "copy-database --from URL --to URL   (every table into an empty database; counts and sums "
     "checked)",
     copyDatabaseCommand},
});

}  // namespace
}  // namespace mixdesk::cli
