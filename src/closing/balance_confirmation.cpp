/*
 * Builds the balance list used for confirmation letters and finds an account's first sale day.
 * confirmationList selects the sites from the database within the login level. It then takes each
 * site's balance from one all-sites pass over the sales book through the date, and keeps only the
 * non-zero ones. firstSaleDay reads the earliest sale date.
 */
#include "closing/balance_confirmation.h"

#include "core/balances.h"
#include "core/database.h"
#include "core/level_filter.h"
#include "core/session.h"

namespace mixdesk {

std::vector<ConfirmationRow> confirmationList(Database& db, const Session& session,
                                              const QString& date, const QString& grcd,
                                              const QString& code) {
    // Only sites whose misu is null or other than 'G' are selected.
    QString sql =
        "select h.grcd, c.name, h.code, h.name from r_hyunjang h join customer c on "
        "c.grcd = h.grcd where (h.misu is null or h.misu <> 'G')";
    // The level condition adds its own SQL text and parameters, so its parameters come first in
    // the list.
    const SqlCondition level = levelCondition(session.login_level, "c.kawn_sa");
    sql += level.sql;
    QVariantList params = level.params;
    // The list is narrowed to one site only when both codes are given. If either is empty, it
    // falls back to every customer with post_yn 'Y', and a code that was given is ignored.
    if (!grcd.isEmpty() && !code.isEmpty()) {
        sql += " and h.grcd = ? and h.code = ?";
        params << grcd << code;
    } else {
        sql += " and c.post_yn = 'Y'";
    }
    sql += " order by c.name, h.name, h.grcd, h.code";
    // The balances of every site are computed in one pass rather than once per row.
    const balances::Balances bal(db, session);
    const std::vector<balances::SiteBalance> all =
        bal.allSites({balances::Span::ThroughDay, date}, balances::Book::Sales);
    std::vector<ConfirmationRow> out;
    Query q = db.query(sql, params);
    while (q.next()) {
        ConfirmationRow r{q.text(0), q.text(1), q.text(2), q.text(3), 0};
        // A site that is missing from the balance result counts as 0, and then it is dropped.
        r.kum = balances::findSite(all, r.grcd, r.code).value_or(0);
        if (r.kum != 0) out.push_back(std::move(r));
    }
    return out;
}

QString firstSaleDay(Database& db, const QString& grcd, const QString& code) {
    // Code "000" searches all of the customer's sales lines. With no matching rows, min returns
    // null, and toString of that is empty.
    if (code == "000")
        return db.scalar("select min(ilja) from r_mast where grcd = ?", {grcd}).toString();
    return db.scalar("select min(ilja) from r_mast where grcd = ? and code = ?", {grcd, code})
        .toString();
}

}  // namespace mixdesk
