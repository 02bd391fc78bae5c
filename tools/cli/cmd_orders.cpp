// `mixdesk-cli order add|list|release`: the order screen's rules for scripts, with the credit
// check of every save.
#include <QDate>

#include "cli/cli.h"
#include "core/session.h"
#include "core/settings.h"
#include "orders/credit_service.h"
#include "orders/order_service.h"

namespace mixdesk::cli {

namespace {

using money::Exact;

Session sessionOf(Database& db) {
    Session s;
    s.loadFromDatabase(db);
    return s;
}

// One CSV field: quoted when it holds a comma, a quote or a line break.
QString csv(const QString& v) {
    // Text without a comma, quote or line break passes unchanged; otherwise quotes are doubled and
    // the field is wrapped, so a"b,c becomes "a""b,c".
    if (!v.contains(',') && !v.contains('"') && !v.contains('\n') && !v.contains('\r')) return v;
    return '"' + QString(v).replace("\"", "\"\"") + '"';
}

QString oneLine(const QString& message) {
    // A carriage return becomes a space and simplified() folds newlines and runs of spaces, so
    // each message takes one line on standard error.
    return QString(message).replace('\r', ' ').simplified();
}

int orderAdd(Context& c) {
    const QString date = dayValue(c.args, "--date");
    // The customer code is upper-cased; the site and product codes are used as given.
    const QString grcd = c.args.required("--customer").toUpper();
    const QString code = c.args.required("--site");
    const QString product = c.args.required("--product");
    const std::optional<Exact> m3 = decimalValue(c.args, "--m3");
    // --m3 must be present; --price may be absent and reaches draft as nullopt.
    if (!m3) throw UsageError("--m3 is required");
    const std::optional<Exact> price = decimalValue(c.args, "--price");
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    OrderService orders(db, session);
    // draft applies the order rules; a non-empty error refuses the order before anything is
    // inserted, while notes are warnings printed to standard error.
    const OrderDraft d = orders.draft(date, grcd, code, product, *m3, price);
    if (!d.error.isEmpty()) throw UsageError(d.error);
    for (const QString& note : d.notes) c.err << oneLine(note) << "\n";
    const OrderOutcome r = orders.insert(d.order);
    if (!r.ok) throw UsageError(oneLine(r.message));
    // The new seq and its approval v_okno go to standard output; a hold reason, when set, goes to
    // standard error.
    c.out << r.seq << "," << r.v_okno << "\n";
    if (!r.hold.isEmpty()) c.err << r.hold << "\n";
    return 0;
}

int orderList(Context& c) {
    const QString date = dayValue(c.args, "--date");
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    c.out << "seq,grcd,v_inout,code,v_station,remi_code,order_m3,danga,vat,v_okno,v_outorder,"
             "v_reorder,hold_reason\n";
    // Only the free-text fields go through csv(); codes and numbers are joined as they are.
    for (const Order& o : OrderService(db, session).day(date))
        c.out << QStringList{o.seq,
                             o.grcd,
                             csv(o.v_inout),
                             o.code,
                             csv(o.v_station),
                             o.remi_code,
                             o.order_m3.toString(),
                             o.danga.toString(),
                             o.vat,
                             o.v_okno,
                             o.v_outorder.toString(),
                             o.v_reorder.toString(),
                             csv(o.hold_reason)}
                     .join(',')
              << "\n";
    return 0;
}

int orderRelease(Context& c) {
    const QString date = dayValue(c.args, "--date");
    const QString seq = c.args.required("--seq");
    const QString reason = c.args.required("--reason");
    c.args.finish();
    // The password is read from standard input after the options are checked and before the
    // database opens.
    const QString password = stdinLine();
    Database& db = c.db();
    Session session = sessionOf(db);
    // The release is recorded under the supervisor's name.
    session.login_user = db.scalar("select man from youngup where code = '610'").toString();
    credit::CreditService credit(db, session);
    if (!credit.checkSupervisorPassword(password))
        throw UsageError(credit::CreditService::kWrongPassword);
    // The release names the order by its date and seq and records the reason.
    const credit::Outcome r = credit.release(date, seq, reason);
    if (!r.ok) throw UsageError(r.message);
    c.out << seq << ",OK\n";
    return 0;
}

const bool registered = [] {
    registerCommands(
        {{"order add",
          "order add --date D --customer G --site C --product REMI --m3 Q [--price P] "
          "(prints seq,OK|NO; why held on standard error)",
          orderAdd},
         {"order list", "order list --date D (CSV with the approval v_okno)", orderList},
         {"order release", "order release --date D --seq S --reason T < supervisor password",
          orderRelease}});
    return true;
}();

}  // namespace

}  // namespace mixdesk::cli
