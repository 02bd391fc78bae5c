#pragma once

#include <QDialog>

#include "ui/screen_registry.h"

class QButtonGroup;
class QDateEdit;
class QRadioButton;

namespace mixdesk {

class PasswordPanel;

// The daily report screen `Tiljaprint_f` ("출 력") of the menu's report_kind. Kind 2 is the
// shipment closing ("출하 마감"): Enter in pass_edit refuses an approved date before it looks at
// the password; the supervisor password then closes the date.
class DailyReportScreen : public QDialog {
    Q_OBJECT
public:
    explicit DailyReportScreen(ScreenContext& context);

    int kind() const { return kind_; }
    // Kind 2, once the password matched: closes the date, asking before replacing.
    void closeShipments();
    // OK: the report of the kind to the preview or the printer; the screen closes afterwards.
    void produce();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenContext context_;
    int kind_;
    QDateEdit* date_;
    QRadioButton* printer_;
    PasswordPanel* password_;
};

// The six daily report kinds under their menu entries, and their printouts in the tour.
void registerDailyReportScreens(ScreenRegistry& registry);

}  // namespace mixdesk
