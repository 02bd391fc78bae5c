// `mixdesk-cli misu-ilja`: the receivables statistics of every site as of a date.
#include <QDate>

#include "cli/cli.h"
#include "core/session.h"
#include "receivables/statistics.h"

namespace mixdesk::cli {

namespace {

QDate dayOption(Args& a, const QString& name) {
    const QString d = a.required(name);
    // The fixed format and the ten-character check together refuse a form like "2026-1-5" as well
    // as impossible days such as 2026-02-30.
    const QDate date = QDate::fromString(d, "yyyy-MM-dd");
    if (d.size() != 10 || !date.isValid()) throw UsageError(name + " takes a date YYYY-MM-DD");
    return date;
}

int misuIlja(Context& c) {
    const QDate date = dayOption(c.args, "--date");
    c.args.finish();
    Session s;
    s.loadFromDatabase(c.db());
    // The statistics print as a single line.
    c.out << receivables::misu_ilja(c.db(), s.first_misu_date, date) << "\n";
    return 0;
}

const bool registered = registerCommands({
    {"misu-ilja", "misu-ilja --date YYYY-MM-DD", misuIlja},
});

}  // namespace
}  // namespace mixdesk::cli
