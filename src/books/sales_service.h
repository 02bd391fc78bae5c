#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/database.h"
#include "core/money.h"

namespace mixdesk {

class Query;
struct Session;

// The four sales books; the number is the session's book_kind.
enum class BookKind { Sales = 0, Tax = 1, Union = 2, Purchase = 3 };

// The table of a book: the only text a book spliced into SQL.
QString bookTable(BookKind book);
// book_kind 0-3; the sales book for anything else.
BookKind bookFromKind(int bookKind);
// "sales", "tax", "union", "purchase"; empty otherwise.
std::optional<BookKind> bookFromName(const QString& name);

// One row of a sales book. Quantity, price and rate are exact; amounts whole won.
struct SalesRow {
    QString ilja, seq;
    QString grcd, grcd_name, code, code_name;
    QString remi_code, kind, standard;
    money::Exact m3, danga;
    QString vat;
    qint64 kum = 0, vatkum = 0, hap = 0;
    QString man_code, man_name;
    QString misu, kawn_sa;  // read from the site at save
    std::optional<money::Exact> yul;
    QString memo;
    QString tax_ilja, tax_seq;  // read only: the link to an issued tax invoice
    bool closing = false;       // written by the shipment closing

    bool invoiced() const { return !tax_ilja.isEmpty() && !tax_seq.isEmpty(); }
};

// A row of rd_mast: the stored row as it was before a change ("E") or deletion ("D").
struct SalesHistoryRow {
    SalesRow row;
    QString status, why, dam_name;
};

// What a write came to. A refusal carries the exact message for the user; `exists` asks the
// caller to confirm the replacement of a stored row of the same date and number.
struct SalesOutcome {
    bool ok = true;
    bool exists = false;
    QString seq;
    QString message;
    static SalesOutcome done(const QString& seq) { return {true, false, seq, {}}; }
    static SalesOutcome refused(const QString& text) { return {false, false, {}, text}; }
};

// Product, prices and rate proposed on picking a product for a customer's site.
struct SalesProposal {
    bool productFound = false;
    QString kind, standard;
    std::optional<money::Exact> danga;
    std::optional<money::Exact> yul;
};

// What the screen and the CLI know about a customer and a site when filling a row.
struct SalesCustomer {
    bool found = false;
    QString name, vat, kawn_sa, julsa;
};
struct SalesSite {
    bool found = false;
    QString name, man_code, man_name, misu, kawn_sa;
    money::Exact order_nul = 100;
};

// Sums of a list of rows.
struct SalesSums {
    money::Exact m3;
    qint64 kum = 0, vatkum = 0, hap = 0;
};
SalesSums sumRows(const std::vector<SalesRow>& rows);

// The day sheet of one book: rows of a date, hand rows numbered at save, changes and deletions
// with their history, and the day approval. Every rule is checked here inside the write's
// transaction, so the screen and the CLI refuse alike.
class SalesBook {
public:
    static constexpr const char* kInvoicedSave =
        "이미 세금계산서가 발행되었습니다.\r 수정할 수 없습니다.";
    static constexpr const char* kInvoicedChange =
        "세금계산서가 발행된 자료이므로 수정할 수 없습니다.";
    static constexpr const char* kInvoicedDelete =
        "세금계산서가 발행된 자료이므로 삭제할 수 없습니다.";
    static constexpr const char* kMissing = "자료가 모두 입력되지 않았읍니다.";
    static constexpr const char* kApproved = "결재가 완료된 자료입니다. 사장님 결재요망";
    static constexpr const char* kExists = "자료가 이미 존재합니다.\r 갱신하시겠습니까?";
    static constexpr const char* kWrongPassword = "암호가 틀렸습니다.";
    static constexpr const char* kDayFull = "이 날짜의 순번이 99를 넘어 더 등록할 수 없습니다.";
    static constexpr const char* kGone = "자료가 삭제되어 저장할 수 없습니다.";
    static constexpr const char* kBadVat = "부가세 구분은 V, N, X 중 하나입니다.";
    static constexpr const char* kBadTotal = "합계가 금액과 세액의 합과 다릅니다.";
    // A correction line takes a negative quantity and amounts, never a negative price.
    static constexpr const char* kNegativePrice = "단가를 0 이상으로 입력하시오.";
    static constexpr const char* kNoSite = "현장이 등록되지 않았습니다.";
    static constexpr const char* kChangedMeanwhile = "다른 사용자가 자료를 수정하였습니다";
    static constexpr const char* kApprovedText = "결재";
    static constexpr const char* kOpenText = "미결";

    SalesBook(Database& db, const Session& session, BookKind book)
        : db_(db), session_(session), book_(book) {}

    BookKind book() const { return book_; }
    // The hand rows of the tax and union books on the move screen are adjustments for
    // invoicing, outside the sales book's day approval.
    void ignoreDayApproval() { dayApproval_ = false; }
    QString table() const { return bookTable(book_); }

    // The rows of a date by number; the rate only from the sales book.
    std::vector<SalesRow> day(const QString& ilja);
    std::optional<SalesRow> find(const QString& ilja, const QString& seq);
    // rd_mast of a date by number (empty for the other books).
    std::vector<SalesHistoryRow> history(const QString& ilja);

    // The number a hand row of the date would take now; empty past "99". The save takes it
    // again inside its transaction.
    QString proposedNumber(const QString& ilja);

    // Adds a row. Without `seq` it takes the next hand number inside the transaction (a clash
    // with another clerk retries with the following one). With a `seq` that is stored, the
    // outcome asks to confirm (`exists`) unless `replace`; a replaced sales-book row goes to
    // rd_mast with "E". Amounts are stored as given; kum + vatkum must make hap.
    SalesOutcome add(SalesRow row, bool replace = false);
    // Changes the stored row (ilja, seq) that the clerk was shown as `shown` into `row`; the key
    // is kept. A row changed by another clerk since it was shown is refused
    // (kChangedMeanwhile), never overwritten. The stored row goes to rd_mast "E".
    SalesOutcome change(const QString& ilja, const QString& seq, SalesRow row, const QString& why,
                        const SalesRow& shown);
    // Changes the stored row as it stands inside the transaction: `edit` sets the fields the
    // clerk changed (and the amounts that follow) and returns a refusal or nothing.
    SalesOutcome change(const QString& ilja, const QString& seq,
                        const std::function<QString(SalesRow&)>& edit, const QString& why);
    // Deletes the stored row; it goes to rd_mast "D" first.
    SalesOutcome remove(const QString& ilja, const QString& seq, const QString& why);

    // The approval lives in r_mast whatever the book.
    bool approved(const QString& ilja);
    // Approving a date approves every earlier date; reopening reopens that date only.
    void setApproved(const QString& ilja, bool approve);

    // The '111' (approval) and '610' (change and deletion) passwords; empty never matches.
    bool checkApprovalPassword(const QString& plain);
    bool checkSupervisorPassword(const QString& plain);

    SalesCustomer customer(const QString& grcd);
    SalesSite site(const QString& grcd, const QString& code);
    // The price proposal for the row's customer, site, product, date and VAT letter, starting
    // from the row's current price and rate.
    SalesProposal propose(const QString& grcd, const QString& code, const QString& remi_code,
                          const QString& ilja, const QString& vat,
                          const std::optional<money::Exact>& danga,
                          const std::optional<money::Exact>& yul);
    // A new row as the CLI and the bench type it: names from the customer, site and product;
    // the customer's VAT letter without `vat`; the price proposal without `danga`; amounts by
    // the amount rule. `error` holds the refusal.
    struct Draft {
        SalesRow row;
        QString error;
    };
    Draft draft(const QString& ilja, const QString& grcd, const QString& code,
                const QString& remi_code, const money::Exact& m3,
                const std::optional<money::Exact>& danga, const QString& vat, const QString& memo);
    // The rate of a typed price: 100 for government customers, else against the list price.
    std::optional<money::Exact> rateOf(const QString& grcd, const QString& remi_code,
                                       const QString& ilja, const money::Exact& danga);

    // The shipment closing of a date (sales book): every order of the date with a shipped
    // quantity becomes the sales row under the order's number, its amounts by the amount rule,
    // marked as the closing's, with the order's business place. One transaction: the approval,
    // the replacement of the rows an earlier closing wrote (hand rows stay, whatever their
    // number; invoiced rows stay as they are, their orders left out, and are counted in `kept`
    // with a message naming them) and every insert. The caller checks the approval and then
    // the supervisor password first. `progress(done, total)` per order.
    struct ShipmentClosing {
        enum Status { Done, Exists, Refused };
        Status status = Done;
        int rows = 0;
        QString message;
        int kept = 0;
    };
    static constexpr const char* kClosingExists = "자료가 이미 존재합니다.\r 갱신하시겠습니까?";
    ShipmentClosing closeShipments(const QString& ilja, bool replace,
                                   const std::function<void(int, int)>& progress = {});

private:
    struct Prices {
        bool found = false;
        QString kind, standard;
        money::Exact kwan, sa;
    };
    Prices prices(const QString& remi_code, const QString& ilja);
    QString nextNumber(const QString& ilja);
    // `lock`: the stored row is locked against other writers until the transaction ends.
    std::optional<SalesRow> findRow(const QString& ilja, const QString& seq, bool lock);
    // The one change path: `make` turns the stored row into the new one or refuses.
    SalesOutcome changeStored(const QString& ilja, const QString& seq, const QString& why,
                              const std::function<QString(const SalesRow&, SalesRow&)>& make);
    // Whether the stored row still is the row the clerk was shown.
    bool unchanged(const SalesRow& stored, const SalesRow& shown) const;
    QString refusalFor(const SalesRow& row);
    void writeHistory(const SalesRow& stored, const QString& status, const QString& why);
    // The columns of a stored row, classes from its site; `saup` empty: the session's place.
    RowValues storedValues(SalesRow row, const SalesSite& site, const QString& saup = {}) const;
    void insertRow(const SalesRow& row, const SalesSite& site, const QString& saup = {});
    static SalesRow readRow(const Query& q, bool withRate);

    Database& db_;
    const Session& session_;
    BookKind book_;
    bool dayApproval_ = true;
};

}  // namespace mixdesk
