/*
 * Registers the costs screens under their codes: the unit costs screen and the cost statement
 * dialog. A tour stop opens a standalone preview of the cost statement from January of the current
 * year up to the current month.
 */
#include "costs/costs_screens.h"

#include <QDate>
#include <QPrintPreviewDialog>

#include "core/dates.h"
#include "core/session.h"
#include "core/settings.h"
#include "costs/cost_statement_dialog.h"
#include "costs/unit_cost_screen.h"
#include "report/frame.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerCostsScreens(ScreenRegistry& registry) {
    registry.add("N111", [](ScreenContext& c) -> QDialog* { return new UnitCostScreen(c); });
    registry.add("N212", [](ScreenContext& c) -> QDialog* { return new CostStatementDialog(c); });
    registry.addTourStop("Tqr_wonga_f", [](ScreenContext& c) -> QDialog* {
        const QDate today = QDate::currentDate();
        // The empty printedAt leaves the print time as now, and false asks for no sheet.
        return ui::createStandaloneReportPreview(
            costStatementReport(c.db, c.session,
                                {QString("%1-01").arg(today.year()),
                                 dates::month(today),
                                 report::approvalPicture(c.settings.pictureFolder()),
                                 {},
                                 false}),
            c.parent);
    });
}

}  // namespace mixdesk
