/*
 * Registers import-zipcodes, which loads a single CSV of postal codes into the database through
 * zipcodes::importFile and prints how many were imported.
 */
#include "cli/cli.h"
#include "core/zipcodes.h"

namespace mixdesk::cli {

namespace {

int importZipcodes(Context& c) {
    const QStringList files = c.args.positionals();
    c.args.finish();
    // The count is checked after finish, so a stray option is also reported before any file is
    // read.
    if (files.size() != 1) throw UsageError("give one CSV file: import-zipcodes FILE.csv");
    int rows = 0;
    try {
        rows = zipcodes::importFile(c.db(), files.first());
    } catch (const zipcodes::ImportError& e) {
        // The importer's error text is read as UTF-8 and shown as a usage error.
        throw UsageError(QString::fromUtf8(e.what()));
    }
    c.out << rows << " postal codes imported\n";
    return 0;
}

const bool registered = registerCommands({
    {"import-zipcodes", "import-zipcodes FILE.csv (post, dong, juso, ddd; UTF-8 or CP949)",
     importZipcodes},
});

}  // namespace
}  // namespace mixdesk::cli
