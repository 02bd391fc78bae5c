/*
 * Implements the shared code lookup. code_find asks LookupService::find; a single hit is returned
 * directly. Otherwise a TP_Formf popup is placed relative to the parent's window, filled through
 * present(), and run modally. A click or Enter in the popup turns the row into a LookupResult
 * through LookupService::accept. Clicking a column title asks the service for re-sorted rows,
 * which replace the model's rows in place. installLookupField ties all this to a code field's
 * Enter action.
 */
#include "ui/code_lookup.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "core/database.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"

namespace mixdesk {

// The popup's list straight over the lookup rows: no copy per cell, so long lists open fast.
class LookupRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Each shown column's position among the row fields is found once per reset, so data() is a
    // plain index lookup. A negative position shows an empty cell.
    void reset(LookupRows rows, std::vector<LookupColumn> columns) {
        beginResetModel();
        rows_ = std::move(rows);
        columns_ = std::move(columns);
        fieldIndex_.clear();
        for (const LookupColumn& c : columns_) fieldIndex_.push_back(rows_.fieldIndex(c.field));
        endResetModel();
    }
    // The columns are kept, but the positions are recomputed because the new rows may order their
    // fields differently.
    void replaceRows(LookupRows rows) { reset(std::move(rows), columns_); }
    const LookupRows& rows() const { return rows_; }
    int rowCount(const QModelIndex& p = {}) const override {
        // A flat table: only the invisible root has rows or columns.
        return p.isValid() ? 0 : rows_.size();
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const int f = fieldIndex_[index.column()];
        return f < 0 ? QVariant() : rows_.rows[index.row()][f];
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return columns_[section].title;
    }

private:
    LookupRows rows_;
    std::vector<LookupColumn> columns_;
    std::vector<int> fieldIndex_;
};

TP_Formf::TP_Formf(LookupService& service, Prompter& prompter, QWidget* parent)
    : QDialog(parent), service_(service), prompter_(prompter) {
    setObjectName("TP_Formf");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableView(this);
    grid_->setObjectName("Grd_pan");
    model_ = new LookupRowsModel(this);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    // 굴림 where the plant has it, else the program's Korean fonts.
    const QStringList families = {"Gulim", "NanumGothic", "Noto Sans CJK KR"};
    QFont body;
    body.setFamilies(families);
    body.setPixelSize(13);
    grid_->setFont(body);
    QFont title;
    title.setFamilies(families);
    title.setPixelSize(12);
    title.setBold(true);
    grid_->horizontalHeader()->setFont(title);
    // The filter catches Enter on the grid before the table view handles it.
    grid_->installEventFilter(this);
    layout->addWidget(grid_);
    // A single click accepts at once, not a double click.
    connect(grid_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { acceptRow(index.row()); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { resortBy(column); });
}

TP_Formf::~TP_Formf() = default;

const LookupRows& TP_Formf::rows() const {
    return model_->rows();
}

void TP_Formf::present(const LookupRequest& request, LookupOutcome outcome) {
    request_ = request;
    // The columns are copied before the outcome is moved into the model, because resortBy needs
    // their field names.
    columns_ = outcome.columns;
    // Cleared so a choice from an earlier presentation is never reported for this one.
    result_ = {};
    setWindowTitle(outcome.caption);
    model_->reset(std::move(outcome.rows), std::move(outcome.columns));
    // The first row is made current so Enter can accept straight away.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
    grid_->setFocus(Qt::OtherFocusReason);
}

bool TP_Formf::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (grid_->currentIndex().isValid()) acceptRow(grid_->currentIndex().row());
            // Enter is consumed even with no current row, so it never reaches the dialog's default
            // button handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TP_Formf::acceptRow(int row) {
    // Guards against indices from a model that was reset after the event was queued.
    if (row < 0 || row >= model_->rowCount()) return;
    result_ = LookupService::accept(request_.kind, model_->rows(), row);
    accept();
}

void TP_Formf::resortBy(int column) {
    // The rows are fetched again from the service for the clicked column's field. On a database
    // error the message is shown and the current list stays as it was.
    if (column < 0 || column >= int(columns_.size())) return;
    try {
        LookupRows rows = service_.resorted(request_, columns_[column].field);
        if (rows.fields.isEmpty()) return;  // this kind does not re-sort
        model_->replaceRows(std::move(rows));
        // After a re-sort the first row becomes current again.
        if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
    } catch (const DbError& e) {
        prompter_.error(e.userMessage());
    }
}

LookupResult code_find(Database& db, Prompter& prompter, const LookupRequest& request,
                       QWidget* parent, QRect rect) {
    // The fallback answer keeps the typed text as code; it is returned on a database error, Esc,
    // or an accepted row that is not found.
    LookupResult kept;
    kept.code = request.text;
    LookupService service(db);
    LookupOutcome outcome;
    try {
        outcome = service.find(request);
    } catch (const DbError& e) {
        prompter.error(e.userMessage());
        return kept;
    }
    if (outcome.single) return outcome.result;
    TP_Formf popup(service, prompter, parent ? parent->window() : nullptr);
    // The rectangle is relative to the parent's window. With the default rect and a window at
    // (100, 50), the popup is placed at (600, 196). Without a parent, the rect is used as given.
    const QPoint origin = parent ? parent->window()->geometry().topLeft() : QPoint();
    popup.setGeometry(rect.translated(origin));
    popup.present(request, std::move(outcome));
    if (popup.exec() == QDialog::Accepted && popup.chosen().found) return popup.chosen();
    return kept;
}

void applyLookup(const LookupResult& result, QLineEdit* codeField, QLineEdit* nameField) {
    if (codeField) codeField->setText(result.code);
    if (result.found && nameField) nameField->setText(result.name);
}

void installLookupField(QLineEdit* codeField, QLineEdit* nameField, Database& db,
                        Prompter& prompter, LookupField options) {
    // Pointers are captured because the action outlives this call; the database and prompter must
    // outlive the code field.
    Database* d = &db;
    Prompter* p = &prompter;
    setEnterAction(codeField, [codeField, nameField, d, p, options]() {
        LookupRequest request;
        request.kind = options.kind;
        request.text = codeField->text();
        // prepare() runs after the typed text is set, so it can add to the request but also change
        // the text.
        if (options.prepare) options.prepare(request);
        const LookupResult result = code_find(*d, *p, request, codeField);
        // The fields are filled before done() runs, so done() sees them updated.
        applyLookup(result, codeField, nameField);
        if (options.done && !options.done(result)) return EnterOutcome::Stay;
        return EnterOutcome::MoveOn;
    });
}

}  // namespace mixdesk
