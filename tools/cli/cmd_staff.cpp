// Sales targets of the salespersons and the hand-over of their sites.
#include "cli/cli.h"
#include "core/dates.h"
#include "core/session.h"
#include "staff/salesperson_handover.h"
#include "staff/salesperson_service.h"
#include "staff/target_service.h"

namespace mixdesk::cli {

namespace {

using money::Exact;

// A non-negative decimal with at most `decimals` places.
Exact amountOption(Args& args, const QString& name, int decimals) {
    const QString text = args.required(name);
    const auto v = Exact::parse(text);
    // scale is 10 to the power of decimals; for decimals 2 it is 100.
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The value fits when it scales to a whole number. With 2 decimals, "12.34" becomes 1234 and
    // is accepted, while "12.345" becomes 1234.5 and is refused. The lambda runs only once v is
    // known to be non-negative and in range.
    const bool fits = v && v->sign() >= 0 && v->inRange() && [&] {
        const Exact scaled = *v * Exact(scale);
        return scaled == Exact(scaled.wholePart());
    }();
    if (!fits)
        throw UsageError(name + " takes a number of at least 0 with at most " +
                         QString::number(decimals) + " decimals, not '" + cite(text) + "'");
    return *v;
}

QString salespersonOption(Args& args, Database& db, const Session& session) {
    const QString text = args.required("--salesperson");
    // The code is normalised first, then looked up; an unknown salesperson is refused by name.
    const auto code = SalespersonService::normaliseCode(text);
    if (!code) throw UsageError("--salesperson takes a code of up to three digits");
    if (!SalespersonService(db, session).find(*code))
        throw UsageError("no salesperson " + cite(*code));
    return *code;
}

QString levelOption(Args& args) {
    // Q is used when --level is not given.
    const QString level = args.value("--level", Session::kLevelQ);
    if (level != Session::kLevelP && level != Session::kLevelQ && level != Session::kLevelR)
        throw UsageError("--level is P, Q or R");
    return level;
}

int targetsSet(Context& c) {
    const QString month = c.args.required("--month");
    if (!dates::isMonth(month)) throw UsageError("--month takes a month YYYY-MM");
    // m3 allows two decimals; the amount and collection must be whole numbers.
    const Exact m3 = amountOption(c.args, "--m3", 2);
    const Exact amount = amountOption(c.args, "--amount", 0);
    const Exact collection = amountOption(c.args, "--collection", 0);
    Database& db = c.db();
    Session session;
    session.loadFromDatabase(db);
    // The salesperson is read after the session loads, because the existence check needs the
    // database; finish() comes after it.
    const QString man = salespersonOption(c.args, db, session);
    c.args.finish();
    TargetService service(db, session);
    const bool replaced =
        service.saveTarget(month, man, {m3, collection.roundHalfEven(), amount.roundHalfEven()});
    c.out << "target " << man << " " << month << (replaced ? " replaced" : " saved") << "\n";
    return 0;
}

int targetsShow(Context& c) {
    const QString year = c.args.required("--year");
    if (!dates::isYear(year)) throw UsageError("--year takes a year YYYY");
    const QString level = levelOption(c.args);
    Database& db = c.db();
    Session session;
    session.loadFromDatabase(db);
    // The session's level is replaced by --level before the salesperson lookup and TargetService
    // use the session.
    session.login_level = level;
    const QString man = salespersonOption(c.args, db, session);
    c.args.finish();
    c.out << "month,target_m3,actual_m3,achievement_m3,target_amount,actual_amount,"
             "achievement_amount,target_collection,actual_collection,achievement_collection\n";
    for (const TargetLine& l : TargetService(db, session).year(man, year)) {
        // Each row's month is the year plus the line's key. m3 prints with two decimals and each
        // ratio with one: ul1 for m3, ul3 for amount, ul2 for collection, following the header
        // order.
        c.out << year << "-" << l.key << "," << fixedText(l.target.m3, 2) << ","
              << fixedText(l.actual.m3, 2) << "," << fixedText(l.ul1(), 1) << "," << l.target.pankum
              << "," << l.actual.pankum << "," << fixedText(l.ul3(), 1) << "," << l.target.kum
              << "," << l.actual.kum << "," << fixedText(l.ul2(), 1) << "\n";
    }
    return 0;
}

// A salesperson code option, padded as the screens pad it.
QString codeOption(Args& args, const QString& name) {
    // Unlike salespersonOption, this only normalises the code; whether the salesperson exists is
    // left to the hand-over.
    const auto code = SalespersonService::normaliseCode(args.required(name));
    if (!code) throw UsageError(name + " takes a code of up to three digits");
    return *code;
}

int handOver(Context& c) {
    const QString from = codeOption(c.args, "--from");
    const QString to = codeOption(c.args, "--to");
    const QString date = c.args.required("--date");
    if (!dates::isDay(date)) throw UsageError("--date takes a day YYYY-MM-DD");
    c.args.finish();
    // A hand-over that fails yields its refusal text as a usage error; otherwise the count of
    // sites moved is printed.
    const HandOverOutcome o = SalespersonHandOver(c.db()).run(from, to, date);
    if (!o.ok()) throw UsageError(o.refusal);
    c.out << "handed over " << o.sites << " sites from " << from << " to " << to << "\n";
    return 0;
}

const bool registered = [] {
    registerCommands({
        {"targets set",
         "targets set --salesperson CODE --month YYYY-MM --m3 N --amount N --collection N",
         targetsSet},
        {"targets show", "targets show --salesperson CODE --year YYYY [--level P|Q|R]",
         targetsShow},
        {"salesperson hand-over", "salesperson hand-over --from CODE --to CODE --date YYYY-MM-DD",
         handOver},
    });
    return true;
}();

}  // namespace
}  // namespace mixdesk::cli
