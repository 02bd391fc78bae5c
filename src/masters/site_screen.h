#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "core/money.h"
#include "masters/customer_service.h"
#include "masters/site_service.h"
#include "ui/entry_modes.h"
#include "ui/number_input.h"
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
    // While the supervisor password is asked, the mode it was asked for.
    int mode() const { return asked_ ? asked_ : modes_.mode(); }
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
    void wireKeys();
    void activate();
    void search();
    void listCustomers(const std::vector<Customer>& customers);
    void listSites(SiteService::Order order);
    // A row is being typed, or the password panel is open.
    bool busy() const { return asked_ != Browse || !modes_.browsing(); }
    // The site's own line edits, code to shipped amount, in entry order.
    std::vector<QLineEdit*> siteFields() const;
    // The fields the grouping and the customer's class leave open in 등록 and 수정.
    std::vector<QWidget*> editable() const;
    void clearFields();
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
    EntryModes modes_;
    int asked_ = Browse;      // Edit or Delete while the password panel is open
    bool siteShown_ = false;  // a stored site fills the fields
    bool activated_ = false;
    std::optional<Customer> customer_;
    std::optional<WholeCustomerSite> whole_;
    std::vector<Customer> customerRows_;
    std::vector<Site> siteRows_;

    QPushButton *newbtn_, *edtbtn_, *delbtn_, *prnbtn_, *savbtn_, *canbtn_, *hlpbtn_, *clsbtn_,
        *balbtn_;
    QLineEdit *grcd_, *grcdName_, *code_, *name_, *officeTel_, *manCode_, *manName_, *groundTel_,
        *memo_, *build_, *gover_, *goverNum_, *gita_, *total_, *shipped_, *classCaption_,
        *vatCaption_;
    NumberField rate_;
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
