// `mixdesk-cli report NAME [options] (--pdf FILE | --text | --xlsx FILE)`: any layout registered
// below, in the order `report help` lists them.
#include "aging/aging_report.h"
#include "books/daily_journal_report.h"
#include "books/daily_receivables_report.h"
#include "books/daily_sales_receipts_report.h"
#include "books/daily_sales_report.h"
#include "books/government_contracts_report.h"
#include "books/receipts_report.h"
#include "books/sales_list_report.h"
#include "books/vehicle_runs_report.h"
#include "cli/cli.h"
#include "cli/printing.h"
#include "closing/balance_letter_report.h"
#include "core/session.h"
#include "core/settings.h"
#include "costs/cost_statement_report.h"
#include "masters/contract_shipment_report.h"
#include "masters/customer_code_book.h"
#include "masters/product_code_book.h"
#include "masters/site_list_report.h"
#include "masters/vehicle_code_book.h"
#include "orders/credit_report.h"
#include "orders/order_schedule_report.h"
#include "orders/period_shipments_report.h"
#include "periods/period_reports.h"
#include "periods/standard_year_report.h"
#include "receivables/ledger_report.h"
#include "receivables/overview_report.h"
#include "report/output.h"
#include "report/registry.h"
#include "report/xlsx.h"
#include "statements/monthly_report.h"
#include "statements/statement_report.h"
#include "tax/invoice_list_report.h"
#include "tax/invoice_report.h"
#include "tax/tax_register_report.h"
#include "transport/carry_list_report.h"

namespace mixdesk::cli {

namespace {

// Produces one line per registered report, in registration order, as "  report NAME USAGE"; the
// usage part is left out when it is empty.
QString reportList() {
    QStringList lines;
    for (const report::ReportDefinition& d : report::registeredReports())
        lines << "  report " + d.name + (d.usage.isEmpty() ? "" : " " + d.usage);
    return lines.join('\n');
}

int runReport(Context& c) {
    const QStringList words = c.args.positionals();
    const QString name = words.value(0);
    // "report help" prints the list and succeeds, while a bare "report" fails with the same list
    // attached.
    if (name == "help" || name.isEmpty()) {
        if (name.isEmpty()) throw UsageError("name a report:\n" + reportList());
        c.out << reportList() << "\n";
        return 0;
    }
    const report::ReportDefinition* def = report::findReport(name);
    if (!def)
        throw UsageError("unknown report " + cite(name) + "; the reports are:\n" + reportList());

    // Only the options the definition declares are read. An empty value is dropped, so "--customer
    // ''" counts as not given.
    QMap<QString, QString> options;
    for (const QString& o : def->options) {
        const QString v = c.args.value(o);
        if (!v.isEmpty()) options.insert(o, v);
    }
    // A flag that is present is stored as "1" in the same map as the options.
    for (const QString& f : def->flags)
        if (c.args.flag(f)) options.insert(f, "1");
    // Output goes to the console as text unless --pdf or --xlsx is chosen; those two must come
    // with a file name.
    const QString output = c.args.oneOf({"--pdf", "--text", "--xlsx"}, {"--text"});
    const QString file = output == "--text" ? QString() : c.args.value(output);
    if (output != "--text" && file.isEmpty()) throw UsageError(output + " needs a file name");
    // The report name must be the only positional word, so any second word is reported as
    // unexpected.
    if (c.args.positionals() != QStringList{name})
        throw UsageError("unexpected argument " + cite(c.args.positionals().value(1)));
    c.args.finish();

    Database& db = c.db();
    // The request starts with an empty Session that is then loaded from the database. wantSheet is
    // true only for --xlsx, so builders can shape their output for a workbook.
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
        // On failure, writePdf's message is shown after the file name.
        if (!report::writePdf(doc, file, &error)) throw UsageError(file + ": " + error);
    } else if (doc.sheet.headings.isEmpty()) {
        // A workbook without columns would look like a report with no data.
        throw UsageError(name + " has no spreadsheet export; use --pdf or --text");
    } else if (!report::writeXlsxFrom(doc, file, report::xlsxHeadingRow(name), &error)) {
        throw UsageError(file + ": " + error);
    }
    return 0;
}

// Moves each definition into the registry in the vector's order, which is also the order `report
// help` lists them.
void add(std::vector<report::ReportDefinition> definitions) {
    for (report::ReportDefinition& d : definitions) report::registerReport(std::move(d));
}

// Each definition gives a name, a usage text, its declared options, its flags and a builder that
// receives the request.
void registerCodeBooks() {
    report::registerReport(
        {"customer-codes",
         "every customer on two lines, by class and name (거래처 코드 집)",
         {},
         {},
         [](report::ReportRequest& r) { return customerCodeBook(r.db, r.session); }});
    report::registerReport(
        {"site-list",
         "[--customer GRCD]: the sites of every customer or of one (현 장 코 드 집)",
         {"--customer"},
         {},
         [](report::ReportRequest& r) {
             // The empty --customer option selects every customer's sites; wantSheet is passed on
             // so the builder knows when a workbook is wanted.
             return siteList(r.db, r.session, r.option("--customer"), r.wantSheet);
         }});
    report::registerReport(
        {"product-codes",
         "every dated product row with its mix and prices ([레미콘 규격 코드집])",
         {},
         {},
         [](report::ReportRequest& r) { return productCodeBook(r.db, r.session); }});
    report::registerReport(
        {"vehicle-codes",
         "every truck by code (차량 코드집)",
         {},
         {},
         [](report::ReportRequest& r) { return vehicleCodeBook(r.db, r.session); }});
}

void registerOrderReports() {
    report::registerReport(
        {"order-schedule",
         "--date D [--level P|Q|R] (the orders of a delivery date, [레미콘 출하 예정표])",
         {"--date", "--level"},
         {},
         [](report::ReportRequest& r) {
             // The date is read before the level option is applied and before the schedule is
             // built.
             const QString date = report::dayOption(r);
             // The private-order total leaves out what the data level hides.
             report::applyLevelOption(r);
             return orderSchedule(r.db, r.session, date, r.settings.pictureFolder());
         }});
    add(periodShipmentDefinitions());
    report::registerReport(credit::riskDefinition());
    report::registerReport(credit::releasesDefinition());
}

// Grouped by area; `report help` and the printout tests list them in this order.
const bool registered = [] {
    // The report command itself is registered first, and then every layout follows in the order
    // they are listed.
    registerCommands({{"report", kReportUsage, runReport}});
    add(salesListDefinitions());
    add(receiptsReportDefinitions());
    for (auto* definition :
         {&vehicleRunsDefinition, &dailyReceivablesDefinition, &dailySalesReceiptsDefinition,
          &dailyJournalDefinition, &governmentContractsDefinition})
        report::registerReport(definition());
    report::registerReport(balanceConfirmationDefinition());
    report::registerReport(contractShipmentDefinition());
    report::registerReport(costStatementDefinition());
    registerCodeBooks();
    registerOrderReports();
    add(periodReportDefinitions());
    report::registerReport(receivables::overviewDefinition());
    report::registerReport(receivables::customerLedgerDefinition());
    // Only these two reports get the receivables heading row in their workbooks.
    for (const char* name : {"receivables-overview", "customer-ledger"})
        report::setXlsxHeadingRow(name, receivables::kSheetHeadingRow);
    report::registerReport(reports::dailySalesDefinition());
    report::registerReport(aging::agingDefinition());
    // Defined in report_staff.cpp, which registers the staff printouts at this point in the list.
    registerStaffReports();
    report::registerReport(standardYearDefinition());
    add(statements::statementDefinitions());
    add(statements::monthlyDefinitions());
    add(invoiceReportDefinitions());
    add(taxRegisterDefinitions());
    report::registerReport(invoiceListDefinition());
    report::registerReport(transportCostsDefinition());
    return true;
}();

}  // namespace
}  // namespace mixdesk::cli
