#pragma once

#include "report/document.h"
#include "report/layout.h"

namespace mixdesk {

class Database;
struct Session;

// "거래처 코드 집" (`Tqr_cust_f1`): every customer on two lines, by class and name.
report::Layout customerCodeBookLayout(const Session& session);
report::ReportDocument customerCodeBook(Database& db, const Session& session);

}  // namespace mixdesk
