#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <vector>

#include "masters/product_service.h"

class QLabel;
class QTableView;

namespace mixdesk {

// One column of a grid of dated product rows.
struct ProductColumn {
    QString title;
    std::function<QVariant(const ProductRow&)> value;
    QString format;  // numbers: display mask
};

// Dated product rows in a grid; odd rows painted cream as on the plant's product screens.
class ProductRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ProductRowsModel(std::vector<ProductColumn> columns, QObject* parent = nullptr);
    void setRows(std::vector<ProductRow> rows);
    const std::vector<ProductRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The columns of the product screen's two grids.
    static std::vector<ProductColumn> screenColumns();
    // The columns of the search list.
    static std::vector<ProductColumn> listColumns();

private:
    std::vector<ProductColumn> columns_;
    std::vector<ProductRow> rows_;
};

// The list window `Tsizelist_f` ("규격 조회") of a product search.
class Tsizelist_f : public QDialog {
    Q_OBJECT
public:
    Tsizelist_f(ProductService::Search what, std::vector<ProductRow> rows,
                QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    QString heading() const;

    static QString headingFor(ProductService::Search what);

private:
    QLabel* heading_;
    QTableView* grid_;
    ProductRowsModel* model_;
};

// A navigator over a grid: first, prior, next, last.
QWidget* makeNavigator(QTableView* grid, QWidget* parent, const QString& namePrefix);

}  // namespace mixdesk
