/*
 * Edits the iso table row by row through IsoRepository. rows_ holds every row read by reload,
 * current_ indexes the row in the fields, and state_ is Browse, Edit or Insert. Typing, the grid
 * and the navigator buttons all go through post, which checks and saves pending field values and
 * then reloads. So moving, inserting or refreshing first commits the form, or stays put when that
 * fails. Grid selections made by the code are wrapped in QSignalBlocker so they never re-enter
 * moveTo.
 */
#include "app/iso_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "app/upper_case.h"
#include "core/database.h"
#include "ui/entry_keys.h"
#include "ui/messages.h"
#include "ui/prompter.h"

namespace mixdesk {

IsoScreen::IsoScreen(ScreenContext& ctx)
    : QDialog(ctx.parent), repo_(ctx.db), prompter_(ctx.prompter) {
    setObjectName("TISO_F");
    setWindowTitle(QStringLiteral("ISO 문서 양식 번호"));
    resize(398, 420);

    code_ = new QLineEdit(this);
    code_->setObjectName("DBEdit1");
    code_->setMaxLength(10);
    name_ = new QLineEdit(this);
    name_->setObjectName("DBEdit2");
    name_->setMaxLength(50);
    num_ = new QLineEdit(this);
    num_->setObjectName("DBEdit3");
    num_->setMaxLength(50);
    keepUpperCase(num_);
    // textEdited fires only for user typing, not for the setText calls in display, so redisplaying
    // a row leaves the state in Browse.
    for (QLineEdit* e : {code_, name_, num_})
        connect(e, &QLineEdit::textEdited, this, &IsoScreen::edited);

    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName("xDBGrid1");
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("코드"), QStringLiteral("문서명"), QStringLiteral("문서번호")});
    const int widths[] = {34, 184, 94};
    for (int c = 0; c < 3; ++c) grid_->setColumnWidth(c, widths[c]);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                // A click on the row already shown is ignored; any other row goes through moveTo,
                // so pending edits are posted before the selection changes.
                if (row != previous && row != current_) moveTo(row);
            });

    navigator_ = new QWidget(this);
    navigator_->setObjectName("DBNavigator1");
    auto* nav = new QHBoxLayout(navigator_);
    nav->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* name;
        const char* glyph;
        const char* tip;
        std::function<void()> action;
    } buttons[] = {
        {"nbFirst", "|◀", "처음", [this] { moveTo(0); }},
        {"nbPrior", "◀", "이전", [this] { moveTo(current_ - 1); }},
        {"nbNext", "▶", "다음", [this] { moveTo(current_ + 1); }},
        {"nbLast", "▶|", "마지막", [this] { moveTo(int(rows_.size()) - 1); }},
        {"nbInsert", "+", "추가", [this] { insertRow(); }},
        {"nbDelete", "−", "삭제", [this] { deleteRow(); }},
        {"nbEdit", "▲", "수정",
         [this] {
             // With no row shown there is nothing to edit, so the button only puts the cursor in
             // the code field.
             if (current_ >= 0) state_ = State::Edit;
             code_->setFocus();
         }},
        {"nbPost", "✓", "저장", [this] { post(); }},
        {"nbCancel", "✗", "취소", [this] { cancel(); }},
        {"nbRefresh", "⟳", "새로 읽기",
         [this] {
             // Refresh commits first; if posting fails the pending values stay on screen,
             // otherwise the table is reread and the row with the same code is selected again.
             if (post()) reload(current_ >= 0 ? rows_[current_].code : QString());
         }},
    };
    for (const auto& b : buttons) {
        auto* t = new QToolButton(navigator_);
        t->setObjectName(b.name);
        t->setText(QString::fromUtf8(b.glyph));
        t->setToolTip(QString::fromUtf8(b.tip));
        connect(t, &QToolButton::clicked, this, b.action);
        nav->addWidget(t);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("문서코드"), this), 0, 0);
    layout->addWidget(code_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("문서명"), this), 1, 0);
    layout->addWidget(name_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("문서번호"), this), 2, 0);
    layout->addWidget(num_, 2, 1);
    layout->addWidget(grid_, 3, 0, 1, 2);
    layout->addWidget(navigator_, 4, 0, 1, 2);
    installEntryKeys(this);
    reload();
}

QToolButton* IsoScreen::navigatorButton(const QString& name) const {
    return navigator_->findChild<QToolButton*>(name);
}

void IsoScreen::reload(const QString& selectCode) {
    rows_ = repo_.all();
    const QSignalBlocker block(grid_);
    grid_->setRowCount(int(rows_.size()));
    // The first row is shown unless selectCode matches one; an empty table leaves -1, which
    // display turns into empty fields.
    int select = rows_.empty() ? -1 : 0;
    for (int r = 0; r < int(rows_.size()); ++r) {
        const IsoRow& row = rows_[r];
        const QString cells[] = {row.code, row.name, row.num};
        for (int c = 0; c < 3; ++c) grid_->setItem(r, c, new QTableWidgetItem(cells[c]));
        if (row.code == selectCode) select = r;
    }
    // Field values not yet posted are dropped here, so callers that must keep them post first.
    state_ = State::Browse;
    display(select);
}

void IsoScreen::display(int row) {
    current_ = row;
    const bool has = row >= 0 && row < int(rows_.size());
    code_->setText(has ? rows_[row].code : QString());
    name_->setText(has ? rows_[row].name : QString());
    num_->setText(has ? rows_[row].num : QString());
    const QSignalBlocker block(grid_);
    if (has) grid_->selectRow(row);
}

void IsoScreen::moveTo(int row) {
    if (rows_.empty()) return;
    // Navigator targets are clamped: with 5 rows, Next on row 4 asks for 5 and stays on 4, and
    // Prior on row 0 asks for -1 and stays on 0.
    row = std::clamp(row, 0, int(rows_.size()) - 1);
    if (!post()) {
        const QSignalBlocker block(grid_);
        // A failed post keeps the form on the current row, so the grid selection is put back on
        // it.
        if (current_ >= 0) grid_->selectRow(current_);
        return;
    }
    display(row);
}

void IsoScreen::edited() {
    if (state_ == State::Browse) state_ = current_ >= 0 ? State::Edit : State::Insert;
}

bool IsoScreen::post() {
    if (state_ == State::Browse) return true;
    // Only the code is trimmed; name and number are saved as typed.
    const IsoRow row{code_->text().trimmed(), name_->text(), num_->text()};
    const QString original = state_ == State::Edit ? rows_[current_].code : QString();
    if (row.code.isEmpty()) {
        prompter_.inform(msg::EnterCode);
        code_->setFocus();
        return false;
    }
    try {
        // original is the code the edited row was read with and empty for an insert, so an edit
        // that keeps its code skips the duplicate check while an insert always makes it.
        if (row.code != original && repo_.exists(row.code)) {
            prompter_.inform(msg::DuplicateOnSave);
            code_->setFocus();
            return false;
        }
        repo_.save(row, original);
    } catch (const DbError& e) {
        prompter_.error(e.userMessage());
        return false;
    }
    // Reloading selects the saved code, so the row stays shown even if its position in the reread
    // list changed.
    reload(row.code);
    return true;
}

void IsoScreen::cancel() {
    // After an insert that was never posted, current_ is still the row shown before it, so that
    // row reappears.
    state_ = State::Browse;
    display(current_);
}

void IsoScreen::insertRow() {
    // current_ is left unchanged, so cancel returns to the row that was shown.
    if (!post()) return;
    state_ = State::Insert;
    code_->clear();
    name_->clear();
    num_->clear();
    code_->setFocus();
}

void IsoScreen::deleteRow() {
    if (state_ != State::Browse || current_ < 0) return;
    if (!prompter_.confirm(msg::AskDelete)) return;
    try {
        repo_.remove(rows_[current_].code);
    } catch (const DbError& e) {
        prompter_.error(e.userMessage());
        return;
    }
    const int next = current_;
    reload();
    // The same index is shown again, clamped to the new last row: deleting index 1 of 5 shows the
    // row that followed it, deleting index 4 of 5 shows index 3.
    if (!rows_.empty()) display(std::min(next, int(rows_.size()) - 1));
}

}  // namespace mixdesk
