/*
 * Runs the sales entry screen for one day of one book. The generic entry kit is driven by the spec
 * from makeSpec, and a DaySheet adds the date line, the day's approval box and a second page of
 * change history. Loading a day fills dayRows_ from SalesBook; rowShown later uses it to find the
 * full row behind the selected grid record and keeps it in loaded_, which edit and authorisation
 * check. Enter on the quantity, price, class and total fields fills the other numbers, and lookups
 * fill names, manager, rate and price. Save turns the fields into a SalesRow and adds or changes
 * it through the book. Change and delete first ask for a reason and then a supervisor password.
 * registerBooksScreens ties the menu items and tour stops to this screen, the search dialog and
 * the printouts.
 */
#include "books/sales_screen.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "books/daily_sales_report.h"
#include "books/day_sheet_widgets.h"
#include "books/sales_list_report.h"
#include "books/sales_search_dialog.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "masters/customer_screen.h"
#include "masters/site_screen.h"
#include "report/formats.h"
#include "report/frame.h"
#include "ui/guarded.h"
#include "ui/messages.h"
#include "ui/number_input.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"
#include "ui/status_bar.h"

namespace mixdesk {

using money::Exact;

namespace {

// Goes through double only for formatting; the exact value itself is never rounded here.
QString numberText(const Exact& v, const char* mask) {
    return report::formatNumber(v.toDouble(), mask);
}

// The keys are the column names of the spec; a missing rate becomes an empty string, so the grid
// shows a blank cell rather than 0.
Record toRecord(const SalesRow& r) {
    Record rec{{"ilja", r.ilja},
               {"seq", r.seq},
               {"grcd", r.grcd},
               {"grcd_name", r.grcd_name},
               {"code", r.code},
               {"code_name", r.code_name},
               {"remi_code", r.remi_code},
               {"kind", r.kind},
               {"standard", r.standard},
               {"m3", r.m3.toDouble()},
               {"danga", r.danga.toDouble()},
               {"vat", r.vat},
               {"kum", double(r.kum)},
               {"vatkum", double(r.vatkum)},
               {"hap", double(r.hap)},
               {"man", r.man_name},
               {"man_code", r.man_code},
               {"memo", r.memo},
               {"tax_ilja", r.tax_ilja},
               {"tax_seq", r.tax_seq}};
    rec.insert("yul", r.yul ? QVariant(r.yul->toDouble()) : QVariant(QString()));
    return rec;
}

// Display-only fields, filled by lookups and by siteChosen and productChosen rather than typed.
EntryField readOnlyText(const char* name, const char* label, const char* column) {
    EntryField f = EntryField::text(name, label, column);
    f.readOnly = true;
    return f;
}

}  // namespace

SalesScreen::SalesScreen(ScreenContext& context)
    : EntryScreen(context, makeSpec(this, context)),
      context_(context),
      book_(bookFromKind(context.session.book_kind)),
      sales_(context.db, context.session, book_) {
    // The sheet reads and sets the day's approval through the sales book, so the approval box and
    // the book agree.
    sheet_ = new DaySheet(
        context.db, context.prompter, this,
        {[this](const QString& day) { return sales_.approved(day); },
         [this](const QString& day, bool approve) { sales_.setApproved(day, approve); }});
    auto* root = static_cast<QVBoxLayout*>(layout());
    // The date line goes directly below the first item of the screen's layout.
    root->insertWidget(1, sheet_->dateLine());
    buttonBar()->addWidget(sheet_->approvalBox());

    sumRow_ = new QLabel(this);
    sumRow_->setObjectName("sum_row");
    sumRow_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QTableView* grid = list();
    grid->setAlternatingRowColors(true);
    QPalette p = grid->palette();
    p.setColor(QPalette::AlternateBase, QColor(0xFF, 0xFF, 0xE0));
    grid->setPalette(p);
    auto* holder = new QWidget(this);
    // A placeholder holds the grid's place in the layout while pages() takes the grid; the tab
    // pages then take that place and the placeholder is deleted.
    root->replaceWidget(grid, holder);
    pages_ =
        sheet_->pages(grid, sumRow_, QStringLiteral("판매데이타"), QStringLiteral("오류 데이타"));
    root->replaceWidget(holder, pages_);
    delete holder;
    QStringList columns;
    for (const EntryColumn& c : spec().columns) columns << c.column;
    sheet_->fitDayList(grid, detailPanel(), columns,
                       {"seq", "grcd_name", "code_name", "standard", "m3", "kum", "hap"},
                       {"grcd_name", "code_name"});

    connect(sheet_, &DaySheet::dayChosen, this, [this](const QString& day) { loadDay(day); });
    // The history page is for reading: no new row, change, deletion or search from it.
    connect(sheet_, &DaySheet::pageChanged, this, [this](int page) {
        // Page 0 holds the day's data, where applyButtons restores the usual button state.
        if (page == 0) {
            applyButtons();
            return;
        }
        for (const char* b : {"newbtn", "edtbtn", "delbtn", "fndbtn"}) button(b)->setEnabled(false);
    });

    // 수정 and 삭제 ask the reason, then the supervisor password.
    for (const char* name : {"edtbtn", "delbtn"}) disconnect(button(name), nullptr, this, nullptr);
    // The kit's own handlers were disconnected just above, so these clicks go only through
    // authorise.
    connect(button("edtbtn"), &QPushButton::clicked, this, [this]() { authorise(false); });
    connect(button("delbtn"), &QPushButton::clicked, this, [this]() { authorise(true); });
    connect(button("BitBtn1"), &QPushButton::clicked, this, [this]() { openScreen("cust"); });
    connect(button("BitBtn2"), &QPushButton::clicked, this, [this]() { openScreen("site"); });
}

SalesScreen::~SalesScreen() = default;

// The lambdas capture self but run only after construction, when the fields they call are in
// place.
EntrySpec SalesScreen::makeSpec(SalesScreen* self, ScreenContext&) {
    EntrySpec s;
    s.objectName = "Tmast_f";
    s.windowTitle = "판매 관리";
    s.title = "판매 관리";
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
                 {"fndbtn", "&4.조회"}, {"savbtn", "&5.저장"}, {"canbtn", "&6.취소"},
                 {"hlpbtn", "&7.출력"}, {"clsbtn", "&8.닫기"}, {"BitBtn1", "거래처"},
                 {"BitBtn2", "현 장"}};
    s.listName = "gridhord";
    s.emptyKeyMessage = SalesBook::kMissing;

    EntryField grcd = EntryField::text("grcd", "거래처", "grcd", 4);
    // Choosing a customer copies its VAT class into the vat field.
    grcd.lookup = LookupField{lookup_kind::Customer, {}, [self](const LookupResult& r) {
                                  return self->customerChosen(r);
                              }};
    grcd.lookupName = "grcd_name";
    EntryField code = EntryField::text("code", "현장", "code", 3);
    // The site lookup is limited to the customer currently in grcd.
    code.lookup = LookupField{lookup_kind::Site,
                              [self](LookupRequest& q) { q.customer = self->text("grcd"); },
                              [self](const LookupResult& r) { return self->siteChosen(r); }};
    code.lookupName = "code_name";
    EntryField remi = EntryField::text("remi_code", "규격코드", "remi_code", 4);
    remi.lookup = LookupField{
        lookup_kind::Product, {}, [self](const LookupResult& r) { return self->productChosen(r); }};
    remi.lookupName = "kind";
    EntryField seq = EntryField::text("seq", "순번", "seq", 2);
    seq.key = true;
    EntryField m3 = EntryField::number("m3", "수량", "m3", "#,##0.00");
    // A correction line is negative: quantity and amounts, never the price or the rate.
    m3.negative = true;
    m3.onEnter = [self]() {
        self->amounts();
        return EnterOutcome::MoveOn;
    };
    EntryField danga = EntryField::number("danga", "단가", "danga", "#,##0");
    // The rate is taken from the new price first, then the amounts follow from it.
    danga.onEnter = [self]() {
        self->rateFromPrice();
        self->amounts();
        return EnterOutcome::MoveOn;
    };
    EntryField yul = EntryField::number("yul", "율(%)", "yul", "#,##0.0");
    EntryField vat = EntryField::letterCode("vat", "구분", "vat", 1, false);
    vat.onEnter = [self]() {
        self->amounts();
        return EnterOutcome::MoveOn;
    };
    EntryField kum = EntryField::number("kum", "금액", "kum", "#,##0");
    EntryField vatkum = EntryField::number("vatkum", "세액", "vatkum", "#,##0");
    EntryField hap = EntryField::number("hap", "합계", "hap", "#,##0");
    // Amount, tax and total may be negative, like the quantity, for a correction line.
    for (EntryField* f : {&kum, &vatkum, &hap}) f->negative = true;
    // Enter on a typed total splits it back into amount and tax and may set or empty the price.
    hap.onEnter = [self]() {
        self->amountsFromTotal();
        return EnterOutcome::MoveOn;
    };
    EntryField memo = EntryField::text("memo", "메모", "memo", 30);
    // Enter on the memo moves to the save button without leaving the field through the kit.
    memo.onEnter = [self]() {
        self->button("savbtn")->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    };
    s.fields = {grcd,
                readOnlyText("grcd_name", "거래처명", "grcd_name"),
                code,
                readOnlyText("code_name", "현장명", "code_name"),
                remi,
                readOnlyText("kind", "종류", "kind"),
                readOnlyText("standard", "규격", "standard"),
                seq,
                m3,
                danga,
                yul,
                vat,
                kum,
                vatkum,
                hap,
                readOnlyText("man", "담당자", "man"),
                readOnlyText("man_code", "담당코드", "man_code"),
                memo};
    // The column names match the keys that toRecord fills, so every grid column finds its value.
    s.columns = {
        {"일자", "ilja", {}},          {"순번", "seq", {}},        {"코드", "grcd", {}},
        {"거래처명", "grcd_name", {}}, {"코드", "code", {}},       {"현장명", "code_name", {}},
        {"코드", "remi_code", {}},     {"종류", "kind", {}},       {"규격", "standard", {}},
        {"수량", "m3", "#,##0.00"},    {"단가", "danga", "#,##0"}, {"율(%)", "yul", "#,##0.0"},
        {"구분", "vat", {}},           {"금액", "kum", "#,##0"},   {"세액", "vatkum", "#,##0"},
        {"합계", "hap", "#,##0"},      {"담당자", "man", {}},      {"메모", "memo", {}}};

    s.services.loadList = [self](const ListRequest&) { return self->loadList(); };
    s.services.save = [self](const Record&, int mode) { return self->saveRow(mode); };
    s.services.remove = [self](const Record& row) { self->removeRow(row); };
    return s;
}

// Before the day sheet exists, today's date is used. The total shown is amount plus tax, not the
// sum of the rows' totals.
std::vector<Record> SalesScreen::loadList() {
    const QString day = sheet_ ? sheet_->day() : QDate::currentDate().toString("yyyy-MM-dd");
    dayRows_ = sales_.day(day);
    day_ = day;
    std::vector<Record> out;
    for (const SalesRow& r : dayRows_) out.push_back(toRecord(r));
    const SalesSums s = sumRows(dayRows_);
    if (sumRow_)
        sumRow_->setText(QString("수량 %1    금액 %2    세액 %3    합계 %4")
                             .arg(numberText(s.m3, "%.2n"))
                             .arg(report::formatNumber(double(s.kum), "%.0n"))
                             .arg(report::formatNumber(double(s.vatkum), "%.0n"))
                             .arg(report::formatNumber(double(s.kum + s.vatkum), "%.0n")));
    // The history page and the approval box follow the day just loaded.
    refreshHistory();
    if (sheet_) sheet_->showApproval();
    return out;
}

// Each history entry becomes one text row with its status and reason last; entries with status "D"
// are flagged as deleted for the sheet.
void SalesScreen::refreshHistory() {
    if (!sheet_) return;
    std::vector<QStringList> rows;
    std::vector<bool> deleted;
    for (const SalesHistoryRow& h : sales_.history(day_)) {
        const SalesRow& r = h.row;
        rows.push_back(
            {r.ilja, r.seq, r.grcd, r.grcd_name, r.code, r.code_name, r.remi_code, r.kind,
             r.standard, numberText(r.m3, "#,##0.00"), numberText(r.danga, "#,##0"), r.vat,
             report::formatNumber(double(r.kum), "#,##0"),
             report::formatNumber(double(r.vatkum), "#,##0"),
             report::formatNumber(double(r.hap), "#,##0"), r.man_name, r.memo, h.status, h.why});
        deleted.push_back(h.status == "D");
    }
    sheet_->setHistory(
        {"일자", "순번", "코드", "거래처명", "코드", "현장명", "코드", "종류", "규격", "수량",
         "단가", "구분", "금액", "세액", "합계", "담당자", "메모", "구분", "이유"},
        rows, deleted);
}

// Ignored outside browse mode, so a row being typed or changed is never replaced by another day; a
// database error is shown instead of passed on.
void SalesScreen::loadDay(const QString& day) {
    if (mode() != ModeBrowse) return;
    if (sheet_->day() != day) sheet_->setDay(day);
    try {
        reload();
    } catch (const DbError& e) {
        prompter().error(e.userMessage());
    }
    button("newbtn")->setFocus(Qt::OtherFocusReason);
}

// Leaving browse locks the date; returning to browse drops the loaded row and the proposed number,
// so neither carries over into the next action.
void SalesScreen::enteredMode(int mode) {
    // The date of the sheet stays while a row is typed or changed.
    sheet_->dateEdit()->setEnabled(mode == ModeBrowse);
    if (mode != ModeBrowse) return;
    loaded_.reset();
    proposedSeq_.clear();
    // The first time the screen reaches browse, focus goes to the date; after that it goes to the
    // new button.
    if (!opened_) {
        opened_ = true;
        sheet_->dateEdit()->setFocus(Qt::OtherFocusReason);
    } else {
        button("newbtn")->setFocus(Qt::OtherFocusReason);
    }
}

// Matches by seq within the loaded day, and the last match wins; with no match loaded_ stays
// empty, and an edit save then refuses with kGone.
void SalesScreen::rowShown(const Record& row) {
    loaded_.reset();
    for (const SalesRow& r : dayRows_)
        if (r.seq == row.value("seq").toString()) loaded_ = r;
}

// Cell actions ---------------------------------------------------------------------------

bool SalesScreen::customerChosen(const LookupResult& r) {
    if (r.found) setText("vat", r.row.value("vat").toString());
    return true;
}

// The manager and the rate come from the site record of the chosen customer and site.
bool SalesScreen::siteChosen(const LookupResult& r) {
    if (!r.found) return true;
    const SalesSite s = sales_.site(text("grcd"), r.code);
    setText("man_code", s.man_code);
    setText("man", s.man_name);
    setNumber("yul", s.order_nul);
    return true;
}

// Only a price or rate that the clerk has typed reaches the proposal, because given() passes
// nothing for a blank field. In new mode the proposed sequence number is shown and remembered for
// saveRow.
bool SalesScreen::productChosen(const LookupResult& r) {
    const SalesProposal p = sales_.propose(text("grcd"), text("code"), r.code, day_,
                                           text("vat").toUpper(), given("danga"), given("yul"));
    if (p.productFound) {
        setText("kind", p.kind);
        setText("standard", p.standard);
        setNumber("danga", p.danga);
        setNumber("yul", p.yul);
    }
    if (mode() == ModeNew) {
        proposedSeq_ = sales_.proposedNumber(day_);
        setText("seq", proposedSeq_);
    }
    field("m3")->setFocus(Qt::OtherFocusReason);
    return false;
}

// If the class, quantity or price cannot be parsed, the amounts are left as they are.
void SalesScreen::amounts() {
    const std::optional<money::Vat> vat = money::parseVat(text("vat").toUpper());
    const std::optional<Exact> m3 = number("m3"), danga = number("danga");
    if (!vat || !m3 || !danga) return;
    const money::Amounts a = money::amountRule(*vat, *m3, *danga);
    setNumber("kum", Exact(a.kum));
    setNumber("vatkum", Exact(a.vatkum));
    setNumber("hap", Exact(a.hap));
}

void SalesScreen::rateFromPrice() {
    if (const std::optional<Exact> danga = number("danga"))
        setNumber("yul", sales_.rateOf(text("grcd"), text("remi_code"), day_, *danga));
}

// The total is rounded half-even to a whole number before the split; the split then decides
// whether the price is set, emptied or kept.
void SalesScreen::amountsFromTotal() {
    const std::optional<money::Vat> vat = money::parseVat(text("vat").toUpper());
    const std::optional<Exact> hap = number("hap"), m3 = number("m3");
    if (!vat || !hap || !m3) return;
    const money::TotalSplit s = money::amountsFromTotal(*vat, hap->roundHalfEven(), *m3);
    setNumber("kum", Exact(s.amounts.kum));
    setNumber("vatkum", Exact(s.amounts.vatkum));
    if (s.price == money::TotalSplit::Price::Set) setNumber("danga", Exact(s.danga));
    if (s.price == money::TotalSplit::Price::Emptied) setText("danga", {});
}

std::optional<Exact> SalesScreen::number(const QString& field) const {
    return parseNumber(text(field));
}

// A blank field gives nullopt without parsing, so a blank is told apart from a typed value.
std::optional<Exact> SalesScreen::given(const QString& field) const {
    if (text(field).trimmed().isEmpty()) return std::nullopt;
    return number(field);
}

// The mask is chosen by field name: two decimals for quantity, one for the rate, whole numbers
// otherwise; nullopt empties the field.
void SalesScreen::setNumber(const QString& field, const std::optional<Exact>& v) {
    const char* mask = field == "m3" ? "#,##0.00" : field == "yul" ? "#,##0.0" : "#,##0";
    setText(field, v ? numberText(*v, mask) : QString());
}

// If any of the five numbers fails to parse, no row is built. The amounts are rounded half-even to
// whole numbers, so a typed 1234.5 is stored as 1234, and a blank rate becomes a missing rate.
std::optional<SalesRow> SalesScreen::rowFromFields() const {
    std::optional<Exact> n[5];
    int k = 0;
    for (const char* f : {"m3", "danga", "kum", "vatkum", "hap"})
        if (!(n[k++] = number(f))) return std::nullopt;
    SalesRow r;
    r.ilja = day_;
    r.seq = text("seq").trimmed();
    r.grcd = text("grcd").trimmed();
    r.grcd_name = text("grcd_name");
    r.code = text("code").trimmed();
    r.code_name = text("code_name");
    r.remi_code = text("remi_code").trimmed();
    r.kind = text("kind");
    r.standard = text("standard");
    r.m3 = *n[0];
    r.danga = *n[1];
    r.vat = text("vat").toUpper();
    r.kum = n[2]->roundHalfEven();
    r.vatkum = n[3]->roundHalfEven();
    r.hap = n[4]->roundHalfEven();
    r.man_code = text("man_code");
    r.man_name = text("man");
    r.yul = given("yul");
    r.memo = text("memo");
    return r;
}

// Save and delete ------------------------------------------------------------------------

SaveResult SalesScreen::saveRow(int mode) {
    // The kit refused every number field that holds none before the save came here.
    const std::optional<SalesRow> typed = rowFromFields();
    // Refused with an empty message.
    if (!typed) return SaveResult::refused({});
    SalesRow row = *typed;
    // The change is keyed by the loaded row's original date and number, carries the reason given
    // in authorise, and passes the loaded row as the old state.
    if (mode == ModeEdit) {
        if (!loaded_) return SaveResult::refused(SalesBook::kGone);
        if (loaded_->invoiced()) return SaveResult::refused(SalesBook::kInvoicedSave);
        const SalesOutcome r = sales_.change(loaded_->ilja, loaded_->seq, row, reason_, *loaded_);
        return r.ok ? SaveResult::ok() : SaveResult::refused(r.message);
    }
    // The number shown is a proposal: the save numbers the row unless the clerk typed one.
    if (row.seq == proposedSeq_) row.seq.clear();
    // If the book reports the row as existing, the clerk is asked, and the add is repeated with
    // the second argument set only after a yes.
    SalesOutcome r = sales_.add(row);
    if (r.exists) {
        if (!prompter().confirm(SalesBook::kExists)) return SaveResult::refused({});
        r = sales_.add(row, true);
    }
    return r.ok ? SaveResult::ok() : SaveResult::refused(r.message);
}

// Works only in browse mode with a selected row. The reason is stored in reason_ for saveRow and
// removeRow, and the invoiced check runs after the password so that nothing starts on an invoiced
// row.
void SalesScreen::authorise(bool forDelete) {
    if (mode() != ModeBrowse || !hasSelection()) return;
    sheet_->requestReason(forDelete, [this, forDelete](const QString& why) {
        reason_ = why;
        passwordPanel()->request([this, forDelete]() {
            if (loaded_ && loaded_->invoiced()) {
                prompter().inform(forDelete ? SalesBook::kInvoicedDelete
                                            : SalesBook::kInvoicedChange);
                return;
            }
            forDelete ? deleteSelected() : startEdit();
        });
    });
}

// Asks for confirmation first, then refuses a row whose day is approved.
bool SalesScreen::confirmDelete(const Record& row) {
    if (!prompter().confirm(QString::fromUtf8(msg::AskDelete))) return false;
    if (sales_.approved(row.value("ilja").toString())) {
        prompter().inform(SalesBook::kApproved);
        return false;
    }
    return true;
}

void SalesScreen::removeRow(const Record& row) {
    const SalesOutcome r =
        sales_.remove(row.value("ilja").toString(), row.value("seq").toString(), reason_);
    // The book's refusal is raised as an exception so that the kit's delete path reports it.
    if (!r.ok) throw std::runtime_error(r.message.toStdString());
}

// Buttons --------------------------------------------------------------------------------

void SalesScreen::printDailySales() {
    // The session copy carries this screen's book, so the daily report reads the same book;
    // guarded routes any error to the prompter.
    guarded(prompter(), [this] {
        Session s = session();
        s.book_kind = int(book_);
        const reports::DailySalesReport report(db(), s);
        const report::ReportDocument doc =
            report.build(day_, report::approvalPicture(context_.settings.pictureFolder()));
        QPrinter printer;
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, this);
    });
}

void SalesScreen::find() {
    // A copy of the context with this screen as parent, so the dialog opens over it.
    ScreenContext c = context_;
    c.parent = this;
    SalesSearchDialog dialog(c, book_);
    dialog.exec();
}

// Any value other than "cust" opens the site screen; the screen runs modally and is destroyed when
// exec returns.
void SalesScreen::openScreen(const QString& which) {
    std::unique_ptr<QDialog> screen;
    if (which == "cust")
        screen = std::make_unique<CustomerScreen>(context_);
    else
        screen = std::make_unique<SiteScreen>(context_);
    screen->exec();
}

void registerBooksScreens(ScreenRegistry& registry) {
    // The menu entry chooses the book (book_kind) before the screen opens.
    for (const char* item : {"N19", "N5", "N107", "I1"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new SalesScreen(c); });

    // The search, its list and the printouts of the sales book, on this month to today.
    const auto period = [](ScreenContext& c, SalesListKind kind) {
        // to.left(8) keeps "yyyy-MM-", so the period runs from the first of the current month to
        // today.
        SalesListRequest r;
        r.kind = kind;
        r.to = QDate::currentDate().toString("yyyy-MM-dd");
        r.from = r.to.left(8) + "01";
        r.level = c.session.login_level;
        return r;
    };
    const auto stamp = [](ScreenContext& c) {
        return report::approvalPicture(c.settings.pictureFolder());
    };
    registry.addTourStop("Tmastfind_f", [](ScreenContext& c) -> QDialog* {
        return new SalesSearchDialog(c, BookKind::Sales);
    });
    registry.addTourStop("Tmastlist_f", [period](ScreenContext& c) -> QDialog* {
        const SalesListRequest r = period(c, SalesListKind::Period);
        // The list window receives the built rows, summary lines included, for this month's
        // period.
        return new SalesListWindow(r.from, r.to, buildSalesList(c.db, r), c.parent);
    });
    registry.addTourStop("Tqr_mastilbo_f1", [stamp](ScreenContext& c) -> QDialog* {
        const reports::DailySalesReport report(c.db, c.session);
        return ui::createStandaloneReportPreview(
            report.build(QDate::currentDate().toString("yyyy-MM-dd"), stamp(c)), c.parent);
    });
    registry.addTourStop("Tqr_mastilbo_f2", [period, stamp](ScreenContext& c) -> QDialog* {
        return ui::createStandaloneReportPreview(
            salesPeriodReport(c.db, c.session, period(c, SalesListKind::Period), stamp(c)),
            c.parent);
    });
    registry.addTourStop("Tqr_custmast_f", [period, stamp](ScreenContext& c) -> QDialog* {
        return ui::createStandaloneReportPreview(
            salesGroupedReport(c.db, c.session, period(c, SalesListKind::Customer), stamp(c)),
            c.parent);
    });
}

}  // namespace mixdesk
