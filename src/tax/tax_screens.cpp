#include "tax/tax_screens.h"

#include <QPrintPreviewDialog>

#include "core/dates.h"
#include "tax/invoice_report.h"
#include "tax/invoice_screen.h"
#include "tax/tax_move_screen.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerTaxScreens(ScreenRegistry& registry) {
    for (const char* item : {"N58", "N108"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new TaxMoveScreen(c); });
    for (const char* item : {"N70", "N104"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new TaxInvoiceScreen(c); });
    // The invoice paper in the tour: an empty invoice of today on both copies.
    registry.addTourStop("Tqr_tax_f2", [](ScreenContext& c) -> QDialog* {
        Invoice inv;
        inv.ilja = dates::today();
        return ui::createStandaloneReportPreview(invoicePaper(c.db, inv, &c.settings), c.parent);
    });
}

}  // namespace mixdesk
