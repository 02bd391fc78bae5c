/*
 * Runs a generic list-and-detail entry dialog from an EntrySpec. build() lays out a button bar, an
 * optional search bar, a list backed by EntryListModel and a grid of detail controls made from the
 * spec's fields; controls_ pairs each field with its control. In browse mode, selecting a row
 * fetches the stored row through services.loadRow and shows it in the fields. startNew(),
 * startEdit() and deleteSelected() change the mode and unlock the fields, or remove the row, and
 * save() merges the typed values, checks them and calls services.save. afterDone() brings
 * everything back to browse. Every service call goes through runGuarded(), so a failing call ends
 * the action without changing the screen.
 */
#include "ui/entry_screen.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/codes.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/formats.h"
#include "ui/guarded.h"
#include "ui/number_input.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/screen_registry.h"
#include "ui/status_bar.h"

namespace mixdesk {

// The list of an entry screen: records shown through the declared columns.
class EntryListModel : public QAbstractTableModel {
public:
    // The columns are taken by value and kept for the model's life; the model starts with no rows.
    EntryListModel(std::vector<EntryColumn> columns, QObject* parent)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}
    // A full reset, so attached views drop their selection and current index along with the old
    // rows.
    void setRows(std::vector<Record> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Record>& rows() const { return rows_; }
    // A flat table: any valid parent is a child query and gets 0.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const EntryColumn& c = columns_[index.column()];
        const QVariant v = rows_[index.row()].value(c.column);
        return c.format.isEmpty() ? v.toString() : report::formatNumber(v.toDouble(), c.format);
    }
    // Only horizontal titles are given; the vertical header is hidden in build().
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return columns_[section].title;
    }

private:
    std::vector<EntryColumn> columns_;
    std::vector<Record> rows_;
};

namespace {
bool isCode(const EntryField& f) {
    return f.type == EntryField::Type::LetterCode || f.type == EntryField::Type::DigitCode;
}

// Decimals come from the field's format. The same rule serves both the Enter check and the check
// in save(), so both refuse the same texts.
NumberRule numberRule(const EntryField& f) {
    return {f.label, formatDecimals(f.format), f.negative};
}
}  // namespace

namespace {
// The common part of the factories below; every other member keeps its default.
EntryField makeField(QString name, QString label, QString column, EntryField::Type type) {
    EntryField f;
    f.name = std::move(name);
    f.label = std::move(label);
    f.column = std::move(column);
    f.type = type;
    return f;
}
}  // namespace

EntryField EntryField::text(QString name, QString label, QString column, int maxLength) {
    EntryField f = makeField(std::move(name), std::move(label), std::move(column), Type::Text);
    f.maxLength = maxLength;
    return f;
}

EntryField EntryField::letterCode(QString name, QString label, QString column, int maxLength,
                                  bool key) {
    EntryField f =
        makeField(std::move(name), std::move(label), std::move(column), Type::LetterCode);
    f.maxLength = maxLength;
    f.key = key;
    return f;
}

// maxLength equals the width, so a code can never be typed longer than the width it is padded to.
EntryField EntryField::digitCode(QString name, QString label, QString column, int width, bool key) {
    EntryField f = makeField(std::move(name), std::move(label), std::move(column), Type::DigitCode);
    f.width = width;
    f.maxLength = width;
    f.key = key;
    return f;
}

EntryField EntryField::choice(QString name, QString label, QString column, QStringList items,
                              QStringList values) {
    EntryField f = makeField(std::move(name), std::move(label), std::move(column), Type::Choice);
    f.items = std::move(items);
    f.values = std::move(values);
    return f;
}

EntryField EntryField::date(QString name, QString label, QString column) {
    return makeField(std::move(name), std::move(label), std::move(column), Type::Date);
}

EntryField EntryField::number(QString name, QString label, QString column, QString format) {
    EntryField f = makeField(std::move(name), std::move(label), std::move(column), Type::Number);
    f.format = std::move(format);
    return f;
}

// build() runs here, so every control exists before the first show; rows are first loaded by
// activate() on showEvent.
EntryScreen::EntryScreen(ScreenContext& context, EntrySpec spec)
    : QDialog(context.parent),
      db_(context.db),
      prompter_(context.prompter),
      session_(context.session),
      settings_(context.settings),
      spec_(std::move(spec)) {
    build();
}

EntryScreen::~EntryScreen() = default;

void EntryScreen::build() {
    setObjectName(spec_.objectName);
    setWindowTitle(spec_.windowTitle);
    auto* root = new QVBoxLayout(this);

    buttonBar_ = new QHBoxLayout;
    if (!spec_.title.isEmpty()) {
        auto* title = new QLabel(spec_.title, this);
        title->setObjectName("title_label");
        QFont f = title->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.4);
        title->setFont(f);
        buttonBar_->addWidget(title);
    }
    // autoDefault is off, so Enter never presses a bar button through the dialog; Enter belongs to
    // the entry keys.
    for (const auto& [name, caption] : spec_.buttons) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumSize(45, 40);
        b->setAutoDefault(false);
        buttonBar_->addWidget(b);
    }
    // A panel is built even when spec_.password is empty, but onSelectedRow() asks it only when a
    // password is set.
    password_ = new PasswordPanel(
        db_, prompter_, this, spec_.password.isEmpty() ? QStringLiteral("610") : spec_.password);
    buttonBar_->addWidget(password_);
    buttonBar_->addStretch(1);
    root->addLayout(buttonBar_);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    if (spec_.search) {
        auto* bar = new QHBoxLayout;
        findEdit_ = new QLineEdit(this);
        findEdit_->setObjectName("find_edit");
        auto* findButton = new QPushButton(QStringLiteral("검색"), this);
        findButton->setObjectName("find_btn");
        findButton->setAutoDefault(false);
        bar->addWidget(findEdit_, 1);
        bar->addWidget(findButton);
        left->addLayout(bar);
        // The request is stored, so reload() repeats the same search after a save or delete; focus
        // then goes to the list.
        auto runSearch = [this]() {
            listRequest_ = {findEdit_->text(), true};
            loadList(listRequest_);
            list_->setFocus(Qt::OtherFocusReason);
        };
        connect(findButton, &QPushButton::clicked, this, runSearch);
        // Stay, because runSearch has already moved the focus to the list.
        setEnterAction(findEdit_, [runSearch]() {
            runSearch();
            return EnterOutcome::Stay;
        });
    }
    list_ = new QTableView(this);
    list_->setObjectName(spec_.listName);
    model_ = new EntryListModel(spec_.columns, this);
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(20);
    list_->horizontalHeader()->setStretchLastSection(true);
    // Titles react to clicks only on screens that sort by title.
    list_->horizontalHeader()->setSectionsClickable(spec_.sortByTitle);
    left->addWidget(list_, 1);
    body->addLayout(left, 2);
    // A row becomes the shown row when it is selected (click, arrow keys, or by program);
    // a click on the shown row shows it again.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this]() { showSelected(); });
    connect(list_, &QTableView::clicked, this, [this]() { showSelected(); });
    if (spec_.sortByTitle) {
        // A title click lists every row again in that order; a search before it is dropped.
        connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
            // The request is kept for reload(). Example: a click on column 0 requests {empty,
            // false}, a click on column 2 requests {empty, true}.
            listRequest_ = {QString(), c != 0};
            if (findEdit_) findEdit_->clear();
            loadList(listRequest_);
        });
    }

    detail_ = new QWidget(this);
    detail_->setObjectName("detail_panel");
    detailLayout_ = new QGridLayout(detail_);
    int row = 0;
    // Each field takes the next grid row; the row after the last one stretches, so the fields stay
    // at the top.
    for (const EntryField& f : spec_.fields) buildField(f, row++);
    // Lookups are wired once every field exists: the name field may come after the code.
    for (const auto& [f, w] : controls_)
        if (f->lookup)
            if (auto* e = qobject_cast<QLineEdit*>(w))
                installLookupField(e, lineEdit(f->lookupName), db_, prompter_, *f->lookup);
    detailLayout_->setRowStretch(row, 1);
    body->addWidget(detail_, 3);
    root->addLayout(body, 1);

    // The status bar is optional, and every later use of status_ checks it for null.
    if (spec_.statusBar) {
        status_ = new EntryStatusBar(session_, settings_.pictureFolder(), this);
        root->addWidget(status_);
    }

    // Buttons that the spec does not list are skipped, because button() returns null for them.
    auto wire = [this](const char* name, auto slot) {
        if (QPushButton* b = button(name)) connect(b, &QPushButton::clicked, this, slot);
    };
    wire("newbtn", [this]() { startNew(); });
    wire("edtbtn", [this]() { startEdit(); });
    wire("delbtn", [this]() { deleteSelected(); });
    wire("fndbtn", [this]() { find(); });
    wire("savbtn", [this]() { save(); });
    wire("canbtn", [this]() { cancel(); });
    wire("prnbtn", [this]() { print(); });
    wire("hlpbtn", [this]() { helpButton(); });
    wire("clsbtn", [this]() { close(); });

    clearFields();
    enableFields(false);
    applyButtons();
}

// The label goes in column 0 and the control in column 1. controls_ keeps &f, a pointer into
// spec_.fields, so that vector must not grow or shrink after build().
void EntryScreen::buildField(const EntryField& f, int row) {
    if (!f.label.isEmpty()) detailLayout_->addWidget(new QLabel(f.label, detail_), row, 0);
    QWidget* control = nullptr;
    switch (f.type) {
        case EntryField::Type::Choice:
        case EntryField::Type::EditChoice: {
            auto* c = new QComboBox(detail_);
            c->addItems(f.items);
            c->setEditable(f.type == EntryField::Type::EditChoice);
            // A length limit applies to editable combos only; a plain choice cannot be typed into.
            if (c->isEditable() && f.maxLength > 0) c->lineEdit()->setMaxLength(f.maxLength);
            control = c;
            break;
        }
        case EntryField::Type::Date: {
            auto* d = new QDateEdit(detail_);
            d->setDisplayFormat("yyyy-MM-dd");
            d->setCalendarPopup(true);
            control = d;
            break;
        }
        // Text, code and number fields are all line edits; the static_casts in values(),
        // setValues(), padCodes() and numbersValid() rely on this.
        default: {
            auto* e = new QLineEdit(detail_);
            if (f.maxLength > 0) e->setMaxLength(f.maxLength);
            if (!f.mask.isEmpty()) e->setInputMask(f.mask);
            if (f.type == EntryField::Type::Number) e->setAlignment(Qt::AlignRight);
            control = e;
            break;
        }
    }
    control->setObjectName(f.name);
    detailLayout_->addWidget(control, row, 1);
    controls_.emplace_back(&f, control);

    if (isCode(f)) {
        CodeField options;
        options.chars = f.type == EntryField::Type::DigitCode ? CodeField::Chars::Digits
                                                              : CodeField::Chars::Letters;
        options.width = f.width;
        options.advanceOnLetter = f.advanceOnLetter;
        if (!f.emptyMessage.isEmpty()) options.emptyMessage = f.emptyMessage;
        options.then = f.onEnter;
        // Only key fields get a `taken` check.
        if (f.key) {
            const QString column = f.column;
            // This acts only in 등록. The current values with the candidate code put in are looked
            // up only once every key column is filled. Example: with keys A and B, Enter on A
            // while B is empty gives false, and Enter on B looks up {A,B}. A failing lookup leaves
            // `exists` false, so the code is accepted.
            options.taken = [this, column](const QString& code) {
                if (mode_ != ModeNew || !spec_.services.loadRow) return false;
                Record r = values();
                r[column] = code;
                if (!keysFilled(r)) return false;
                bool exists = false;
                runGuarded([&]() { exists = spec_.services.loadRow(r).has_value(); });
                return exists;
            };
        }
        installCodeField(static_cast<QLineEdit*>(control), prompter_, options);
    } else if (f.type == EntryField::Type::Number) {
        // A number that is none is refused at once; the field's own action runs on a good one.
        auto* e = static_cast<QLineEdit*>(control);
        const NumberRule rule = numberRule(f);
        const EnterAction then = f.onEnter;
        // A non-empty refusal is shown and the focus stays; otherwise the field's own action
        // decides, or the focus moves on.
        setEnterAction(control, [this, e, rule, then]() {
            const QString refusal = numberRefusal(e->text(), rule);
            if (!refusal.isEmpty()) {
                prompter_.inform(refusal);
                return EnterOutcome::Stay;
            }
            return then ? then() : EnterOutcome::MoveOn;
        });
    } else if (f.onEnter) {
        setEnterAction(control, f.onEnter);
    } else {
        installEntryKeys(control);
    }
}

// Both a selection and a valid current index are needed; selectedRow() reads the current index.
bool EntryScreen::hasSelection() const {
    return list_->selectionModel()->hasSelection() && list_->currentIndex().isValid();
}

// Declared fields are searched first by name; after that any child with that object name is
// returned, such as a button or the search edit.
QWidget* EntryScreen::field(const QString& name) const {
    for (const auto& [f, w] : controls_)
        if (f->name == name) return w;
    return findChild<QWidget*>(name);
}

QLineEdit* EntryScreen::lineEdit(const QString& name) const {
    return qobject_cast<QLineEdit*>(field(name));
}

QComboBox* EntryScreen::combo(const QString& name) const {
    return qobject_cast<QComboBox*>(field(name));
}

QPushButton* EntryScreen::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// Fields without a column are skipped; each kind of control is read in its own way.
Record EntryScreen::values() const {
    Record r;
    for (const auto& [f, w] : controls_) {
        if (f->column.isEmpty()) continue;
        switch (f->type) {
            case EntryField::Type::Choice: {
                auto* c = static_cast<QComboBox*>(w);
                const int i = c->currentIndex();
                // Example: with items {"Yes","No"}, values {"Y","N"} and index 1, the result is
                // "N"; with no values list it is "No".
                r[f->column] = i >= 0 && i < f->values.size() ? f->values[i] : c->currentText();
                break;
            }
            case EntryField::Type::EditChoice:
                r[f->column] = static_cast<QComboBox*>(w)->currentText();
                break;
            case EntryField::Type::Date:
                // Dates travel as yyyy-MM-dd text, the form that setValues(), text() and setText()
                // parse back.
                r[f->column] = static_cast<QDateEdit*>(w)->date().toString("yyyy-MM-dd");
                break;
            case EntryField::Type::Number: {
                // Only a refused text (which save() never lets through) has no value.
                const auto v = parseNumber(static_cast<QLineEdit*>(w)->text());
                r[f->column] = v ? QVariant(v->toDouble()) : QVariant();
                break;
            }
            default: {
                auto* e = static_cast<QLineEdit*>(w);
                // A masked field with nothing typed is empty, not its mask's literals.
                const QString t = e->text();
                // Only a masked field counts as blank, and only when its text holds nothing but
                // the mask's separators; any letter or digit keeps the whole text, separators
                // included.
                const bool blank =
                    !e->inputMask().isEmpty() &&
                    std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); });
                r[f->column] = blank ? QString() : t;
                break;
            }
        }
    }
    return r;
}

// Only columns present in `row` are written, so a partial row leaves the other fields as they
// were.
void EntryScreen::setValues(const Record& row) {
    for (const auto& [f, w] : controls_) {
        if (f->column.isEmpty() || !row.contains(f->column)) continue;
        const QVariant v = row.value(f->column);
        switch (f->type) {
            case EntryField::Type::Choice: {
                auto* c = static_cast<QComboBox*>(w);
                const QString text = v.toString();
                // The text is looked up in values when values are given, otherwise in items. A
                // miss gives -1, which leaves the combo with no current item, and values() then
                // reports its current text.
                const int i =
                    f->values.isEmpty() ? f->items.indexOf(text) : f->values.indexOf(text);
                c->setCurrentIndex(i);
                break;
            }
            case EntryField::Type::EditChoice:
                static_cast<QComboBox*>(w)->setCurrentText(v.toString());
                break;
            case EntryField::Type::Date:
                static_cast<QDateEdit*>(w)->setDate(QDate::fromString(v.toString(), "yyyy-MM-dd"));
                break;
            case EntryField::Type::Number:
                // An empty stored value shows as blank rather than as a formatted zero.
                static_cast<QLineEdit*>(w)->setText(
                    v.toString().isEmpty() ? QString()
                                           : report::formatNumber(v.toDouble(), f->format));
                break;
            case EntryField::Type::DigitCode: {
                // Stored codes are trimmed and padded to the field's width, the same padding that
                // padCodes() applies before a save.
                const QString t = v.toString().trimmed();
                static_cast<QLineEdit*>(w)->setText(
                    f->width > 0 && !t.isEmpty() ? codes::zero_pad(t, f->width) : t);
                break;
            }
            default:
                static_cast<QLineEdit*>(w)->setText(v.toString());
                break;
        }
    }
}

// Reads any control by name. Dates come back as yyyy-MM-dd, and an unknown name or control kind
// gives an empty string.
QString EntryScreen::text(const QString& name) const {
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* d = qobject_cast<QDateEdit*>(w)) return d->date().toString("yyyy-MM-dd");
    return {};
}

void EntryScreen::setText(const QString& name, const QString& text) {
    QWidget* w = field(name);
    // For a non-editable combo, text that is not listed gives index -1, which leaves no current
    // item.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->isEditable() ? c->setCurrentText(text) : c->setCurrentIndex(c->findText(text));
    else if (auto* d = qobject_cast<QDateEdit*>(w))
        d->setDate(QDate::fromString(text, "yyyy-MM-dd"));
}

// Returns a copy of the model's record; the bounds check covers a current index left from before a
// reset.
std::optional<Record> EntryScreen::selectedRow() const {
    if (!hasSelection()) return std::nullopt;
    const int r = list_->currentIndex().row();
    if (r < 0 || r >= int(model_->rows().size())) return std::nullopt;
    return model_->rows()[r];
}

const std::vector<Record>& EntryScreen::rows() const {
    return model_->rows();
}

// Only the first show resets and loads; later shows keep the screen's state.
void EntryScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) activate();
}

// Keys no field took go to handleScreenKey() first; QDialog, with its Enter and Esc handling, sees
// only the keys that stay unhandled.
void EntryScreen::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

// An empty request lists every row; the browse text is set here because setMode() puts no text on
// the status bar for browse.
void EntryScreen::activate() {
    activated_ = true;
    clearFields();
    enableFields(false);
    setMode(ModeBrowse);
    listRequest_ = {};
    loadList(listRequest_);
    if (status_) status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
    list_->setFocus(Qt::OtherFocusReason);
    announceMode();
}

void EntryScreen::reload() {
    loadList(listRequest_);
}

// Without a list service nothing happens, and a failed load keeps the old rows. Clearing the
// selection does not clear the fields, and the buttons are reapplied because several depend on the
// selection.
void EntryScreen::loadList(const ListRequest& request) {
    if (!spec_.services.loadList) return;
    std::vector<Record> rows;
    if (!runGuarded([&]() { rows = spec_.services.loadList(request); })) return;
    model_->setRows(std::move(rows));
    list_->selectionModel()->clear();
    applyButtons();
}

// The row from loadRow is preferred over the list's copy. When loadRow finds nothing the list row
// is shown, and a failing lookup leaves the fields untouched.
void EntryScreen::showSelected() {
    // While a row is being typed or changed the fields belong to the clerk.
    if (mode_ != ModeBrowse) return;
    std::optional<Record> row = selectedRow();
    if (!row) return;
    if (spec_.services.loadRow) {
        std::optional<Record> stored;
        if (!runGuarded([&]() { stored = spec_.services.loadRow(*row); })) return;
        if (stored) row = std::move(stored);
    }
    shown_ = *row;
    setValues(shown_);
    rowShown(shown_);
    applyButtons();
}

// In 수정 the list stays usable only with listInEdit, and even then a selection shows nothing,
// because showSelected() acts only in browse. Cancel also works in browse with a selection, where
// it clears the shown row.
void EntryScreen::applyButtons() {
    const bool selected = mode_ == ModeBrowse && hasSelection();
    const bool browse = mode_ == ModeBrowse;
    const bool listOn = browse || (mode_ == ModeEdit && spec_.listInEdit);
    auto set = [this](const char* name, bool on) {
        if (QPushButton* b = button(name)) b->setEnabled(on);
    };
    list_->setEnabled(listOn);
    if (findEdit_) findEdit_->setEnabled(listOn);
    if (QPushButton* b = button("find_btn")) b->setEnabled(listOn);
    set("newbtn", browse);
    set("edtbtn", selected);
    set("delbtn", selected);
    set("prnbtn", selected);
    set("fndbtn", browse);
    set("savbtn", !browse);
    set("canbtn", !browse || selected);
}

// Only modes other than browse are shown on the status bar; callers set the browse text
// themselves.
void EntryScreen::setMode(int mode) {
    mode_ = mode;
    applyButtons();
    if (status_ && mode != ModeBrowse) status_->showMode(mode);
}

void EntryScreen::announceMode() {
    enteredMode(mode_);
    emit modeChanged(mode_);
}

// isVisibleTo(this) skips fields the screen has hidden, even before the dialog itself is shown.
QWidget* EntryScreen::firstEnabledField() const {
    for (const auto& [f, w] : controls_)
        if (w->isEnabled() && w->isVisibleTo(const_cast<EntryScreen*>(this))) return w;
    return nullptr;
}

// This reads mode_, so the mode must be set first: key fields stay locked in 수정 and read-only
// fields always stay locked.
void EntryScreen::enableFields(bool on) {
    for (const auto& [f, w] : controls_) {
        const bool lockedKey = f->key && mode_ == ModeEdit;
        w->setEnabled(on && !f->readOnly && !lockedKey);
    }
}

// Each control gets its default value. A plain combo falls back to its first item when the default
// is absent or not listed, and a date falls back to today. Line edits get the default as text,
// with numbers formatted, and an unset default gives an empty line edit. The shown row is
// forgotten and the cleared() hook runs last.
void EntryScreen::clearFields() {
    for (const auto& [f, w] : controls_) {
        const QVariant d = f->defaultValue;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->isEditable())
                c->setCurrentText(d.toString());
            else
                c->setCurrentIndex(d.isValid() ? std::max(0, c->findText(d.toString())) : 0);
        } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
            const QDate given = QDate::fromString(d.toString(), "yyyy-MM-dd");
            date->setDate(given.isValid() ? given : QDate::currentDate());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(d.isValid() && f->type == EntryField::Type::Number
                           ? report::formatNumber(d.toDouble(), f->format)
                           : d.toString());
        }
    }
    shown_.clear();
    cleared();
}

// A key that holds only spaces counts as empty; a screen without key fields always passes.
bool EntryScreen::keysFilled(const Record& row) const {
    for (const auto& [f, w] : controls_)
        if (f->key && row.value(f->column).toString().trimmed().isEmpty()) return false;
    return true;
}

// Digit codes are padded before a save, so a short typed code is checked for duplicates and stored
// in its padded form.
void EntryScreen::padCodes() {
    for (const auto& [f, w] : controls_) {
        if (f->type != EntryField::Type::DigitCode || f->width <= 0) continue;
        auto* e = static_cast<QLineEdit*>(w);
        if (!e->text().trimmed().isEmpty())
            e->setText(codes::zero_pad(e->text().trimmed(), f->width));
    }
}

// The first bad number stops the check with checkNumberField's own message; fields without a
// column are not checked.
bool EntryScreen::numbersValid() {
    for (const auto& [f, w] : controls_) {
        if (f->type != EntryField::Type::Number || f->column.isEmpty()) continue;
        if (!checkNumberField(static_cast<QLineEdit*>(w), prompter_, numberRule(*f))) return false;
    }
    return true;
}

// False means the action failed inside guarded(); every caller then abandons what it was doing.
bool EntryScreen::runGuarded(const std::function<void()>& action) {
    return guarded(prompter_, action);
}

void EntryScreen::startNew() {
    // The selection is cleared while still in browse, so showSelected() finds nothing to show. The
    // mode is set before enableFields(), which reads it. A failed nextCode leaves the numbered
    // field at its default.
    if (mode_ != ModeBrowse) return;
    list_->selectionModel()->clear();
    clearFields();
    setMode(ModeNew);
    enableFields(true);
    if (!spec_.numberedField.isEmpty() && spec_.services.nextCode) {
        QString code;
        if (runGuarded([&]() { code = spec_.services.nextCode(); }))
            setText(spec_.numberedField, code);
    }
    if (QWidget* w = firstEnabledField()) w->setFocus(Qt::OtherFocusReason);
    announceMode();
}

void EntryScreen::startEdit() {
    onSelectedRow(&EntryScreen::grantedEdit);
}

// 수정 and 삭제 act on the selected row, after the supervisor password where the screen asks it.
void EntryScreen::onSelectedRow(void (EntryScreen::*action)()) {
    if (mode_ != ModeBrowse || !hasSelection()) return;
    if (spec_.password.isEmpty())
        (this->*action)();
    else
        password_->request([this, action]() { (this->*action)(); });
}

void EntryScreen::grantedEdit() {
    // The mode comes first, so that enableFields() keeps the key fields locked.
    setMode(ModeEdit);
    enableFields(true);
    if (QWidget* w = firstEnabledField()) w->setFocus(Qt::OtherFocusReason);
    announceMode();
}

void EntryScreen::deleteSelected() {
    onSelectedRow(&EntryScreen::grantedDelete);
}

// Asks the spec's delete question; the row is not used here.
bool EntryScreen::confirmDelete(const Record&) {
    return prompter_.confirm(spec_.deleteQuestion);
}

void EntryScreen::grantedDelete() {
    // The stored row is completed with list columns it lacks, so remove() gets both. The status
    // shows the delete text while asking, goes back to browse on a refusal or a failure, and
    // afterDone() handles success.
    Record row = shown_;
    if (std::optional<Record> listed = selectedRow())
        for (auto it = listed->cbegin(); it != listed->cend(); ++it)
            if (!row.contains(it.key())) row.insert(it.key(), it.value());
    if (status_) status_->setModeText(QString::fromUtf8(msg::ModeDelete));
    if (!confirmDelete(row)) {
        if (status_) status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
        return;
    }
    if (!spec_.services.remove || !runGuarded([&]() { spec_.services.remove(row); })) {
        if (status_) status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
        return;
    }
    afterDone();
    reload();
}

bool EntryScreen::save() {
    // Padding comes before the number check and the merge, so values() reads the padded codes.
    if (mode_ != ModeNew && mode_ != ModeEdit) return false;
    padCodes();
    if (!numbersValid()) return false;
    // An edit keeps the stored row's other columns (and its key) under the typed values.
    Record row = mode_ == ModeEdit ? shown_ : Record();
    const Record typed = values();
    // insert() overwrites, so typed values win over the stored ones.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) row.insert(it.key(), it.value());
    if (!keysFilled(row)) {
        prompter_.inform(spec_.emptyKeyMessage);
        return false;
    }
    if (!checkBeforeSave(row)) return false;
    // A duplicate is checked only in 등록. Key line edits are cleared and the focus returns to the
    // first open field, so the clerk types a new key.
    if (mode_ == ModeNew && spec_.services.loadRow) {
        bool exists = false;
        if (!runGuarded([&]() { exists = spec_.services.loadRow(row).has_value(); })) return false;
        if (exists) {
            prompter_.inform(spec_.duplicateMessage);
            for (const auto& [f, w] : controls_)
                if (f->key)
                    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
            if (QWidget* w = firstEnabledField()) w->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    SaveResult result;
    // A missing save service or a failing call returns false and keeps the mode, so the typed row
    // can be saved again.
    if (!spec_.services.save || !runGuarded([&]() { result = spec_.services.save(row, mode_); }))
        return false;
    // The service may refuse without a message; the screen then stays in its mode silently.
    if (!result.saved) {
        if (!result.message.isEmpty()) prompter_.inform(result.message);
        return false;
    }
    // reload() repeats the last search, so the list keeps the clerk's filter.
    afterDone();
    reload();
    return true;
}

void EntryScreen::cancel() {
    // In browse with a selection, cancelling clears the shown row and the selection.
    if (mode_ == ModeBrowse && !hasSelection()) return;
    afterDone();
}

void EntryScreen::helpButton() {
    if (status_) status_->setModeText(QString::fromUtf8(msg::ModeHelp));
}

void EntryScreen::afterDone() {
    clearFields();
    // mode_ is set before enableFields(), which reads it; setMode() then reapplies the buttons for
    // browse, and the focus goes to the list only if the list is enabled.
    mode_ = ModeBrowse;
    enableFields(false);
    list_->selectionModel()->clear();
    setMode(ModeBrowse);
    if (status_) status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
    if (list_->isEnabled()) list_->setFocus(Qt::OtherFocusReason);
    announceMode();
}

}  // namespace mixdesk
