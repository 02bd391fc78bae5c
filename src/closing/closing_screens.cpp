/*
 * Provides the year-end closing screen and command and registers the closing screens.
 * AccountClosingScreen lists and closes one customer and site's year in the sales book through
 * YearClosing. runYearEndClosing asks for a year and closes it in a chosen book. Both closing
 * paths first call without forcing and, only on AlreadyClosed, ask the user before calling again
 * with force set; a Refused outcome stops and shows its message. registerClosingScreens maps menu
 * items to these screens, the balance screens and a tour preview of the letter.
 */
#include "closing/closing_screens.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <QPrintPreviewDialog>
#include "closing/account_months_screen.h"
#include "closing/balance_confirmation_screen.h"
#include "closing/balance_letter_report.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/main_gauge.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// Exact money values are formatted through their double value.
QString formatted(const money::Exact& v, const char* mask) {
    return report::formatNumber(v.toDouble(), mask);
}

// A YearClosing is built fresh for each action from the session's current business, its first
// receivable date and the given book.
YearClosing closingOf(ScreenContext& c, balances::Book book) {
    return YearClosing(c.db, c.session.cur_saup, c.session.first_misu_date, book);
}

// The end of a closing, naming the later years it closed again.
QString doneMessage(const ClosingOutcome& r) {
    // The reclosed-years note follows the done text after a "\r".
    if (r.reclosedYears.empty()) return YearClosing::kDone;
    return QString(YearClosing::kDone) + "\r" + YearClosing::reclosedNote(r.reclosedYears);
}

}  // namespace

AccountClosingScreen::AccountClosingScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Tmakam_f");
    setWindowTitle("마   감");
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName("edt_ilja");
    year_->setRange(1900, 9999);
    year_->setValue(QDate::currentDate().year());
    customer_ = new QLineEdit(this);
    customer_->setObjectName("edt_cust");
    customer_->setMaxLength(4);
    site_ = new QLineEdit(this);
    site_->setObjectName("edt_hyun");
    site_->setMaxLength(3);
    customerName_ = new QLabel(this);
    customerName_->setObjectName("lab_cust");
    siteName_ = new QLabel(this);
    siteName_->setObjectName("lab_hyun");
    top->addWidget(new QLabel("마감년도", this), 0, 0);
    top->addWidget(year_, 0, 1);
    top->addWidget(new QLabel("거  래  처", this), 1, 0);
    top->addWidget(customer_, 1, 1);
    top->addWidget(customerName_, 1, 2);
    top->addWidget(new QLabel("현       장", this), 2, 0);
    top->addWidget(site_, 2, 1);
    top->addWidget(siteName_, 2, 2);
    root->addLayout(top);

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> names[] = {
        {"btn_find", "조    회"}, {"btn_makam", "마    감"}, {"BitBtn1", "종   료"}};
    QPushButton* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new QPushButton(names[i].second, this);
        b[i]->setObjectName(names[i].first);
        b[i]->setAutoDefault(false);
        buttons->addWidget(b[i]);
    }
    buttons->addStretch(1);
    root->addLayout(buttons);
    connect(b[0], &QPushButton::clicked, this, [this]() { find(); });
    connect(b[1], &QPushButton::clicked, this, [this]() { closeYear(); });
    connect(b[2], &QPushButton::clicked, this, &QDialog::accept);

    grid_ = new QTableView(this);
    grid_->setObjectName("grd_makam");
    model_ = new QStandardItemModel(grid_);
    model_->setHorizontalHeaderLabels({"일  자", "미  수", "수  량", "금  액", "세  액", "합  계",
                                       "현  금", "어  음", "기  타", "할  인", "대  체", "이  익"});
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    root->addWidget(grid_, 1);

    // Lookups: the customer, then its sites that carry a receivable ("000" included).
    installLookupField(customer_, nullptr, context.db, context.prompter,
                       {lookup_kind::Customer, {}, [this](const LookupResult& r) {
                            if (r.found) customerName_->setText(r.name);
                            site_->setFocus(Qt::OtherFocusReason);
                            return false;
                        }});
    installLookupField(
        site_, nullptr, context.db, context.prompter,
        {lookup_kind::ReceivableSite, [this](LookupRequest& q) { q.customer = customer(); },
         [this, b](const LookupResult& r) {
             if (r.found) siteName_->setText(r.name);
             b[0]->setFocus(Qt::OtherFocusReason);
             return false;
         }});
    // A code typed over drops the name of the account looked up before.
    connect(customer_, &QLineEdit::textEdited, customerName_, &QLabel::clear);
    connect(site_, &QLineEdit::textEdited, siteName_, &QLabel::clear);
    installEntryKeys(this);
    resize(900, 480);
    year_->setFocus(Qt::OtherFocusReason);
}

int AccountClosingScreen::year() const {
    return year_->value();
}
QString AccountClosingScreen::customer() const {
    return customer_->text().trimmed();
}
QString AccountClosingScreen::site() const {
    return site_->text().trimmed();
}

// Refills the grid with the account's closing rows for the year. The rows come from a fresh
// sales-book YearClosing inside guarded.
void AccountClosingScreen::find() {
    model_->removeRows(0, model_->rowCount());
    guarded(context_.prompter, [&] {
        YearClosing closing = closingOf(context_, balances::Book::Sales);
        for (const ClosingRow& r : closing.accountRows(year(), customer(), site())) {
            const ClosingSums& s = r.sums;
            // The cells are the date, the receivable, the quantity with two decimals, and then
            // nine whole amounts in the order of the header labels.
            QStringList cells = {r.ilja, formatted(r.misu, "#,##0"), formatted(s.m3, "#,##0.00")};
            for (const money::Exact* v :
                 {&s.kum, &s.vatkum, &s.hap, &s.hyun, &s.au, &s.gi, &s.hal, &s.dea, &s.lee})
                cells << formatted(*v, "#,##0");
            QList<QStandardItem*> items;
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QStandardItem(cells[c]);
                if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            model_->appendRow(items);
        }
    });
}

void AccountClosingScreen::closeYear() {
    // Both codes and both looked-up names must be present, and only a lookup made after the last
    // edit leaves a name in place.
    if (customer().isEmpty() || site().isEmpty() || customerName_->text().isEmpty() ||
        siteName_->text().isEmpty()) {
        context_.prompter.inform("거래처와 현장을 선택하십시오.");
        customer_->setFocus(Qt::OtherFocusReason);
        return;
    }
    guarded(context_.prompter, [&] {
        YearClosing closing = closingOf(context_, balances::Book::Sales);
        // The first call does not force. Only an AlreadyClosed outcome leads to the confirm and a
        // forced second call.
        ClosingOutcome r = closing.closeAccount(year(), customer(), site(), false);
        if (r.status == ClosingOutcome::AlreadyClosed) {
            // If the user declines, the closing stops with no message.
            if (!context_.prompter.confirm(r.message)) return;
            r = closing.closeAccount(year(), customer(), site(), true);
        }
        if (r.status == ClosingOutcome::Refused) {
            context_.prompter.inform(r.message);
            return;
        }
        // The grid is refreshed before the done message, so it shows the figures after the
        // closing.
        find();
        context_.prompter.inform(doneMessage(r));
    });
}

void runYearEndClosing(ScreenContext& context, balances::Book book) {
    // The year typed last time in this run of the program.
    static QString lastYear;
    Prompter& p = context.prompter;
    const std::optional<QString> typed =
        p.input("레미콘 연말 마감", "마감년도를 입력하시오   (예:1999)", lastYear);
    // An empty optional means the input was cancelled.
    if (!typed) {
        p.inform(YearClosing::kCancelled);
        return;
    }
    bool ok = false;
    const int year = typed->trimmed().toInt(&ok);
    // The year must be exactly four characters after trimming and at least 1900, so "99" and
    // "1899" are both rejected.
    if (!ok || typed->trimmed().size() != 4 || year < 1900) {
        p.error(QString("'%1'은(는) 올바른 년도가 아닙니다.").arg(typed->trimmed()));
        return;
    }
    // The year is remembered only after it passes the check.
    lastYear = typed->trimmed();

    // The gauge's progress callback is passed to both closeYear calls.
    MainGauge gauge(context.parent);
    const auto progress = gauge.progress();
    YearClosing closing = closingOf(context, book);
    ClosingOutcome r = closing.closeYear(year, false, progress);
    if (r.status == ClosingOutcome::AlreadyClosed) {
        if (!p.confirm(r.message)) return;
        r = closing.closeYear(year, true, progress);
    }
    if (r.status == ClosingOutcome::Refused) {
        p.inform(r.message);
        return;
    }
    p.inform(doneMessage(r));
}

void registerClosingScreens(ScreenRegistry& registry) {
    // Each menu item code maps to a factory that builds its screen with the context.
    registry.add("N28", [](ScreenContext& c) -> QDialog* { return new AccountClosingScreen(c); });
    registry.add("N44",
                 [](ScreenContext& c) -> QDialog* { return new BalanceConfirmationScreen(c); });
    // The menu row chooses the book (book_kind 0 or 1) before the screen opens.
    for (const char* item : {"N40", "N80"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new AccountMonthsScreen(c); });
    // The letter in the tour: the first site with a balance today, if any.
    registry.addTourStop("Tqr_jankum_f", [](ScreenContext& c) -> QDialog* {
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // The fallback row has placeholder names and a balance of 0, and is used when no site has
        // a balance today.
        ConfirmationRow row;
        row.grcd_name = "(거래처)";
        row.code_name = "(현장)";
        Session all = c.session;
        // Both codes are empty, so the list covers the customers marked for letters.
        const std::vector<ConfirmationRow> list = confirmationList(c.db, all, today, {}, {});
        if (!list.empty()) row = list.front();
        return ui::createStandaloneReportPreview(balanceLetter(c.db, c.session, row, today),
                                                 c.parent);
    });
    // N34 closes the year in the sales book, and N57 in the tax book.
    registry.addCommand("N34",
                        [](ScreenContext& c) { runYearEndClosing(c, balances::Book::Sales); });
    registry.addCommand("N57", [](ScreenContext& c) { runYearEndClosing(c, balances::Book::Tax); });
}

}  // namespace mixdesk
