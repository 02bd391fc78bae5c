#pragma once

#include "closing/balance_confirmation.h"
#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;

// The letter "외 상 매 출 금   잔 액   확 인 서" (Tqr_jankum_f) of one row of the balance list as
// of `date`, A4 portrait, in two copies (two pages): one for the customer to sign and return.
report::ReportDocument balanceLetter(Database& db, const Session& session,
                                     const ConfirmationRow& row, const QString& date);

// `report balance-confirmation --date D --customer GRCD --site CODE`.
report::ReportDefinition balanceConfirmationDefinition();

}  // namespace mixdesk
