#pragma once

#include <QDialog>
#include <functional>

#include "report/document.h"
#include "ui/screen_registry.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace mixdesk {

// What a period report is asked for: the dates 'yyyy-mm-dd' and the extra code (empty: all).
struct PeriodRequest {
    QString from;
    QString to;
    QString code;
};

// One report of the period dialog, as its menu entry opens it.
struct PeriodKind {
    QString caption;      // the dialog's caption; empty keeps "출 력"
    QString codeLabel;    // shows the extra code row with this label; empty hides it
    int lookupKind = -1;  // the lookup of the code row
    bool alwaysPreview = false;
    std::function<report::ReportDocument(ScreenContext&, const PeriodRequest&)> build;
    // A kind that prints nothing: OK runs this instead of a report.
    std::function<void(ScreenContext&, const PeriodRequest&)> run = nullptr;
};

// The period dialog `Tgiganprn_f`: output choice, the optional code row, the dates from and to
// (both today on opening); OK produces the report and closes, Cancel closes.
class PeriodDialog : public QDialog {
    Q_OBJECT
public:
    PeriodDialog(ScreenContext& context, PeriodKind kind);

    // OK: the report to the preview or the printer. False when the dates are not a period
    // (said through the prompter, the dialog stays open) or the database failed.
    bool produce();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenContext context_;
    PeriodKind kind_;
    QRadioButton* printer_;
    QLineEdit* code_ = nullptr;
    QDateEdit* from_;
    QDateEdit* to_;
};

// Opens the period dialog for `kind` from the menu item.
void addPeriodReport(ScreenRegistry& registry, const QString& menuItem, PeriodKind kind);

}  // namespace mixdesk
