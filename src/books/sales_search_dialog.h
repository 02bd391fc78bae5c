#pragma once

#include <QDialog>
#include <vector>

#include "books/sales_list.h"
#include "books/search_widgets.h"
#include "ui/screen_registry.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace mixdesk {

// The list window `Tmastlist_f` ("판매조회"): the period in the title bar and the list, summary
// lines coloured by their label.
class SalesListWindow : public ListWindow {
    Q_OBJECT
public:
    SalesListWindow(const QString& from, const QString& to, const std::vector<SalesListRow>& rows,
                    QWidget* parent = nullptr);
    // The colour of a summary label; invalid for plain rows.
    static QColor labelColour(const QString& label);
};

// The sales search `Tmastfind_f` ("조회") of one book: the arrangement, the period, the
// customer or product range, and the output (the list window, or the printed report).
class SalesSearchDialog : public QDialog {
    Q_OBJECT
public:
    SalesSearchDialog(ScreenContext& context, BookKind book);

    // What OK would list now.
    SalesListRequest request() const;
    // OK: the list window or the report preview.
    void run();

private:
    void kindChosen();
    void allProducts();
    QLineEdit* addField(const char* name, QWidget* parent, int maxLength);

    ScreenContext context_;
    BookKind book_;
    QComboBox* output_;
    QComboBox* kind_;
    QDateEdit* from_;
    QDateEdit* to_;
    CustomerRangePanel* customerPanel_;
    QFrame* productPanel_;
    // hy11–hy14: from product, its name, to product, its name.
    QLineEdit* products_[4];
    bool productRange_ = false;
};

}  // namespace mixdesk
