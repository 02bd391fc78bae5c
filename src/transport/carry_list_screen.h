#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "report/document.h"
#include "transport/transport_costs.h"
#include "ui/entry_modes.h"
#include "ui/number_input.h"
#include "ui/screen_registry.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mixdesk {

// The transport-cost list `Tcarry_list_f` (menu "운반비 조회", and after a closing): search,
// subtotals, hand corrections of one vehicle's rows and the printout Tqr_carry_list_f.
class CarryListScreen : public QDialog {
    Q_OBJECT
public:
    enum Mode { Browse = 0, Adding = 1, Editing = 2 };

    explicit CarryListScreen(ScreenContext& context);

    // The list of a closing, shown as it was made.
    void showRows(const QString& from, const QString& to, std::vector<transport::CarryRow> rows);
    // "확  인" of the search panel: the rows of the period (and vehicle when chosen).
    void search();
    const std::vector<transport::CarryRow>& rows() const { return rows_; }
    int mode() const { return modes_.mode(); }

    void startNew();
    void startEdit();
    void save();
    void removeRow();
    void cancel();
    report::ReportDocument printout() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildRow(QBoxLayout* root);
    void wireRowKeys();
    void showList();
    void setMode(int mode);
    void recompute();
    // The row as typed; none while a number field holds a text that is no number (with
    // `refuse`, its refusal is shown and it takes the focus).
    std::optional<transport::CarryRow> fromFields(bool refuse) const;
    const transport::CarryRow* currentRow() const;

    ScreenContext context_;
    transport::TransportCosts costs_;
    EntryModes modes_;
    QString from_, to_, vehicle_;
    bool searched_ = false;
    std::vector<transport::CarryRow> rows_;
    // The stored row being edited: saving changes exactly this key.
    std::optional<std::pair<QString, QString>> editing_;
    QTableWidget* grid_;
    QFrame* findPanel_;
    QDateEdit* findFrom_;
    QDateEdit* findTo_;
    QComboBox* findCar_;
    QPushButton *newbtn_, *edtbtn_, *delbtn_, *fndbtn_, *prnbtn_, *savbtn_, *canbtn_, *clsbtn_;
    // The row being added or edited, one field under each grid column; the codes hidden.
    QLineEdit *ilja_, *seq_, *car_, *grcdName_, *codeName_, *contDist_, *carryKum_, *grcd_, *code_;
    NumberField ton_, tonDist_, tonDanga_, cont_, contDanga_, ildang_, ilDanga_, addKum_;
};

}  // namespace mixdesk
