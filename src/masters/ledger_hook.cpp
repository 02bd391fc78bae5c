/*
 * Holds a single process-wide printer in a function-local static. setLedgerPrinter replaces it and
 * ledgerPrinter returns it by reference.
 */
#include "masters/ledger_hook.h"

namespace mixdesk {

namespace {
LedgerPrinter& slot() {
    static LedgerPrinter printer;
    return printer;
}
}  // namespace

void setLedgerPrinter(LedgerPrinter printer) {
    slot() = std::move(printer);
}

const LedgerPrinter& ledgerPrinter() {
    return slot();
}

}  // namespace mixdesk
