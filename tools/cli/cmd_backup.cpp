/*
 * Backs up the configured database into a folder and prints the path of the file written.
 */
#include "cli/cli.h"
#include "core/backup.h"

namespace mixdesk::cli {

namespace {

int backup(Context& c) {
    const QString folder = c.args.value("--folder", c.settings.backupFolder());
    // Options are checked before the database is opened.
    c.args.finish();
    // No current schema is needed to take a backup.
    Database& db = c.db(false);
    BackupOptions o;
    o.folder = folder;
    o.pgDump = c.settings.command("pg_dump", o.pgDump);
    o.gbak = c.settings.command("gbak", o.gbak);
    const BackupResult r = backupDatabase(db, o);
    if (!r.ok) {
        c.err << "mixdesk-cli backup: " << kBackupFailed << " " << r.reason << "\n";
        return 1;
    }
    c.out << r.file << "\n";
    return 0;
}

const bool registered = registerCommands({
    {"backup", "backup [--folder DIR]   (writes DIR/yyyymmdd.db or .dump, today's file replaced)",
     backup},
});

}  // namespace
}  // namespace mixdesk::cli
