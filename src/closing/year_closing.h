#pragma once

#include <QString>
#include <QVariantList>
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
    std::vector<int> reclosedYears;  // later closed years closed again with this one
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
    // What the user is told of the later years a re-closing closed again.
    static QString reclosedNote(const std::vector<int>& years);

    // Every site that carries its own receivable and every '000'. Without `replace` a year
    // that has closing rows is left alone (AlreadyClosed). `progress(done, total)` is called
    // as the accounts are worked through.
    ClosingOutcome closeYear(int year, bool replace,
                             const std::function<void(int, int)>& progress = {});
    // Re-closing a year closes every later closed year of the book again (of the account, for
    // one account), in the same transaction. A 'G' site is refused: its balance is on "000".
    // One account (site "000" for the customer's combined balance).
    ClosingOutcome closeAccount(int year, const QString& grcd, const QString& code, bool replace);

    // The closing table's rows of one account in a year, by ilja.
    std::vector<ClosingRow> accountRows(int year, const QString& grcd, const QString& code);

    QString closingTable() const;

    // Lets a test act between the closing's read of the sales and its read of the receipts.
    void setAfterSalesRead(std::function<void()> hook) { afterSalesRead_ = std::move(hook); }

private:
    struct Account {
        QString grcd, code;
    };
    ClosingOutcome close(int year, const std::optional<Account>& only, bool replace,
                         const std::function<void(int, int)>& progress);
    // The refusal text when the year before must be closed first; empty when it may go on.
    QString orderProblem(int year);
    // The closing table's rows of a year (of the one account), and their parameters.
    static QString yearScope(const std::optional<Account>& only);
    static QVariantList yearScopeParams(int year, const std::optional<Account>& only);
    // The years after `year` that have year rows (of the one account).
    std::vector<int> laterClosedYears(int year, const std::optional<Account>& only);
    // Computes and writes one year's rows; returns the accounts that got a year row.
    int closeOneYear(int year, const std::optional<Account>& only,
                     const std::function<void(int, int)>& progress);

    Database& db_;
    QString saup_;
    QString firstMisuDate_;
    balances::Book book_;
    std::function<void()> afterSalesRead_;
};

}  // namespace mixdesk
