#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "core/lookup.h"

#include "orders/order_panels.h"
#include "orders/order_service.h"
#include "ui/entry_keys.h"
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
    QLineEdit* edit(const char* name) const;
    QComboBox* combo(const char* name) const;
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
    Order fromFields() const;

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
    bool guarded(const std::function<void()>& action);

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

    QDateEdit* date_ = nullptr;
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
