#pragma once

#include <QString>
#include <vector>

#include "books/list_summaries.h"
#include "books/sales_service.h"

namespace mixdesk {

class Database;

// The three arrangements of the sales search.
enum class SalesListKind { Period, Customer, Product };

struct SalesListRequest {
    BookKind book = BookKind::Sales;
    SalesListKind kind = SalesListKind::Period;
    QString from, to;  // days, both ends included
    QString level;     // login_level: "P" hides class T, "R" shows only class T
    // Customer arrangement: sites (other than '000') from customer+site to customer+site.
    bool customerRange = false;
    QString fromCustomer, fromSite, toCustomer, toSite;
    // Product arrangement: product codes from .. to.
    bool productRange = false;
    QString fromProduct, toProduct;
};

// One line of the list: a sales row, or a summary line carrying its label in code_name and
// only the four sums.
struct SalesListRow {
    bool summary = false;
    QString ilja;  // "mm-dd"
    QString seq, grcd, grcd_name, code, code_name, remi_code, kind, standard, vat, memo;
    money::Exact m3, cost;
    qint64 kum = 0, vatkum = 0, hap = 0;
    // The row's class as the period totals split it: 'K' is government, any other letter
    // private, none neither.
    bool government = false, privateSector = false;
};

// The labels of the summary lines.
namespace sales_list_label = list_summaries;

// The list of a period with its summary lines. The month and year totals (월계, 년계) are read
// from the book from the first day of the month or year to the end date, within the data
// level; every query is bounded on both ends.
std::vector<SalesListRow> buildSalesList(Database& db, const SalesListRequest& request);

// The book's rows of the list in its order, without summary lines: for a printout that sums
// by itself, read once.
std::vector<SalesListRow> salesListRows(Database& db, const SalesListRequest& request);

}  // namespace mixdesk
