#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <tuple>

#include "report/document.h"
#include "tax/invoice_service.h"
#include "ui/entry_modes.h"
#include "ui/number_input.h"
#include "ui/screen_registry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mixdesk {

struct InvoiceDraft;
class InvoiceSearchDialog;

// Ttax_f: one invoice of the tax book (book_kind 1, table tax) or the union book (jo_tax).
// Opened from the menu in browse mode, or from the move screen with a pre-filled invoice.
class TaxInvoiceScreen : public QDialog {
    Q_OBJECT
public:
    explicit TaxInvoiceScreen(ScreenContext& context);

    // Browse mode: fields cleared and disabled, focus on "&3.조회".
    void showBrowse();
    // Pre-filled mode: the draft's buyer, lines and totals, date today, "청구", "정상", the
    // next book and number proposed, the focus on "&7.세금계산서". Saving takes the number
    // inside the transaction and marks exactly the draft's rows.
    void prefill(const InvoiceDraft& draft);

    // Clears the fields and shows the stored invoice of that date, book and number (the first
    // of two such), its buyer from `customer`; the fields stay enabled or disabled.
    void loadInvoice(const QString& ilja, const QString& kawn, const QString& ho);
    // The search of "&3.조회", made on its first use and kept with the screen.
    InvoiceSearchDialog* searchDialog();

    // The invoice as the fields show it, with the rows it covers; none while a number field
    // holds a text that is no number (with `refuse`, its refusal is shown and it takes the focus).
    std::optional<Invoice> current(bool refuse = false) const;
    bool fieldsEnabled() const;

    // Runs a preview; tests replace it to look at the document instead.
    std::function<void(const report::ReportDocument&)> showDocument;
    // Asks where the electronic document goes (a save-file dialog); empty when cancelled.
    // Tests replace it.
    std::function<QString(const QString& suggested)> chooseFile;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Line {
        QLineEdit *ul, *kind, *japum;
        NumberField m3, danga, kum, vatkum;
    };
    void build();
    void clearFields();
    void fill(const Invoice& inv);
    void fillBuyer(const QString& grcd);
    void loadByNumber();
    // The first line's amounts from its quantity and price; false after a refusal.
    bool lineOneAmounts();
    void sumTotals();
    void save();
    void remove();
    void printInvoice();
    void printStatement();
    // The electronic path of the stored invoice shown: the document, the approval number.
    void exportDocument();
    void recordApproval();
    // The stored invoice shown, read again; none (with a message) when there is none.
    std::optional<Invoice> storedShown();
    void showState(const std::optional<Invoice>& inv);
    InvoiceService service() const;

    ScreenContext& context_;
    BookKind book_;
    bool fresh_ = false;  // a pre-filled invoice not saved yet
    // The stored invoice the screen shows (year, book, number): what a delete acts on.
    std::optional<std::tuple<int, QString, QString>> loaded_;
    QString grcd_, code_;
    std::vector<RowKey> rows_;
    QLineEdit *hy01_, *hy02_, *hy03_, *hy04_, *hy05_, *hy06_, *hy07_, *hy08_, *hy09_, *hy10_,
        *hy11_, *hy36_, *hy39_, *hy40_, *hy41_;
    QComboBox *hy37_, *hy38_;
    std::array<Line, 4> lines_;
    QPushButton *edtbtn_, *delbtn_, *fndbtn_, *savbtn_, *canbtn_, *clsbtn_, *prnbtn_, *stmtbtn_,
        *xmlbtn_, *apvbtn_;
    QLabel* etaxState_;
    bool approved_ = false;  // the invoice shown has an approval number: it stays as it is
    EntryModes modes_;       // 조회, or 수정 with every field open
    InvoiceSearchDialog* search_ = nullptr;
};

}  // namespace mixdesk
