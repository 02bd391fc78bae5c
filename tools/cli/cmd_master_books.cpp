// The code books of products and trucks, for `mixdesk-cli report NAME`.
#include "masters/product_code_book.h"
#include "masters/vehicle_code_book.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = [] {
    report::registerReport(
        {"product-codes",
         "every dated product row with its mix and prices ([레미콘 규격 코드집])",
         {},
         {},
         [](report::ReportRequest& r) { return productCodeBook(r.db, r.session); }});
    report::registerReport(
        {"vehicle-codes",
         "every truck by code (차량 코드집)",
         {},
         {},
         [](report::ReportRequest& r) { return vehicleCodeBook(r.db, r.session); }});
    return true;
}();

}  // namespace

}  // namespace mixdesk::cli
