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
#include "ui/prompter.h"

namespace mixdesk {

InitialBalanceScreen::InitialBalanceScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), service_(context.db) {
    build();
}

QLineEdit* InitialBalanceScreen::edit(const char* name) const {
    return findChild<QLineEdit*>(name);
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
    add("코드", "hy01", 0, 0, 4);
    add("거래처명", "hy02", 0, 2, 30);
    add("코드", "hy03", 1, 0, 3);
    add("현장명", "hy04", 1, 2, 40);
    add("년도", "hy05", 2, 0, 0)->setInputMask("9999-99");
    add("금액", "hy06", 3, 0, 20)->setAlignment(Qt::AlignRight);
    for (const char* n : {"hy02", "hy04"}) {
        edit(n)->setReadOnly(true);
        edit(n)->setFocusPolicy(Qt::NoFocus);
    }
    root->addWidget(panel);

    auto* bar = new QHBoxLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
        {"savbtn", "&6.저장"}, {"canbtn", "&7.취소"}, {"clsbtn", "&9.닫기"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    root->addLayout(bar);

    installEntryKeys(panel);
    LookupField customer;
    customer.kind = lookup_kind::Customer;
    installLookupField(edit("hy01"), edit("hy02"), context_.db, context_.prompter, customer);
    LookupField site;
    site.kind = lookup_kind::ReceivableSite;
    site.prepare = [this](LookupRequest& r) { r.customer = edit("hy01")->text(); };
    installLookupField(edit("hy03"), edit("hy04"), context_.db, context_.prompter, site);
    setEnterAction(edit("hy06"), [this]() {
        focusButton("savbtn");
        return EnterOutcome::Stay;
    });

    auto wire = [this](const char* name, auto slot) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, slot);
    };
    wire("newbtn", [this]() {
        clearFields();
        edit("hy01")->setFocus(Qt::OtherFocusReason);
    });
    wire("canbtn", [this]() {
        clearFields();
        focusButton("newbtn");
    });
    wire("edtbtn", [this]() { grid_->setFocus(Qt::OtherFocusReason); });
    wire("delbtn", [this]() { removeCurrent(); });
    wire("savbtn", [this]() { save(); });
    wire("clsbtn", [this]() { close(); });
}

void InitialBalanceScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    reload();
    clearFields();
    focusButton("newbtn");
}

void InitialBalanceScreen::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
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

void InitialBalanceScreen::focusButton(const char* name) {
    findChild<QPushButton*>(name)->setFocus(Qt::OtherFocusReason);
}

void InitialBalanceScreen::reload() {
    try {
        rows_ = service_.list();
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return;
    }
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
    for (const char* n : {"hy01", "hy02", "hy03", "hy04", "hy05", "hy06"}) edit(n)->clear();
}

void InitialBalanceScreen::copyRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    const char* names[] = {"hy01", "hy02", "hy03", "hy04", "hy05", "hy06"};
    for (int c = 0; c < 6; ++c) edit(names[c])->setText(grid_->item(row, c)->text());
}

void InitialBalanceScreen::save() {
    const InitialBalanceEntry entry{context_.session.cur_saup, edit("hy01")->text().trimmed(),
                                    edit("hy03")->text().trimmed(), edit("hy05")->displayText(),
                                    edit("hy06")->text()};
    MasterOutcome o;
    try {
        o = service_.save(entry, [this](const QString& q) { return context_.prompter.confirm(q); });
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return;
    }
    if (o.status == MasterOutcome::Status::Refused) context_.prompter.inform(o.message);
    if (!o.ok()) return;
    reload();
    clearFields();
    focusButton("newbtn");
}

void InitialBalanceScreen::removeCurrent() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= int(rows_.size())) return;
    const InitialBalance b = rows_[row];
    MasterOutcome o;
    try {
        o = service_.remove(b.grcd, b.code, b.ilja,
                            [this](const QString& q) { return context_.prompter.confirm(q); });
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return;
    }
    if (o.status == MasterOutcome::Status::Cancelled) return;
    // A row another clerk deleted meanwhile is reported, and the list shows what is stored.
    if (o.status == MasterOutcome::Status::Refused) context_.prompter.inform(o.message);
    reload();
    clearFields();
}

}  // namespace mixdesk
