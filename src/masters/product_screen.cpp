/*
 * Runs the product master screen: top buttons act on whole products, an entry panel of named
 * fields edits one dated row, and two grids show each product's current row above and the chosen
 * product's dated rows below. Field widgets live in name-keyed maps, and the member-pointer tables
 * below tie those names to ProductRow members, so values() and setRow() move a whole row between
 * the fields and a ProductRow. mode_ gates every button action, and each action that succeeds
 * returns to Browse and reloads through loadUpper, which also reloads the lower grid. activate
 * runs on first show and again on cancel, resetting fields, buttons and lists.
 */
#include "masters/product_screen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "masters/product_code_book.h"
#include "masters/product_list_dialog.h"
#include "masters/product_search_dialog.h"
#include "report/formats.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/messages.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"
#include "ui/status_bar.h"

namespace mixdesk {

namespace {

// Asked before a whole product is deleted; deleteRow asks the generic msg::AskDelete instead.
constexpr const char* kAskDeleteProduct =
    "모든 판매, 수주, 출하 자료가 삭제됩니다. \r삭제하겠습니까?";
// The 보 button puts kAirCommon into 공기량 and the 고 button puts kAirHigh there; both also put
// kChloride into 염화물함량.
constexpr const char* kAirCommon = "4.5 ± 1.5%";
constexpr const char* kAirHigh = "3.5 ± 1.5%";
constexpr const char* kChloride = "0.30kg/㎥이하";

// The quantity slots of the mix: object name prefix, member.
struct MixGroup {
    // Six slots per group, named prefix plus 1 to 6 and stored in the array member by the same
    // index.
    const char* prefix;
    std::array<double, 6> ProductRow::*member;
};
// buildPanel lays these four groups out one grid row each, in this order.
const MixGroup kMix[] = {{"C", &ProductRow::cement},
                         {"S", &ProductRow::sand},
                         {"G", &ProductRow::gravel},
                         {"AD", &ProductRow::ad}};

// Plain numbers and scalar fields: object name, member.
const std::pair<const char*, double ProductRow::*> kNumbers[] = {
    {"edt_wc", &ProductRow::wc},          {"edt_sa", &ProductRow::sa},
    {"edt_slg", &ProductRow::slg},        {"W1", &ProductRow::water_1},
    {"W2", &ProductRow::water_2},         {"edt_kdanga", &ProductRow::kwan_danga},
    {"edt_sdanga", &ProductRow::sa_danga}};
// Text fields that values() reads trimmed and setRow() writes back verbatim; edt_code is also
// normalised in values().
const std::pair<const char*, QString ProductRow::*> kTexts[] = {
    {"edt_code", &ProductRow::remi_code},
    {"edt_kind", &ProductRow::kind},
    {"edt_standard", &ProductRow::standard},
    {"edt_num", &ProductRow::gover_num},
    {"edt_gubun", &ProductRow::gubun}};
// Combos read by currentText; edt_ks is the one non-editable combo, so setRow selects it with
// findText instead of setting its text.
const std::pair<const char*, QString ProductRow::*> kChoices[] = {
    {"edt_ks", &ProductRow::rul_ks},       {"cmb_cement1", &ProductRow::cement1},
    {"cmb_cement2", &ProductRow::cement2}, {"cmb_ad1", &ProductRow::ad1},
    {"cmb_ad2", &ProductRow::ad2},         {"cmb_kong", &ProductRow::kong},
    {"cmb_yeom", &ProductRow::yeom}};
// Combos whose items come from the service in fillLists; edt_ks is absent because its two items
// are fixed in buildPanel.
const std::pair<const char*, ProductService::TextList> kLists[] = {
    {"cmb_cement1", ProductService::TextList::Cement1},
    {"cmb_cement2", ProductService::TextList::Cement2},
    {"cmb_ad1", ProductService::TextList::Ad1},
    {"cmb_ad2", ProductService::TextList::Ad2},
    {"cmb_kong", ProductService::TextList::Kong},
    {"cmb_yeom", ProductService::TextList::Yeom}};

// Builds both the object name and the label, e.g. group "S" with i = 2 gives "S3".
QString mixName(const MixGroup& g, int i) {
    return QString("%1%2").arg(g.prefix).arg(i + 1);
}

// Only C1 to C3 are whole numbers; C4 to C6 and every slot of S, G and AD take decimals.
bool wholeSlot(const MixGroup& g, int i) {
    return QString(g.prefix) == "C" && i < 3;
}

// Read-only grid with whole-row single selection, so currentIndex().row() always names one row of
// the model.
QTableView* makeGrid(const QString& name, ProductRowsModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

}  // namespace

ProductScreen::ProductScreen(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      service_(context.db, context.session),
      prompter_(context.prompter) {
    // The object name matches the screen name in the class comment.
    setObjectName("TSIZE_F");
    setWindowTitle("규격 관리");
    auto* root = new QVBoxLayout(this);
    buildButtons(root);
    buildPanel(root);
    buildGrids(root);
    // This screen's status bar leaves the user panel empty.
    Session shown = context.session;
    shown.login_user.clear();
    status_ = new EntryStatusBar(shown, context.settings.pictureFolder(), this);
    root->addWidget(status_);
    // Fields start blank and disabled; grids and lists are only filled by activate on first show.
    clearFields();
    enableFields(false);
    resize(1000, 720);
}

void ProductScreen::buildButtons(QVBoxLayout* root) {
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel("규격 관리", this);
    title->setObjectName("title_label");
    QFont f = title->font();
    f.setBold(true);
    // Title is 1.4 times the default point size.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    bar->addWidget(title);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumSize(45, 40);
        // No auto-default, so Enter doesn't fall to a default button; keyPressEvent clicks the
        // focused one instead.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    // The & gives each button an Alt+digit shortcut, Alt+1 to Alt+7.
    newbtn_ = button("newbtn", "&1.등록");
    delbtn_ = button("delbtn", "&2.삭제");
    fndbtn_ = button("fndbtn", "&3.조회");
    prnbtn_ = button("prnbtn", "&4.출력");
    savbtn_ = button("savbtn", "&5.저장");
    canbtn_ = button("canbtn", "&6.취소");
    clsbtn_ = button("clsbtn", "&7.닫기");
    bar->addStretch(1);
    root->addLayout(bar);
    connect(newbtn_, &QPushButton::clicked, this, &ProductScreen::startNew);
    connect(delbtn_, &QPushButton::clicked, this, &ProductScreen::deleteProduct);
    connect(fndbtn_, &QPushButton::clicked, this, &ProductScreen::find);
    connect(prnbtn_, &QPushButton::clicked, this, &ProductScreen::print);
    // The top 저장 only saves a new product; saveNew returns at once outside NewProduct mode.
    connect(savbtn_, &QPushButton::clicked, this, &ProductScreen::saveNew);
    connect(canbtn_, &QPushButton::clicked, this, &ProductScreen::cancel);
    connect(clsbtn_, &QPushButton::clicked, this, &QDialog::close);
}

QLineEdit* ProductScreen::addNumber(QGridLayout* grid, const QString& name, const QString& label,
                                    int row, int col, bool whole) {
    grid->addWidget(new QLabel(label, panel_), row, col);
    auto* e = new QLineEdit(panel_);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    // Only numbers can be typed, so every amount that reaches the service is one.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(whole ? "[0-9,]{0,12}" : "-?[0-9,]{0,12}(\\.[0-9]{0,4})?"), e));
    // Read back by setRow to pick the same display mask used for the NumberField.
    e->setProperty("whole", whole);
    grid->addWidget(e, row, col + 1);
    // Kept in edits_ too, so enableFields and the arrow-key filter reach number fields as well.
    edits_.insert(name, e);
    // The validator still lets "9,5" through: the kit's rule refuses it instead of reading 95.
    numbers_.insert(name, NumberField(e, prompter_, {label, whole ? 0 : 4, !whole},
                                      whole ? "#,##0" : "#,##0.##"));
    return e;
}

QComboBox* ProductScreen::addChoice(QGridLayout* grid, const QString& name, const QString& label,
                                    int row, int col) {
    grid->addWidget(new QLabel(label, panel_), row, col);
    auto* c = new QComboBox(panel_);
    c->setObjectName(name);
    // Only the KS combo is a fixed list; the others accept typed text, at most 20 characters for
    // 공기량 and 염화물함량 and 30 for the rest.
    c->setEditable(name != "edt_ks");
    if (c->isEditable())
        c->lineEdit()->setMaxLength(name == "cmb_kong" || name == "cmb_yeom" ? 20 : 30);
    grid->addWidget(c, row, col + 1);
    combos_.insert(name, c);
    return c;
}

void ProductScreen::buildPanel(QVBoxLayout* root) {
    panel_ = new QWidget(this);
    panel_->setObjectName("entry_panel");
    auto* g = new QGridLayout(panel_);
    // Plain text field with a length limit, registered in edits_ like the number fields.
    auto addText = [&](const QString& name, const QString& label, int row, int col, int max) {
        g->addWidget(new QLabel(label, panel_), row, col);
        auto* e = new QLineEdit(panel_);
        e->setObjectName(name);
        e->setMaxLength(max);
        g->addWidget(e, row, col + 1);
        edits_.insert(name, e);
        return e;
    };
    // The code field takes four characters, matching the width given to installCodeField below.
    QLineEdit* code = addText("edt_code", "코드", 0, 0, 4);
    g->addWidget(new QLabel("일자", panel_), 0, 2);
    date_ = new QDateEdit(panel_);
    date_->setObjectName("edt_ilja");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    g->addWidget(date_, 0, 3);
    addText("edt_kind", "품명", 0, 4, 10);
    addText("edt_standard", "규격", 0, 6, 10);
    addText("edt_num", "물품번호", 0, 8, 15);
    QComboBox* ks = addChoice(g, "edt_ks", "KS", 0, 10);
    ks->addItems({"KS", "비KS"});
    addNumber(g, "edt_wc", "W/C(%)", 1, 0);
    addNumber(g, "edt_sa", "S/A(%)", 1, 2);
    addNumber(g, "edt_slg", "슬러지  고형분율(%)", 1, 4);
    QLineEdit* gubun = addText("edt_gubun", "구분", 1, 6, 1);
    // 구분 accepts only nothing, 0 or 1.
    gubun->setValidator(new QRegularExpressionValidator(QRegularExpression("[01]?"), gubun));
    addNumber(g, "edt_kdanga", "관급단가", 1, 8);
    addNumber(g, "edt_sdanga", "사급단가", 1, 10);
    int row = 2;
    // Rows 2 to 5 hold the groups C, S, G and AD; slot i has its label at column 2*i and its field
    // at 2*i + 1, so W1 and W2 land on row 6, the choices on row 7 and 염화물함량 on row 8.
    for (const MixGroup& m : kMix) {
        for (int i = 0; i < 6; ++i)
            addNumber(g, mixName(m, i), mixName(m, i), row, 2 * i, wholeSlot(m, i));
        ++row;
    }
    addNumber(g, "W1", "W1", row, 0);
    addNumber(g, "W2", "W2", row, 2);
    ++row;
    addChoice(g, "cmb_cement1", "시멘트1", row, 0);
    addChoice(g, "cmb_cement2", "시멘트2", row, 2);
    addChoice(g, "cmb_ad1", "혼합재료", row, 4);
    addChoice(g, "cmb_ad2", "혼화제", row, 6);
    addChoice(g, "cmb_kong", "공기량", row, 8);
    // 보 and 고 take no focus, so Enter and arrow navigation pass over them.
    bo_ = new QPushButton("보", panel_);
    bo_->setObjectName("bo");
    go_ = new QPushButton("고", panel_);
    go_->setObjectName("go");
    auto* boGo = new QHBoxLayout;
    for (QPushButton* b : {bo_, go_}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumWidth(30);
        boGo->addWidget(b);
    }
    g->addLayout(boGo, row, 10);
    ++row;
    QComboBox* yeom = addChoice(g, "cmb_yeom", "염화물함량", row, 0);
    root->addWidget(panel_);

    // Each button sets 공기량 and 염화물함량 together.
    connect(bo_, &QPushButton::clicked, this, [this]() {
        combos_["cmb_kong"]->setCurrentText(kAirCommon);
        combos_["cmb_yeom"]->setCurrentText(kChloride);
    });
    connect(go_, &QPushButton::clicked, this, [this]() {
        combos_["cmb_kong"]->setCurrentText(kAirHigh);
        combos_["cmb_yeom"]->setCurrentText(kChloride);
    });

    installEntryKeys(panel_);
    CodeField codeOptions;
    codeOptions.width = 4;
    // After a code is accepted, 품명 gets the service's default kind and focus jumps to the date.
    codeOptions.then = [this]() {
        edits_["edt_kind"]->setText(ProductService::kDefaultKind);
        date_->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    };
    installCodeField(code, prompter_, codeOptions);
    // Enter on the last field moves focus to the lower 저장 in AddRow or EditRow and to the top 저장
    // otherwise; a second Enter then clicks it through keyPressEvent.
    setEnterAction(yeom, [this]() {
        QPushButton* next = mode_ == AddRow || mode_ == EditRow ? jeobtn_ : savbtn_;
        next->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
    // Only line edits get the arrow-key filter; combos and the date edit keep their own arrow
    // behaviour.
    for (QLineEdit* e : edits_) e->installEventFilter(this);
}

void ProductScreen::buildGrids(QVBoxLayout* root) {
    // Both grids use the same columns; only their rows differ.
    upperModel_ = new ProductRowsModel(ProductRowsModel::screenColumns(), this);
    upper_ = makeGrid("gridhord", upperModel_, this);
    root->addWidget(upper_, 1);

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    chubtn_ = button("chubtn", "추가");
    subtn_ = button("subtn", "수정");
    sakbtn_ = button("sakbtn", "삭제");
    jeobtn_ = button("jeobtn", "저장");
    undoRow_ = button("BitBtn1", "취소");
    lowerModel_ = new ProductRowsModel(ProductRowsModel::screenColumns(), this);
    lower_ = makeGrid("gridhord1", lowerModel_, this);
    // The navigator steps through the lower grid only.
    bar->addWidget(makeNavigator(lower_, this, "nav_"));
    bar->addStretch(1);
    root->addLayout(bar);
    root->addWidget(lower_, 1);

    connect(chubtn_, &QPushButton::clicked, this, &ProductScreen::startAdd);
    connect(subtn_, &QPushButton::clicked, this, &ProductScreen::startEdit);
    connect(sakbtn_, &QPushButton::clicked, this, &ProductScreen::deleteRow);
    connect(jeobtn_, &QPushButton::clicked, this, &ProductScreen::saveRow);
    connect(undoRow_, &QPushButton::clicked, this, &ProductScreen::cancelRow);
    // Clicking a product above reloads its dated rows below, in any mode.
    connect(upper_, &QTableView::clicked, this, [this]() { loadLower(upperCode()); });
    // The clicked row goes to lowerClicked, which ignores it outside Browse.
    connect(lower_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { lowerClicked(i.row()); });
}

// Callers treat false as the action not having completed and stop without touching the screen.
bool ProductScreen::guarded(const std::function<void()>& action) {
    return mixdesk::guarded(prompter_, action);
}

void ProductScreen::modeText(const QString& text) {
    status_->setModeText(text);
}

std::optional<ProductRow> ProductScreen::values() const {
    // A number field that can't produce a value makes values() return nullopt at once, so no
    // partial row ever leaves this method.
    auto number = [this](const QString& name) { return numbers_[name].value(); };
    ProductRow r;
    for (const auto& [name, member] : kTexts) r.*member = edits_[name]->text().trimmed();
    // An empty code stays empty; a code that normaliseCode rejects is kept as typed.
    if (!r.remi_code.isEmpty())
        r.remi_code = ProductService::normaliseCode(r.remi_code).value_or(r.remi_code);
    // Same format that setRow parses and that lowerClicked passes to service_.row as the row's
    // date.
    r.ilja = date_->date().toString("yyyy-MM-dd");
    for (const auto& [name, member] : kNumbers) {
        const std::optional<money::Exact> v = number(name);
        if (!v) return std::nullopt;
        r.*member = v->toDouble();  // the columns are double
    }
    for (const MixGroup& m : kMix)
        for (int i = 0; i < 6; ++i) {
            const std::optional<money::Exact> v = number(mixName(m, i));
            if (!v) return std::nullopt;
            (r.*m.member)[i] = v->toDouble();
        }
    // Editable combos give their typed text, the KS combo its selected item.
    for (const auto& [name, member] : kChoices) r.*member = combos_[name]->currentText();
    return r;
}

void ProductScreen::setRow(const ProductRow& r) {
    auto show = [this](const QString& name, double v) {
        QLineEdit* e = edits_[name];
        // The mask follows the whole property: C1 to C3 use #,##0 and every other number uses
        // #,##0.##.
        e->setText(report::formatNumber(v, e->property("whole").toBool() ? "#,##0" : "#,##0.##"));
    };
    for (const auto& [name, member] : kTexts) edits_[name]->setText(r.*member);
    date_->setDate(QDate::fromString(r.ilja, "yyyy-MM-dd"));
    for (const auto& [name, member] : kNumbers) show(name, r.*member);
    for (const MixGroup& m : kMix)
        for (int i = 0; i < 6; ++i) show(mixName(m, i), (r.*m.member)[i]);
    for (const auto& [name, member] : kChoices) {
        QComboBox* c = combos_[name];
        // A stored KS value not in the list makes findText return -1, which leaves the combo with
        // no selection.
        if (c->isEditable())
            c->setCurrentText(r.*member);
        else
            c->setCurrentIndex(c->findText(r.*member));
    }
}

// A blank row empties every field; the date is then set to today.
void ProductScreen::clearFields() {
    setRow(ProductRow{});
    date_->setDate(QDate::currentDate());
}

// With keys false the code and date stay disabled, so an edited row keeps the code and date that
// locate it.
void ProductScreen::enableFields(bool on, bool keys) {
    for (QLineEdit* e : edits_) e->setEnabled(on);
    for (QComboBox* c : combos_) c->setEnabled(on);
    date_->setEnabled(on && keys);
    edits_["edt_code"]->setEnabled(on && keys);
    bo_->setEnabled(on);
    go_->setEnabled(on);
}

// Refills each list from the service while keeping what the combo showed, since clear() also
// empties its text; a failed fetch leaves the list empty but the text restored.
void ProductScreen::fillLists() {
    for (const auto& [name, list] : kLists) {
        QComboBox* c = combos_[name];
        const QString typed = c->currentText();
        QStringList values;
        guarded([&]() { values = service_.textValues(list); });
        c->clear();
        c->addItems(values);
        c->setCurrentText(typed);
    }
}

// Empty when the upper grid has no current row or the index lies past the model's rows.
QString ProductScreen::upperCode() const {
    const QModelIndex i = upper_->currentIndex();
    if (!i.isValid() || i.row() >= int(upperModel_->rows().size())) return {};
    return upperModel_->rows()[i.row()].remi_code;
}

// Selects the row whose code equals keepCode, else the last row; e.g. an empty keepCode after a
// delete selects the last product. A failed fetch leaves both grids as they were.
void ProductScreen::loadUpper(const QString& keepCode) {
    std::vector<ProductRow> rows;
    if (!guarded([&]() { rows = service_.currentProducts(); })) return;
    int current = int(rows.size()) - 1;  // after loading: the last product
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].remi_code == keepCode) current = i;
    upperModel_->setRows(std::move(rows));
    // With no products nothing is selected, upperCode() is empty and loadLower clears the lower
    // grid.
    if (current >= 0) upper_->setCurrentIndex(upperModel_->index(current, 0));
    loadLower(upperCode());
}

void ProductScreen::loadLower(const QString& code) {
    std::vector<ProductRow> rows;
    // An empty code clears the lower grid without a query; a failed query leaves it unchanged.
    if (!code.isEmpty() && !guarded([&]() { rows = service_.history(code); })) return;
    lowerModel_->setRows(std::move(rows));
}

void ProductScreen::lowerClicked(int row) {
    // Outside Browse a click is ignored so it can't overwrite fields being entered.
    if (mode_ != Browse || row < 0 || row >= int(lowerModel_->rows().size())) return;
    const ProductRow& listed = lowerModel_->rows()[row];
    std::optional<ProductRow> stored;
    if (!guarded([&]() { stored = service_.row(listed.remi_code, listed.ilja); })) return;
    // The grid row only locates the stored row by code and date; the fields show what the service
    // returns and stay as they were when nothing is found.
    if (stored) setRow(*stored);
}

// 출력 and 닫기 are never switched here, so they stay usable in every mode.
void ProductScreen::setTopButtons(bool newOn, bool deleteOn, bool findOn, bool saveOn,
                                  bool cancelOn) {
    newbtn_->setEnabled(newOn);
    delbtn_->setEnabled(deleteOn);
    fndbtn_->setEnabled(findOn);
    savbtn_->setEnabled(saveOn);
    canbtn_->setEnabled(cancelOn);
}

// The status bar's mode indicator is set only for AddRow (1) and EditRow (2).
void ProductScreen::setMode(int mode) {
    mode_ = mode;
    if (mode == AddRow) status_->showMode(1);
    if (mode == EditRow) status_->showMode(2);
}

// activated_ limits the automatic reset to the first show; later shows keep the screen's state.
void ProductScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) activate();
}

void ProductScreen::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button (염화물함량 leads to 저장); Esc must not drop what a
    // clerk typed. 닫기 closes.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Only an enabled focused push button is clicked; Enter on any other widget is swallowed
        // here.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled()) b->click();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ProductScreen::eventFilter(QObject* watched, QEvent* event) {
    // In the entry panel the arrow keys move between fields as Enter and Page Up do.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            auto* w = static_cast<QWidget*>(watched);
            // Returning true consumes the key so the line edit never sees it.
            key == Qt::Key_Down ? focusNext(w) : focusPrevious(w);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Full reset: blank disabled fields, Browse mode, both grids and the lists reloaded, and only 등록,
// 삭제 and 조회 enabled above; the lower buttons aren't switched.
void ProductScreen::activate() {
    activated_ = true;
    clearFields();
    enableFields(false);
    setMode(Browse);
    loadUpper({});
    fillLists();
    upper_->setEnabled(true);
    lower_->setEnabled(true);
    setTopButtons(true, true, true, false, false);
    modeText(msg::ModeBrowse);
}

// Drops whatever was typed in any mode and returns to the activate state.
void ProductScreen::cancel() {
    activate();
}

// Only 저장 and 취소 stay enabled, and code and date are editable so the new product can be keyed.
void ProductScreen::startNew() {
    setTopButtons(false, false, false, true, true);
    clearFields();
    enableFields(true);
    setMode(NewProduct);
    edits_["edt_code"]->setFocus(Qt::OtherFocusReason);
}

void ProductScreen::saveNew() {
    if (mode_ != NewProduct) return;
    modeText(msg::ModeBrowse);
    // A refused number leaves the mode at NewProduct so the clerk can correct it and save again.
    const std::optional<ProductRow> r = values();
    if (!r) return;
    ProductOutcome outcome;
    if (!guarded([&]() { outcome = service_.registerProduct(*r); })) return;
    if (!outcome.ok()) {
        prompter_.inform(outcome.refusal);
        return;
    }
    // Back to browse: the new product's rows answer the lower grid, 추가 and 수정 at once.
    enableFields(false);
    setMode(Browse);
    // Reloading with the new code selects it above and loads its rows below.
    loadUpper(r->remi_code);
    fillLists();
    // Of the top buttons only 등록 stays enabled; 삭제 and 조회 come back with the next activate or
    // cancel.
    setTopButtons(true, false, false, false, false);
    newbtn_->setFocus(Qt::OtherFocusReason);
}

void ProductScreen::deleteProduct() {
    // The product chosen above, never what the fields happen to hold.
    const QString code = upperCode();
    if (mode_ != Browse || code.isEmpty()) return;
    modeText(msg::ModeDelete);
    if (!prompter_.confirm(kAskDeleteProduct)) {
        modeText(msg::ModeBrowse);
        return;
    }
    QString refusal;
    // A refusal from the service is shown and the screen is left as it was.
    guarded([&]() { refusal = service_.deleteProduct(code).refusal; });
    modeText(msg::ModeBrowse);
    if (!refusal.isEmpty()) {
        prompter_.inform(refusal);
        return;
    }
    clearFields();
    // No code to keep, so the last remaining product is selected.
    loadUpper({});
    upper_->setEnabled(true);
    lower_->setEnabled(true);
    setTopButtons(true, true, true, false, false);
}

// Modal search; it shares this screen's service, database and prompter.
void ProductScreen::find() {
    Tsizefind_f dialog(service_, context_.db, prompter_, this);
    dialog.exec();
}

// Builds the product code book report and sends it to the screen preview; any error is reported
// through guarded.
void ProductScreen::print() {
    guarded([this]() {
        QPrinter printer;
        ui::outputReport(productCodeBook(context_.db, context_.session), ui::ReportOutput::Screen,
                         printer, this);
    });
}

// Needs a product with rows below; the new row copies code, 품명, 규격, 물품번호 and KS from the last
// lower row, takes today's date and keeps the quantities currently shown.
void ProductScreen::startAdd() {
    if (mode_ != Browse || lowerModel_->rows().empty()) return;
    const ProductRow& latest = lowerModel_->rows().back();
    setMode(AddRow);
    enableFields(true);
    edits_["edt_code"]->setText(latest.remi_code);
    edits_["edt_kind"]->setText(latest.kind);
    edits_["edt_standard"]->setText(latest.standard);
    edits_["edt_num"]->setText(latest.gover_num);
    combos_["edt_ks"]->setCurrentIndex(combos_["edt_ks"]->findText(latest.rul_ks));
    date_->setDate(QDate::currentDate());
    edits_["edt_wc"]->setFocus(Qt::OtherFocusReason);
}

// Needs a row in the fields, as loaded by a lower-grid click; code and date stay locked.
void ProductScreen::startEdit() {
    if (mode_ != Browse || edits_["edt_code"]->text().isEmpty()) return;
    setMode(EditRow);
    enableFields(true, false);
    edits_["edt_kind"]->setFocus(Qt::OtherFocusReason);
}

void ProductScreen::saveRow() {
    if (mode_ != AddRow && mode_ != EditRow) return;
    const std::optional<ProductRow> r = values();
    if (!r) return;
    ProductOutcome outcome;
    const bool ran = guarded(
        [&]() { outcome = mode_ == AddRow ? service_.addDatedRow(*r) : service_.editRow(*r); });
    if (!ran) return;
    if (!outcome.ok()) {
        prompter_.inform(outcome.refusal);
        return;
    }
    enableFields(false);
    setMode(Browse);
    modeText(msg::ModeBrowse);
    // Keeps the same product selected above so its refreshed rows appear below.
    loadUpper(upperCode());
    fillLists();
    chubtn_->setFocus(Qt::OtherFocusReason);
}

void ProductScreen::deleteRow() {
    if (mode_ != Browse || edits_["edt_code"]->text().isEmpty()) return;
    // A product's last dated row can't be removed here; the whole product has to be deleted
    // instead.
    if (lowerModel_->rows().size() <= 1) {
        prompter_.inform(ProductService::kOnlyRow);
        return;
    }
    modeText(msg::ModeDelete);
    if (!prompter_.confirm(msg::AskDelete)) {
        modeText(msg::ModeBrowse);
        return;
    }
    // The row to delete is the code and date in the fields, unlike deleteProduct, which uses the
    // upper selection.
    const std::optional<ProductRow> shown = values();
    if (!shown) return;
    ProductOutcome outcome;
    guarded([&]() { outcome = service_.deleteDatedRow(shown->remi_code, shown->ilja); });
    // A refusal is shown, but the fields are cleared and the grids reloaded either way.
    if (!outcome.ok()) prompter_.inform(outcome.refusal);
    modeText(msg::ModeBrowse);
    clearFields();
    loadUpper(shown->remi_code);
}

// Abandons the row being added or edited: lower rows reloaded, fields blank and disabled, Browse
// again; the top buttons aren't switched.
void ProductScreen::cancelRow() {
    loadLower(upperCode());
    modeText(msg::ModeBrowse);
    clearFields();
    enableFields(false);
    setMode(Browse);
}

}  // namespace mixdesk
