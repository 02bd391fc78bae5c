#pragma once

#include "masters/customer_service.h"
#include "ui/entry_screen.h"
#include "ui/number_input.h"
#include "ui/screen_registry.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace mixdesk {

class CreditFields;

// The customer screen `TCUSTOMER_F` (menu "거래처"): customers, the customer-level site '000'
// of a customer held as a whole (`DamPAN`), and the way to its sites ("현  장").
class CustomerScreen : public EntryScreen {
    Q_OBJECT
public:
    explicit CustomerScreen(ScreenContext& context);

    QGroupBox* wholePanel() const { return dampan_; }
    CreditFields* creditFields() const { return credit_; }

protected:
    void cleared() override;
    void rowShown(const Record& row) override;
    void enteredMode(int mode) override;
    bool checkBeforeSave(Record& row) override;
    void print() override;

private:
    static EntrySpec makeSpec(CustomerScreen* self);
    void buildWholePanel();
    void classChosen(bool byEnter);
    void modeChosen(bool byEnter);
    void showWholePanel(bool show, bool clear);
    void fillWholePanel(const WholeCustomerSite& w);
    WholeCustomerSite wholePanelValues() const;
    EnterOutcome letterTyped();
    EnterOutcome postEntered();
    // A number failing the check digit is warned about, never refused: old records hold them.
    EnterOutcome businessNumberEntered();
    EnterOutcome nameEntered();
    SaveResult saveRow(const Record& row, int mode);
    void openSites();

    ScreenContext context_;
    CustomerService service_;
    QComboBox* class_ = nullptr;     // CU12
    QComboBox* grouping_ = nullptr;  // CU13
    QGroupBox* dampan_ = nullptr;
    // The customer-level site '000' of the whole panel.
    QLineEdit *manCode_ = nullptr, *manName_ = nullptr, *officeTel_ = nullptr,
              *groundTel_ = nullptr, *build_ = nullptr, *memo_ = nullptr;
    NumberField rate_;
    CreditFields* credit_ = nullptr;  // changed only in 수정, after the supervisor password
    QString ledgerCustomer_;          // the customer shown, when its ledger may be printed
};

}  // namespace mixdesk
