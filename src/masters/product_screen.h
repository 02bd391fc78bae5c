#pragma once

#include <QDialog>
#include <QMap>
#include <optional>

#include "masters/product_service.h"
#include "ui/number_input.h"
#include "ui/screen_registry.h"

class QComboBox;
class QGridLayout;
class QVBoxLayout;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mixdesk {

class EntryStatusBar;
class ProductRowsModel;
class Prompter;

// The product screen `TSIZE_F` ("규격 관리"; menus "제품규격" and "[&V]규격관리"): the current
// row of every product above, the dated rows of one product below, each with its own buttons.
class ProductScreen : public QDialog {
    Q_OBJECT
public:
    // Modes: browse, new product, add a dated row, edit a row.
    enum Mode { Browse = 0, NewProduct = 1, AddRow = 6, EditRow = 7 };

    explicit ProductScreen(ScreenContext& context);

    int mode() const { return mode_; }
    QTableView* upperGrid() const { return upper_; }
    QTableView* lowerGrid() const { return lower_; }
    EntryStatusBar* entryStatusBar() const { return status_; }
    // The entry fields as a row (numbers parsed, code padded); none after a number field's
    // refusal was shown.
    std::optional<ProductRow> values() const;

    // Button actions, also for tests.
    void activate();
    void startNew();
    void saveNew();
    void cancel();
    void deleteProduct();
    void find();
    void print();
    void startAdd();
    void startEdit();
    void saveRow();
    void deleteRow();
    void cancelRow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildButtons(QVBoxLayout* root);
    void buildPanel(QVBoxLayout* root);
    void buildGrids(QVBoxLayout* root);
    QLineEdit* addNumber(QGridLayout* grid, const QString& name, const QString& label, int row,
                         int col, bool whole = false);
    QComboBox* addChoice(QGridLayout* grid, const QString& name, const QString& label, int row,
                         int col);
    void setRow(const ProductRow& r);
    void clearFields();
    void enableFields(bool on, bool keys = true);
    void fillLists();
    void loadUpper(const QString& keepCode);
    void loadLower(const QString& code);
    QString upperCode() const;
    void lowerClicked(int row);
    void setMode(int mode);
    void setTopButtons(bool newOn, bool deleteOn, bool findOn, bool saveOn, bool cancelOn);
    bool guarded(const std::function<void()>& action);
    void modeText(const QString& text);

    ScreenContext context_;
    ProductService service_;
    Prompter& prompter_;
    int mode_ = Browse;
    bool activated_ = false;

    QMap<QString, QLineEdit*> edits_;
    QMap<QString, NumberField> numbers_;
    QMap<QString, QComboBox*> combos_;
    QDateEdit* date_ = nullptr;
    QWidget* panel_ = nullptr;
    // The product's buttons above, the dated rows' buttons below the upper grid.
    QPushButton *newbtn_, *delbtn_, *fndbtn_, *prnbtn_, *savbtn_, *canbtn_, *clsbtn_;
    QPushButton *chubtn_, *subtn_, *sakbtn_, *jeobtn_, *undoRow_;
    QPushButton *bo_, *go_;
    QTableView* upper_ = nullptr;
    QTableView* lower_ = nullptr;
    ProductRowsModel* upperModel_ = nullptr;
    ProductRowsModel* lowerModel_ = nullptr;
    EntryStatusBar* status_ = nullptr;
};

}  // namespace mixdesk
