/*
 * Shows the stored initial receivables in a read-only six-column grid and edits them through an
 * entry panel below it. Choosing a row by click, arrow or any key copies its cells into the panel.
 * Save turns the panel's texts into an InitialBalanceEntry, and delete passes the selected row's
 * keys; both go through InitialBalanceService, and the prompter answers its confirm questions.
 * After a successful save, or any delete that was not cancelled, the grid is rebuilt from the
 * database and the panel cleared. Data is loaded on the first show, not in the constructor.
 */
#include "masters/initial_balance_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/lookup.h"
#include "core/session.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"

namespace mixdesk {

InitialBalanceScreen::InitialBalanceScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), service_(context.db) {
    build();
}

void InitialBalanceScreen::build() {
    setObjectName("TMISU_F");
    setWindowTitle("초기잔액 입력");
    resize(566, 587);
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel("초기 잔액 입력", this);
    title->setObjectName("title_label");
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    root->addWidget(title);

    // The six columns follow the order in which copyRow writes into the panel fields, so the two
    // must stay aligned.
    grid_ = new QTableWidget(0, 6, this);
    grid_->setObjectName("gridhord");
    grid_->setHorizontalHeaderLabels({"코드", "거래처 명", "코드", "현장명", "년도", "초기잔액"});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setAlternatingRowColors(true);
    QPalette p = grid_->palette();
    p.setColor(QPalette::AlternateBase, QColor(254, 252, 186));
    grid_->setPalette(p);
    grid_->installEventFilter(this);
    // Both signals pass only the row, and copyRow ignores rows outside the grid, such as the -1
    // sent when the current cell is cleared.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int r) { copyRow(r); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r) { copyRow(r); });
    root->addWidget(grid_, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName("entry_panel");
    auto* g = new QGridLayout(panel);
    auto add = [&](const char* label, const char* name, int row, int col, int maxLength) {
        g->addWidget(new QLabel(QString::fromUtf8(label), panel), row, col);
        auto* e = new QLineEdit(panel);
        e->setObjectName(name);
        if (maxLength) e->setMaxLength(maxLength);
        g->addWidget(e, row, col + 1);
        return e;
    };
    grcd_ = add("코드", "hy01", 0, 0, 4);
    grcdName_ = add("거래처명", "hy02", 0, 2, 30);
    code_ = add("코드", "hy03", 1, 0, 3);
    siteName_ = add("현장명", "hy04", 1, 2, 40);
    month_ = add("년도", "hy05", 2, 0, 0);
    // With this mask an untouched field shows only blanks and the separator, with no digit, so the
    // service refuses it as missing data.
    month_->setInputMask("9999-99");
    QLineEdit* amount = add("금액", "hy06", 3, 0, 20);
    // The names are filled by the lookups of the code fields and cannot be typed or tabbed into.
    for (QLineEdit* e : {grcdName_, siteName_}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    root->addWidget(panel);

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    newbtn_ = button("newbtn", "&1.등록");
    edtbtn_ = button("edtbtn", "&2.수정");
    delbtn_ = button("delbtn", "&3.삭제");
    savbtn_ = button("savbtn", "&6.저장");
    canbtn_ = button("canbtn", "&7.취소");
    clsbtn_ = button("clsbtn", "&9.닫기");
    root->addLayout(bar);

    installEntryKeys(panel);
    LookupField customer;
    customer.kind = lookup_kind::Customer;
    installLookupField(grcd_, grcdName_, context_.db, context_.prompter, customer);
    LookupField site;
    site.kind = lookup_kind::ReceivableSite;
    // The site lookup is limited to the customer code in the first field at the moment the lookup
    // opens.
    site.prepare = [this](LookupRequest& r) { r.customer = grcd_->text(); };
    installLookupField(code_, siteName_, context_.db, context_.prompter, site);
    // Whole won; a balance owed to the customer goes below zero.
    amount_ = NumberField(amount, context_.prompter, {"금액", 0, true}, "#,##0", [this]() {
        savbtn_->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });

    connect(newbtn_, &QPushButton::clicked, this, [this]() {
        clearFields();
        grcd_->setFocus(Qt::OtherFocusReason);
    });
    connect(canbtn_, &QPushButton::clicked, this, [this]() {
        clearFields();
        newbtn_->setFocus(Qt::OtherFocusReason);
    });
    connect(edtbtn_, &QPushButton::clicked, this,
            [this]() { grid_->setFocus(Qt::OtherFocusReason); });
    connect(delbtn_, &QPushButton::clicked, this, [this]() { removeCurrent(); });
    connect(savbtn_, &QPushButton::clicked, this, [this]() { save(); });
    connect(clsbtn_, &QPushButton::clicked, this, [this]() { close(); });
}

void InitialBalanceScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show loads and clears; later shows keep the grid and panel as they were.
    if (activated_) return;
    activated_ = true;
    reload();
    clearFields();
    newbtn_->setFocus(Qt::OtherFocusReason);
}

void InitialBalanceScreen::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Escape, Return and Enter are swallowed here, so none of them closes the dialog.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool InitialBalanceScreen::eventFilter(QObject* watched, QEvent* event) {
    // Any key in the list copies its current row into the fields.
    if (watched == grid_ && event->type() == QEvent::KeyRelease) copyRow(grid_->currentRow());
    return QDialog::eventFilter(watched, event);
}

void InitialBalanceScreen::reload() {
    if (!guarded(context_.prompter, [this] { rows_ = service_.list(); })) return;
    // Signals are blocked while the grid is rebuilt, so currentCellChanged cannot call copyRow on
    // a row whose items are not yet set.
    const QSignalBlocker block(grid_);
    grid_->clearContents();
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const InitialBalance& b = rows_[i];
        const QString cells[] = {b.grcd, b.customerName,
                                 b.code, b.siteName,
                                 b.ilja, report::formatNumber(report::Decimal{b.kum, 0}, "#,##0")};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(i, c, item);
        }
    }
}

void InitialBalanceScreen::clearFields() {
    for (QLineEdit* e : {grcd_, grcdName_, code_, siteName_, month_, amount_.edit()}) e->clear();
}

void InitialBalanceScreen::copyRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    QLineEdit* fields[] = {grcd_, grcdName_, code_, siteName_, month_, amount_.edit()};
    for (int c = 0; c < 6; ++c) fields[c]->setText(grid_->item(row, c)->text());
}

void InitialBalanceScreen::save() {
    // A text that is no whole number is refused here, never read as another number.
    if (!amount_.value()) return;
    // The month is read with displayText, so the service sees the mask's blanks. The amount goes
    // as typed for the service to parse.
    const InitialBalanceEntry entry{context_.session.cur_saup, grcd_->text().trimmed(),
                                    code_->text().trimmed(), month_->displayText(),
                                    amount_.edit()->text()};
    MasterOutcome o;
    if (!guarded(context_.prompter, [&] {
            o = service_.save(entry,
                              [this](const QString& q) { return context_.prompter.confirm(q); });
        }))
        return;
    // A cancelled save shows nothing and only a refusal is reported; the grid is reloaded only
    // when the outcome is ok.
    if (o.status == MasterOutcome::Status::Refused) context_.prompter.inform(o.message);
    if (!o.ok()) return;
    reload();
    clearFields();
    newbtn_->setFocus(Qt::OtherFocusReason);
}

void InitialBalanceScreen::removeCurrent() {
    const int row = grid_->currentRow();
    // The keys come from rows_, not from the panel, so an edited panel cannot change which row is
    // deleted. reload keeps rows_ in the same order as the grid.
    if (row < 0 || row >= int(rows_.size())) return;
    const InitialBalance b = rows_[row];
    MasterOutcome o;
    if (!guarded(context_.prompter, [&] {
            o = service_.remove(b.grcd, b.code, b.ilja,
                                [this](const QString& q) { return context_.prompter.confirm(q); });
        }))
        return;
    // A cancelled delete leaves the grid and panel untouched.
    if (o.status == MasterOutcome::Status::Cancelled) return;
    // A row another clerk deleted meanwhile is reported, and the list shows what is stored.
    if (o.status == MasterOutcome::Status::Refused) context_.prompter.inform(o.message);
    reload();
    clearFields();
}

}  // namespace mixdesk
