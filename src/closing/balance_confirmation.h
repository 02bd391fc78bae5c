#pragma once

#include <QString>
#include <vector>

namespace mixdesk {

class Database;
struct Session;

// A site with a balance as of a date, for the confirmation letter.
struct ConfirmationRow {
    QString grcd, grcd_name, code, code_name;
    qint64 kum = 0;  // the balance through the date, sales book
};

// The balance list of Tjankum_f: sites that carry their own receivable (and every '000'),
// within the data level; one site when both codes are given, else the customers marked for
// letters (post_yn 'Y'); only balances other than 0; by customer and site name. The balances
// come from the all-sites service in one pass.
std::vector<ConfirmationRow> confirmationList(Database& db, const Session& session,
                                              const QString& date, const QString& grcd,
                                              const QString& code);

// The first day the account bought (its site's lines, or all the customer's for "000"); empty
// when it never did.
QString firstSaleDay(Database& db, const QString& grcd, const QString& code);

}  // namespace mixdesk
