// `mixdesk-cli report ...` is listed here and runs in the printing part (printing.h).
#include "cli/cli.h"
#include "cli/printing.h"

namespace mixdesk::cli {

namespace {

const bool registered = registerCommands({{"report", kReportUsage, {}}});

}  // namespace
}  // namespace mixdesk::cli
