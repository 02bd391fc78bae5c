// `mixdesk-cli report contract-shipment`: a customer's contracts against its shipments.
#include "masters/contract_shipment_report.h"
#include "report/registry.h"

namespace mixdesk::cli {

namespace {

const bool registered = [] {
    report::registerReport(contractShipmentDefinition());
    return true;
}();

}  // namespace

}  // namespace mixdesk::cli
