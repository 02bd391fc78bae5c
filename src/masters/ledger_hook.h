#pragma once

#include <QString>
#include <functional>

namespace mixdesk {

struct ScreenContext;

// Prints the ledger of a site, or of a whole customer on site "000"; `siteColumn` for
// "원장(현장)". The statements library sets it at start-up; unset, the ledger items stay off.
using LedgerPrinter = std::function<void(ScreenContext& context, const QString& grcd,
                                         const QString& code, bool siteColumn)>;
void setLedgerPrinter(LedgerPrinter printer);
const LedgerPrinter& ledgerPrinter();

}  // namespace mixdesk
