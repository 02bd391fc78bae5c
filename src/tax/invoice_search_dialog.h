#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "tax/invoice_service.h"
#include "ui/screen_registry.h"

class QButtonGroup;
class QDateEdit;
class QFrame;
class QLineEdit;

namespace mixdesk {

class InvoiceListDialog;

// The invoice search `Ttax_prn_f`: by date, by book and number, or for one customer and site,
// over a period of issue dates. OK lists the invoices (Ttax_list_f) and closes; the invoice
// confirmed there is `chosen()`. Reused by its invoice screen, it keeps the search kind.
class InvoiceSearchDialog : public QDialog {
    Q_OBJECT
public:
    InvoiceSearchDialog(ScreenContext& context, BookKind book);

    // What OK searches for now.
    InvoiceSearch search() const;
    const std::optional<Invoice>& chosen() const { return chosen_; }

    // Shows the list modally; tests replace it to act on the list.
    std::function<void(InvoiceListDialog&)> showList;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void run();

    ScreenContext context_;
    BookKind book_;
    QButtonGroup* kind_;
    QFrame* panel_;
    QLineEdit *hy03_, *hy03_1_, *hy04_, *hy04_1_;
    QDateEdit *from_, *to_;
    std::optional<Invoice> chosen_;
};

}  // namespace mixdesk
