// `mixdesk-cli costs set|show`: the monthly material unit costs with labour and overhead.
#include "cli/cli.h"
#include "core/dates.h"
#include "core/session.h"
#include "costs/cost_service.h"

namespace mixdesk::cli {

namespace {

using money::Exact;

// "--cement-1" for cement_1.
QString flagOf(const CostColumn& c) {
    return "--" + QString(c.name).replace('_', '-');
}

int costsSet(Context& c) {
    const QString month = c.args.required("--month");
    if (!dates::isMonth(month)) throw UsageError("--month takes a month YYYY-MM");
    const bool replace = c.args.flag("--replace");
    CostChanges changes;
    // Each cost column is optional: a column whose flag is absent stays out of `changes`, so only
    // the given columns are saved; index i ties a flag to its column.
    for (size_t i = 0; i < kCostColumns.size(); ++i) {
        const QString flag = flagOf(kCostColumns[i]);
        const QString text = c.args.value(flag);
        // Only an absent option is skipped; an option given with an empty value still goes on to
        // Exact::parse.
        if (text.isNull()) continue;
        const std::optional<Exact> v = Exact::parse(text.trimmed());
        if (!v) throw UsageError(flag + " takes a number, not '" + cite(text) + "'");
        // Each value is checked against its column's rule while options are read, before the
        // database is opened.
        const QString why = CostService::refusal(i, *v);
        if (!why.isEmpty()) throw UsageError(flag + " " + cite(text) + ": " + why);
        changes[i] = *v;
    }
    c.args.finish();
    Database& db = c.db();
    Session session;
    session.loadFromDatabase(db);
    const CostService::SaveOutcome o = CostService(db).saveMonth(
        session.cur_saup, month, changes, [replace](const QString&) { return replace; });
    if (o == CostService::SaveOutcome::Kept)
        throw UsageError(month + " 원가가 이미 있습니다. " + CostService::kAskReplace +
                         " (--replace 로 수정)");
    // Updated prints "replaced"; any other outcome that reaches here prints "saved".
    c.out << "costs " << month << (o == CostService::SaveOutcome::Updated ? " replaced" : " saved")
          << "\n";
    return 0;
}

int costsShow(Context& c) {
    const QString year = c.args.required("--year");
    if (!dates::isYear(year)) throw UsageError("--year takes a year YYYY");
    c.args.finish();
    QStringList header = {"month"};
    for (const CostColumn& col : kCostColumns) header << col.name;
    c.out << header.join(',') << "\n";
    // One CSV row per month that CostService::year returns, each value formatted by its column's
    // text rule.
    for (const MonthCosts& m : CostService(c.db()).year(year)) {
        QStringList fields = {m.month};
        for (size_t i = 0; i < kCostColumns.size(); ++i)
            fields << CostService::text(i, m.values[i]);
        c.out << fields.join(',') << "\n";
    }
    return 0;
}

// The usage text is built from kCostColumns, so each column's flag appears in it as an optional
// "[--flag N]".
QString setUsage() {
    QString usage = "costs set --month YYYY-MM";
    for (const CostColumn& col : kCostColumns) usage += " [" + flagOf(col) + " N]";
    return usage + " [--replace]";
}

// A lambda is used because setUsage() must run to build the usage text at registration time.
const bool registered = [] {
    registerCommands({
        {"costs set", setUsage(), costsSet},
        {"costs show", "costs show --year YYYY", costsShow},
    });
    return true;
}();

}  // namespace
}  // namespace mixdesk::cli
