#pragma once

#include <QDialog>

#include "report/document.h"
#include "ui/screen_registry.h"

class QLineEdit;
class QRadioButton;

namespace mixdesk {

// The site list printout `Thyunprn_f` ("출력"), opened by "&4.출력" of the site screen: every
// customer's sites or one customer's, shown or printed.
class SiteListDialog : public QDialog {
    Q_OBJECT
public:
    explicit SiteListDialog(ScreenContext& context);

    // The printout of the choice made.
    report::ReportDocument document();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseScope(bool one);
    void run();

    ScreenContext context_;
    QRadioButton* one_ = nullptr;
    QWidget* customer_ = nullptr;  // the customer row, shown for 일부출력
    QRadioButton* printer_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
};

}  // namespace mixdesk
