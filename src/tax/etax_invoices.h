#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "tax/invoice_service.h"

namespace mixdesk {

class Database;

// The national standard's codes of the unsigned tax invoice document, kept in one place.
namespace etax {

inline constexpr const char* kNamespace =
    "urn:kr:or:kec:standard:Tax:ReusableAggregateBusinessInformationEntitySchemaModule:1:0";
inline constexpr const char* kTypeRegular = "0101";   // 일반 세금계산서
inline constexpr const char* kPurposeReceipt = "01";  // 영수
inline constexpr const char* kPurposeClaim = "02";    // 청구
inline constexpr const char* kByRegistrationNumber = "01";

enum class Payment { Cash = 10, Cheque = 20, Bill = 30, Credit = 40 };
inline constexpr Payment kPayments[] = {Payment::Cash, Payment::Cheque, Payment::Bill,
                                        Payment::Credit};
// A 영수 invoice was paid (in cash, the office does not record how); a 청구 one is on credit.
inline Payment paymentOf(const Invoice& inv) {
    return inv.claim ? Payment::Credit : Payment::Cash;
}

// The approval number the service returns: 24 digits.
bool validApprovalNumber(const QString& number);

}  // namespace etax

// Where an invoice stands on the electronic path.
enum class ETaxState { NotExported, Exported, Approved };
ETaxState etaxState(const Invoice& inv);
// "미작성", "작성 2026-12-13 14:05", "승인 <number>": what lists and registers show.
QString etaxStateText(const Invoice& inv);

struct ETaxOutcome {
    bool ok = true;
    QString message;    // the refusal
    QStringList files;  // what an export wrote
};

// The electronic path of the invoices of one book (tax or union): the standard XML document of
// an invoice, written to a file and recorded as exported, and the approval number the e-tax
// service returned. Nothing goes over the network. An approved invoice is frozen
// (InvoiceService and every other writer of its rows refuse).
class ETaxInvoices {
public:
    static constexpr const char* kBadApproval = "승인번호는 숫자 24자리입니다.";
    static constexpr const char* kOtherApproval = "이미 다른 승인번호가 기록된 세금계산서입니다: ";
    static constexpr const char* kBadSupplier =
        "회사등록의 사업자번호가 올바르지 않아 전자세금계산서를 만들 수 없습니다: ";
    static constexpr const char* kBadBuyer =
        "거래처의 사업자번호가 올바르지 않아 전자세금계산서를 만들 수 없습니다: ";
    static constexpr const char* kTotalsDiffer = "품목의 합이 세금계산서 합계와 다릅니다: ";
    static constexpr const char* kRecalled = "회수된 세금계산서는 전자 발행하지 않습니다: ";
    static constexpr const char* kNoFile = "파일을 쓸 수 없습니다: ";

    ETaxInvoices(Database& db, BookKind book);

    // The document of a stored invoice written at `at`; empty with `error` set when the
    // invoice cannot go (a supplier or buyer number failing the check, lines not summing to
    // the totals, a recalled invoice).
    QByteArray document(const Invoice& inv, const QDateTime& at, QString* error);
    // Writes the document to `path` and records it as exported at `at` (an approved invoice
    // keeps its record).
    ETaxOutcome exportTo(const Invoice& inv, const QString& path, const QDateTime& at);
    // The file name of an invoice in a period's folder: "2026-12-13_tax_03-12.xml".
    QString fileName(const Invoice& inv) const;
    // Mixdesk's key of the document, one per invoice: "MIXDESK-T-20261213-03-12".
    QString documentId(const Invoice& inv) const;

    // Every pending invoice of the period into `folder`, one file each. When one of them cannot
    // go, nothing is written and the refusal names it.
    ETaxOutcome exportPeriod(const QString& from, const QString& to, const QString& folder,
                             const QDateTime& at);
    // The same for the given invoices; approved and recalled ones are passed over.
    ETaxOutcome exportAll(const std::vector<Invoice>& invoices, const QString& folder,
                          const QDateTime& at);

    // The invoices issued from..to that have no approval number and are not recalled, by date,
    // book and number.
    std::vector<Invoice> pending(const QString& from, const QString& to);

    // Records the approval number of the invoice of that date, book and number: 24 digits,
    // hyphens between groups allowed. A second, different number is refused.
    ETaxOutcome recordApproval(const QString& ilja, const QString& kawn, const QString& ho,
                               const QString& typed);

private:
    // The file, then the record that it was written.
    bool write(const Invoice& inv, const QByteArray& xml, const QString& path, const QDateTime& at);

    Database& db_;
    InvoiceService invoices_;
};

}  // namespace mixdesk
