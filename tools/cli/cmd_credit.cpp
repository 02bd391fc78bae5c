// `mixdesk-cli credit show|set`: the credit limits of customers and sites.
#include "cli/cli.h"
#include "core/session.h"
#include "orders/credit_service.h"

namespace mixdesk::cli {

namespace {

// An absent limit prints as an empty CSV field.
QString shown(const std::optional<qint64>& v) {
    return v ? QString::number(*v) : QString();
}

QString shown(const std::optional<int>& v) {
    return v ? QString::number(*v) : QString();
}

// A whole number not below 0, or "none" (as 0) to take the limit away; nullopt when the option
// is absent.
std::optional<std::optional<qint64>> limitValue(Args& a, const QString& name) {
    // There are three outcomes: "--limit 500" gives {{500}}, "--limit none" gives an engaged outer
    // optional holding an empty inner one (clear the limit), and a missing or empty option gives
    // nullopt (leave it alone).
    const QString text = a.value(name);
    if (text.isEmpty()) return std::nullopt;
    if (text == "none") return std::optional<qint64>();
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // A negative value, a value that fails to parse, or one outside money::inRange is refused.
    if (!ok || v < 0 || !money::inRange(v))
        throw UsageError(name + " takes a whole number of 0 or more, or none");
    return std::optional<qint64>(v);
}

int creditShow(Context& c) {
    c.args.finish();
    Database& db = c.db();
    Session session;
    session.loadFromDatabase(db);
    c.out << "grcd,code,name,credit_limit,credit_days\n";
    for (const credit::Account& a : credit::CreditService(db, session).limitsList()) {
        // A row with a site code shows the site's own limits; a row without one shows the
        // customer's limits.
        const bool site = !a.code.isEmpty();
        const credit::Limits& l = site ? a.own : a.customer;
        QString name = site ? a.siteName : a.customerName;
        // Names holding a comma or quote are wrapped in quotes, with inner quotes doubled; for
        // example a"b becomes "a""b".
        if (name.contains(',') || name.contains('"')) name = '"' + name.replace("\"", "\"\"") + '"';
        c.out << a.grcd << "," << a.code << "," << name << "," << shown(l.limit) << ","
              << shown(l.days) << "\n";
    }
    return 0;
}

int creditSet(Context& c) {
    // The customer code is upper-cased; the site code is used as given.
    const QString grcd = c.args.required("--customer").toUpper();
    const QString code = c.args.value("--site");
    const auto limit = limitValue(c.args, "--limit");
    const auto days = limitValue(c.args, "--days");
    c.args.finish();
    if (!limit && !days) throw UsageError("give --limit or --days");
    // The 36500 cap applies only to a number; "none" passes the check.
    if (days && *days && **days > 36500) throw UsageError("--days takes at most 36500");
    // The supervisor password is read from standard input only after all options have been
    // validated, and before the database opens.
    const QString password = stdinLine();
    Database& db = c.db();
    Session session;
    session.loadFromDatabase(db);
    credit::CreditService credit(db, session);
    if (!credit.checkSupervisorPassword(password))
        throw UsageError(credit::CreditService::kWrongPassword);
    // The current limits are fetched first, so an option that is not given keeps its stored value.
    const std::optional<credit::Limits> now =
        code.isEmpty() ? credit.customerLimits(grcd) : credit.siteLimits(grcd, code);
    if (!now)
        throw UsageError(code.isEmpty() ? credit::CreditService::kNoCustomer
                                        : credit::CreditService::kNoSite);
    credit::Limits l = *now;
    if (limit) l.limit = *limit;
    // "none" clears the days; otherwise the number, already capped at 36500, is narrowed to int.
    if (days) l.days = *days ? std::optional<int>(int(**days)) : std::nullopt;
    const credit::Outcome r = credit.setLimits(grcd, code, l);
    if (!r.ok) throw UsageError(r.message);
    // The printed line shows the normalised form of the limits sent to setLimits.
    l = l.normalised();
    c.out << grcd << "," << code << "," << shown(l.limit) << "," << shown(l.days) << "\n";
    return 0;
}

const bool registered = registerCommands(
    {{"credit show", "credit show (CSV of the customers and sites with a credit limit)",
      creditShow},
     {"credit set",
      "credit set --customer G [--site C] [--limit N|none] [--days N|none] < supervisor password",
      creditSet}});

}  // namespace

}  // namespace mixdesk::cli
