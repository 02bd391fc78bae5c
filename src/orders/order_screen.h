#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "core/lookup.h"

#include "orders/order_panels.h"
#include "orders/order_service.h"
#include "ui/entry_keys.h"
#include "ui/number_input.h"
#include "ui/screen_registry.h"

class QComboBox;
class QKeyEvent;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace mixdesk {

class EntryStatusBar;
class PasswordPanel;

// The order screen `Tsuju_f` (menu "수주등록"): the orders of a delivery date for the
// dispatching program, with the price proposal and the information panels of the site.
class OrderScreen : public QDialog {
    Q_OBJECT
public:
    enum Mode { Browse = 0, New = 1, Edit = 2 };

    explicit OrderScreen(ScreenContext& context);
    int mode() const { return mode_; }

    // A click in the day's order list.
    void chooseDayRow(int row);
    // A click in the government summary.
    void chooseContractRow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void activate();
    void setMode(int mode);
    void lockFields(bool locked);
    void clearFields();
    void setNewDefaults();
    void dateChosen();
    void fillDropDowns();
    void loadDayList();
    QString date() const;

    EnterOutcome dateEntered();
    EnterOutcome numberEntered();
    bool customerPicked(const LookupResult& r);
    bool sitePicked(const LookupResult& r);
    EnterOutcome productEntered();
    EnterOutcome quantityEntered();

    void showCustomer(const QString& grcd);
    void showSite(const QString& grcd, const QString& code);
    void loadOrder(const Order& o, bool storedVat);
    void buildPanel(bool fromList);
    void showAmounts(const ContractAmounts& a);
    void fillContractGrid(QTableWidget* grid, const std::vector<ContractRow>& rows);
    bool isGovernment1() const;
    // The order as typed; none after a number field's refusal was shown.
    std::optional<Order> fromFields() const;

    void startNew();
    void startEdit();
    void save();
    void removeOrder();
    void cancel();
    void print();
    // "운반단가": the loaded order's transport prices per truck class.
    void openCarryPrices();
    // The supervisor's release of the loaded order when the credit check held it.
    void releaseHold();

    ScreenContext context_;
    OrderService orders_;
    OrderPanels panels_;
    int mode_ = Browse;
    bool activated_ = false;
    // The stored order the fields show (date, number): saving changes it and deleting removes
    // it under this key, whatever the fields show since.
    std::optional<std::pair<QString, QString>> loaded_;
    QString julsa_;
    QString vatLetter_;
    std::vector<Order> dayRows_;
    std::vector<ContractRow> contractRows_;
    ContractAmounts amounts_;  // the three amount boxes shown
    money::Exact rate_;        // the site's contract rate, shown in hy14

    QDateEdit* date_ = nullptr;
    QPushButton *newbtn_, *edtbtn_, *delbtn_, *savbtn_, *canbtn_;
    // Customer and site block, then the order block; named as the plant names the controls.
    QLineEdit *hy02_, *hy03_, *hy04_, *hy05_, *hy06_, *hy07_, *hy08_, *hy09_, *hy10_, *hy11_,
        *hy12_, *hy13_, *hy14_, *hy15_, *hy16_, *hy17_, *hy18_;
    QLineEdit *e_hon_, *hy24_, *hy25_, *hy26_, *hy27_, *hy28_, *hy29_, *hy30_, *hy31_, *hy32_,
        *hy33_, *hy34_, *hy35_, *hy36_, *hy38_;
    QComboBox *hy20_, *hy21_, *hy22_, *hy23_, *hy37_;
    std::vector<QLineEdit*> infoFields_, orderEdits_;
    NumberField distance_, quantity_, price_;
    QPushButton* releaseButton_ = nullptr;
    PasswordPanel* password_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* gridhord_ = nullptr;
    QTableWidget* gridhord1_ = nullptr;
    QTableWidget* gridhord2_ = nullptr;
    QTableWidget* gridhord3_ = nullptr;
    EntryStatusBar* status_ = nullptr;
};

}  // namespace mixdesk
