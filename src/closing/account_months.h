#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/balances.h"
#include "core/money.h"

namespace mixdesk {

class Database;

// One month of an account: the 통합 figures and the receipts by kind.
struct AccountMonth {
    QString ul;  // "1" .. "12", "13" for the closing row of a past year
    money::Exact chul;
    qint64 kum = 0, vatkum = 0, mast = 0, ipkum = 0, misu = 0;
    qint64 hyun = 0, au = 0, gi = 0, dea = 0, hal = 0, lee = 0;
    // Cash, bill, deposit, transfer and discount; the income is not received.
    qint64 received() const { return hyun + au + gi + dea + hal; }
};

// The year of one account (a customer and site, or "000" for its combined balance) month by
// month (Tmastipkum_f). A past year shows the thirteen rows of the closing table; the current
// or a later year is computed from the books, its receivable running from the balance carried
// in (reset to the initial balance in the initial-balance month).
struct AccountYear {
    qint64 carriedIn = 0;  // 전년이월
    std::vector<AccountMonth> months;
    std::optional<AccountMonth> total;  // the footers; none for a past year
};

AccountYear accountYear(Database& db, const QString& firstMisuDate, balances::Book book, int year,
                        const QString& grcd, const QString& code, int currentYear);

}  // namespace mixdesk
