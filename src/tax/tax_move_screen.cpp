/*
 * A Qt dialog that copies book rows into a target book and edits the target rows. The upper grid
 * lists source rows for a date range, optionally narrowed to a customer and site, and the lower
 * grid lists the target book's rows for the same filter. The target is the union book when the
 * session's book_kind is 2, and the tax book otherwise. Every TaxMoves call takes filter(), which
 * reads the fields as they stand at that moment. entryMode_ is 0 to browse, 1 to add and 2 to
 * edit; Enter goes through cellEnter column by column until saveRow. After each write,
 * reloadTarget refreshes both the lower grid and targetShown_.
 */
#include "tax/tax_move_screen.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/database.h"
#include "core/dates.h"
#include "core/lookup.h"
#include "core/session.h"
#include "report/formats.h"
#include "tax/invoice_screen.h"
#include "ui/calendar_dialog.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/number_input.h"
#include "ui/prompter.h"

namespace mixdesk {

using money::Exact;

namespace {

// There are 18 headers. The upper grid uses the first 16, which leaves out the invoice date and
// number, and the lower grid uses all ColumnCount of them.
const char* kTitles[] = {"일자", "순번", "코드",  "거래처명", "코드",       "현장명",
                         "코드", "규격", "종 류", "수량",     "단가",       "구분",
                         "금액", "세액", "합계",  "메모",     "일자(세금)", "순번(세금)"};

// Hidden per-row values of the target list: misu, kawn_sa, salesperson.
constexpr int kKawnSa = Qt::UserRole + 1;
// These values are stored on each row's first item, the Ilja cell, by fillModel and cellEnter.
// rowAt reads the manager pair back into the row it saves.
constexpr int kManCode = Qt::UserRole + 2;
constexpr int kManName = Qt::UserRole + 3;

// Amounts are shown with thousands grouping through a double, so 1234567 becomes "1,234,567".
QString won(qint64 v) {
    return report::formatNumber(double(v), "#,##0.##");
}

// The typed number cells: amounts in whole won; a returned delivery's row may go below zero.
std::optional<NumberRule> ruleOf(int column) {
    // Only M3 through Hap, without Vat, have a rule. cellEnter checks numbers only where one
    // exists, and cellNumber dereferences the rule, so it must only be given one of these five
    // columns.
    switch (column) {
        case TaxMoveScreen::M3:
            return NumberRule{"수량", 2, true};
        case TaxMoveScreen::Danga:
            return NumberRule{"단가", 2, true};
        case TaxMoveScreen::Kum:
            return NumberRule{"금액", 0, true};
        case TaxMoveScreen::VatKum:
            return NumberRule{"세액", 0, true};
        case TaxMoveScreen::Hap:
            return NumberRule{"합계", 0, true};
        default:
            return std::nullopt;
    }
}

// Display fields are read-only, take no focus and are greyed; they only show the names that the
// lookups fill in.
QLineEdit* lineEdit(QWidget* parent, const char* name, bool display = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (display) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet("background: #d4d0c8;");
    }
    return e;
}

}  // namespace

TaxMoveScreen::TaxMoveScreen(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      moves_(context.db, context.session,
             context.session.book_kind == 2 ? BookKind::Union : BookKind::Tax) {
    setObjectName("Ttax_move_f");
    setWindowTitle(moves_.target() == BookKind::Tax ? "세금계산서 자료이동" : "조합 자료이동");
    // By default the invoice screen runs modally, so invoice() reloads the target only after that
    // screen closes.
    runInvoice = [](TaxInvoiceScreen& s) { s.exec(); };
    build();
    // Both ends of the range start at today, so an immediate 조회 lists today's rows.
    hy01_->setText(dates::today());
    hy02_->setText(dates::today());
    hy01_->setFocus();
}

void TaxMoveScreen::build() {
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    hy01_ = lineEdit(this, "hy01");
    hy02_ = lineEdit(this, "hy02");
    // The mask accepts only digits in the day's positions and supplies the dashes.
    for (QLineEdit* e : {hy01_, hy02_}) e->setInputMask("9999-99-99");
    bar->addWidget(hy01_);
    bar->addWidget(new QLabel("부터", this));
    bar->addWidget(hy02_);
    bar->addWidget(new QLabel("까지", this));
    auto* gubun = new QGroupBox("구분", this);
    gubun->setObjectName("sel_gubun");
    auto* gl = new QHBoxLayout(gubun);
    byDate_ = new QRadioButton("일자", gubun);
    byCustomer_ = new QRadioButton("거래처", gubun);
    byDate_->setChecked(true);
    gl->addWidget(byDate_);
    gl->addWidget(byCustomer_);
    bar->addWidget(gubun);
    // Auto-default is turned off on every button so that a focused button does not take Enter as
    // its own click; Enter is left to the entry keys installed below.
    auto button = [this](QBoxLayout* l, const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    findbtn_ = button(bar, "findbtn", "조  회(&F)");
    QPushButton* reset = button(bar, "BitBtn1", "취  소(&R)");
    QPushButton* close = button(bar, "BitBtn2", "닫  기(&X)");
    root->addLayout(bar);

    cust_ = new QWidget(this);
    cust_->setObjectName("cust");
    auto* cl = new QHBoxLayout(cust_);
    cu01_ = lineEdit(cust_, "cu01");
    cu02_ = lineEdit(cust_, "cu02", true);
    cu03_ = lineEdit(cust_, "cu03");
    cu04_ = lineEdit(cust_, "cu04", true);
    cl->addWidget(new QLabel("거래처", cust_));
    cl->addWidget(cu01_);
    cl->addWidget(cu02_);
    cl->addWidget(new QLabel("현   장", cust_));
    cl->addWidget(cu03_);
    cl->addWidget(cu04_);
    root->addWidget(cust_);

    // The model is owned by its view, and its headers come from kTitles in column order. Grids
    // start read-only with whole-row, multi-row selection, which is browse mode.
    auto grid = [this](const char* name, QStandardItemModel*& model, int columns) {
        auto* v = new QTableView(this);
        v->setObjectName(name);
        model = new QStandardItemModel(0, columns, v);
        for (int c = 0; c < columns; ++c)
            model->setHeaderData(c, Qt::Horizontal, QString(kTitles[c]));
        v->setModel(model);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->verticalHeader()->hide();
        return v;
    };
    // The upper grid has 16 columns, so fillModel must build it with target false.
    gridhord_ = grid("gridhord", memhord_, 16);
    memhord_->setObjectName("memhord");
    root->addWidget(gridhord_, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* movebtn = button(buttons, "movebtn", "선 택 이 동(&M)");
    QPushButton* insbtn = button(buttons, "insbtn", "등  록(&I)");
    QPushButton* edtbtn = button(buttons, "edtbtn", "수  정(&E)");
    QPushButton* change = button(buttons, "BitBtn5", "변 경(&H)");
    QPushButton* delbtn = button(buttons, "delbtn", "삭   제(&D)");
    QPushButton* canbtn = button(buttons, "canbtn", "취  소(&C)");
    savbtn_ = button(buttons, "savbtn", "저  장(&S)");
    QPushButton* all = button(buttons, "BitBtn3", "모 두 이 동(&A)");
    QPushButton* one = button(buttons, "sekumbtn", "계산서 이동(&T)");
    QPushButton* four = button(buttons, "BitBtn7", "계산서 이동(&4)");
    root->addLayout(buttons);

    gridhord1_ = grid("gridhord1", memhord1_, ColumnCount);
    memhord1_->setObjectName("memhord1");
    // Only the lower grid relabels the Kind column's header.
    memhord1_->setHeaderData(Kind, Qt::Horizontal, QString("종  류"));
    root->addWidget(gridhord1_, 1);
    // The filter turns Enter in the lower grid into cellEnter during entry; see eventFilter.
    gridhord1_->installEventFilter(this);
    // When an open cell editor is closed with Enter, the delegate's hint is SubmitModelCache, so
    // the typed text is committed first and then cellEnter handles it, just as Enter on a closed
    // cell does. This happens only in entry mode.
    connect(gridhord1_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (entryMode_ != 0 && hint == QAbstractItemDelegate::SubmitModelCache) cellEnter();
            });

    cust_1_ = new QWidget(this);
    cust_1_->setObjectName("cust_1");
    auto* c1 = new QHBoxLayout(cust_1_);
    cu01_1_ = lineEdit(cust_1_, "cu01_1");
    cu02_1_ = lineEdit(cust_1_, "cu02_1", true);
    cu03_1_ = lineEdit(cust_1_, "cu03_1");
    cu04_1_ = lineEdit(cust_1_, "cu04_1", true);
    for (QWidget* w : {static_cast<QWidget*>(cu01_1_), static_cast<QWidget*>(cu02_1_),
                       static_cast<QWidget*>(cu03_1_), static_cast<QWidget*>(cu04_1_)})
        c1->addWidget(w);
    bitBtn4_ = button(c1, "BitBtn4", "확 인(&K)");
    QPushButton* bitBtn6 = button(c1, "BitBtn6", "취 소(&N)");
    root->addWidget(cust_1_);
    // Both panels start hidden; the 거래처 radio shows cust_ and 변 경 shows cust_1_.
    cust_1_->hide();
    cust_->hide();

    installEntryKeys(this);
    // Each lookup pairs a code field with the read-only field beside it that shows the found name.
    installLookupField(cu01_, cu02_, context_.db, context_.prompter,
                       {lookup_kind::Customer, {}, {}});
    // The site lookup is narrowed to the customer typed in cu01_, and once a site is picked, focus
    // jumps to 조회.
    installLookupField(
        cu03_, cu04_, context_.db, context_.prompter,
        {lookup_kind::ReceivableSite, [this](LookupRequest& r) { r.customer = cu01_->text(); },
         [this](const LookupResult&) {
             findbtn_->setFocus();
             return false;
         }});
    installLookupField(cu01_1_, cu02_1_, context_.db, context_.prompter,
                       {lookup_kind::Customer, {}, {}});
    // The change panel's lookups are the same, except that the site list is lookup_kind::Site
    // rather than ReceivableSite and focus goes to 확인.
    installLookupField(
        cu03_1_, cu04_1_, context_.db, context_.prompter,
        {lookup_kind::Site, [this](LookupRequest& r) { r.customer = cu01_1_->text(); },
         [this](const LookupResult&) {
             bitBtn4_->setFocus();
             return false;
         }});

    // Hiding the panel leaves its text in place. filter() still copies it, but TaxMoves only reads
    // grcd and code when byCustomer is set.
    connect(byDate_, &QRadioButton::clicked, this, [this] { cust_->hide(); });
    // Choosing 거래처 always starts from an empty customer and site.
    connect(byCustomer_, &QRadioButton::clicked, this, [this] {
        for (QLineEdit* e : {cu01_, cu02_, cu03_, cu04_}) e->clear();
        cust_->show();
        cu01_->setFocus();
    });
    // By keys: Enter or an arrow chooses; 일자 goes on to 조회, 거래처 to its panel.
    setEnterAction(byDate_, [this] {
        byDate_->click();
        findbtn_->setFocus();
        return EnterOutcome::Stay;
    });
    setEnterAction(byCustomer_, [this] {
        byCustomer_->click();
        return EnterOutcome::Stay;
    });
    // The radios are filtered so that arrows choose a radio and keep focus where eventFilter puts
    // it.
    for (QRadioButton* r : {byDate_, byCustomer_}) r->installEventFilter(this);
    // Tab order passes over the name fields, going from the radio to the customer code, then the
    // site code, then 조회.
    setTabOrder(byCustomer_, cu01_);
    setTabOrder(cu01_, cu03_);
    setTabOrder(cu03_, findbtn_);
    connect(findbtn_, &QPushButton::clicked, this, [this] { search(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetScreen(); });
    // Browse options are restored before the dialog is accepted, so the grid never leaves in an
    // editing state.
    connect(close, &QPushButton::clicked, this, [this] {
        browseOptions();
        accept();
    });
    connect(movebtn, &QPushButton::clicked, this, [this] { moveSelected(); });
    connect(all, &QPushButton::clicked, this, [this] { moveAll(); });
    connect(insbtn, &QPushButton::clicked, this, [this] { startEntry(1); });
    connect(edtbtn, &QPushButton::clicked, this, [this] { startEntry(2); });
    // Reloading discards both the typed cells and any blank row that add appended.
    connect(canbtn, &QPushButton::clicked, this, [this] {
        entryMode_ = 0;
        browseOptions();
        reloadTarget();
    });
    connect(savbtn_, &QPushButton::clicked, this, [this] { saveRow(); });
    connect(delbtn, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(change, &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {cu01_1_, cu02_1_, cu03_1_, cu04_1_}) e->clear();
        cust_1_->show();
        cu01_1_->setFocus();
    });
    connect(bitBtn6, &QPushButton::clicked, this, [this] { cust_1_->hide(); });
    connect(bitBtn4_, &QPushButton::clicked, this, [this] { changeSite(); });
    // false asks prefill for a single invoice line and true for up to four lines.
    connect(one, &QPushButton::clicked, this, [this] { invoice(false); });
    connect(four, &QPushButton::clicked, this, [this] { invoice(true); });
}

// Screen-wide keys go first, and only a key that handleScreenKey does not take reaches QDialog.
void TaxMoveScreen::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

bool TaxMoveScreen::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == byDate_ || watched == byCustomer_) && event->type() == QEvent::KeyPress) {
        // The radio's own arrow handling would take the focus back from cu01.
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                byDate_->setFocus();
                byDate_->click();
                return true;
            case Qt::Key_Right:
            case Qt::Key_Down:
                byCustomer_->setFocus();
                byCustomer_->click();
                return true;
            default:
                break;
        }
    }
    // During entry, Enter goes to cellEnter rather than to the table view's own handling.
    // Consuming it stops the view from also moving the cursor or opening an editor.
    if (watched == gridhord1_ && event->type() == QEvent::KeyPress && entryMode_ != 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cellEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both grids are emptied and entry mode is dropped, so a row half typed in the lower grid is lost.
void TaxMoveScreen::resetScreen() {
    hy01_->clear();
    hy02_->clear();
    entryMode_ = 0;
    memhord_->removeRows(0, memhord_->rowCount());
    memhord1_->removeRows(0, memhord1_->rowCount());
    cust_->hide();
    browseOptions();
    hy01_->setFocus();
}

// grcd and code are copied even when 일자 is chosen; TaxMoves::rows ignores them unless byCustomer
// is true.
MoveFilter TaxMoveScreen::filter() const {
    MoveFilter f;
    f.from = hy01_->text();
    f.to = hy02_->text();
    f.byCustomer = byCustomer_->isChecked();
    f.grcd = cu01_->text();
    f.code = cu03_->text();
    return f;
}

// A message is shown only on failure, and the result lets callers branch on success.
bool TaxMoveScreen::report(const MoveOutcome& o) {
    if (!o.ok) context_.prompter.inform(o.message);
    return o.ok;
}

void TaxMoveScreen::search() {
    // The range is stored in the session before the query runs, so it is kept even when the query
    // fails.
    context_.session.move_from_date = hy01_->text();
    context_.session.move_to_date = hy02_->text();
    guarded(context_.prompter, [this] {
        fillModel(memhord_, moves_.sourceRows(filter()), false);
        reloadTarget();
    });
    // The customer panel closes after every search, and its values stay in place for later
    // filter() calls.
    cust_->hide();
}

void TaxMoveScreen::reloadTarget() {
    // targetShown_ is kept equal to what the lower grid shows, and saveRow passes the row found
    // there to change() as the row the user started from.
    targetShown_ = moves_.targetRows(filter());
    fillModel(memhord1_, targetShown_, true);
}

void TaxMoveScreen::fillModel(QStandardItemModel* model, const std::vector<SalesRow>& rows,
                              bool target) {
    // Each fill replaces the whole model, never appending to old rows.
    model->removeRows(0, model->rowCount());
    for (const SalesRow& r : rows) {
        QList<QStandardItem*> items;
        // This array's order is the Column enum's order, and the upper grid's 16 columns are its
        // first 16. Quantity has two fixed decimals and price up to two, so 6 becomes "6.00" and
        // 52000.5 becomes "52,000.5".
        const QString values[] = {r.ilja,
                                  r.seq,
                                  r.grcd,
                                  r.grcd_name,
                                  r.code,
                                  r.code_name,
                                  r.remi_code,
                                  r.standard,
                                  r.kind,
                                  report::formatNumber(r.m3.toDouble(), "#,##0.00"),
                                  report::formatNumber(r.danga.toDouble(), "#,##0.##"),
                                  r.vat,
                                  won(r.kum),
                                  won(r.vatkum),
                                  won(r.hap),
                                  r.memo,
                                  r.tax_ilja,
                                  r.tax_seq};
        const int n = target ? int(ColumnCount) : 16;
        for (int c = 0; c < n; ++c) {
            auto* item = new QStandardItem(values[c]);
            // The right-aligned columns are 9, 10, 12, 13 and 14, which are M3, Danga, Kum, VatKum
            // and Hap; Vat is a letter and stays on the left.
            if (c >= M3 && c <= Hap && c != Vat)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        items[0]->setData(r.kawn_sa, kKawnSa);
        items[0]->setData(r.man_code, kManCode);
        items[0]->setData(r.man_name, kManName);
        model->appendRow(items);
    }
}

// Keys are taken in the selection model's order, and that order is the one whose first failing key
// move() reports. With nothing selected the list is empty, move() refuses it, and report shows
// why.
void TaxMoveScreen::moveSelected() {
    std::vector<RowKey> keys;
    const QModelIndexList rows = gridhord_->selectionModel()->selectedRows();
    for (const QModelIndex& i : rows)
        keys.push_back(
            {memhord_->item(i.row(), Ilja)->text(), memhord_->item(i.row(), Seq)->text()});
    guarded(context_.prompter, [&] {
        const MoveOutcome o = moves_.move(keys);
        // The lower grid is reloaded before the message is shown, whether the move succeeded or
        // not.
        reloadTarget();
        report(o);
    });
}

// Every row shown in the upper grid is moved, not a fresh query. allStyle only changes the wording
// of the "already there" refusal, and an empty grid does nothing at all.
void TaxMoveScreen::moveAll() {
    std::vector<RowKey> keys;
    for (int r = 0; r < memhord_->rowCount(); ++r)
        keys.push_back({memhord_->item(r, Ilja)->text(), memhord_->item(r, Seq)->text()});
    if (keys.empty()) return;
    guarded(context_.prompter, [&] {
        const MoveOutcome o = moves_.move(keys, true);
        reloadTarget();
        report(o);
    });
}

void TaxMoveScreen::browseOptions() {
    gridhord1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridhord1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridhord1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Edit needs a current cell. Add appends a blank row and clears the original keys, while edit
// remembers the row's date and number. That lets change() find the stored row even after those
// cells are retyped.
void TaxMoveScreen::startEntry(int mode) {
    if (mode == 2 && !gridhord1_->currentIndex().isValid()) return;
    entryMode_ = mode;
    gridhord1_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridhord1_->setSelectionBehavior(QAbstractItemView::SelectItems);
    gridhord1_->setSelectionMode(QAbstractItemView::SingleSelection);
    if (mode == 1) {
        QList<QStandardItem*> items;
        for (int c = 0; c < ColumnCount; ++c) items << new QStandardItem;
        memhord1_->appendRow(items);
        editIlja_.clear();
        editSeq_.clear();
    } else {
        const int r = gridhord1_->currentIndex().row();
        editIlja_ = memhord1_->item(r, Ilja)->text();
        editSeq_ = memhord1_->item(r, Seq)->text();
    }
    // Add starts on the date cell, and edit starts on the customer code because the date and
    // number already exist.
    const int row = mode == 1 ? memhord1_->rowCount() - 1 : gridhord1_->currentIndex().row();
    gridhord1_->setFocus();
    gridhord1_->setCurrentIndex(memhord1_->index(row, mode == 1 ? Ilja : Grcd));
}

void TaxMoveScreen::moveToColumn(int column) {
    const int row = gridhord1_->currentIndex().row();
    gridhord1_->setCurrentIndex(memhord1_->index(row, column));
    gridhord1_->setFocus();
}

void TaxMoveScreen::cellEnter() {
    const QModelIndex at = gridhord1_->currentIndex();
    if (!at.isValid()) return;
    const int r = at.row();
    auto cell = [&](int c) { return memhord1_->item(r, c); };
    auto set = [&](int c, const QString& v) { cell(c)->setText(v); };
    // A number column that holds no valid number stops here, and cellNumber has already put the
    // cursor back on it.
    if (ruleOf(at.column()) && !cellNumber(r, at.column())) return;
    switch (at.column()) {
        case Ilja: {
            // A date that is not a valid day opens the calendar. Cancelling it leaves the cell as
            // typed and the cursor where it is.
            if (!dates::isDay(cell(Ilja)->text())) {
                const std::optional<QDate> d = CalendarDialog::pick(this);
                if (!d) return;
                set(Ilja, dates::day(*d));
            }
            // Only a new row gets its number proposed by the target book for that day; an edited
            // row keeps its own.
            if (entryMode_ == 1) set(Seq, moves_.proposedNumber(cell(Ilja)->text()));
            moveToColumn(Grcd);
            return;
        }
        case Grcd: {
            // The customer code is looked up from the typed text. A hit fills the name and the VAT
            // letter, and stores kawn_sa on the row.
            const LookupResult c =
                code_find(context_.db, context_.prompter,
                          {lookup_kind::Customer, cell(Grcd)->text(), {}, {}}, this);
            if (!c.found) return;
            set(Grcd, c.code);
            set(GrcdName, c.name);
            set(Vat, c.row.value("vat").toString());
            cell(Ilja)->setData(c.row.value("kawn_sa").toString(), kKawnSa);
            moveToColumn(Code);
            return;
        }
        case Code: {
            // The site lookup is limited to the customer already in Grcd and brings the manager
            // pair along as hidden values.
            const LookupResult s =
                code_find(context_.db, context_.prompter,
                          {lookup_kind::Site, cell(Code)->text(), cell(Grcd)->text(), {}}, this);
            if (!s.found) return;
            set(Code, s.code);
            set(CodeName, s.name);
            cell(Ilja)->setData(s.row.value("man_code").toString(), kManCode);
            cell(Ilja)->setData(s.row.value("man_name").toString(), kManName);
            moveToColumn(RemiCode);
            return;
        }
        case RemiCode: {
            const LookupResult p =
                code_find(context_.db, context_.prompter,
                          {lookup_kind::Product, cell(RemiCode)->text(), {}, {}}, this);
            if (!p.found) return;
            set(RemiCode, p.code);
            set(Standard, p.row.value("standard").toString());
            set(Kind, p.row.value("kind").toString());
            moveToColumn(M3);
            return;
        }
        // The Vat step recomputes the amounts from all four number cells. If the letter does not
        // parse, the cells stay as typed, but the cursor still goes on to Kum.
        case Vat: {
            set(Vat, cell(Vat)->text().toUpper());
            std::optional<Exact> n[4];
            int k = 0;
            for (int c : {M3, Danga, Kum, VatKum})
                if (!(n[k++] = cellNumber(r, c))) return;
            const auto a = TaxMoves::amounts(cell(Vat)->text(), *n[0], *n[1], n[2]->roundHalfEven(),
                                             n[3]->roundHalfEven());
            if (a) {
                set(Kum, won(a->kum));
                set(VatKum, won(a->vatkum));
                set(Hap, won(a->hap));
            }
            moveToColumn(Kum);
            return;
        }
        // Here the total is just the sum of the two rounded amounts, so 100,000 and 10,000 give
        // "110,000". VatKum then goes to Hap, and Hap goes to Memo.
        case VatKum:
        case Hap: {
            const std::optional<Exact> kum = cellNumber(r, Kum);
            const std::optional<Exact> vatkum = kum ? cellNumber(r, VatKum) : std::nullopt;
            if (!vatkum) return;
            set(Hap, won(kum->roundHalfEven() + vatkum->roundHalfEven()));
            moveToColumn(at.column() == VatKum ? Hap : Memo);
            return;
        }
        case Memo:
            savbtn_->setFocus();
            return;
        default:
            // Other columns step right but never past Memo. M3 goes to Danga and Danga to Vat,
            // while TaxIlja and TaxSeq give min(17 or 18, 15), which is Memo.
            moveToColumn(std::min(at.column() + 1, int(Memo)));
    }
}

// cellNumber checks one of the five number columns against its rule. On refusal it makes that cell
// current and focused, so Enter or save lands the user on it.
std::optional<Exact> TaxMoveScreen::cellNumber(int row, int column) {
    const std::optional<Exact> v =
        checkNumber(memhord1_->item(row, column)->text(), context_.prompter, *ruleOf(column));
    if (!v) {
        gridhord1_->setCurrentIndex(memhord1_->index(row, column));
        gridhord1_->setFocus();
    }
    return v;
}

std::optional<SalesRow> TaxMoveScreen::rowAt(int r) {
    auto text = [&](int c) { return memhord1_->item(r, c)->text(); };
    // Cells are checked in column order, and the first refusal ends the read without going on to
    // the rest.
    std::optional<Exact> n[5];
    int k = 0;
    for (int c : {M3, Danga, Kum, VatKum, Hap})
        if (!(n[k++] = cellNumber(r, c))) return std::nullopt;
    SalesRow s;
    s.ilja = text(Ilja);
    s.seq = text(Seq);
    s.grcd = text(Grcd);
    s.grcd_name = text(GrcdName);
    s.code = text(Code);
    s.code_name = text(CodeName);
    s.remi_code = text(RemiCode);
    s.standard = text(Standard);
    s.kind = text(Kind);
    s.m3 = *n[0];
    s.danga = *n[1];
    s.vat = text(Vat);
    // Amounts are stored in whole won by half-even rounding, so 1234.5 becomes 1234 and 1235.5
    // becomes 1236.
    s.kum = n[2]->roundHalfEven();
    s.vatkum = n[3]->roundHalfEven();
    s.hap = n[4]->roundHalfEven();
    s.memo = text(Memo);
    s.tax_ilja = text(TaxIlja);
    s.tax_seq = text(TaxSeq);
    s.man_code = memhord1_->item(r, Ilja)->data(kManCode).toString();
    s.man_name = memhord1_->item(r, Ilja)->data(kManName).toString();
    return s;
}

// Nothing happens outside entry or without a current cell. Number cells are checked before
// anything else, and only then does the grid go back to read-only.
void TaxMoveScreen::saveRow() {
    const QModelIndex at = gridhord1_->currentIndex();
    if (entryMode_ == 0 || !at.isValid()) return;
    // A number cell that holds none keeps the row in entry, the cell current for correcting.
    const std::optional<SalesRow> typed = rowAt(at.row());
    if (!typed) return;
    browseOptions();
    const SalesRow& row = *typed;
    // A row that already carries an invoice date is refused, and the grid reloads, so its edits
    // are dropped.
    if (!row.tax_ilja.isEmpty()) {
        context_.prompter.inform(TaxMoves::kInvoicedSave);
        entryMode_ = 0;
        reloadTarget();
        return;
    }
    // Date, customer, product and site must be filled, and in edit mode the number as well. Only
    // edit triggers are restored, so entryMode_ stays and the user can fix the cell.
    for (const QString* f : {&row.ilja, &row.grcd, &row.remi_code, &row.code})
        if (f->isEmpty() || (entryMode_ == 2 && row.seq.isEmpty())) {
            context_.prompter.inform(TaxMoves::kMissing);
            gridhord1_->setEditTriggers(QAbstractItemView::AllEditTriggers);
            return;
        }
    // The row as it was shown before editing is found by its original keys. If it is not found, an
    // empty row is passed instead; add never uses this value.
    const auto shown =
        std::find_if(targetShown_.begin(), targetShown_.end(),
                     [&](const SalesRow& r) { return r.ilja == editIlja_ && r.seq == editSeq_; });
    bool missing = false;
    const bool ran = guarded(context_.prompter, [&] {
        const MoveOutcome o =
            entryMode_ == 1 ? moves_.add(row)
                            : moves_.change(editIlja_, editSeq_, row,
                                            shown == targetShown_.end() ? SalesRow{} : *shown);
        // Only the book's "missing" refusal keeps the row in entry. Every other refusal has
        // already been shown, and it ends entry as success does.
        missing = !report(o) && o.message == TaxMoves::kMissing;
    });
    // On a false result from guarded, entry mode is kept, but the grid stays read-only.
    if (!ran) return;
    if (missing) {
        gridhord1_->setEditTriggers(QAbstractItemView::AllEditTriggers);
        return;
    }
    entryMode_ = 0;
    reloadTarget();
}

// Delete works on the current row in any mode, and a row with an invoice date is refused before
// the book is asked.
void TaxMoveScreen::deleteRow() {
    const QModelIndex at = gridhord1_->currentIndex();
    if (!at.isValid()) return;
    auto text = [&](int c) { return memhord1_->item(at.row(), c)->text(); };
    if (!text(TaxIlja).isEmpty()) {
        context_.prompter.inform(TaxMoves::kInvoicedDelete);
        return;
    }
    guarded(context_.prompter, [&] { report(moves_.remove(text(Ilja), text(Seq))); });
    reloadTarget();
}

// The new customer and site from the change panel are applied to the open target rows that the
// main filter selects. The panel closes and the grid reloads whatever the outcome.
void TaxMoveScreen::changeSite() {
    guarded(context_.prompter,
            [this] { report(moves_.changeSite(filter(), cu01_1_->text(), cu03_1_->text())); });
    cust_1_->hide();
    reloadTarget();
}

// Refusals such as a search not done by customer, or no open rows, come back in d.error and are
// shown without opening the invoice screen.
void TaxMoveScreen::invoice(bool fourLines) {
    InvoiceDraft d;
    if (!guarded(context_.prompter, [&] { d = moves_.prefill(filter(), fourLines); })) return;
    if (!d.error.isEmpty()) {
        context_.prompter.inform(d.error);
        return;
    }
    // The buyer's name as the customer panel shows it.
    d.invoice.grcd_name = cu02_->text().isEmpty() ? d.invoice.grcd_name : cu02_->text();
    // A copy of the context with this dialog as parent makes the invoice screen a child of this
    // one. The shared context itself is left unchanged.
    ScreenContext c = context_;
    c.parent = this;
    TaxInvoiceScreen screen(c);
    screen.prefill(d);
    runInvoice(screen);
    // The reload shows the rows that the invoice screen has since marked as invoiced.
    reloadTarget();
}

}  // namespace mixdesk
