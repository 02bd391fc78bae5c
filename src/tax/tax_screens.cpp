/*
 * Registers the tax-invoice menu screens, the period-dialog tax registers, the invoice-mark copy
 * and the screen-tour stops with a ScreenRegistry. Each register kind is one row of a local table
 * that pairs menu items, an optional tour form, a caption, a forced-preview flag and a builder.
 * The loop turns each row into one period report per menu item and, when the form is set, a tour
 * stop that builds the same report for today. Both sales-book registers share
 * salesBookRegisterReport through two lambdas that fix its issued flag.
 */
#include "tax/tax_screens.h"

#include <QPrintPreviewDialog>

#include "core/dates.h"
#include "core/settings.h"
#include "tax/invoice_list_dialog.h"
#include "tax/invoice_list_report.h"
#include "tax/invoice_report.h"
#include "tax/invoice_screen.h"
#include "tax/invoice_search_dialog.h"
#include "tax/tax_move_screen.h"
#include "tax/tax_register_report.h"
#include "tax/tax_registers.h"
#include "ui/period_dialog.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mixdesk {

namespace {

using RegisterBuild =
    std::function<report::ReportDocument(Database&, const Session&, const TaxRegisterPeriod&)>;

// The period dialog's tax kinds: the summaries read the book the menu command chose, the
// sales-book registers the sales book.
void registerTaxRegisters(ScreenRegistry& registry) {
    // Fixes salesBookRegisterReport's issued flag so that it fits the three-argument RegisterBuild
    // signature the table rows share.
    const RegisterBuild issued = [](Database& db, const Session& s, const TaxRegisterPeriod& p) {
        return salesBookRegisterReport(db, s, p, true);
    };
    const RegisterBuild unissued = [](Database& db, const Session& s, const TaxRegisterPeriod& p) {
        return salesBookRegisterReport(db, s, p, false);
    };
    // Per row: the menu items that open the kind, the tour form name (empty means no tour stop),
    // the period dialog's caption, whether the preview is forced, and the builder.
    const struct {
        QStringList items;
        const char* form;
        const char* caption;
        bool alwaysPreview;
        RegisterBuild build;
    } kinds[] = {
        {{"N74", "N281"}, "Tqr_taxhap_f", "세금계산서 합계표", false, &invoiceSummaryReport},
        {{"N75", "N291"}, "Tqr_taxgare_f", "명세서 발행 내역", false, &issuedStatementsReport},
        {{"N39"}, "Tqr_taxgare_f1", "", false, &standardSummaryReport},
        {{"N59", "N32"}, "", "", false, &salesRegisterReport},
        {{"N64"}, "Tqr_mastilbo_f3", "", true, issued},
        {{"N63"}, "", "", true, unissued},
    };
    for (const auto& k : kinds) {
        // The builder is copied out because the lambdas below outlive this function and the local
        // kinds table, so they must capture by value, not refer to k.
        const RegisterBuild build = k.build;
        for (const QString& item : k.items)
            addPeriodReport(registry, item,
                            {k.caption,
                             {},
                             -1,
                             k.alwaysPreview,
                             [build](ScreenContext& c, const PeriodRequest& r) {
                                 // The period comes from the dialog and the book from the
                                 // session's book_kind; an invalid printedAt means the time of
                                 // printing, and no sheet is collected.
                                 return build(c.db, c.session,
                                              {r.from,
                                               r.to,
                                               bookFromKind(c.session.book_kind),
                                               c.settings.pictureFolder(),
                                               {},
                                               false});
                             }});
        // Tests the first character, so an empty form name skips the tour stop; for example, the
        // sales register (N59, N32) gets none.
        if (*k.form)
            registry.addTourStop(k.form, [build](ScreenContext& c) -> QDialog* {
                // The tour builds a one-day period, with today as both bounds.
                const QString today = dates::today();
                return ui::createStandaloneReportPreview(build(c.db, c.session,
                                                               {today,
                                                                today,
                                                                bookFromKind(c.session.book_kind),
                                                                c.settings.pictureFolder(),
                                                                {},
                                                                false}),
                                                         c.parent);
            });
    }
    // 미발행이동: the tax book's invoice marks back onto the sales book; nothing is shown.
    PeriodKind copy;
    // The changed-row count from copyInvoiceMarks is dropped, and a DbError goes on to whoever
    // calls run.
    copy.run = [](ScreenContext& c, const PeriodRequest& r) {
        copyInvoiceMarks(c.db, r.from, r.to);
    };
    addPeriodReport(registry, "N60", copy);
}

}  // namespace

// Each menu item gets a factory that builds a new dialog on every call; two items share each
// screen type.
void registerTaxScreens(ScreenRegistry& registry) {
    for (const char* item : {"N58", "N108"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new TaxMoveScreen(c); });
    for (const char* item : {"N70", "N104"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new TaxInvoiceScreen(c); });
    registerTaxRegisters(registry);
    // The invoice search, an empty list and its printout in the tour.
    registry.addTourStop("Ttax_prn_f", [](ScreenContext& c) -> QDialog* {
        return new InvoiceSearchDialog(c, BookKind::Tax);
    });
    registry.addTourStop("Ttax_list_f", [](ScreenContext& c) -> QDialog* {
        // book_kind 2 picks the union book and any other value the tax book; the empty first
        // argument leaves the list empty.
        return new InvoiceListDialog(c, {},
                                     c.session.book_kind == 2 ? BookKind::Union : BookKind::Tax);
    });
    registry.addTourStop("Tqr_taxlist_f", [](ScreenContext& c) -> QDialog* {
        return ui::createStandaloneReportPreview(
            invoiceListReport({}, c.session.cur_saup_name, c.settings.pictureFolder()), c.parent);
    });
    // The invoice paper in the tour: an empty invoice of today on both copies.
    registry.addTourStop("Tqr_tax_f2", [](ScreenContext& c) -> QDialog* {
        // A default invoice with only its date set, so the paper prints empty fields.
        Invoice inv;
        inv.ilja = dates::today();
        return ui::createStandaloneReportPreview(invoicePaper(c.db, inv, &c.settings), c.parent);
    });
}

}  // namespace mixdesk
