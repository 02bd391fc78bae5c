/*
 * Turns ledger data into report documents: two sheets whose headings and number masks come from
 * the column lists, and a printout that rebuilds the ledger statement and prints it through the
 * statement report. customerLedgerDefinition registers the command-line report. It reads the
 * account from the options and returns the sheet or the printout depending on wantSheet.
 */
#include "receivables/ledger_report.h"

#include <QDate>

#include "core/dates.h"
#include "core/session.h"
#include "statements/statement_report.h"

namespace mixdesk::receivables {

namespace {

// Caps the number of sheet columns; ledgerColumns lists twelve, so every ledger column fits.
const int kMaxColumns = 12;

template <typename Column>
void headings(report::Sheet& sheet, const std::vector<Column>& columns) {
    for (const Column& c : columns) {
        // Headings stop at the cap, and the mask list grows in step with them, so each heading has
        // one mask.
        if (sheet.headings.size() == kMaxColumns) break;
        sheet.headings << c.heading;
        // Quantity gets three decimals, other number columns none, and text columns an empty mask.
        sheet.masks << (c.number ? (c.heading == "수량" ? "%.3n" : "%.0n") : QString());
    }
}

}  // namespace

report::ReportDocument ledgerSheet(const Ledger& ledger) {
    report::ReportDocument doc;
    doc.title = "거래처 원장";
    headings(doc.sheet, ledgerColumns());
    for (const LedgerRow& r : ledger.rows)
        doc.sheet.rows.push_back(ledgerCells(r).mid(0, kMaxColumns));
    return doc;
}

report::ReportDocument productSheet(const std::vector<ProductSum>& products) {
    report::ReportDocument doc;
    doc.title = "규격별 집계 현황";
    headings(doc.sheet, productColumns());
    for (const ProductSum& p : products) doc.sheet.rows.push_back(productCells(p));
    return doc;
}

report::ReportDocument ledgerPrintout(Database& db, const Session& session,
                                      const Settings& settings, const LedgerAccount& account,
                                      const QDateTime& printedAt) {
    // Uses the same request as buildLedger, through the as-of day and with the login level
    // cleared, so the printout and the on-screen ledger show the same lines.
    statements::StatementRequest request =
        statements::wholeLedger(session, account.grcd, account.code, account.bookKind, true);
    request.to = account.asOf;
    Session reader = session;
    reader.login_level.clear();
    const statements::CustomerStatement st =
        statements::buildStatement(db, reader, statements::StatementKind::Ledger, request);
    return statements::statementReport(db, reader, settings, st, statements::Paper::Blank, {},
                                       printedAt);
}

report::ReportDefinition customerLedgerDefinition() {
    report::ReportDefinition d;
    d.name = "customer-ledger";
    d.usage = "--customer GRCD --site CODE [--book sales|tax] [--as-of YYYY-MM-DD]";
    d.options = {"--customer", "--site", "--book", "--as-of"};
    // Both --customer and --site are required. The as-of day defaults to the latest job date, or
    // today when there is none.
    d.build = [](report::ReportRequest& r) {
        LedgerAccount a;
        a.grcd = r.option("--customer");
        a.code = r.option("--site");
        if (a.grcd.isEmpty() || a.code.isEmpty())
            throw report::ReportOptionError("--customer and --site are required");
        a.bookKind = report::bookOption(r, {"sales", "tax"});
        a.asOf = r.options.contains("--as-of")
                     ? report::dayOption(r, "--as-of")
                     : ledgerAsOf(r.db, QDate::currentDate().toString("yyyy-MM-dd"));
        if (r.wantSheet) return ledgerSheet(buildLedger(r.db, r.session, a));
        return ledgerPrintout(r.db, r.session, r.settings, a);
    };
    return d;
}

}  // namespace mixdesk::receivables
