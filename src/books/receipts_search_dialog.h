#pragma once

#include <QDialog>
#include <vector>

#include "books/receipts_list.h"
#include "books/search_widgets.h"
#include "ui/screen_registry.h"

class QComboBox;
class QDateEdit;

namespace mixdesk {

// The list window `Tipkumlist_f` ("입금 조회"): the period in the title bar and the receipts,
// summary lines coloured by their label.
class ReceiptListWindow : public ListWindow {
    Q_OBJECT
public:
    ReceiptListWindow(const QString& from, const QString& to,
                      const std::vector<ReceiptListRow>& rows, QWidget* parent = nullptr);
    // The colour of a summary label; invalid for receipts and the grand total.
    static QColor labelColour(const QString& label);
};

// The receipt search `Tipkumfind_f` ("조회") of one book: by period or by customer and site,
// on screen or printed.
class ReceiptSearchDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptSearchDialog(ScreenContext& context, BookKind book);

    // What OK would list now.
    ReceiptListRequest request() const;
    // OK: the list window, or the printed report.
    void run();

private:
    void kindChosen();

    ScreenContext context_;
    BookKind book_;
    QComboBox* output_;
    QComboBox* kind_;
    QDateEdit* from_;
    QDateEdit* to_;
    CustomerRangePanel* range_;
};

}  // namespace mixdesk
