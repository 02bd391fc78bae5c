#pragma once

#include "masters/transport_company_service.h"
#include "masters/vehicle_service.h"
#include "ui/entry_screen.h"
#include "ui/screen_registry.h"

class QComboBox;
class QLineEdit;

namespace mixdesk {

// The vehicle screen `TFrm_Car` (menu "차량코드"). 출력 (hlpbtn) prints the vehicle code book.
class VehicleScreen : public EntryScreen {
    Q_OBJECT
public:
    explicit VehicleScreen(ScreenContext& context);

protected:
    void cleared() override;
    void rowShown(const Record& row) override;
    void enteredMode(int mode) override;
    void helpButton() override { printCodeBook(); }  // captioned 출력
    void printCodeBook();

private:
    static EntrySpec makeSpec(VehicleScreen* self);
    EnterOutcome codeEntered();
    EnterOutcome companyEntered();
    void fillCostClasses();

    VehicleService service_;
    TransportCompanyService companies_;
    QLineEdit* code_ = nullptr;         // ca1
    QLineEdit* driver_ = nullptr;       // ca2
    QLineEdit* company_ = nullptr;      // ca5
    QLineEdit* companyName_ = nullptr;  // ca6
    QComboBox* kind_ = nullptr;         // ca7
    QComboBox* costClass_ = nullptr;    // ca8
};

}  // namespace mixdesk
