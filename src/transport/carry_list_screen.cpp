/*
 * Shows the transport-cost rows of a period as a grid with per-vehicle subtotals and a grand
 * total. A clerk adds, edits or deletes single rows of one vehicle through a row of edit fields
 * under the grid. The constructor builds the buttons, a hidden search panel, the grid and the edit
 * row, and gives each button a mode predicate, so EntryModes decides what is offered. Rows come
 * either from showRows, which shows a closing's list and clears the vehicle so no corrections are
 * offered, or from search, which reads one period and an optional vehicle through TransportCosts.
 * Enter keys walk the fields and recompute the amount. Save or delete writes through
 * TransportCosts and then reloads the same period and vehicle.
 */
#include "transport/carry_list_screen.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/dates.h"
#include "core/lookup.h"
#include "core/settings.h"
#include "report/formats.h"
#include "report/frame.h"
#include "transport/carry_list_report.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

using money::Exact;
using transport::CarryRow;

namespace {

// The grid's columns; the edit field under each has the object name beside the title.
struct Column {
    const char* head;
    const char* field;
};
// Indexed by Field below: the enum lists the same fifteen columns in the same order, so
// kColumns[Ton] is the load column and e[Ton] in buildRow is its field.
constexpr Column kColumns[] = {
    {"일  자", "e_ilja"},        {"순번", "e_seq"},         {"차량번호", "e_car"},
    {"거래처명", "e_grcd_name"}, {"현장명", "e_code_name"}, {"적재량", "e_ton"},
    {"거 리", "e_ton_dist"},     {"단  가", "e_ton_danga"}, {"횟 수", "e_cont"},
    {"구 분", "e_cont_dist"},    {"단 가", "e_cont_danga"}, {"일횟수", "e_ildang"},
    {"단 가", "e_il_danga"},     {"추가금액", "e_add_kum"}, {"운반비", "e_carry_kum"}};
// Each value is a column index into kColumns and into the edit array of buildRow. Reordering one
// without the other puts numbers under the wrong heading.
enum Field {
    Ilja,
    Seq,
    Car,
    GrcdName,
    CodeName,
    Ton,
    TonDist,
    TonDanga,
    Cont,
    ContDist,
    ContDanga,
    Ildang,
    IlDanga,
    AddKum,
    CarryKum
};

// A correction may take an amount back, so the counts and amounts may go below zero as the
// closing's own rows never do; counts, distances and won are whole.
NumberRule whole(const char* label) {
    // The 0 is the number of decimals the field takes; the load field in buildRow passes 2 in the
    // same place.
    return {label, 0, true};
}

// Grid text with thousands separated and at most two decimals, so a load of 12.5 shows as 12.5 and
// 1500000 won as 1,500,000.
QString number(double v) {
    return report::formatNumber(v, "#,##0.##");
}

}  // namespace

CarryListScreen::CarryListScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), costs_(context.db) {
    setObjectName("Tcarry_list_f");
    setWindowTitle("운반비 내역");
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    newbtn_ = addScreenButton(this, bar, "newbtn", "&1.등록");
    edtbtn_ = addScreenButton(this, bar, "edtbtn", "&2.수정");
    delbtn_ = addScreenButton(this, bar, "delbtn", "&3.삭제");
    fndbtn_ = addScreenButton(this, bar, "fndbtn", "&4.조회");
    prnbtn_ = addScreenButton(this, bar, "prnbtn", "&5.출력");
    savbtn_ = addScreenButton(this, bar, "savbtn", "&5.저장");
    canbtn_ = addScreenButton(this, bar, "canbtn", "&6.취소");
    clsbtn_ = addScreenButton(this, bar, "clsbtn", "&8.닫기");
    bar->addStretch();
    root->addLayout(bar);

    // The hidden search panel.
    findPanel_ = new QFrame;
    findPanel_->setObjectName("findPanel");
    findPanel_->setFrameShape(QFrame::StyledPanel);
    auto* fp = new QHBoxLayout(findPanel_);
    // Both dates are reset to today each time the panel opens, and search turns them into
    // yyyy-MM-dd text, the form compared against ilja.
    findFrom_ = new QDateEdit;
    findFrom_->setObjectName("findFrom");
    findTo_ = new QDateEdit;
    findTo_->setObjectName("findTo");
    for (QDateEdit* d : {findFrom_, findTo_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    findCar_ = new QComboBox;
    findCar_->setObjectName("findCar");
    fp->addWidget(findFrom_);
    fp->addWidget(new QLabel("부터"));
    fp->addWidget(findTo_);
    fp->addWidget(new QLabel("까지"));
    fp->addWidget(new QLabel("차량코드"));
    fp->addWidget(findCar_);
    QPushButton* ok = addScreenButton(findPanel_, fp, "findok", "확  인");
    QPushButton* no = addScreenButton(findPanel_, fp, "findcancel", "취  소");
    findPanel_->hide();
    root->addWidget(findPanel_);

    auto* groups = new QLabel("차 량 내 역  |  적 재 량  |  횟   수  |  일   당  |  합   계");
    root->addWidget(groups);
    // One grid column per kColumns entry. The grid is read-only and selects single whole rows,
    // because edits go through the field row under it and currentRow reads the selected row.
    grid_ = new QTableWidget(0, int(std::size(kColumns)));
    grid_->setObjectName("gridhord");
    QStringList heads;
    for (const Column& c : kColumns) heads << c.head;
    grid_->setHorizontalHeaderLabels(heads);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    root->addWidget(grid_, 1);
    buildRow(root);

    connect(newbtn_, &QPushButton::clicked, this, &CarryListScreen::startNew);
    connect(edtbtn_, &QPushButton::clicked, this, &CarryListScreen::startEdit);
    connect(delbtn_, &QPushButton::clicked, this, &CarryListScreen::removeRow);
    connect(savbtn_, &QPushButton::clicked, this, &CarryListScreen::save);
    connect(canbtn_, &QPushButton::clicked, this, &CarryListScreen::cancel);
    connect(clsbtn_, &QPushButton::clicked, this, &QDialog::accept);
    // Print previews the report of the rows now shown, subtotal and total rows included, for the
    // period held in from_ and to_.
    connect(prnbtn_, &QPushButton::clicked, this, [this] {
        guarded(context_.prompter, [this] {
            QPrinter printer;
            ui::outputReport(printout(), ui::ReportOutput::Screen, printer, this);
        });
    });
    // Opening the panel refills the vehicle list each time. The empty first entry means all
    // vehicles, because list adds no vehicle condition for an empty code, and a failed read leaves
    // only that entry.
    connect(fndbtn_, &QPushButton::clicked, this, [this] {
        findFrom_->setDate(QDate::currentDate());
        findTo_->setDate(QDate::currentDate());
        findCar_->clear();
        findCar_->addItem(QString());
        guarded(context_.prompter, [this] { findCar_->addItems(costs_.vehicles()); });
        findPanel_->show();
        findFrom_->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        findPanel_->hide();
        search();
    });
    connect(no, &QPushButton::clicked, findPanel_, &QWidget::hide);

    // Corrections are made on one vehicle's list; from the menu only 조회 is offered until a
    // list is made.
    const auto browseOne = [this](int m) { return m == Browse && !vehicle_.isEmpty(); };
    // New, edit and delete need browsing and a one-vehicle search, because showRows and an
    // all-vehicles search leave vehicle_ empty.
    modes_.addButton(newbtn_, browseOne);
    modes_.addButton(edtbtn_, browseOne);
    modes_.addButton(delbtn_, browseOne);
    modes_.addButton(fndbtn_, [](int m) { return m == Browse; });
    // Print also needs rows. A successful search always returns at least the total row, even for
    // an empty period, so only a failed search turns print off.
    modes_.addButton(prnbtn_, [this](int m) { return m == Browse && !rows_.empty(); });
    // Save and cancel exist only while a row is being added or edited.
    modes_.addButton(savbtn_, [](int m) { return m != Browse; });
    modes_.addButton(canbtn_, [](int m) { return m != Browse; });
    wireRowKeys();
    installEntryKeys(this);
    // The screen starts browsing with no rows and no vehicle, so only search is offered.
    setMode(Browse);
    resize(1100, 640);
}

// Lays out the field row as labels over edits, one pair under each column. Two hidden fields in a
// third row carry the customer and site codes that the name lookups find.
void CarryListScreen::buildRow(QBoxLayout* root) {
    auto* edits = new QGridLayout;
    QLineEdit* e[std::size(kColumns)];
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        edits->addWidget(new QLabel(kColumns[col].head), 0, col);
        e[col] = new QLineEdit;
        e[col]->setObjectName(kColumns[col].field);
        edits->addWidget(e[col], 1, col);
    }
    grcd_ = new QLineEdit;
    grcd_->setObjectName("e_grcd");
    grcd_->hide();
    code_ = new QLineEdit;
    code_->setObjectName("e_code");
    code_->hide();
    edits->addWidget(grcd_, 2, 0);
    edits->addWidget(code_, 2, 1);
    root->addLayout(edits);

    // Pointers are kept for the plain text fields; the numeric columns are wrapped in NumberField
    // below and reached through those.
    ilja_ = e[Ilja];
    seq_ = e[Seq];
    car_ = e[Car];
    grcdName_ = e[GrcdName];
    codeName_ = e[CodeName];
    contDist_ = e[ContDist];
    carryKum_ = e[CarryKum];
    // The amount is never typed. recompute writes it, and TransportCosts::save computes it again
    // from the four price columns.
    carryKum_->setReadOnly(true);
    // Every number moves the row's amount on.
    const EnterAction sum = [this] {
        recompute();
        return EnterOutcome::MoveOn;
    };
    Prompter& p = context_.prompter;
    ton_ = NumberField(e[Ton], p, {"적재량", 2, true}, "#,##0.##", sum);
    // Enter on the distance fills the per-ton price from the distance table. For example, 12.5
    // rounds half-even to 12 and looks up code 12. A missing price writes 0, and a failed read
    // keeps the focus here with the price untouched.
    tonDist_ = NumberField(e[TonDist], p, whole("거리"), "#,##0", [this] {
        const std::optional<Exact> d = tonDist_.peek();
        std::optional<qint64> price;
        if (!guarded(context_.prompter,
                     [&] { price = costs_.distancePrice(d ? d->roundHalfEven() : 0); }))
            return EnterOutcome::Stay;
        tonDanga_.edit()->setText(QString::number(price.value_or(0)));
        recompute();
        return EnterOutcome::MoveOn;
    });
    tonDanga_ = NumberField(e[TonDanga], p, whole("단가"), "#,##0", sum);
    cont_ = NumberField(e[Cont], p, whole("횟수"), "#,##0", sum);
    contDanga_ = NumberField(e[ContDanga], p, whole("단가"), "#,##0", sum);
    ildang_ = NumberField(e[Ildang], p, whole("일횟수"), "#,##0", sum);
    ilDanga_ = NumberField(e[IlDanga], p, whole("단가"), "#,##0", sum);
    addKum_ = NumberField(e[AddKum], p, whole("추가금액"), "#,##0", sum);

    // The key (date, number, vehicle) is typed once; the number is the program's.
    modes_.addField(ilja_, EntryModes::Lock::InEdit);
    modes_.addField(seq_, EntryModes::Lock::Always);
    modes_.addField(car_, EntryModes::Lock::InEdit);
    for (int col = GrcdName; col < int(std::size(kColumns)); ++col) modes_.addField(e[col]);
    modes_.addField(grcd_);
    modes_.addField(code_);
}

void CarryListScreen::wireRowKeys() {
    // An empty date keeps the focus. While adding, the number shown is a preview taken from the
    // day's highest. save takes the number again inside its transaction, so a row written
    // meanwhile by another clerk can move it on.
    setEnterAction(ilja_, [this] {
        const QString d = ilja_->text().trimmed();
        if (d.isEmpty()) {
            context_.prompter.inform("일자를 등록하시오.");
            return EnterOutcome::Stay;
        }
        if (modes_.mode() == Adding) seq_->setText(costs_.nextSeq(d));
        return EnterOutcome::MoveOn;
    });
    // The vehicle must exist in car_code. Its cost class then fills the class column, overwriting
    // what startNew or the edited row put there.
    setEnterAction(car_, [this] {
        const QString car = car_->text().trimmed();
        if (!costs_.vehicleExists(car)) {
            context_.prompter.inform("차량 코드가 존재하지 않습니다.");
            return EnterOutcome::Stay;
        }
        contDist_->setText(costs_.costClass(car));
        return EnterOutcome::MoveOn;
    });
    // The customer lookup replaces the typed text with the chosen name and puts the code in the
    // hidden field; no result keeps the focus here.
    setEnterAction(grcdName_, [this] {
        LookupRequest req;
        req.kind = lookup_kind::Customer;
        req.text = grcdName_->text();
        const LookupResult r = code_find(context_.db, context_.prompter, req, this);
        if (!r.found) return EnterOutcome::Stay;
        grcd_->setText(r.code);
        grcdName_->setText(r.name);
        return EnterOutcome::MoveOn;
    });
    // The site lookup is narrowed by the hidden customer code, so the customer has to be chosen
    // first for the narrowing to apply.
    setEnterAction(codeName_, [this] {
        LookupRequest req;
        req.kind = lookup_kind::Site;
        req.customer = grcd_->text();
        req.text = codeName_->text();
        const LookupResult r = code_find(context_.db, context_.prompter, req, this);
        if (!r.found) return EnterOutcome::Stay;
        code_->setText(r.code);
        codeName_->setText(r.name);
        return EnterOutcome::MoveOn;
    });
    // Enter on the amount ends the row: it sends the focus to save and stays, so the entry keys do
    // not move past the last column.
    setEnterAction(carryKum_, [this] {
        recompute();
        savbtn_->setFocus();
        return EnterOutcome::Stay;
    });
    for (QLineEdit* e : {seq_, contDist_})
        setEnterAction(e, [this] {
            recompute();
            return EnterOutcome::MoveOn;
        });
}

// Shows a closing's rows as given, with their subtotals. The vehicle is cleared so corrections
// stay off until a one-vehicle search. from_ and to_ are kept so printing covers the closed
// period.
void CarryListScreen::showRows(const QString& from, const QString& to, std::vector<CarryRow> rows) {
    from_ = from;
    to_ = to;
    vehicle_.clear();
    rows_ = std::move(rows);
    showList();
    setMode(Browse);
}

// Takes the period and vehicle from the panel. A failed read leaves an empty grid, while an empty
// period still shows the single total row that list adds.
void CarryListScreen::search() {
    from_ = findFrom_->date().toString("yyyy-MM-dd");
    to_ = findTo_->date().toString("yyyy-MM-dd");
    vehicle_ = findCar_->currentText();
    searched_ = true;
    if (!guarded(context_.prompter, [this] { rows_ = costs_.list(from_, to_, vehicle_); }))
        rows_.clear();
    showList();
    setMode(Browse);
}

// Rebuilds every cell from rows_. Subtotal and total rows leave date and number blank, show their
// label in the vehicle column and are grey.
void CarryListScreen::showList() {
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const CarryRow& r = rows_[size_t(i)];
        const bool s = r.isSummary();
        const QStringList cells{s ? QString() : r.ilja,
                                s ? QString() : r.seq,
                                s ? r.label : r.car_num_1,
                                r.grcd_name,
                                r.code_name,
                                number(r.ton.toDouble()),
                                number(double(r.ton_dist)),
                                number(double(r.ton_danga)),
                                number(double(r.cont)),
                                r.cont_dist,
                                number(double(r.cont_danga)),
                                number(double(r.ildang)),
                                number(double(r.il_danga)),
                                number(double(r.add_kum)),
                                number(double(r.carry_kum))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns from the load onward are numbers and right-aligned, except column 9, the
            // text cost class.
            if (c >= 5 && c != 9) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setBackground(s ? QColor(Qt::lightGray) : QColor(Qt::white));
            grid_->setItem(i, c, item);
        }
    }
    // No row stays current after a reload, so edit and delete do nothing until the clerk picks a
    // row again.
    grid_->setCurrentCell(-1, -1);
}

// The pointer goes into rows_ and holds only until a reload reassigns rows_.
const CarryRow* CarryListScreen::currentRow() const {
    const int r = grid_->currentRow();
    return r >= 0 && r < int(rows_.size()) ? &rows_[size_t(r)] : nullptr;
}

// The grid is disabled while adding or editing, so the selected row cannot change under the fields
// being filled.
void CarryListScreen::setMode(int mode) {
    modes_.setMode(mode);
    grid_->setEnabled(mode == Browse);
}

// Sums the four price columns. For example, 45000 per ton, 0 per trip, 0 daily and -3000 added
// gives 42000. If any numeric field does not parse, the amount is left as it was.
void CarryListScreen::recompute() {
    if (const std::optional<CarryRow> r = fromFields(false))
        carryKum_->setText(
            QString::number(r->ton_danga + r->cont_danga + r->il_danga + r->add_kum));
}

// Reads the eight numbers in the order of the n array and stops at the first that does not parse,
// so with refuse only that one is shown. The load keeps its decimals; every other number is
// rounded half-even, so 2.5 becomes 2. The amount is not filled here; recompute and
// TransportCosts::save compute it.
std::optional<CarryRow> CarryListScreen::fromFields(bool refuse) const {
    std::optional<Exact> n[8];
    int i = 0;
    for (const NumberField* f :
         {&ton_, &tonDist_, &tonDanga_, &cont_, &contDanga_, &ildang_, &ilDanga_, &addKum_})
        if (!(n[i++] = refuse ? f->value() : f->peek())) return std::nullopt;
    CarryRow r;
    r.ilja = ilja_->text().trimmed();
    r.seq = seq_->text().trimmed();
    r.car_num_1 = car_->text().trimmed();
    r.grcd = grcd_->text();
    r.grcd_name = grcdName_->text();
    r.code = code_->text();
    r.code_name = codeName_->text();
    r.ton = *n[0];
    r.ton_dist = n[1]->roundHalfEven();
    r.ton_danga = n[2]->roundHalfEven();
    r.cont = n[3]->roundHalfEven();
    r.cont_dist = contDist_->text();
    r.cont_danga = n[4]->roundHalfEven();
    r.ildang = n[5]->roundHalfEven();
    r.il_danga = n[6]->roundHalfEven();
    r.add_kum = n[7]->roundHalfEven();
    return r;
}

// Adding works only for a vehicle searched alone, and not while a subtotal or total row is
// current. The date starts at today and the class at the vehicle's, while the number stays empty
// until Enter on the date.
void CarryListScreen::startNew() {
    if (vehicle_.isEmpty()) {
        context_.prompter.inform("<<<한 차량만 조회한 후 등록하시오>>>");
        return;
    }
    if (const CarryRow* r = currentRow(); r && r->isSummary()) {
        context_.prompter.inform("<<<합계 부분이나 총합계 부분에서는 등록이 안됨>>>");
        return;
    }
    modes_.clear();
    editing_.reset();
    setMode(Adding);
    car_->setText(vehicle_);
    ilja_->setText(dates::today());
    guarded(context_.prompter, [this] { contDist_->setText(costs_.costClass(vehicle_)); });
    ilja_->setFocus();
    ilja_->selectAll();
}

// Loads the selected stored row into the fields. values and fields are parallel arrays in column
// order, so the i-th value lands under the i-th heading.
void CarryListScreen::startEdit() {
    const CarryRow* r = currentRow();
    if (!r) return;
    if (r->isSummary()) {
        context_.prompter.inform("<<<합계 부분이나 총합계 부분은 수정이 안됨>>>");
        return;
    }
    modes_.clear();
    const QString values[] = {r->ilja,
                              r->seq,
                              r->car_num_1,
                              r->grcd_name,
                              r->code_name,
                              r->ton.toString(),
                              QString::number(r->ton_dist),
                              QString::number(r->ton_danga),
                              QString::number(r->cont),
                              r->cont_dist,
                              QString::number(r->cont_danga),
                              QString::number(r->ildang),
                              QString::number(r->il_danga),
                              QString::number(r->add_kum),
                              QString::number(r->carry_kum)};
    QLineEdit* const fields[] = {ilja_,
                                 seq_,
                                 car_,
                                 grcdName_,
                                 codeName_,
                                 ton_.edit(),
                                 tonDist_.edit(),
                                 tonDanga_.edit(),
                                 cont_.edit(),
                                 contDist_,
                                 contDanga_.edit(),
                                 ildang_.edit(),
                                 ilDanga_.edit(),
                                 addKum_.edit(),
                                 carryKum_};
    for (size_t i = 0; i < std::size(fields); ++i) fields[i]->setText(values[i]);
    grcd_->setText(r->grcd);
    code_->setText(r->code);
    // The original date and number are kept so save writes back to this stored row whatever the
    // fields hold.
    editing_ = std::make_pair(r->ilja, r->seq);
    setMode(Editing);
    context_.prompter.inform("<<<일자, 순번, 차량번호는 수정이 안됨>>>");
    grcdName_->setFocus();
}

// Stops quietly when a number does not parse, because fromFields has already shown why. An edit
// writes back under the key kept by startEdit. A refusal from TransportCosts keeps the mode and
// fields for correction; success clears them and reloads the same period and vehicle.
void CarryListScreen::save() {
    if (modes_.browsing()) return;
    std::optional<CarryRow> r = fromFields(true);
    if (!r) return;
    if (modes_.mode() == Editing && editing_) {
        r->ilja = editing_->first;
        r->seq = editing_->second;
    }
    guarded(context_.prompter, [&] {
        const QString refusal = costs_.save(*r, modes_.mode() == Adding);
        if (!refusal.isEmpty()) {
            context_.prompter.inform(refusal);
            return;
        }
        editing_.reset();
        modes_.clear();
        rows_ = costs_.list(from_, to_, vehicle_);
        showList();
        setMode(Browse);
    });
}

// Deletes the selected stored row after a confirmation; subtotal and total rows are refused.
void CarryListScreen::removeRow() {
    const CarryRow* r = currentRow();
    if (!r) return;
    if (r->isSummary()) {
        context_.prompter.inform("<<<합계 부분이나 총합계 부분은 삭제가 안됨>>>");
        return;
    }
    if (!context_.prompter.confirm("삭제하겠습니까?")) return;
    guarded(context_.prompter, [&] {
        // The key is read through r before the next line replaces rows_, which would leave r
        // pointing into released storage.
        costs_.remove(r->ilja, r->seq);
        rows_ = costs_.list(from_, to_, vehicle_);
        showList();
        setMode(Browse);
    });
}

// Drops the edit key and the field contents and returns to browsing without writing.
void CarryListScreen::cancel() {
    editing_.reset();
    modes_.clear();
    setMode(Browse);
}

// The report gets the rows as shown, summaries included, with the approval picture from the
// configured picture folder.
report::ReportDocument CarryListScreen::printout() const {
    return carryListReport(context_.db, context_.session, from_, to_, rows_,
                           report::approvalPicture(context_.settings.pictureFolder()));
}

// Screen-wide keys go to handleScreenKey first; only keys it does not take reach the dialog.
void CarryListScreen::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
