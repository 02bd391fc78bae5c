#pragma once

#include <QString>

#include "report/document.h"
#include "report/layout.h"

namespace mixdesk {

class Database;
struct Session;

// "[현 장 코 드 집]" (`Tqr_hyun_f1`): the sites of every customer, or of one, under a heading
// line per customer; government classes first, then by customer and site name. The
// customer-level rows '000' are not sites and are never listed.
report::Layout siteListLayout(const Session& session);
report::ReportDocument siteList(Database& db, const Session& session, const QString& grcd = {},
                                bool sheet = false);

}  // namespace mixdesk
