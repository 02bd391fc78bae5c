#pragma once

#include <QDialog>

#include "report/document.h"
#include "statements/monthly_service.h"
#include "ui/month_range.h"
#include "ui/screen_registry.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace mixdesk {

// The monthly printouts dialog Tulprint_f1: the months, a code range and preview or printer;
// report_kind picks the printout (4, the cost statement, has none here) and book_kind the book.
class MonthlyDialog : public QDialog {
    Q_OBJECT
public:
    explicit MonthlyDialog(ScreenContext& context);

    statements::MonthlyRequest request() const;
    // The printout of the current request; throws DbError.
    report::ReportDocument document() const;
    // OK: builds the printout and shows or prints it.
    void run();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void all();
    void clear();

    ScreenContext context_;
    int kind_;
    QRadioButton* printer_;
    QFrame* panel_;
    QLineEdit* from_;
    QLineEdit* fromName_;
    QLineEdit* to_;
    QLineEdit* toName_;
    QCheckBox* skipZero_;
    MonthRange months_;
    bool range_ = false;
};

void registerMonthlyScreens(ScreenRegistry& registry);

}  // namespace mixdesk
