#include "report/registry.h"

#include "core/dates.h"

namespace mixdesk::report {

namespace {
std::vector<ReportDefinition>& definitions() {
    static std::vector<ReportDefinition> list;
    return list;
}
}  // namespace

void applyLevelOption(ReportRequest& r) {
    const QString level = r.option("--level", Session::kLevelQ);
    if (level != Session::kLevelP && level != Session::kLevelQ && level != Session::kLevelR)
        throw ReportOptionError("--level is P, Q or R");
    r.session.login_level = level;
}

std::pair<QString, QString> periodOptions(ReportRequest& r) {
    const QString from = r.option("--from"), to = r.option("--to");
    if (!dates::isDay(from) || !dates::isDay(to))
        throw ReportOptionError("--from and --to take days YYYY-MM-DD");
    if (from > to) throw ReportOptionError("--from is after --to");
    applyLevelOption(r);
    return {from, to};
}

bool registerReport(ReportDefinition definition) {
    definitions().push_back(std::move(definition));
    return true;
}

const std::vector<ReportDefinition>& registeredReports() {
    return definitions();
}

const ReportDefinition* findReport(const QString& name) {
    for (const ReportDefinition& d : definitions())
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace mixdesk::report
