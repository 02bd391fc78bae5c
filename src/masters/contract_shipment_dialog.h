#pragma once

#include <QDialog>

#include "masters/contract_shipment.h"
#include "report/document.h"
#include "ui/screen_registry.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace mixdesk {

// The print dialog Tilgae_chul_f of the contract-versus-shipment printout: cut-off day, one
// public-sector customer, an optional site range, preview or printer. The menu command's
// book_kind picks the sales or the tax book.
class ContractShipmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit ContractShipmentDialog(ScreenContext& context);

    // What OK would print now.
    ContractShipmentRequest request() const;
    // The report of the current request; throws DbError.
    report::ReportDocument document() const;
    // OK: builds the report and shows or prints it.
    void run();
    // "&All": every site. "&Clear": no site fields, every site.
    void allSites();
    void clearSites();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void activate();

    ScreenContext context_;
    QDateEdit* day_;
    QComboBox* output_;
    QLineEdit* customer_;
    QLineEdit* customerName_;
    QLineEdit* fromSite_;
    QLineEdit* fromSiteName_;
    QLineEdit* toSite_;
    QLineEdit* toSiteName_;
    bool siteRange_ = false;
    bool activated_ = false;
};

// Opens the dialog from both contract-versus-shipment menu items; the printout in the tour.
void registerContractShipmentScreens(ScreenRegistry& registry);

}  // namespace mixdesk
