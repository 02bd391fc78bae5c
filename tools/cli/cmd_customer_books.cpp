// The customer code book and the site list, for `mixdesk-cli report customer-codes` and
// `report site-list`.
#include "masters/customer_code_book.h"
#include "masters/site_list_report.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = report::registerReport(
    {"customer-codes",
     "every customer on two lines, by class and name (거래처 코드 집)",
     {},
     {},
     [](report::ReportRequest& r) { return customerCodeBook(r.db, r.session); }});

const bool siteListRegistered = report::registerReport(
    {"site-list",
     "[--customer GRCD]: the sites of every customer or of one (현 장 코 드 집)",
     {"--customer"},
     {},
     [](report::ReportRequest& r) {
         return siteList(r.db, r.session, r.option("--customer"), r.wantSheet);
     }});

}  // namespace

}  // namespace mixdesk::cli
