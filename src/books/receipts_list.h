#pragma once

#include <QString>
#include <vector>

#include "books/list_summaries.h"
#include "books/sales_service.h"

namespace mixdesk {

class Database;

// The two arrangements of the receipt search.
enum class ReceiptListKind { Period, Customer };

struct ReceiptListRequest {
    BookKind book = BookKind::Sales;  // Sales: r_ipkum, Tax: tax_ipkum
    ReceiptListKind kind = ReceiptListKind::Period;
    QString from, to;  // days, both ends included
    QString level;     // login_level: "P" hides class T, "R" shows only class T
    // Customer arrangement: sites from customer+site to customer+site.
    bool customerRange = false;
    QString fromCustomer, fromSite, toCustomer, toSite;
};

// One line of the list: a receipt, or a summary line carrying its label in code_name and only
// the six amounts and their sum.
struct ReceiptListRow {
    bool summary = false;
    QString ilja;  // "mm-dd"
    // card_num as stored; the list and the customer report show its first 8 characters.
    QString grcd, grcd_name, code, code_name, card_num, last_date, bank, memo, jun, man_name;
    // Cash, bill, deposit, discount, transfer, non-operating income.
    qint64 cost1 = 0, cost2 = 0, cost3 = 0, cost4 = 0, cost5 = 0, cost6 = 0;
    // The six added: on the list the income counts too.
    qint64 hap() const { return cost1 + cost2 + cost3 + cost4 + cost5 + cost6; }
    // What the printouts call 입금액: the five means, without the income.
    qint64 received() const { return cost1 + cost2 + cost3 + cost4 + cost5; }
    // The receipt's class as the period totals split it: 'K' is government, any other letter
    // private, none neither.
    bool government = false, privateSector = false;
};

// The receipts table of a book.
QString receiptsTable(BookKind book);

// The list of a period with its summary lines. 월계 and 년계 are read from the book from the
// first day of the month or year to the end date, within the data level. The customer
// arrangement lists only receipts with a site row and leaves out grouping letter 'G'.
std::vector<ReceiptListRow> buildReceiptList(Database& db, const ReceiptListRequest& request);

// The receipts of the list in its order, without summary lines: for a printout that sums by
// itself, read once.
std::vector<ReceiptListRow> receiptListRows(Database& db, const ReceiptListRequest& request);

}  // namespace mixdesk
