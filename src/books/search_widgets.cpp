/*
 * Builds two search helpers: a panel of eight fields for a customer and site range, and a
 * read-only list dialog. In the panel, each code field is wired to a lookup that fills the name
 * beside it. Site lookups take the customer code typed on the same row, and a found end-site
 * lookup turns the range on until fillAll turns it off. The list dialog owns a row-selecting table
 * whose model is filled line by line through addRow.
 */
#include "books/search_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "masters/product_list_dialog.h"
#include "ui/code_lookup.h"

namespace mixdesk {

CustomerRangePanel::CustomerRangePanel(QWidget* parent, const Names& names, int siteKind,
                                       Database& db, Prompter& prompter)
    : QFrame(parent) {
    setObjectName(names.panel);
    auto* g = new QGridLayout(this);
    // Even indices are code fields and odd ones the read-only names beside them; customer codes
    // (0, 4) take 4 characters and site codes (2, 6) take 3.
    const char* fieldNames[] = {"hy03", "hy04", "hy05", "hy06", "hy07", "hy08", "hy09", "hy10"};
    for (int i = 0; i < 8; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(fieldNames[i]);
        if (i % 2 == 1)
            e->setReadOnly(true);
        else
            e->setMaxLength(i % 4 == 0 ? 4 : 3);
        fields_[i] = e;
    }
    g->addWidget(new QLabel("시  작", this), 0, 0);
    g->addWidget(new QLabel("끝", this), 1, 0);
    const char* labels[] = {"거래처명 :", "현장명 :"};
    // Row 0 is the start and row 1 the end, while k picks customer or site; for example row 1, k 1
    // puts fields_[6] in column 5 and its name fields_[7] in column 6.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 2; ++k) {
            g->addWidget(new QLabel(labels[k], this), row, 1 + 3 * k);
            g->addWidget(fields_[row * 4 + k * 2], row, 2 + 3 * k);
            g->addWidget(fields_[row * 4 + k * 2 + 1], row, 3 + 3 * k);
        }
    for (int i : {0, 2, 4, 6}) {
        LookupField f;
        if (i % 4 == 0) {
            f.kind = lookup_kind::Customer;
        } else {
            // A site lookup is narrowed to the customer code of the same row: field 2 reads field
            // 0 and field 6 reads field 4, at the moment of the lookup.
            QLineEdit* customer = fields_[i - 2];
            f.kind = siteKind;
            f.prepare = [customer](LookupRequest& q) { q.customer = customer->text(); };
        }
        // Only a found end site sets the range on. With no slot connected to lookedUp the callback
        // returns true; otherwise it signals the index and returns false.
        f.done = [this, i](const LookupResult& r) {
            if (i == 6 && r.found) rangeOn_ = true;
            if (receivers(SIGNAL(lookedUp(int))) == 0) return true;
            emit lookedUp(i);
            return false;
        };
        installLookupField(fields_[i], fields_[i + 1], db, prompter, f);
    }
    all_ = new QPushButton("&All", this);
    all_->setObjectName(names.all);
    clear_ = new QPushButton("&Clear", this);
    clear_->setObjectName(names.clear);
    // Turning auto-default off keeps either button from becoming the dialog's default button,
    // which Enter in a field would press.
    for (QPushButton* b : {all_, clear_}) b->setAutoDefault(false);
    g->addWidget(all_, 0, 7);
    g->addWidget(clear_, 1, 7);
    connect(all_, &QPushButton::clicked, this, [this]() { fillAll(); });
    connect(clear_, &QPushButton::clicked, this, [this]() { clearFields(); });
}

QString CustomerRangePanel::text(int index) const {
    return fields_[index]->text().trimmed();
}

QString CustomerRangePanel::fromCustomer() const {
    return text(0);
}
QString CustomerRangePanel::fromSite() const {
    return text(2);
}
QString CustomerRangePanel::toCustomer() const {
    return text(4);
}
QString CustomerRangePanel::toSite() const {
    return text(6);
}

void CustomerRangePanel::clearFields() {
    for (QLineEdit* e : fields_) e->clear();
}

void CustomerRangePanel::fillAll() {
    const std::pair<int, const char*> fill[] = {{0, "처음"}, {2, "000"}, {4, "끝"}, {6, "999"}};
    // Only the four code fields are set; the name fields keep whatever text they had.
    for (const auto& [i, text] : fill) fields_[i]->setText(text);
    rangeOn_ = false;
}

}  // namespace mixdesk

namespace mixdesk {

ListWindow::ListWindow(QWidget* parent, const QString& gridName, const QString& periodLabel,
                       const QString& from, const QString& to, const QStringList& headers)
    : QDialog(parent) {
    auto* root = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    for (const QString& t : {periodLabel, from, QString("부터"), to, QString("까지")})
        title->addWidget(new QLabel(t, this));
    title->addStretch(1);
    root->addLayout(title);
    grid_ = new QTableView(this);
    grid_->setObjectName(gridName);
    // The model is parented to the grid, so it is deleted together with it.
    model_ = new QStandardItemModel(grid_);
    model_->setHorizontalHeaderLabels(headers);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    root->addWidget(grid_, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(makeNavigator(grid_, this, "nav_"));
    bar->addStretch(1);
    auto* close = new QPushButton("닫기", this);
    close->setObjectName("clsbtn");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(close);
    root->addLayout(bar);
    resize(1000, 600);
}

void ListWindow::addRow(const QStringList& cells, const QColor& colour,
                        const QList<int>& numberColumns) {
    QList<QStandardItem*> items;
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QStandardItem(cells[c]);
        if (numberColumns.contains(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An invalid colour leaves the item's default background.
        if (colour.isValid()) item->setBackground(colour);
        items << item;
    }
    model_->appendRow(items);
}

}  // namespace mixdesk
