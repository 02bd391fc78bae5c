// `mixdesk-cli report NAME [options] (--pdf FILE | --text | --xlsx FILE)`: any layout that
// registered itself with report::registerReport.
#include "aging/aging_report.h"
#include "cli/cli.h"
#include "core/session.h"
#include "report/output.h"
#include "report/registry.h"
#include "report/xlsx.h"
#include "reports/daily_sales_report.h"

namespace mixdesk::cli {

namespace {

QString reportList() {
    QStringList lines;
    for (const report::ReportDefinition& d : report::registeredReports())
        lines << "  report " + d.name + (d.usage.isEmpty() ? "" : " " + d.usage);
    return lines.join('\n');
}

int runReport(Context& c) {
    const QStringList words = c.args.positionals();
    const QString name = words.value(0);
    if (name == "help" || name.isEmpty()) {
        if (name.isEmpty()) throw UsageError("name a report:\n" + reportList());
        c.out << reportList() << "\n";
        return 0;
    }
    const report::ReportDefinition* def = report::findReport(name);
    if (!def)
        throw UsageError("unknown report " + cite(name) + "; the reports are:\n" + reportList());

    QMap<QString, QString> options;
    for (const QString& o : def->options) {
        const QString v = c.args.value(o);
        if (!v.isEmpty()) options.insert(o, v);
    }
    for (const QString& f : def->flags)
        if (c.args.flag(f)) options.insert(f, "1");
    const QString output = c.args.oneOf({"--pdf", "--text", "--xlsx"}, {"--text"});
    const QString file = output == "--text" ? QString() : c.args.value(output);
    if (output != "--text" && file.isEmpty()) throw UsageError(output + " needs a file name");
    if (c.args.positionals() != QStringList{name})
        throw UsageError("unexpected argument " + cite(c.args.positionals().value(1)));
    c.args.finish();

    Database& db = c.db();
    report::ReportRequest request{db, c.settings, Session{}, options, output == "--xlsx", {}};
    request.session.loadFromDatabase(db);
    report::ReportDocument doc;
    try {
        doc = def->build(request);
    } catch (const report::ReportOptionError& e) {
        throw UsageError(QString::fromStdString(e.what()));
    }
    // An option the report never read would be silently ignored.
    if (const QString ignored = report::ignoredOption(request); !ignored.isEmpty())
        throw UsageError("unknown option " + ignored);
    QString error;
    if (output == "--text") {
        c.out << report::documentText(doc) << "\n";
    } else if (output == "--pdf") {
        if (!report::writePdf(doc, file, &error)) throw UsageError(file + ": " + error);
    } else if (doc.sheet.headings.isEmpty()) {
        // A workbook without columns would look like a report with no data.
        throw UsageError(name + " has no spreadsheet export; use --pdf or --text");
    } else if (!report::writeXlsxFrom(doc, file, report::xlsxHeadingRow(name), &error)) {
        throw UsageError(file + ": " + error);
    }
    return 0;
}

const bool registered = [] {
    registerCommands(
        {{"report", "report NAME [options] (--pdf FILE | --text | --xlsx FILE)", runReport}});
    report::registerReport(reports::dailySalesDefinition());
    report::registerReport(aging::agingDefinition());
    return true;
}();

}  // namespace
}  // namespace mixdesk::cli
