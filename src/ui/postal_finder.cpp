/*
 * Runs a modal postal code finder. A combo chooses whether the search text matches postal codes,
 * dongs or everything. Enter in the search field fills the grid through zipcodes::search and moves
 * focus to the grid. Enter or a click on a grid row stores that row's postal code and address and
 * accepts the dialog. pick() wraps the whole exchange and returns the pair only when the dialog
 * was accepted.
 */
#include "ui/postal_finder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/zipcodes.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

Tgrid_f::Tgrid_f(Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent), db_(db), prompter_(prompter) {
    setObjectName("Tgrid_f");
    setWindowTitle(QStringLiteral("우편번호 조회"));
    resize(456, 278);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    kind_ = new QComboBox(this);
    kind_->setObjectName("index_gu");
    kind_->addItems({QStringLiteral("전체"), QStringLiteral("우편번호"), QStringLiteral("동")});
    bar->addWidget(kind_);
    bar->addWidget(new QLabel(QStringLiteral("검색어 :"), this));
    text_ = new QLineEdit(this);
    text_->setObjectName("post1");
    bar->addWidget(text_, 1);
    layout->addLayout(bar);
    // Columns in the order search() fills them: post, dong, address, area code; pickRow reads
    // columns 0 and 2.
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName("RxDBGrid1");
    grid_->setHorizontalHeaderLabels({QStringLiteral("우편번호"), QStringLiteral("동"),
                                      QStringLiteral("주      소"), QStringLiteral("지역번호")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter take Enter on the grid as a pick instead of the table's own key handling.
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);

    installEntryKeys(kind_);
    // Searches with the kind chosen at that moment, then hands focus to the grid so Enter there
    // picks.
    setEnterAction(text_, [this]() {
        search();
        grid_->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { pickRow(row); });

    // Opening: every row listed, search by dong, the search field focused.
    kind_->setCurrentIndex(0);
    search();
    // search() reads the combo when called, so this order lists every row first while the next
    // Enter searches by dong.
    kind_->setCurrentIndex(2);
    text_->setFocus(Qt::OtherFocusReason);
}

void Tgrid_f::search() {
    // Index 1 searches postal codes and 2 searches dongs; 0 or any other index searches all.
    const zipcodes::SearchKind kind = kind_->currentIndex() == 1   ? zipcodes::SearchKind::Post
                                      : kind_->currentIndex() == 2 ? zipcodes::SearchKind::Dong
                                                                   : zipcodes::SearchKind::All;
    std::vector<zipcodes::Entry> rows;
    try {
        rows = zipcodes::search(db_, kind, text_->text());
    } catch (const DbError& e) {
        // On a database error the grid keeps its previous rows.
        prompter_.error(e.userMessage());
        return;
    }
    // Every cell of the new row count gets a fresh item, so no text from a longer earlier result
    // survives.
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const zipcodes::Entry& e = rows[r];
        const QString cells[4] = {e.post, e.dong, e.juso, e.ddd};
        for (int c = 0; c < 4; ++c) grid_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Makes the first row current so Enter on the grid picks it directly; with no rows the current
    // row stays invalid.
    if (!rows.empty()) grid_->setCurrentCell(0, 0);
}

void Tgrid_f::pickRow(int row) {
    // Ignores an invalid row, such as -1 when the grid is empty.
    if (row < 0 || row >= grid_->rowCount()) return;
    post_ = grid_->item(row, 0)->text();
    juso_ = grid_->item(row, 2)->text();
    accept();
}

bool Tgrid_f::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickRow(grid_->currentRow());
            // The key is consumed, so it goes no further than the pick.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<std::pair<QString, QString>> Tgrid_f::pick(Database& db, Prompter& prompter,
                                                         QWidget* parent) {
    // The finder lives on the stack for the modal run; its values are copied into the pair before
    // it is destroyed.
    Tgrid_f finder(db, prompter, parent);
    if (finder.exec() != QDialog::Accepted) return std::nullopt;
    return std::make_pair(finder.zip_post(), finder.zip_juso());
}

}  // namespace mixdesk
