#pragma once

#include <QDialog>
#include <optional>

#include "core/money.h"
#include "masters/customer_service.h"
#include "masters/site_service.h"
#include "ui/screen_registry.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace mixdesk {

class ContractPanel;
class CreditFields;
class EntryStatusBar;
class PasswordPanel;

// The site screen `THYUNJANG_F` (menu "현장", and "현  장" of the customer screen): a
// customer's sites, their registration, change with the cascades into the books, and deletion.
class SiteScreen : public QDialog {
    Q_OBJECT
public:
    enum Mode { Browse = 0, New = 1, Edit = 2, Delete = 3 };

    explicit SiteScreen(ScreenContext& context);
    int mode() const { return mode_; }
    CreditFields* creditFields() const { return credit_; }

    // The customer and site lists' actions, as a click or Enter on a row does them.
    void chooseCustomer(int row);
    void chooseSite(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QLineEdit* edit(const char* name) const;
    void activate();
    void search();
    void listCustomers(const std::vector<Customer>& customers);
    void listSites(SiteService::Order order);
    void setButtons(bool fresh, bool edit, bool del, bool save, bool cancel);
    void disableFields();
    void applyEditable();
    void clearSiteFields(bool keepWholeDefaults);
    void fillWholeDefaults();
    bool isWhole() const;
    bool isClassK() const;
    void startNew();
    void askPassword(Mode mode);
    void granted();
    void save();
    void cancel();
    void backToSites();
    void removeSite();
    Site siteFromFields(const money::Exact& rate) const;
    void openInitialBalances();

    ScreenContext context_;
    std::pair<QString, QString> ledgerSite_;  // the site shown, when its ledger may be printed
    CustomerService customers_;
    SiteService sites_;
    int mode_ = Browse;
    bool activated_ = false;
    std::optional<Customer> customer_;
    std::optional<WholeCustomerSite> whole_;
    std::vector<Customer> customerRows_;
    std::vector<Site> siteRows_;

    QLineEdit* search_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* customerGrid_ = nullptr;
    QTableWidget* siteGrid_ = nullptr;
    QComboBox* grouping_ = nullptr;
    QDateEdit* contractDate_ = nullptr;
    ContractPanel* contracts_ = nullptr;
    CreditFields* credit_ = nullptr;  // changed only in 수정, after the supervisor password
    PasswordPanel* password_ = nullptr;
    EntryStatusBar* status_ = nullptr;
};

}  // namespace mixdesk
