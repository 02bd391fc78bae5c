#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "books/sales_service.h"
#include "tax/invoice_service.h"

namespace mixdesk {

class Database;
struct Session;

// What the move screen lists: a period, and optionally one customer and site ("000": every
// site of the customer whose receivable is kept on the customer row, misu 'G').
struct MoveFilter {
    QString from, to;
    bool byCustomer = false;
    QString grcd, code;
};

struct MoveOutcome {
    bool ok = true;
    int count = 0;
    QString message;
};

// The pre-filled invoice of the open target rows, with the keys of the rows it is built from.
struct InvoiceDraft {
    Invoice invoice;
    Buyer buyer;
    QString error;
};

// Filling the tax book from the sales book (book_kind 1) or the union book from the invoiced
// rows of the tax book (book_kind 2): the two lists, the moves, hand rows, the change of
// customer and site of open rows, and the pre-filled invoice. Each write is one transaction.
class TaxMoves {
public:
    static constexpr const char* kNoneSelected = "선택된 자료가 없습니다.";
    static constexpr const char* kExistsTail = "  자료가 이미 존재합니다.";
    static constexpr const char* kInvoicedSave =
        "이미 세금계산서가 발행된 자료입니다. \r 다시 확인하고 수정하세요 ";
    static constexpr const char* kInvoicedDelete =
        "이미 세금계산서가 발행된 자료이므로 \r 삭제할 수 없습니다.";
    static constexpr const char* kMissing = "데이타를 모두 입력하시오";
    static constexpr const char* kByCustomerFirst = "거래처로 조회후 다시 이동하시오.";
    static constexpr const char* kNothingToMove = "이동할 자료가 없습니다.";
    static constexpr const char* kNoRow = "옮길 자료가 없습니다:";
    static constexpr const char* kNoSite = "현장이 등록되지 않았습니다.";

    // `target`: Tax (from the sales book) or Union (from the tax book).
    TaxMoves(Database& db, const Session& session, BookKind target);

    BookKind target() const { return target_; }
    BookKind source() const;

    std::vector<SalesRow> sourceRows(const MoveFilter& f);
    // Ordered by invoice mark and standard, so open rows of one standard sit together.
    std::vector<SalesRow> targetRows(const MoveFilter& f);

    // Copies the rows (keys of the source book) into the target book, not invoiced. A key that
    // is already in the target book refuses the whole move with a message naming the customer
    // and site of the row already there; `allStyle` words it as "모 두 이 동" does.
    MoveOutcome move(const std::vector<RowKey>& keys, bool allStyle = false);
    // Every listed source row.
    MoveOutcome moveAll(const MoveFilter& f);

    // Hand rows of the target book: numbered above the day's numbers of both books, at
    // least "51"; amounts as given (the screen applies the amount rule).
    MoveOutcome add(SalesRow row);
    // `shown`: the row as the list showed it; a row changed since is refused.
    MoveOutcome change(const QString& ilja, const QString& seq, SalesRow row,
                       const SalesRow& shown);
    MoveOutcome remove(const QString& ilja, const QString& seq);
    QString proposedNumber(const QString& ilja);

    // The amounts of a hand row on Enter in its VAT cell: V and N by the amount rule, X the
    // typed supply and VAT added up; nothing for another letter.
    static std::optional<money::Amounts> amounts(const QString& vat, const money::Exact& m3,
                                                 const money::Exact& danga, qint64 kum,
                                                 qint64 vatkum);

    // "변 경": every open listed target row to another customer and site.
    MoveOutcome changeSite(const MoveFilter& f, const QString& grcd, const QString& code);

    // The invoice of the open listed target rows: one line, or up to four by standard.
    InvoiceDraft prefill(const MoveFilter& f, bool fourLines);

private:
    std::vector<SalesRow> rows(const QString& table, const MoveFilter& f, bool invoicedOnly,
                               const QString& order);
    SalesBook targetBook();

    Database& db_;
    const Session& session_;
    BookKind target_;
};

}  // namespace mixdesk
