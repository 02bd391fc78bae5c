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
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

using money::Exact;
using transport::CarryRow;

namespace {

// The grid's columns and the edit field under each.
struct Column {
    const char* head;
    const char* field;
};
constexpr Column kColumns[] = {
    {"일  자", "e_ilja"},        {"순번", "e_seq"},         {"차량번호", "e_car"},
    {"거래처명", "e_grcd_name"}, {"현장명", "e_code_name"}, {"적재량", "e_ton"},
    {"거 리", "e_ton_dist"},     {"단  가", "e_ton_danga"}, {"횟 수", "e_cont"},
    {"구 분", "e_cont_dist"},    {"단 가", "e_cont_danga"}, {"일횟수", "e_ildang"},
    {"단 가", "e_il_danga"},     {"추가금액", "e_add_kum"}, {"운반비", "e_carry_kum"}};

QString number(double v) {
    return report::formatNumber(v, "#,##0.##");
}

qint64 whole(const QString& text) {
    const std::optional<Exact> e = Exact::parse(QString(text).remove(',').trimmed());
    return e ? e->roundHalfEven() : 0;
}

}  // namespace

CarryListScreen::CarryListScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), costs_(context.db) {
    setObjectName("Tcarry_list_f");
    setWindowTitle("운반비 내역");
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"}, {"fndbtn", "&4.조회"},
        {"prnbtn", "&5.출력"}, {"savbtn", "&5.저장"}, {"canbtn", "&6.취소"}, {"clsbtn", "&8.닫기"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    root->addLayout(bar);

    // The hidden search panel.
    findPanel_ = new QFrame;
    findPanel_->setObjectName("findPanel");
    findPanel_->setFrameShape(QFrame::StyledPanel);
    auto* fp = new QHBoxLayout(findPanel_);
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
    auto* ok = new QPushButton("확  인");
    ok->setObjectName("findok");
    auto* no = new QPushButton("취  소");
    no->setObjectName("findcancel");
    for (QPushButton* b : {ok, no}) {
        b->setAutoDefault(false);
        fp->addWidget(b);
    }
    findPanel_->hide();
    root->addWidget(findPanel_);

    auto* groups = new QLabel("차 량 내 역  |  적 재 량  |  횟   수  |  일   당  |  합   계");
    root->addWidget(groups);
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

    // The row being added or edited, one field under each column.
    auto* edits = new QGridLayout;
    int col = 0;
    for (const Column& c : kColumns) {
        edits->addWidget(new QLabel(c.head), 0, col);
        auto* e = new QLineEdit;
        e->setObjectName(c.field);
        edits->addWidget(e, 1, col++);
    }
    auto* grcd = new QLineEdit;
    grcd->setObjectName("e_grcd");
    grcd->hide();
    auto* code = new QLineEdit;
    code->setObjectName("e_code");
    code->hide();
    edits->addWidget(grcd, 2, 0);
    edits->addWidget(code, 2, 1);
    root->addLayout(edits);

    auto btn = [this](const char* name) { return findChild<QPushButton*>(name); };
    connect(btn("newbtn"), &QPushButton::clicked, this, &CarryListScreen::startNew);
    connect(btn("edtbtn"), &QPushButton::clicked, this, &CarryListScreen::startEdit);
    connect(btn("delbtn"), &QPushButton::clicked, this, &CarryListScreen::removeRow);
    connect(btn("savbtn"), &QPushButton::clicked, this, &CarryListScreen::save);
    connect(btn("canbtn"), &QPushButton::clicked, this, &CarryListScreen::cancel);
    connect(btn("clsbtn"), &QPushButton::clicked, this, &QDialog::accept);
    connect(btn("prnbtn"), &QPushButton::clicked, this, [this] {
        try {
            QPrinter printer;
            ui::outputReport(printout(), ui::ReportOutput::Screen, printer, this);
        } catch (const DbError& e) {
            context_.prompter.error(e.userMessage());
        }
    });
    connect(btn("fndbtn"), &QPushButton::clicked, this, [this] {
        findFrom_->setDate(QDate::currentDate());
        findTo_->setDate(QDate::currentDate());
        findCar_->clear();
        findCar_->addItem(QString());
        try {
            findCar_->addItems(costs_.vehicles());
        } catch (const DbError& e) {
            context_.prompter.error(e.userMessage());
        }
        findPanel_->show();
        findFrom_->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        findPanel_->hide();
        search();
    });
    connect(no, &QPushButton::clicked, findPanel_, &QWidget::hide);

    // Enter in the row's fields.
    auto on = [this](const char* name, EnterAction a) { setEnterAction(field(name), a); };
    on("e_ilja", [this] {
        const QString d = field("e_ilja")->text().trimmed();
        if (d.isEmpty()) {
            context_.prompter.inform("일자를 등록하시오.");
            return EnterOutcome::Stay;
        }
        if (mode_ == Adding) field("e_seq")->setText(costs_.nextSeq(d));
        return EnterOutcome::MoveOn;
    });
    on("e_car", [this] {
        const QString car = field("e_car")->text().trimmed();
        if (!costs_.vehicleExists(car)) {
            context_.prompter.inform("차량 코드가 존재하지 않습니다.");
            return EnterOutcome::Stay;
        }
        field("e_cont_dist")->setText(costs_.costClass(car));
        return EnterOutcome::MoveOn;
    });
    setEnterAction(field("e_grcd_name"), [this] {
        LookupRequest req;
        req.kind = lookup_kind::Customer;
        req.text = field("e_grcd_name")->text();
        const LookupResult r = code_find(context_.db, context_.prompter, req, this);
        if (!r.found) return EnterOutcome::Stay;
        field("e_grcd")->setText(r.code);
        field("e_grcd_name")->setText(r.name);
        return EnterOutcome::MoveOn;
    });
    on("e_code_name", [this] {
        LookupRequest req;
        req.kind = lookup_kind::Site;
        req.customer = field("e_grcd")->text();
        req.text = field("e_code_name")->text();
        const LookupResult r = code_find(context_.db, context_.prompter, req, this);
        if (!r.found) return EnterOutcome::Stay;
        field("e_code")->setText(r.code);
        field("e_code_name")->setText(r.name);
        return EnterOutcome::MoveOn;
    });
    on("e_ton_dist", [this] {
        const std::optional<qint64> p = costs_.distancePrice(whole(field("e_ton_dist")->text()));
        field("e_ton_danga")->setText(QString::number(p.value_or(0)));
        recompute();
        return EnterOutcome::MoveOn;
    });
    on("e_carry_kum", [this] {
        recompute();
        findChild<QPushButton*>("savbtn")->setFocus();
        return EnterOutcome::Stay;
    });
    for (const char* f : {"e_seq", "e_ton", "e_ton_danga", "e_cont", "e_cont_dist", "e_cont_danga",
                          "e_ildang", "e_il_danga", "e_add_kum"})
        on(f, [this] {
            recompute();
            return EnterOutcome::MoveOn;
        });
    installEntryKeys(this);
    setMode(Browse);
    // From the menu only 조회 is offered until a list is made.
    for (const char* b : {"newbtn", "edtbtn", "delbtn", "prnbtn"}) btn(b)->setEnabled(false);
    resize(1100, 640);
}

QLineEdit* CarryListScreen::field(const char* name) const {
    return findChild<QLineEdit*>(name);
}

void CarryListScreen::showRows(const QString& from, const QString& to, std::vector<CarryRow> rows) {
    from_ = from;
    to_ = to;
    vehicle_.clear();
    rows_ = std::move(rows);
    showList();
    setMode(Browse);
}

void CarryListScreen::search() {
    from_ = findFrom_->date().toString("yyyy-MM-dd");
    to_ = findTo_->date().toString("yyyy-MM-dd");
    vehicle_ = findCar_->currentText();
    searched_ = true;
    try {
        rows_ = costs_.list(from_, to_, vehicle_);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        rows_.clear();
    }
    showList();
    setMode(Browse);
}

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
            if (c >= 5 && c != 9) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setBackground(s ? QColor(Qt::lightGray) : QColor(Qt::white));
            grid_->setItem(i, c, item);
        }
    }
    grid_->setCurrentCell(-1, -1);
}

const CarryRow* CarryListScreen::currentRow() const {
    const int r = grid_->currentRow();
    return r >= 0 && r < int(rows_.size()) ? &rows_[size_t(r)] : nullptr;
}

void CarryListScreen::setMode(int mode) {
    mode_ = mode;
    const bool browse = mode == Browse;
    const bool one = !vehicle_.isEmpty();
    auto btn = [this](const char* name) { return findChild<QPushButton*>(name); };
    btn("newbtn")->setEnabled(browse && one);
    btn("edtbtn")->setEnabled(browse && one);
    btn("delbtn")->setEnabled(browse && one);
    btn("fndbtn")->setEnabled(browse);
    btn("prnbtn")->setEnabled(browse && !rows_.empty());
    btn("savbtn")->setEnabled(!browse);
    btn("canbtn")->setEnabled(!browse);
    grid_->setEnabled(browse);
    for (const Column& c : kColumns) field(c.field)->setEnabled(!browse);
    field("e_carry_kum")->setReadOnly(true);
    if (mode == Editing)
        for (const char* f : {"e_ilja", "e_seq", "e_car"}) field(f)->setEnabled(false);
    if (mode == Adding) field("e_seq")->setEnabled(false);
}

void CarryListScreen::clearFields() {
    for (const Column& c : kColumns) field(c.field)->clear();
    field("e_grcd")->clear();
    field("e_code")->clear();
}

void CarryListScreen::recompute() {
    const CarryRow r = fromFields();
    field("e_carry_kum")
        ->setText(QString::number(r.ton_danga + r.cont_danga + r.il_danga + r.add_kum));
}

CarryRow CarryListScreen::fromFields() const {
    CarryRow r;
    r.ilja = field("e_ilja")->text().trimmed();
    r.seq = field("e_seq")->text().trimmed();
    r.car_num_1 = field("e_car")->text().trimmed();
    r.grcd = field("e_grcd")->text();
    r.grcd_name = field("e_grcd_name")->text();
    r.code = field("e_code")->text();
    r.code_name = field("e_code_name")->text();
    r.ton = Exact::parse(field("e_ton")->text().remove(',').trimmed()).value_or(Exact());
    r.ton_dist = whole(field("e_ton_dist")->text());
    r.ton_danga = whole(field("e_ton_danga")->text());
    r.cont = whole(field("e_cont")->text());
    r.cont_dist = field("e_cont_dist")->text();
    r.cont_danga = whole(field("e_cont_danga")->text());
    r.ildang = whole(field("e_ildang")->text());
    r.il_danga = whole(field("e_il_danga")->text());
    r.add_kum = whole(field("e_add_kum")->text());
    return r;
}

void CarryListScreen::startNew() {
    if (vehicle_.isEmpty()) {
        context_.prompter.inform("<<<한 차량만 조회한 후 등록하시오>>>");
        return;
    }
    if (const CarryRow* r = currentRow(); r && r->isSummary()) {
        context_.prompter.inform("<<<합계 부분이나 총합계 부분에서는 등록이 안됨>>>");
        return;
    }
    clearFields();
    editing_.reset();
    setMode(Adding);
    field("e_car")->setText(vehicle_);
    field("e_ilja")->setText(dates::today());
    try {
        field("e_cont_dist")->setText(costs_.costClass(vehicle_));
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
    field("e_ilja")->setFocus();
    field("e_ilja")->selectAll();
}

void CarryListScreen::startEdit() {
    const CarryRow* r = currentRow();
    if (!r) return;
    if (r->isSummary()) {
        context_.prompter.inform("<<<합계 부분이나 총합계 부분은 수정이 안됨>>>");
        return;
    }
    clearFields();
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
    int i = 0;
    for (const Column& c : kColumns) field(c.field)->setText(values[i++]);
    field("e_grcd")->setText(r->grcd);
    field("e_code")->setText(r->code);
    editing_ = std::make_pair(r->ilja, r->seq);
    setMode(Editing);
    context_.prompter.inform("<<<일자, 순번, 차량번호는 수정이 안됨>>>");
    field("e_grcd_name")->setFocus();
}

void CarryListScreen::save() {
    CarryRow r = fromFields();
    if (mode_ == Editing && editing_) {
        r.ilja = editing_->first;
        r.seq = editing_->second;
    }
    try {
        const QString refusal = costs_.save(r, mode_ == Adding);
        if (!refusal.isEmpty()) {
            context_.prompter.inform(refusal);
            return;
        }
        editing_.reset();
        clearFields();
        rows_ = costs_.list(from_, to_, vehicle_);
        showList();
        setMode(Browse);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
}

void CarryListScreen::removeRow() {
    const CarryRow* r = currentRow();
    if (!r) return;
    if (r->isSummary()) {
        context_.prompter.inform("<<<합계 부분이나 총합계 부분은 삭제가 안됨>>>");
        return;
    }
    if (!context_.prompter.confirm("삭제하겠습니까?")) return;
    try {
        costs_.remove(r->ilja, r->seq);
        rows_ = costs_.list(from_, to_, vehicle_);
        showList();
        setMode(Browse);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
}

void CarryListScreen::cancel() {
    editing_.reset();
    clearFields();
    setMode(Browse);
}

report::ReportDocument CarryListScreen::printout() const {
    return carryListReport(context_.db, context_.session, from_, to_, rows_,
                           report::approvalPicture(context_.settings.pictureFolder()));
}

void CarryListScreen::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
