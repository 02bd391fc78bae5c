#include "core/session.h"

#include "core/database.h"

namespace mixdesk {

void Session::loadFromDatabase(Database& db) {
    Query e = db.query("select saup, name, japum from enrol order by saup");
    if (e.next()) {
        cur_saup = e.text(0);
        cur_saup_name = e.text(1);
        cur_japum = e.text(2);
    } else {
        cur_saup.clear();
        cur_saup_name.clear();
        cur_japum.clear();
    }
    // All initial balances share one month; the first of the distinct months is taken.
    first_misu_date = db.scalar("select min(ilja) from r_misu").toString();
}

}  // namespace mixdesk
