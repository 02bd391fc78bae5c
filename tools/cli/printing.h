// The printing part of mixdesk-cli: the report command and its layouts, with the Qt Gui
// libraries they need, in a module of its own that the program loads only when a report runs.
#pragma once

namespace mixdesk::cli {

inline constexpr char kReportUsage[] = "report NAME [options] (--pdf FILE | --text | --xlsx FILE)";

// The module's file, beside the program, and its entry point: a main() of the report command.
inline constexpr char kPrintingModule[] = "mixdesk-cli-printing.so";
inline constexpr char kPrintingEntry[] = "mixdesk_cli_printing_main";
using PrintingEntry = int (*)(int argc, char** argv);

// The staff printouts, registered from a file of their own: their figures are types of the same
// names as the books' own.
void registerStaffReports();

}  // namespace mixdesk::cli
