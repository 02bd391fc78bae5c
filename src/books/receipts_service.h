#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "books/sales_service.h"
#include "core/balances.h"

namespace mixdesk {

class Database;
class Query;
struct Session;

// One payment received, split by means. Amounts are whole won; a correction may be negative.
struct ReceiptRow {
    QString ilja, jun;
    QString grcd, grcd_name, code, code_name;
    qint64 hyun = 0, au = 0, gi = 0, hal = 0, dea = 0, lee = 0;
    QString card_num, bank, last_date, memo;
    QString kawn_sa, misu;  // read from the site at save
    QString man_code, man_name;
    // Amounts an older writer stored beyond the money range, by column ("hyun", "hap_kum"):
    // read as 0, copied as stored into the history, named by the list. A save refuses the row
    // until each of them is typed again.
    std::map<QString, double> outOfRange;

    // Cash, bill, deposit, discount and transfer; the non-operating income is not received.
    qint64 hapKum() const { return hyun + au + gi + hal + dea; }
};

// A row of rd_ipkum: the stored receipt before a change ("E") or deletion ("D").
struct ReceiptHistoryRow {
    ReceiptRow row;
    qint64 hap_kum = 0;
    QString status, why;
};

struct ReceiptOutcome {
    bool ok = true;
    bool exists = false;  // the number is stored: confirm the replacement
    QString jun;
    QString message;
    static ReceiptOutcome done(const QString& jun) { return {true, false, jun, {}}; }
    static ReceiptOutcome refused(const QString& text) { return {false, false, {}, text}; }
};

struct ReceiptSums {
    qint64 hyun = 0, au = 0, gi = 0, hal = 0, dea = 0, lee = 0, hap_kum = 0;
};
ReceiptSums sumReceipts(const std::vector<ReceiptRow>& rows);

// The receipts of one date in the receipts book (r_ipkum) or the tax book (tax_ipkum): rows
// numbered at save, changes and deletions with their history in rd_ipkum (marked with the
// book), and the day approval, which lives on r_ipkum for both books. Every rule is checked
// here inside the write's transaction, so the screen and the CLI refuse alike.
class ReceiptsBook {
public:
    static constexpr const char* kMissing = SalesBook::kMissing;
    static constexpr const char* kApproved = SalesBook::kApproved;
    static constexpr const char* kExists = SalesBook::kExists;
    static constexpr const char* kWrongPassword = SalesBook::kWrongPassword;
    static constexpr const char* kGone = SalesBook::kGone;
    static constexpr const char* kNoSite = SalesBook::kNoSite;
    static constexpr const char* kMergedSite = balances::kMergedSite;
    static constexpr const char* kChangedMeanwhile = SalesBook::kChangedMeanwhile;
    static constexpr const char* kDayFull = "이 날짜의 번호가 99를 넘어 더 등록할 수 없습니다.";
    static constexpr const char* kApprovalTable = "r_ipkum";
    static constexpr const char* kAmountColumns[6] = {"hyun", "au", "gi", "hal", "dea", "lee"};
    static constexpr const char* kAmountLabels[6] = {"현금", "어음", "은행입금",
                                                     "할인", "대체", "영업외 이익"};

    // Only the receipts book (Sales) and the tax book (Tax) hold receipts; any other is the
    // receipts book.
    ReceiptsBook(Database& db, const Session& session, BookKind book);

    BookKind book() const { return book_; }
    QString table() const;

    // The rows of a date by number.
    std::vector<ReceiptRow> day(const QString& ilja);
    std::optional<ReceiptRow> find(const QString& ilja, const QString& jun);
    // This book's rd_ipkum rows of a date by number.
    std::vector<ReceiptHistoryRow> history(const QString& ilja);

    // The number a new row of the date would take now ("01", last + 1); empty past "99". The
    // save takes it again inside its transaction.
    QString proposedNumber(const QString& ilja);

    // Adds a row. Without `jun` it takes the next number inside the transaction. With a `jun`
    // that is stored, the outcome asks to confirm (`exists`) unless `replace`; the replaced
    // row goes to rd_ipkum with "E".
    ReceiptOutcome add(ReceiptRow row, bool replace = false);
    // Changes the stored row (ilja, jun) that the clerk was shown as `shown` into `row`; the key
    // is kept. A row changed by another clerk since it was shown is refused
    // (kChangedMeanwhile), never overwritten. The stored row goes to rd_ipkum "E".
    ReceiptOutcome change(const QString& ilja, const QString& jun, ReceiptRow row,
                          const QString& why, const ReceiptRow& shown);
    // Changes the stored row as it stands inside the transaction: `edit` sets the fields the
    // clerk changed.
    ReceiptOutcome change(const QString& ilja, const QString& jun,
                          const std::function<void(ReceiptRow&)>& edit, const QString& why);
    // Deletes the stored row; it goes to rd_ipkum "D" first.
    ReceiptOutcome remove(const QString& ilja, const QString& jun, const QString& why);

    bool approved(const QString& ilja);
    // Approving a date approves every earlier date; reopening reopens that date only.
    void setApproved(const QString& ilja, bool approve);
    bool checkApprovalPassword(const QString& plain);
    bool checkSupervisorPassword(const QString& plain);

    SalesCustomer customer(const QString& grcd);
    SalesSite site(const QString& grcd, const QString& code);

    // A new row as the CLI types it: names and salesperson from the customer and the site.
    struct Draft {
        ReceiptRow row;
        QString error;
    };
    Draft draft(const QString& ilja, const QString& grcd, const QString& code);

private:
    QString nextNumber(const QString& ilja);
    // `lock`: the stored row is locked against other writers until the transaction ends.
    std::optional<ReceiptRow> findRow(const QString& ilja, const QString& jun, bool lock);
    // The one change path: `make` turns the stored row into the new one or refuses.
    ReceiptOutcome changeStored(const QString& ilja, const QString& jun, const QString& why,
                                const std::function<QString(const ReceiptRow&, ReceiptRow&)>& make);
    RowValues storedValues(ReceiptRow row, const SalesSite& site) const;
    void writeHistory(const ReceiptRow& stored, const QString& status, const QString& why);
    void insertRow(const ReceiptRow& row, const SalesSite& site);
    static ReceiptRow readRow(const Query& q);

    Database& db_;
    const Session& session_;
    BookKind book_;
};

}  // namespace mixdesk
