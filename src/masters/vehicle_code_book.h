#pragma once

#include "report/document.h"
#include "report/layout.h"

namespace mixdesk {

class Database;
struct Session;

// "차량 코드집": every truck by code.
report::Layout vehicleCodeBookLayout(const Session& session);
report::ReportDocument vehicleCodeBook(Database& db, const Session& session);

}  // namespace mixdesk
