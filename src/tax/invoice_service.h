#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "books/sales_service.h"
#include "core/money.h"

namespace mixdesk {

class Database;

// The key of one book row.
struct RowKey {
    QString ilja, seq;
    bool operator==(const RowKey&) const = default;
};

// One of the four lines of an invoice. `kind` is shown before the product, never stored.
struct InvoiceLine {
    QString ul, japum, kind;
    money::Exact m3, danga;
    qint64 kum = 0, vatkum = 0;
    bool blank() const { return japum.isEmpty(); }
};

// One tax invoice (table tax or jo_tax). `rows` are the book rows it covers: the rows it was
// built from, or, for a stored invoice, the rows carrying its mark.
struct Invoice {
    QString ilja, kawn, ho, seq;
    QString grcd, grcd_name, code, code_name;
    std::array<InvoiceLine, 4> lines;
    qint64 hap_kum = 0, hap_vatkum = 0, hap = 0;
    bool claim = true;      // youngsu '1' 청구, '0' 영수
    bool recalled = false;  // jungsang '1' 회수, '0' 정상
    QString bigo;
    // The electronic path: when the document was written (yyyyMMddHHmmss) and the approval
    // number the e-tax service returned; a new or replaced invoice has neither.
    QString etax_sent, etax_no;
    std::vector<RowKey> rows;

    bool approved() const { return !etax_no.isEmpty(); }

    // The mark the covered rows carry in tax_seq: "03-12".
    QString mark() const { return kawn + "-" + ho; }
    // Totals from the lines.
    void sumLines();
};

// The buyer's details on the invoice, from customer.
struct Buyer {
    bool found = false;
    QString name, saupja, daepyo, address, uptae, jongmok;
};

// The invoice search (Ttax_prn_f): a period of issue dates, by date, by book and number, or
// for one customer and site (the site as typed: an empty one matches an empty site code).
struct InvoiceSearch {
    enum By { Date = 0, Number = 1, Customer = 2 };
    QString from, to;
    By by = Number;
    QString grcd, code;
};

struct InvoiceOutcome {
    enum Status { Saved, Exists, Refused };
    Status status = Saved;
    QString kawn, ho;
    QString message;  // the refusal, the question, or a note on a changed number
};

// The invoices of the tax book (tax, marking tax_mast) or the union book (jo_tax, jo_mast).
// Books "01"-"50" of 50 invoices "01"-"50" per calendar year; an invoice is known by its year,
// book and number, which a unique key keeps to one invoice. A typed "3" is "03"; a number out
// of that range is refused. Every save, replace and delete runs with its marks in one
// transaction; deleting or replacing an invoice clears its marks in every book that carries
// them (for the tax book also the sales book's copies). An invoice with an approval number is
// neither replaced nor deleted.
class InvoiceService {
public:
    static constexpr const char* kNoNumber = "일자나 책번호가 입력되지 않았습니다.";
    static constexpr const char* kExists = "자료가 이미 존재합니다.\r 갱신하시겠습니까?";
    static constexpr const char* kAskDelete = "삭제하겠습니까?";
    static constexpr const char* kRowTaken =
        "계산서에 담긴 자료 중 이미 다른 계산서가 발행되었거나 삭제된 자료가 있습니다";
    static constexpr const char* kYearFull = "올해의 책번호가 50권을 넘어 더 발행할 수 없습니다.";
    static constexpr const char* kBadNumber = "책번호와 번호는 01에서 50까지입니다.";
    static constexpr const char* kGone = "계산서가 없습니다.";

    // Tax or Union; anything else is the tax book.
    InvoiceService(Database& db, BookKind book);

    BookKind book() const { return book_; }
    QString table() const;      // tax / jo_tax
    QString bookTable() const;  // tax_mast / jo_mast

    // The next book and number of the year: "01"/"01" for a year without invoices, then the
    // number after the year's last, a new book after "50". Empty past book "50".
    std::pair<QString, QString> proposedNumber(int year);

    std::optional<Invoice> find(int year, const QString& kawn, const QString& ho);
    // The invoices of a year by book and number.
    std::vector<Invoice> list(int year);
    // The invoices of a search, without their covered rows.
    std::vector<Invoice> search(const InvoiceSearch& s);
    // The first invoice of that date, book and number (two of one number differ in their
    // serial; the one of the smallest serial), with its covered rows.
    std::optional<Invoice> findOn(const QString& ilja, const QString& kawn, const QString& ho);
    // The book rows that carry the invoice's mark, by date and site.
    std::vector<SalesRow> coveredRows(const Invoice& inv);
    Buyer buyer(const QString& grcd);

    // A new invoice under the next free number: its number is taken inside the transaction
    // (a number used meanwhile gives the next one, with a note saying so). Marks `rows`.
    InvoiceOutcome saveNew(Invoice inv);
    // Saves under the invoice's own year, book and number. A stored invoice of that number is
    // replaced only with `replace` (else the outcome asks, Exists): its marks are cleared and
    // the new invoice's rows marked.
    InvoiceOutcome save(Invoice inv, bool replace);
    // Deletes the invoice of that year, book and number and clears exactly its marks.
    InvoiceOutcome remove(int year, const QString& kawn, const QString& ho);

private:
    void insert(const Invoice& inv);
    // Marks the rows; false when one of them is gone or carries a mark.
    bool mark(const Invoice& inv);
    void clearMarks(const Invoice& stored);
    bool numberUsed(int year, const QString& kawn, const QString& ho);
    static Invoice readInvoice(const class Query& q);

    Database& db_;
    BookKind book_;
};

}  // namespace mixdesk
