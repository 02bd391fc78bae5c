#pragma once

#include <QDateTime>
#include <QImage>

#include "report/document.h"
#include "report/registry.h"

namespace mixdesk {

class Database;
struct Session;
struct StandardYear;

// "[규격별 년 판매 현황]": the figures of the yearly sales window of one standard, a month per
// block of four class lines, the year's totals below.
report::ReportDocument standardYearReport(Database& db, const Session& session,
                                          const StandardYear& data, const QImage& approval,
                                          const QDateTime& printedAt = {}, bool sheet = false);

// `report standard-year --standard S --year Y [--book sales|tax] [--level P|Q|R]`; S is the
// standard as stored with the products ("25-24-150").
report::ReportDefinition standardYearDefinition();

}  // namespace mixdesk
