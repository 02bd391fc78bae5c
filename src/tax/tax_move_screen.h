#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "tax/tax_moves.h"
#include "ui/screen_registry.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace mixdesk {

class TaxInvoiceScreen;

// Ttax_move_f: sales rows into the tax book (book_kind 1) or invoiced tax rows into the union
// book (book_kind 2), hand rows of the target book, "변 경", and the pre-filled invoices.
class TaxMoveScreen : public QDialog {
    Q_OBJECT
public:
    explicit TaxMoveScreen(ScreenContext& context);

    // Shows the invoice screen of a pre-filled invoice; tests replace it.
    std::function<void(TaxInvoiceScreen&)> runInvoice;

    // The grid columns of the target list, as numbered on Enter.
    enum Column {
        Ilja,
        Seq,
        Grcd,
        GrcdName,
        Code,
        CodeName,
        RemiCode,
        Standard,
        Kind,
        M3,
        Danga,
        Vat,
        Kum,
        VatKum,
        Hap,
        Memo,
        TaxIlja,
        TaxSeq,
        ColumnCount
    };

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void resetScreen();
    MoveFilter filter() const;
    void search();
    void reloadTarget();
    void fillModel(QStandardItemModel* model, const std::vector<SalesRow>& rows, bool target);
    void moveSelected();
    void moveAll();
    void startEntry(int mode);
    void browseOptions();
    void cellEnter();
    void moveToColumn(int column);
    void saveRow();
    void deleteRow();
    void changeSite();
    void invoice(bool fourLines);
    // A number cell of the target list: its value, or none after its refusal was shown and the
    // cell made current.
    std::optional<money::Exact> cellNumber(int row, int column);
    // The target list's row as typed; none after a number cell's refusal.
    std::optional<SalesRow> rowAt(int row);
    bool report(const MoveOutcome& o);

    ScreenContext& context_;
    TaxMoves moves_;
    int entryMode_ = 0;
    QString editIlja_, editSeq_;
    std::vector<SalesRow> targetShown_;  // the target rows as the lower grid shows them
    QLineEdit *hy01_, *hy02_, *cu01_, *cu02_, *cu03_, *cu04_;
    QLineEdit *cu01_1_, *cu02_1_, *cu03_1_, *cu04_1_;
    QRadioButton *byDate_, *byCustomer_;
    QWidget *cust_, *cust_1_;
    QTableView *gridhord_, *gridhord1_;
    QStandardItemModel *memhord_, *memhord1_;
    QPushButton *findbtn_, *savbtn_, *bitBtn4_;
};

}  // namespace mixdesk
