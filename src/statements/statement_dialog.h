#pragma once

#include <QDialog>

#include "report/document.h"
#include "statements/statement_report.h"
#include "ui/screen_registry.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace mixdesk {

// The statement screen Tgareprint_f: customer, site, period, print date and where it goes; the
// menu command's report_kind picks the document and book_kind the book.
class StatementDialog : public QDialog {
    Q_OBJECT
public:
    explicit StatementDialog(ScreenContext& context);

    statements::StatementRequest request() const;
    statements::Paper paper() const;
    // The document OK would produce now; throws DbError.
    report::ReportDocument document() const;
    // OK: the preview, or the printer; the screen closes afterwards.
    void run();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenContext context_;
    statements::StatementKind kind_;
    QLineEdit* customer_;
    QLineEdit* site_;
    QCheckBox* siteColumn_;
    QDateEdit* from_;
    QDateEdit* to_;
    QDateEdit* printDate_;
    QButtonGroup* paper_;
};

// The ledger of a whole customer ("000") or a site from its first balance to the end, as the
// customer and site screens print it; `siteColumn` for "원장(현장)".
void printLedger(ScreenContext& context, const QString& grcd, const QString& code, bool siteColumn);

// Tgareprint_f and Tulprint_f1 from their menu entries; the ledger buttons of the customer and site
// screens.
void registerStatementScreens(ScreenRegistry& registry);

}  // namespace mixdesk
