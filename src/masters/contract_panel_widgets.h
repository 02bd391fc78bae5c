#pragma once

#include <QGroupBox>
#include <functional>
#include <optional>
#include <vector>

#include "masters/contract_lines.h"
#include "ui/screen_registry.h"

class QLabel;
class QTableWidget;

namespace mixdesk {

// The contract panel `order` of the site screen: the products under contract of a government
// site (upper grid `gridhord`) and the lines of one product (lower grid `gridhord1`), with their
// menus. Rows are kept in memory and the grids show them; saving goes through ContractLines.
class ContractPanel : public QGroupBox {
    Q_OBJECT
public:
    enum Mode { None = 0, AddLine = 5, EditLine = 6, AddProduct = 7 };
    enum Column {
        Standard = 0,
        Kind,
        OrderNum,
        Demand1,
        Demand2,
        Amount,
        Cost,
        Hap,
        Delivery,
        Memo,
        Chul,
        Chulkum,
        Michul,
        ColumnCount
    };

    explicit ContractPanel(ScreenContext& context, QWidget* parent = nullptr);

    // Fills the upper grid for the site and enables both grids; the lower one stays empty.
    void showSite(const QString& grcd, const QString& code, const QString& classLetter);
    // Empties and disables both grids.
    void clearSite();
    int mode() const { return mode_; }

    // The grids' menu commands.
    void addProduct();
    void removeProduct();
    void cancelUpper();
    void saveUpper();
    void addLine();
    void editLine();
    void removeLine();
    void saveLower();
    // Fills the lower grid with the lines of the upper row's product.
    void showProduct(int upperRow);

signals:
    // 총  금  액 and 출하금액 of the site screen.
    void totalsChanged(qint64 hap, qint64 chulkum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* makeGrid(const char* name, const QStringList& menu);
    void render(QTableWidget* grid, const std::vector<ContractRow>& rows, int editableRow);
    void renderTotals();
    void fillUpper();
    void fillLower(const QString& standard);
    void cellTyped(QTableWidget* grid, int row, int column);
    void enterCell(QTableWidget* grid, int row, int column);
    std::optional<QString> dateFor(QTableWidget* grid, int row, int column);
    ContractLine lineOf(const ContractRow& r) const;
    bool isPublic() const { return classLetter_ == "K" || classLetter_ == "L"; }
    void moveNext(QTableWidget* grid, int row, int column);
    bool failed(const std::function<void()>& work);

    ScreenContext context_;
    ContractLines lines_;
    QString grcd_, code_, classLetter_;
    int mode_ = None;
    bool rendering_ = false;
    std::vector<ContractRow> upperRows_, lowerRows_;
    QTableWidget* upper_ = nullptr;
    QTableWidget* lower_ = nullptr;
    QLabel* upperTotal_ = nullptr;
    QLabel* lowerTotal_ = nullptr;
};

}  // namespace mixdesk
