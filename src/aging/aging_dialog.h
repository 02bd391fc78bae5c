#pragma once

#include <QDialog>

#include "aging/aging_service.h"
#include "report/document.h"
#include "ui/screen_registry.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QSpinBox;

namespace mixdesk {

// The dialog Tulprint_f of the monthly receivables aging: the month, the customer-and-site
// range (report_kind 1) or the salesperson range (report_kind 2), and preview or printer.
class AgingDialog : public QDialog {
    Q_OBJECT
public:
    explicit AgingDialog(ScreenContext& context);

    // What OK would print now.
    aging::AgingRequest request() const;
    // The report of the current request; throws DbError.
    report::ReportDocument document() const;
    // OK: builds the report and shows or prints it.
    void run();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A code field, or a name field beside it (read-only, skipped by the keys).
    QLineEdit* addField(const char* name, QWidget* parent, bool readOnly);
    void allSites();
    void allSalespersons();
    void showProgress(const aging::AgingList& list) const;

    ScreenContext context_;
    aging::AgingKind kind_;
    QComboBox* output_;
    QSpinBox* year_;
    QSpinBox* month_;
    QFrame* customerPanel_;
    QFrame* salespersonPanel_;
    // hy03–hy10: from customer, its name, from site, its name, then the same for the end.
    QLineEdit* range_[8];
    // hy11–hy14: from salesperson, its name, to salesperson, its name.
    QLineEdit* men_[4];
    bool siteRange_ = false;
    bool salespersonRange_ = false;
};

// Opens the dialog from 미수(월별) under 월말자료, for both kinds.
void registerAgingScreens(ScreenRegistry& registry);

}  // namespace mixdesk
