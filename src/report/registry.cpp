#include "report/registry.h"

namespace mixdesk::report {

namespace {
std::vector<ReportDefinition>& definitions() {
    static std::vector<ReportDefinition> list;
    return list;
}
}  // namespace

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
