/*
 * Keeps the process-wide list of report definitions and the shared option readers that report
 * builders call. Each reader pulls a value through ReportRequest::option, which records the name
 * in the request's read set, checks its form, and throws ReportOptionError with one message per
 * fault; ignoredOption later compares that set with the given options, so it is meaningful only
 * after the report's build has run.
 */
#include "report/registry.h"

#include "core/dates.h"

namespace mixdesk::report {

namespace {
// A function-local static is constructed on first use, so registerReport calls from other files'
// static initialisers find the list ready whatever the initialisation order.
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

QString dayOption(ReportRequest& r, const QString& name) {
    const QString day = r.option(name);
    if (!dates::isDay(day)) throw ReportOptionError(name + " takes a day YYYY-MM-DD");
    return day;
}

QString monthOption(ReportRequest& r, const QString& name) {
    const QString month = r.option(name);
    if (!dates::isMonth(month)) throw ReportOptionError(name + " takes a month YYYY-MM");
    return month;
}

namespace {
std::pair<QString, QString> ordered(ReportRequest& r, bool (*valid)(const QString&),
                                    const char* what) {
    // Both are read first, so each is marked as read even when validation then throws.
    const QString from = r.option("--from"), to = r.option("--to");
    if (!valid(from) || !valid(to))
        throw ReportOptionError(QString("--from and --to take ") + what);
    // A text comparison; it orders the fixed-width, zero-padded forms the validator accepts
    // chronologically.
    if (from > to) throw ReportOptionError("--from is after --to");
    return {from, to};
}
}  // namespace

std::pair<QString, QString> periodOptions(ReportRequest& r) {
    return ordered(r, &dates::isDay, "days YYYY-MM-DD");
}

std::pair<QString, QString> monthPeriodOptions(ReportRequest& r) {
    return ordered(r, &dates::isMonth, "months YYYY-MM");
}

int bookOption(ReportRequest& r, const QStringList& books, const QString& fallback) {
    static const QStringList kBooks = {"sales", "tax", "union", "purchase"};
    const QString name = r.option("--book", fallback);
    if (!books.contains(name)) {
        // Example: {"sales", "tax", "union"} gives "sales, tax or union"; a single book gives just
        // its name.
        const QString choices =
            books.size() < 2
                ? books.join("")
                : QStringList(books.mid(0, books.size() - 1)).join(", ") + " or " + books.last();
        throw ReportOptionError("--book is " + choices);
    }
    r.session.book_kind = int(kBooks.indexOf(name));
    return r.session.book_kind;
}

QString ignoredOption(const ReportRequest& r) {
    // Called after build, so a given option that build never asked for is reported.
    for (const char* name : {"--book", "--level"})
        if (r.options.contains(name) && !r.read.contains(name)) return name;
    return {};
}

bool registerReport(ReportDefinition definition) {
    definitions().push_back(std::move(definition));
    return true;
}

const std::vector<ReportDefinition>& registeredReports() {
    return definitions();
}

const ReportDefinition* findReport(const QString& name) {
    // On duplicate names the earliest registration wins.
    for (const ReportDefinition& d : definitions())
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace mixdesk::report
