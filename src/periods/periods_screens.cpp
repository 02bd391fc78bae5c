/*
 * Registers four period reports and the yearly standard sales screen with the screen registry.
 * Each report gets both a menu entry and a tour stop. The menu path goes through addPeriodReport,
 * whose dialog supplies the dates and an optional code. The tour stop builds the same report at
 * once for the current month and shows it in a standalone preview. The yearly screen is registered
 * under two menu items, and its tour stop prints the report with an empty standard for the current
 * year.
 */
#include "periods/periods_screens.h"

#include <QDate>
#include <QPrintPreviewDialog>

#include "core/settings.h"
#include "periods/period_reports.h"
#include "periods/standard_year.h"
#include "periods/standard_year_report.h"
#include "periods/standard_year_screen.h"
#include "report/frame.h"
#include "ui/period_dialog.h"
#include "ui/report_preview.h"
#include "ui/screen_registry.h"

namespace mixdesk {

void registerPeriodsScreens(ScreenRegistry& registry) {
    using Build = report::ReportDocument (*)(Database&, const Session&, const PeriodReportRequest&);
    struct Entry {
        const char* item;
        const char* form;
        const char* caption;
        const char* codeLabel;
        // -1 goes with an empty code label, for the reports whose dialog asks for no code.
        int lookupKind;
        Build build;
    };
    // Report kinds 1 to 4; the code row looks up a salesperson (8) or a product (3).
    const Entry entries[] = {
        {"N24", "Tqr_size_f2", "원재료사용현황", "", -1, &materialUsageReport},
        {"N4", "Tqr_ipkumilbo_f2", "기간별 어음 입금 ", "", -1, &billsReceivedReport},
        {"N10", "Tqr_dam_ipkum_f", "담당자별 입금 현황", "담당자", 8, &receiptsBySalespersonReport},
        {"N88", "Tqr_sizemast_F", "규격별 출력", "규격", 3, &salesByStandardReport}};
    for (const Entry& e : entries) {
        // The function pointer is copied out so both lambdas capture it by value; the loop
        // variable e no longer exists when a screen is opened later.
        const Build build = e.build;
        addPeriodReport(registry, e.item,
                        {e.caption, e.codeLabel, e.lookupKind, false,
                         [build](ScreenContext& c, const PeriodRequest& r) {
                             // The dialog's dates and code pass through unchanged, and the
                             // approval picture is reloaded from the configured folder on every
                             // build.
                             return build(c.db, c.session,
                                          {r.from,
                                           r.to,
                                           r.code,
                                           report::approvalPicture(c.settings.pictureFolder()),
                                           {},
                                           false});
                         }});
        registry.addTourStop(e.form, [build](ScreenContext& c) -> QDialog* {
            const QDate today = QDate::currentDate();
            // A copy of the session, so forcing book 0 for the tour leaves the shared session's
            // book untouched.
            Session s = c.session;
            s.book_kind = 0;
            // The range runs from the first of the current month to today: on the 17th, addDays(1
            // - 17) steps back 16 days to the 1st.
            return ui::createStandaloneReportPreview(
                build(c.db, s,
                      {today.addDays(1 - today.day()).toString("yyyy-MM-dd"),
                       today.toString("yyyy-MM-dd"),
                       {},
                       report::approvalPicture(c.settings.pictureFolder()),
                       {},
                       false}),
                c.parent);
        });
    }

    // The yearly sales of a standard from the sales book (N112) or the tax book (N83); the menu
    // sets the book before the window opens.
    for (const char* item : {"N112", "N83"})
        registry.add(item, [](ScreenContext& c) { return new StandardYearScreen(c); });
    // The tour shows the printout's frame: no standard chosen, so every figure is 0.
    registry.addTourStop("Tqr_sizeyear_f", [](ScreenContext& c) -> QDialog* {
        // Unlike the period tour stops, this keeps the session's own book kind and login level.
        const StandardYear data = standardYear(c.db, {}, QDate::currentDate().year(),
                                               c.session.book_kind, c.session.login_level);
        return ui::createStandaloneReportPreview(
            standardYearReport(c.db, c.session, data,
                               report::approvalPicture(c.settings.pictureFolder())),
            c.parent);
    });
}

}  // namespace mixdesk
