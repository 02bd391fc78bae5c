/*
 * Shows product rows in read-only grids through ProductRowsModel. Its columns are descriptors that
 * pair a title, a function reading one value from a ProductRow, and an optional number format.
 * screenColumns and listColumns share the mix columns but differ in the leading columns, the sand
 * title, and whether water comes before additives. makeNavigator adds first, prior, next and last
 * buttons that move a view's current row and emit its clicked signal, so code listening for clicks
 * follows the buttons.
 */
#include "masters/product_list_dialog.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "report/formats.h"

namespace mixdesk {

namespace {

// A column with an empty format is shown as plain text and left-aligned.
ProductColumn text(const char* title, QString ProductRow::*member) {
    return {title, [member](const ProductRow& r) { return QVariant(r.*member); }, {}};
}

// Reads element i of one of the row's six-element mix arrays.
ProductColumn slot(const QString& title, std::array<double, 6> ProductRow::*group, int i,
                   const QString& format = "#,##0.##") {
    return {title, [group, i](const ProductRow& r) { return QVariant((r.*group)[i]); }, format};
}

ProductColumn number(const char* title, double ProductRow::*member) {
    return {title, [member](const ProductRow& r) { return QVariant(r.*member); }, "#,##0.##"};
}

// The mix columns shared by both grids: cement 1-3, sand 1-2, gravel 1-3 and sand 3 as gravel 4.
void mixColumns(std::vector<ProductColumn>& c, const QString& sandTitle, bool waterBeforeAd) {
    for (int i = 0; i < 3; ++i)
        c.push_back(slot(QString("시멘트%1").arg(i + 1), &ProductRow::cement, i));
    c.push_back(slot(sandTitle + "1", &ProductRow::sand, 0));
    c.push_back(slot("모래2", &ProductRow::sand, 1));
    for (int i = 0; i < 3; ++i)
        c.push_back(slot(QString("자갈%1").arg(i + 1), &ProductRow::gravel, i));
    // The third sand slot is shown under the title for gravel 4.
    c.push_back(slot("자갈4", &ProductRow::sand, 2));
    std::vector<ProductColumn> water = {number("물1", &ProductRow::water_1),
                                        number("물2", &ProductRow::water_2)};
    std::vector<ProductColumn> ad;
    for (int i = 0; i < 3; ++i)
        ad.push_back(slot(QString("혼화제%1").arg(i + 1), &ProductRow::ad, i));
    // With waterBeforeAd the two water columns come before the three additive columns; otherwise
    // they come after them.
    for (auto* part : waterBeforeAd ? std::array{&water, &ad} : std::array{&ad, &water})
        c.insert(c.end(), part->begin(), part->end());
    c.push_back(number("관급단가", &ProductRow::kwan_danga));
    c.push_back(number("사급단가", &ProductRow::sa_danga));
}

}  // namespace

ProductRowsModel::ProductRowsModel(std::vector<ProductColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void ProductRowsModel::setRows(std::vector<ProductRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ProductRowsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ProductRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ProductRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Odd rows (1, 3, 5 and so on) get the pale yellow background, and this is answered before any
    // column lookup.
    if (role == Qt::BackgroundRole)
        return index.row() % 2 == 1 ? QVariant(QBrush(QColor(0xFE, 0xFC, 0xBA))) : QVariant();
    const ProductColumn& c = columns_[index.column()];
    if (role == Qt::TextAlignmentRole && !c.format.isEmpty())
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const QVariant v = c.value(rows_[index.row()]);
    // Columns with a format are converted to double and formatted; the others are shown as their
    // string.
    return c.format.isEmpty() ? v.toString() : report::formatNumber(v.toDouble(), c.format);
}

QVariant ProductRowsModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
    return columns_[section].title;
}

std::vector<ProductColumn> ProductRowsModel::screenColumns() {
    std::vector<ProductColumn> c = {
        text("코드", &ProductRow::remi_code), text("일자", &ProductRow::ilja),
        text("품명", &ProductRow::kind),      text("규격", &ProductRow::standard),
        text("KS", &ProductRow::rul_ks),      text("정부물품번호", &ProductRow::gover_num)};
    mixColumns(c, "모래", true);
    return c;
}

std::vector<ProductColumn> ProductRowsModel::listColumns() {
    std::vector<ProductColumn> c = {
        text("일자", &ProductRow::ilja), text("코드", &ProductRow::remi_code),
        text("품명", &ProductRow::kind), text("규격", &ProductRow::standard)};
    mixColumns(c, "모레", false);
    return c;
}

QWidget* makeNavigator(QTableView* grid, QWidget* parent, const QString& namePrefix) {
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> buttons[] = {
        {"first", "|◀"}, {"prior", "◀"}, {"next", "▶"}, {"last", "▶|"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(caption, bar);
        b->setObjectName(namePrefix + name);
        b->setAutoDefault(false);
        layout->addWidget(b);
        // The name is copied into a QString that the lambda keeps, so the comparisons below are by
        // text.
        const QString which = name;
        // The grid is the connection context, so a click after the grid is destroyed calls
        // nothing.
        QObject::connect(b, &QPushButton::clicked, grid, [grid, which]() {
            const int count = grid->model()->rowCount();
            if (count == 0) return;
            // With no current row the move starts from row 0. With 5 rows, next from row 4 stays
            // at 4, and prior from row 0 stays at 0.
            int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
            if (which == "first") row = 0;
            if (which == "prior") row = std::max(0, row - 1);
            if (which == "next") row = std::min(count - 1, row + 1);
            if (which == "last") row = count - 1;
            grid->setCurrentIndex(grid->model()->index(row, 0));
            emit grid->clicked(grid->currentIndex());
        });
    }
    return bar;
}

QString Tsizelist_f::headingFor(ProductService::Search what) {
    switch (what) {
        case ProductService::Search::Current:
            return "최근 자료";
        case ProductService::Search::ByCode:
            return "코드별 자료";
        case ProductService::Search::All:
            break;
    }
    return "모든 자료";
}

Tsizelist_f::Tsizelist_f(ProductService::Search what, std::vector<ProductRow> rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName("Tsizelist_f");
    setWindowTitle("규격 조회");
    auto* root = new QVBoxLayout(this);
    heading_ = new QLabel(headingFor(what), this);
    heading_->setObjectName("heading");
    root->addWidget(heading_);
    grid_ = new QTableView(this);
    grid_->setObjectName("grid");
    // The model is parented to the dialog and takes the rows passed in by move.
    model_ = new ProductRowsModel(ProductRowsModel::listColumns(), this);
    model_->setRows(std::move(rows));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    root->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeNavigator(grid_, this, "nav_"));
    bottom->addStretch(1);
    auto* close = new QPushButton("닫기", this);
    close->setObjectName("clsbtn");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    root->addLayout(bottom);
    resize(1000, 500);
}

QString Tsizelist_f::heading() const {
    return heading_->text();
}

}  // namespace mixdesk
