#pragma once

#include <QDialog>

#include "costs/cost_statement_report.h"
#include "ui/month_range.h"
#include "ui/screen_registry.h"

class QRadioButton;
class QSpinBox;

namespace mixdesk {

// The months dialog of the manufacturing-cost statement: preview or printer, the first and
// the last month; OK builds the statement and shows or prints it.
class CostStatementDialog : public QDialog {
    Q_OBJECT
public:
    explicit CostStatementDialog(ScreenContext& context);

    QString from() const;  // 'yyyy-mm'
    QString to() const;
    // The statement of the chosen months; throws DbError.
    report::ReportDocument document() const;
    // OK: refuses a period that ends before it starts, else shows or prints the statement.
    bool run();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenContext context_;
    QRadioButton* printer_;
    MonthRange months_;
};

}  // namespace mixdesk
