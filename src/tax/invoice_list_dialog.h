#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "report/document.h"
#include "tax/invoice_service.h"
#include "ui/screen_registry.h"

class QStandardItemModel;
class QTableView;

namespace mixdesk {

// The invoice list `Ttax_list_f` ("세금계산서 조회"): the found invoices, one column per
// stored column. "확 인" takes the current row and closes, "닫 기" closes, "출   력" previews
// the list's summary printout.
class InvoiceListDialog : public QDialog {
    Q_OBJECT
public:
    InvoiceListDialog(ScreenContext& context, std::vector<Invoice> invoices,
                      BookKind book = BookKind::Tax);

    QTableView* grid() const { return grid_; }
    // The row confirmed with "확 인"; none when the list was closed or empty.
    const std::optional<Invoice>& chosen() const { return chosen_; }
    // The printout of the list as it stands.
    report::ReportDocument printout() const;

    // Shows the printout; tests replace it to look at the document instead.
    std::function<void(const report::ReportDocument&)> showDocument;
    // Asks for the folder of the electronic documents; empty when cancelled. Tests replace it.
    std::function<QString()> chooseFolder;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirm();
    // "전자발행": every listed invoice not yet approved into one folder.
    void exportDocuments();

    ScreenContext context_;
    std::vector<Invoice> invoices_;
    BookKind book_;
    QTableView* grid_;
    QStandardItemModel* model_;
    std::optional<Invoice> chosen_;
};

}  // namespace mixdesk
