/*
 * The receipts day sheet: it builds an EntrySpec whose list, save and remove services call back
 * into the screen. It places the entry grid inside a DaySheet, which supplies the date line, the
 * approval box and the data and error pages. Each load reads the chosen day's rows from the
 * ReceiptsBook into dayRows_ and day_, and rowShown, saveRow and printing all rely on those two.
 * The edit and delete buttons are rewired so a reason and the password come first; the reason
 * stays in reason_ until the service call. registerReceiptsScreens adds the screen under two menu
 * items, and adds the search, the list and three printouts as tour stops.
 */
#include "books/receipts_screen.h"

#include <QDate>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "books/daily_report_screen.h"
#include "books/day_sheet_widgets.h"
#include "books/receipts_report.h"
#include "books/receipts_search_dialog.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "masters/customer_screen.h"
#include "masters/site_screen.h"
#include "report/formats.h"
#include "report/frame.h"
#include "ui/calendar_dialog.h"
#include "ui/guarded.h"
#include "ui/messages.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// rowFromFields and loadList pair index i of this list with hyun, au, gi, hal, dea and lee in that
// order, so the list must keep that order.
const auto& kAmountFields = ReceiptsBook::kAmountColumns;

// Whole-won text with thousands grouping, used for the amount cells of the history grid.
QString wonText(qint64 v) {
    return report::formatNumber(double(v), "#,##0");
}

// The keys are the spec's column names, except that man_name is stored under "man". Amounts become
// doubles for the list model.
Record toRecord(const ReceiptRow& r) {
    return {{"ilja", r.ilja},           {"jun", r.jun},           {"grcd", r.grcd},
            {"grcd_name", r.grcd_name}, {"code", r.code},         {"code_name", r.code_name},
            {"man", r.man_name},        {"man_code", r.man_code}, {"hyun", double(r.hyun)},
            {"au", double(r.au)},       {"gi", double(r.gi)},     {"hal", double(r.hal)},
            {"dea", double(r.dea)},     {"lee", double(r.lee)},   {"card_num", r.card_num},
            {"last_date", r.last_date}, {"bank", r.bank},         {"memo", r.memo}};
}

// Display-only fields that are filled by the customer and site lookups and by siteChosen, never
// typed into.
EntryField readOnlyText(const char* name, const char* label, const char* column) {
    EntryField f = EntryField::text(name, label, column);
    f.readOnly = true;
    return f;
}

}  // namespace

// makeSpec receives this before receipts_ and the other members are built. Its lambdas only use
// self when they run later.
ReceiptsScreen::ReceiptsScreen(ScreenContext& context)
    : EntryScreen(context, makeSpec(this, context)),
      context_(context),
      receipts_(context.db, context.session, bookFromKind(context.session.book_kind)) {
    // The sheet reads and sets a day's approval only through these two service callbacks.
    sheet_ = new DaySheet(
        context.db, context.prompter, this,
        {[this](const QString& day) { return receipts_.approved(day); },
         [this](const QString& day, bool approve) { receipts_.setApproved(day, approve); }});
    // The layout is cast to QVBoxLayout, so the base layout must be one. The date line goes at
    // position 1, below the first item.
    auto* root = static_cast<QVBoxLayout*>(layout());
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
    // A placeholder takes the grid's place so the grid leaves the layout before pages() puts it on
    // the first tab. The placeholder is then swapped for the tab widget and deleted.
    auto* holder = new QWidget(this);
    root->replaceWidget(grid, holder);
    pages_ =
        sheet_->pages(grid, sumRow_, QStringLiteral("입금데이타"), QStringLiteral("오류 데이타"));
    root->replaceWidget(holder, pages_);
    delete holder;
    QStringList columns;
    for (const EntryColumn& c : spec().columns) columns << c.column;
    // All spec column names are passed, together with two named subsets of them, for the sheet to
    // size the day list.
    sheet_->fitDayList(grid, detailPanel(), columns,
                       {"jun", "grcd_name", "code_name", "hyun", "au", "gi", "hal", "dea"},
                       {"grcd_name", "code_name"});

    connect(sheet_, &DaySheet::dayChosen, this, [this](const QString& day) { loadDay(day); });
    // Page 0 is the data page. Any other page disables new, edit, delete and find, and returning
    // to page 0 restores the buttons through applyButtons.
    connect(sheet_, &DaySheet::pageChanged, this, [this](int page) {
        if (page == 0) {
            applyButtons();
            return;
        }
        for (const char* b : {"newbtn", "edtbtn", "delbtn", "fndbtn"}) button(b)->setEnabled(false);
    });
    // The base's own click handlers are dropped so that edit and delete run only through
    // authorise.
    for (const char* name : {"edtbtn", "delbtn"}) disconnect(button(name), nullptr, this, nullptr);
    connect(button("edtbtn"), &QPushButton::clicked, this, [this]() { authorise(false); });
    connect(button("delbtn"), &QPushButton::clicked, this, [this]() { authorise(true); });
    // These open the customer and site master screens modally over this one.
    connect(button("BitBtn1"), &QPushButton::clicked, this, [this]() { openScreen("cust"); });
    connect(button("BitBtn2"), &QPushButton::clicked, this, [this]() { openScreen("site"); });
}

ReceiptsScreen::~ReceiptsScreen() = default;

EntrySpec ReceiptsScreen::makeSpec(ReceiptsScreen* self, ScreenContext&) {
    EntrySpec s;
    s.objectName = "Tipkum_f";
    s.windowTitle = "입금 관리";
    s.title = "입금 관리";
    s.buttons = {{"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
                 {"fndbtn", "&4.조회"}, {"savbtn", "&5.저장"}, {"canbtn", "&6.취소"},
                 {"hlpbtn", "&7.출력"}, {"clsbtn", "&8.닫기"}, {"BitBtn1", "거래처"},
                 {"BitBtn2", "현장"}};
    s.listName = "gridhord";
    s.emptyKeyMessage = ReceiptsBook::kMissing;

    EntryField grcd = EntryField::text("grcd", "거래처", "grcd", 4);
    grcd.lookup = LookupField{lookup_kind::Customer, {}, {}};
    grcd.lookupName = "grcd_name";
    EntryField code = EntryField::text("code", "현장", "code", 3);
    // Receipts go on the sites that carry a receivable: a merged customer's "000" row and
    // the sites kept on their own, never a site merged into "000".
    code.lookup = LookupField{lookup_kind::ReceivableSite,
                              [self](LookupRequest& q) { q.customer = self->text("grcd"); },
                              [self](const LookupResult& r) { return self->siteChosen(r); }};
    code.lookupName = "code_name";
    EntryField jun = EntryField::text("jun", "번호", "jun", 2);
    // jun is the record key; the list and the service find a row by date and jun.
    jun.key = true;
    const auto& labels = ReceiptsBook::kAmountLabels;
    std::vector<EntryField> amounts;
    // The six amounts take their field, column and label from the same index.
    for (int i = 0; i < 6; ++i) {
        amounts.push_back(
            EntryField::number(kAmountFields[i], labels[i], kAmountFields[i], "#,##0"));
        // A correction is booked as a negative receipt.
        amounts.back().negative = true;
    }
    EntryField due = EntryField::text("last_date", "만기일자", "last_date", 10);
    // Enter on the due date opens the calendar only when a bill amount is present, then moves on
    // either way.
    due.onEnter = [self]() {
        self->dueDate();
        return EnterOutcome::MoveOn;
    };
    EntryField memo = EntryField::text("memo", "메모", "memo", 30);
    // Enter on the last field sends focus to save and stays, so the field order does not carry
    // focus any further.
    memo.onEnter = [self]() {
        self->button("savbtn")->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    };
    s.fields = {grcd,
                readOnlyText("grcd_name", "거래처명", "grcd_name"),
                code,
                readOnlyText("code_name", "현장명", "code_name"),
                readOnlyText("man", "담당자", "man"),
                readOnlyText("man_code", "담당코드", "man_code"),
                jun};
    for (const EntryField& f : amounts) s.fields.push_back(f);
    s.fields.push_back(EntryField::text("card_num", "어음번호", "card_num", 15));
    s.fields.push_back(due);
    s.fields.push_back(EntryField::text("bank", "은행명", "bank"));
    s.fields.push_back(memo);
    s.columns = {{"일자", "ilja", {}},
                 {"코드", "grcd", {}},
                 {"거래처명", "grcd_name", {}},
                 {"코드", "code", {}},
                 {"현장명", "code_name", {}},
                 {"담당자", "man", {}},
                 {"번호", "jun", {}},
                 {"현금", "hyun", "#,##0"},
                 {"어음", "au", "#,##0"},
                 {"은행입금", "gi", "#,##0"},
                 {"할인", "hal", "#,##0"},
                 {"대체", "dea", "#,##0"},
                 {"영업외 이익", "lee", "#,##0"},
                 {"어음번호", "card_num", {}},
                 {"만기일자", "last_date", {}},
                 {"은행명", "bank", {}},
                 {"메모", "memo", {}}};
    // loadList ignores the request and save ignores the passed record: both work from the cached
    // day and the screen's own fields.
    s.services.loadList = [self](const ListRequest&) { return self->loadList(); };
    s.services.save = [self](const Record&, int mode) { return self->saveRow(mode); };
    s.services.remove = [self](const Record& row) { self->removeRow(row); };
    return s;
}

std::vector<Record> ReceiptsScreen::loadList() {
    // Without a sheet the date falls back to today, and a missing sum label is skipped.
    const QString day = sheet_ ? sheet_->day() : QDate::currentDate().toString("yyyy-MM-dd");
    dayRows_ = receipts_.day(day);
    day_ = day;
    std::vector<Record> out;
    for (const ReceiptRow& r : dayRows_) out.push_back(toRecord(r));
    // The sum line shows each of the six labels with its total for the day, joined by four spaces.
    const ReceiptSums s = sumReceipts(dayRows_);
    if (sumRow_) {
        QStringList parts;
        const qint64 sums[] = {s.hyun, s.au, s.gi, s.hal, s.dea, s.lee};
        const auto& labels = ReceiptsBook::kAmountLabels;
        for (int i = 0; i < 6; ++i)
            parts << QString("%1 %2").arg(labels[i], report::formatNumber(double(sums[i]), "%.0n"));
        sumRow_->setText(parts.join("    "));
    }
    // History and approval are refreshed on every load, so they always follow the day just read.
    refreshHistory();
    if (sheet_) sheet_->showApproval();
    return out;
}

// The change history is kept per day. Each row gets the status and reason columns, and status "D"
// marks a row as deleted for the sheet.
void ReceiptsScreen::refreshHistory() {
    if (!sheet_) return;
    std::vector<QStringList> rows;
    std::vector<bool> deleted;
    for (const ReceiptHistoryRow& h : receipts_.history(day_)) {
        const ReceiptRow& r = h.row;
        rows.push_back({r.ilja, r.grcd, r.grcd_name, r.code, r.code_name, r.man_name, r.jun,
                        wonText(r.hyun), wonText(r.au), wonText(r.gi), wonText(r.hal),
                        wonText(r.dea), wonText(r.lee), r.card_num, r.last_date, r.bank, r.memo,
                        h.status, h.why});
        deleted.push_back(h.status == "D");
    }
    sheet_->setHistory(
        {"일자", "코드", "거래처명", "코드", "현장명", "담당자", "번호", "현금", "어음", "은행입금",
         "할인", "대체", "영업외 이익", "어음번호", "만기일자", "은행명", "메모", "구분", "이유"},
        rows, deleted);
}

// This does nothing outside browse mode. The sheet's date is set only when it differs. A database
// error is shown as a message, and focus returns to new either way.
void ReceiptsScreen::loadDay(const QString& day) {
    if (mode() != ModeBrowse) return;
    if (sheet_->day() != day) sheet_->setDay(day);
    try {
        reload();
    } catch (const DbError& e) {
        prompter().error(e.userMessage());
    }
    button("newbtn")->setFocus(Qt::OtherFocusReason);
}

// The date is editable only while browsing. Going back to browse drops the loaded row and the
// proposed number so neither leaks into the next entry. Focus goes to the date the first time and
// to new afterwards.
void ReceiptsScreen::enteredMode(int mode) {
    sheet_->dateEdit()->setEnabled(mode == ModeBrowse);
    if (mode != ModeBrowse) return;
    loaded_.reset();
    proposedJun_.clear();
    if (!opened_) {
        opened_ = true;
        sheet_->dateEdit()->setFocus(Qt::OtherFocusReason);
    } else {
        button("newbtn")->setFocus(Qt::OtherFocusReason);
    }
}

// The shown row is matched to the cached day rows by jun; with duplicates the last match wins.
// With no match loaded_ stays empty, and an edit save is then refused with kGone.
void ReceiptsScreen::rowShown(const Record& row) {
    loaded_.reset();
    for (const ReceiptRow& r : dayRows_)
        if (r.jun == row.value("jun").toString()) loaded_ = r;
}

// A lookup that finds nothing returns true at once and fills nothing. Otherwise the site's person
// fills man and man_code, a new row gets a proposed number for the current day, and focus moves to
// the cash amount.
bool ReceiptsScreen::siteChosen(const LookupResult& r) {
    if (!r.found) return true;
    const SalesSite s = receipts_.site(text("grcd"), r.code);
    setText("man_code", s.man_code);
    setText("man", s.man_name);
    if (mode() == ModeNew) {
        proposedJun_ = receipts_.proposedNumber(day_);
        setText("jun", proposedJun_);
    }
    field("hyun")->setFocus(Qt::OtherFocusReason);
    return false;
}

void ReceiptsScreen::dueDate() {
    // Only a bill has a maturity date to pick.
    if (won("au") == 0) return;
    // Cancelling the calendar leaves the field as it was.
    if (const std::optional<QDate> d = CalendarDialog::pick(this))
        setText("last_date", d->toString("yyyy-MM-dd"));
}

// Text is trimmed, commas are removed and it is parsed exactly, then rounded half to even. For
// example "1,234.5" becomes 1234.5, which rounds to 1234. Empty or unparsable text gives 0.
qint64 ReceiptsScreen::won(const QString& field) const {
    QString t = text(field).trimmed();
    t.remove(',');
    const std::optional<money::Exact> v = money::Exact::parse(t);
    return v ? v->roundHalfEven() : 0;
}

ReceiptRow ReceiptsScreen::rowFromFields() const {
    ReceiptRow r;
    // The date always comes from the loaded day, never from a field. Codes and dates are trimmed,
    // while names, bank and memo are kept as typed.
    r.ilja = day_;
    r.jun = text("jun").trimmed();
    r.grcd = text("grcd").trimmed();
    r.grcd_name = text("grcd_name");
    r.code = text("code").trimmed();
    r.code_name = text("code_name");
    qint64* amounts[] = {&r.hyun, &r.au, &r.gi, &r.hal, &r.dea, &r.lee};
    for (int i = 0; i < 6; ++i) *amounts[i] = won(kAmountFields[i]);
    r.card_num = text("card_num");
    r.last_date = text("last_date").trimmed();
    r.bank = text("bank");
    r.memo = text("memo");
    r.man_code = text("man_code");
    r.man_name = text("man");
    return r;
}

SaveResult ReceiptsScreen::saveRow(int mode) {
    ReceiptRow row = rowFromFields();
    if (mode == ModeEdit) {
        // An edit needs the row captured by rowShown. The original date and number identify the
        // row, and the captured copy goes to the service with the reason.
        if (!loaded_) return SaveResult::refused(ReceiptsBook::kGone);
        const ReceiptOutcome r =
            receipts_.change(loaded_->ilja, loaded_->jun, row, reason_, *loaded_);
        return r.ok ? SaveResult::ok() : SaveResult::refused(r.message);
    }
    // The number shown is a proposal: the save numbers the row unless the clerk typed one.
    if (row.jun == proposedJun_) row.jun.clear();
    // If the number already exists, the clerk must confirm before the second add, called with
    // true. Declining refuses the save with no message.
    ReceiptOutcome r = receipts_.add(row);
    if (r.exists) {
        if (!prompter().confirm(ReceiptsBook::kExists)) return SaveResult::refused({});
        r = receipts_.add(row, true);
    }
    return r.ok ? SaveResult::ok() : SaveResult::refused(r.message);
}

// Works only while browsing with a row selected. The reason is asked first and kept in reason_,
// then the password, and only after both does delete or edit start.
void ReceiptsScreen::authorise(bool forDelete) {
    if (mode() != ModeBrowse || !hasSelection()) return;
    sheet_->requestReason(forDelete, [this, forDelete](const QString& why) {
        reason_ = why;
        passwordPanel()->request(
            [this, forDelete]() { forDelete ? deleteSelected() : startEdit(); });
    });
}

// The clerk is asked first. An approved day then blocks the delete even after a yes.
bool ReceiptsScreen::confirmDelete(const Record& row) {
    if (!prompter().confirm(QString::fromUtf8(msg::AskDelete))) return false;
    if (receipts_.approved(row.value("ilja").toString())) {
        prompter().inform(ReceiptsBook::kApproved);
        return false;
    }
    return true;
}

void ReceiptsScreen::removeRow(const Record& row) {
    const ReceiptOutcome r =
        receipts_.remove(row.value("ilja").toString(), row.value("jun").toString(), reason_);
    // A service refusal becomes an exception carrying the service's message, for the caller of
    // remove to handle.
    if (!r.ok) throw std::runtime_error(r.message.toStdString());
}

// Prints the loaded day of this screen's book with the approval picture from the settings folder,
// to the screen preview. Errors are shown by guarded.
void ReceiptsScreen::printDailyReceipts() {
    guarded(prompter(), [this] {
        const report::ReportDocument doc =
            dailyReceiptsReport(db(), session(), book(), day_,
                                report::approvalPicture(context_.settings.pictureFolder()));
        QPrinter printer;
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, this);
    });
}

void ReceiptsScreen::find() {
    // A copy of the context with this screen as parent, so the modal search opens over it for the
    // same book.
    ScreenContext c = context_;
    c.parent = this;
    ReceiptSearchDialog dialog(c, book());
    dialog.exec();
}

// Any value other than "cust" opens the site screen.
void ReceiptsScreen::openScreen(const QString& which) {
    std::unique_ptr<QDialog> screen;
    if (which == "cust")
        screen = std::make_unique<CustomerScreen>(context_);
    else
        screen = std::make_unique<SiteScreen>(context_);
    screen->exec();
}

void registerReceiptsScreens(ScreenRegistry& registry) {
    registerDailyReportScreens(registry);
    // 입금관리 (book_kind 0) and 입금 관리 under the tax-invoice menu (book_kind 1).
    for (const char* item : {"N20", "N6"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new ReceiptsScreen(c); });

    // The search, its list and the three printouts, on this month to today.
    const auto period = [](ScreenContext& c, ReceiptListKind kind) {
        ReceiptListRequest r;
        r.kind = kind;
        r.to = QDate::currentDate().toString("yyyy-MM-dd");
        r.from = r.to.left(8) + "01";
        r.level = c.session.login_level;
        return r;
    };
    // The tour's search always uses the sales book.
    registry.addTourStop("Tipkumfind_f", [](ScreenContext& c) -> QDialog* {
        return new ReceiptSearchDialog(c, BookKind::Sales);
    });
    registry.addTourStop("Tipkumlist_f", [period](ScreenContext& c) -> QDialog* {
        const ReceiptListRequest r = period(c, ReceiptListKind::Period);
        return new ReceiptListWindow(r.from, r.to, buildReceiptList(c.db, r), c.parent);
    });
    const auto stamp = [](ScreenContext& c) {
        return report::approvalPicture(c.settings.pictureFolder());
    };
    // The tour's daily report is today's, for the sales book.
    registry.addTourStop("Tqr_ipkumilbo_f3", [stamp](ScreenContext& c) -> QDialog* {
        return ui::createStandaloneReportPreview(
            dailyReceiptsReport(c.db, c.session, BookKind::Sales,
                                QDate::currentDate().toString("yyyy-MM-dd"), stamp(c)),
            c.parent);
    });
    registry.addTourStop("Tqr_ipkumilbo_f1", [period, stamp](ScreenContext& c) -> QDialog* {
        return ui::createStandaloneReportPreview(
            receiptsPeriodReport(c.db, c.session, period(c, ReceiptListKind::Period), stamp(c)),
            c.parent);
    });
    registry.addTourStop("Tqr_custipkum_f", [period, stamp](ScreenContext& c) -> QDialog* {
        return ui::createStandaloneReportPreview(
            receiptsCustomerReport(c.db, c.session, period(c, ReceiptListKind::Customer), stamp(c)),
            c.parent);
    });
}

}  // namespace mixdesk
