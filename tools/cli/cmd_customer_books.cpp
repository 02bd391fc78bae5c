// The customer code book, for `mixdesk-cli report customer-codes`.
#include "masters/customer_code_book.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = report::registerReport(
    {"customer-codes",
     "every customer on two lines, by class and name (거래처 코드 집)",
     {},
     {},
     [](report::ReportRequest& r) { return customerCodeBook(r.db, r.session); }});

}  // namespace

}  // namespace mixdesk::cli
