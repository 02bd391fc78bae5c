#pragma once

#include "report/document.h"
#include "report/layout.h"

namespace mixdesk {

class Database;
struct Session;

// "[레미콘 규격 코드집]": every dated product row, current or superseded, by code and date.
report::Layout productCodeBookLayout(const Session& session);
report::ReportDocument productCodeBook(Database& db, const Session& session);

}  // namespace mixdesk
