// `mixdesk-cli transport-close`: the transport-cost closing of a period into carprice.
#include "cli/cli.h"
#include "core/dates.h"
#include "transport/transport_costs.h"

namespace mixdesk::cli {

namespace {

// Same check as the day option of the tax commands, kept in this file's own anonymous namespace.
QString dayOption(Args& a, const QString& name) {
    const QString d = a.required(name);
    if (!dates::isDay(d)) throw UsageError(name + " takes a day YYYY-MM-DD");
    return d;
}

int transportClose(Context& c) {
    transport::ClosingRequest r;
    r.from = dayOption(c.args, "--from");
    r.to = dayOption(c.args, "--to");
    // Both days are checked as strings in YYYY-MM-DD form, and a single-day period is allowed.
    if (r.to < r.from) throw UsageError("--to is before --from");
    QStringList dayCars;
    for (const QString& spec : c.args.values("--day-truck")) {
        // The last '=' splits the text, so a car code may itself contain '='. Since eq > 0 is
        // required, "=5" and a spec with no '=' are refused. "71-1037-2=150000" gives car
        // "71-1037-2" and rate 150000.
        const int eq = spec.lastIndexOf('=');
        bool ok = false;
        const qint64 rate = eq > 0 ? spec.mid(eq + 1).toLongLong(&ok) : 0;
        if (!ok || rate < 0)
            throw UsageError("--day-truck takes CAR=RATE with a rate in won: " + cite(spec));
        r.byDay.push_back({spec.left(eq), rate});
        dayCars << spec.left(eq);
    }
    r.replace = c.args.flag("--replace");
    c.args.finish();

    transport::TransportCosts costs(c.db());
    // Every truck tallied in the period that was not given a day rate is closed per load.
    for (const transport::TruckTally& t : costs.trucks(r.from, r.to))
        if (!dayCars.contains(t.car)) r.perLoad << t.car;
    const transport::ClosingResult result = costs.close(r);
    if (result.status != transport::ClosingResult::Done) throw UsageError(result.message);
    c.out << result.written << "\n";
    // After the count, one line is printed for each zero-valued load, giving the car, the day, the
    // order key and the reason.
    for (const transport::ZeroLoad& z : result.zeroLoads)
        c.out << z.car << ',' << z.date << ',' << z.orderDate << ',' << z.orderSeq << ','
              << z.reason << "\n";
    return 0;
}

const bool registered = registerCommands({
    {"transport-close", "transport-close --from D --to D [--day-truck CAR=RATE ...] [--replace]",
     transportClose},
});

}  // namespace
}  // namespace mixdesk::cli
