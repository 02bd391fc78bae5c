#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/balances.h"
#include "core/money.h"

namespace mixdesk {

class Database;

// A year's (or a month's) sales and receipts of one account, exact.
struct ClosingSums {
    money::Exact m3, kum, vatkum, hap;
    money::Exact hyun, au, gi, hal, dea, lee;
    ClosingSums& operator+=(const ClosingSums& o);
    // Cash, bill, deposit, discount and transfer: what lowers the balance (income does not).
    money::Exact received() const { return hyun + au + gi + hal + dea; }
    // Nothing sold or received (the quantity aside).
    bool isZero() const;
};

// One stored row of a closing table: 'Y-13' for the year, 'Y-01' ... 'Y-12' for its months.
struct ClosingRow {
    QString grcd, code, ilja;
    ClosingSums sums;
    money::Exact misu;  // the balance at the end of the period
};

// What a closing did, or why it did nothing.
struct ClosingOutcome {
    enum Status { Done, AlreadyClosed, Refused };
    Status status = Done;
    int sitesClosed = 0;  // accounts that got a year row
    QString message;
};

// The year-end closing of the sales book (r_mast, r_ipkum into makam) or the tax-invoice book
// (tax_mast, tax_ipkum into tax_makam): for every account with a balance or a movement, the
// year row 'Y-13' whose misu is the balance through December — exactly what the balance
// functions give — and the twelve month rows. The opening is the initial balance (r_misu) in
// the initial-balance year, else the year before's 'Y-13' row. One transaction, grouped sums.
class YearClosing {
public:
    static constexpr const char* kDone = "마감이 종료되었습니다.";
    static constexpr const char* kCancelled = "마감 작업이 취소되었습니다.";

    // firstMisuDate: the month 'yyyy-mm' of the initial balances (empty when there are none).
    YearClosing(Database& db, QString saup, QString firstMisuDate, balances::Book book);

    // "Y년도는  이미 마감되었습니다.\r 갱신하시겠습니까?"
    static QString alreadyClosedQuestion(int year);

    // Every site that carries its own receivable and every '000'. Without `replace` a year
    // that has closing rows is left alone (AlreadyClosed). `progress(done, total)` is called
    // as the accounts are worked through.
    ClosingOutcome closeYear(int year, bool replace,
                             const std::function<void(int, int)>& progress = {});
    // One account (site "000" for the customer's combined balance).
    ClosingOutcome closeAccount(int year, const QString& grcd, const QString& code, bool replace);

    // The closing table's rows of one account in a year, by ilja.
    std::vector<ClosingRow> accountRows(int year, const QString& grcd, const QString& code);

    QString closingTable() const;

private:
    struct Account {
        QString grcd, code;
    };
    ClosingOutcome close(int year, const std::optional<Account>& only, bool replace,
                         const std::function<void(int, int)>& progress);
    // The refusal text when the year before must be closed first; empty when it may go on.
    QString orderProblem(int year);

    Database& db_;
    QString saup_;
    QString firstMisuDate_;
    balances::Book book_;
};

}  // namespace mixdesk
