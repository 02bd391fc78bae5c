/*
 * Shows one customer and site's year month by month in two grids: sales, tax, totals and
 * receivable per month in one, and the kinds of receipts in the other. The customer and site
 * lookups fill the header fields, and choosing a site fills the manager and runs compute. compute
 * reads the year through accountYear and hands it to showYear, which refills both models and the
 * carried-in field. cancel empties everything and leaves a zero footer row in each grid; the
 * constructor ends by calling it, so the screen opens in that state. Changing the year recomputes
 * only while a customer code is entered.
 */
#include "closing/account_months_screen.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

// Formats a whole amount with the given mask. The default groups thousands with no decimals; the
// totals row of showYear passes "%.0n" instead.
QString won(qint64 v, const char* mask = "#,##0") {
    return report::formatNumber(double(v), mask);
}

// Builds a read-only grid over the model that selects whole rows and has 20-pixel rows; both tabs
// are made with it.
QTableView* grid(const char* name, QStandardItemModel* model, QWidget* parent) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

// Appends one row of text cells. Every cell after the first (the month or label column) is
// right-aligned, and a footer row is bold on a light grey background.
void addRow(QStandardItemModel* m, const QStringList& cells, bool footer) {
    QList<QStandardItem*> items;
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QStandardItem(cells[c]);
        if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (footer) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setBackground(QColor(0xE8, 0xE8, 0xE8));
        }
        items << item;
    }
    m->appendRow(items);
}

}  // namespace

// A maxLength of 0 leaves the line edit's own limit in place. The read-only fields hold names and
// figures that the lookups or compute write.
QLineEdit* AccountMonthsScreen::addField(const char* name, int maxLength, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

// The book is fixed once, from the session's book kind, so every compute on this screen reads the
// same book.
AccountMonthsScreen::AccountMonthsScreen(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      book_(balances::bookFromKind(context.session.book_kind)) {
    setObjectName("Tmastipkum_f");
    setWindowTitle("거래처별 년 판매 및 입금액 현황");
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName("yunl");
    year_->setRange(1, 9999);
    grcd_ = addField("hy01", 4, false);
    grcdName_ = addField("hy02", 0, true);
    code_ = addField("hy03", 3, false);
    siteName_ = addField("hy04", 0, true);
    man_ = addField("hy05_1", 0, true);
    manName_ = addField("hy05", 0, true);
    carried_ = addField("hy06", 0, true);
    carried_->setAlignment(Qt::AlignRight);
    top->addWidget(new QLabel("년 :", this), 0, 0);
    top->addWidget(year_, 0, 1);
    top->addWidget(new QLabel("거래처 :", this), 1, 0);
    top->addWidget(grcd_, 1, 1);
    top->addWidget(grcdName_, 1, 2);
    top->addWidget(new QLabel("현  장 :", this), 2, 0);
    top->addWidget(code_, 2, 1);
    top->addWidget(siteName_, 2, 2);
    top->addWidget(new QLabel("담당자 :", this), 3, 0);
    top->addWidget(man_, 3, 1);
    top->addWidget(manName_, 3, 2);
    top->addWidget(new QLabel("전년이월 :", this), 4, 0);
    top->addWidget(carried_, 4, 1);
    auto* cancelButton = new QPushButton("&6.취소", this);
    cancelButton->setObjectName("canbtn");
    auto* closeButton = new QPushButton("닫기", this);
    closeButton->setObjectName("clsbtn");
    // Turning off auto-default keeps Enter in a field from pressing these buttons.
    for (QPushButton* b : {cancelButton, closeButton}) b->setAutoDefault(false);
    top->addWidget(cancelButton, 0, 3);
    top->addWidget(closeButton, 1, 3);
    root->addLayout(top);

    tabs_ = new QTabWidget(this);
    all_ = new QStandardItemModel(this);
    all_->setHorizontalHeaderLabels(
        {"월", "출하량", "판매금액", "판매세액", "합계", "입금액", "미수금액"});
    kinds_ = new QStandardItemModel(this);
    kinds_->setHorizontalHeaderLabels(
        {"월", "현금", "어음", "할인", "기타", "대체", "이익", "입금액"});
    tabs_->addTab(grid("gridhord", all_, tabs_), "통   합");
    tabs_->addTab(grid("gridhord1", kinds_, tabs_), "입금종류");
    root->addWidget(tabs_, 1);

    // After a customer lookup the focus moves to the site code.
    installLookupField(grcd_, grcdName_, context.db, context.prompter,
                       {lookup_kind::Customer, {}, [this](const LookupResult&) {
                            code_->setFocus(Qt::OtherFocusReason);
                            return false;
                        }});
    // The request hook narrows the site lookup to the customer code typed. On a hit the manager
    // code and name are filled in.
    installLookupField(code_, siteName_, context.db, context.prompter,
                       {lookup_kind::ReceivableSite,
                        [this](LookupRequest& q) { q.customer = grcd_->text().trimmed(); },
                        [this](const LookupResult& r) {
                            if (r.found) {
                                man_->setText(r.row.value("man_code").toString());
                                manName_->setText(r.row.value("man_name").toString());
                            }
                            // compute runs even when no site was found, with whatever code text is
                            // in the field.
                            compute();
                            year_->setFocus(Qt::OtherFocusReason);
                            return false;
                        }});
    // The spin buttons recompute the year when a customer is there.
    connect(year_, &QSpinBox::valueChanged, this, [this]() {
        if (!grcd_->text().trimmed().isEmpty()) compute();
    });
    connect(cancelButton, &QPushButton::clicked, this, [this]() { cancel(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    installEntryKeys(this);
    resize(820, 520);
    // Opening through cancel leaves the screen empty on the current year. cancel blocks year_'s
    // signals, so this does not start a compute.
    cancel();
}

void AccountMonthsScreen::cancel() {
    // Every line edit is cleared, including the read-only names and the carried-in amount.
    for (QLineEdit* e : {grcd_, grcdName_, code_, siteName_, man_, manName_, carried_}) e->clear();
    all_->removeRows(0, all_->rowCount());
    kinds_->removeRows(0, kinds_->rowCount());
    // Placeholder footers. The receivable cell of the first grid stays blank, as it does in the
    // totals row of showYear.
    addRow(all_, {"합계", "0", "0", "0", "0", "0", ""}, true);
    addRow(kinds_, {"합계", "0", "0", "0", "0", "0", "0", "0"}, true);
    tabs_->setCurrentIndex(0);
    // The blocker keeps valueChanged from firing while the year is reset, and it lasts until the
    // function returns.
    const QSignalBlocker quiet(year_);
    year_->setValue(QDate::currentDate().year());
    year_->setFocus(Qt::OtherFocusReason);
}

// Passes the trimmed codes, the session's first receivable date, the book, the chosen year and the
// current year to accountYear. The call runs inside guarded with the screen's prompter, so the
// grids change only if showYear is reached.
void AccountMonthsScreen::compute() {
    const QString grcd = grcd_->text().trimmed();
    const QString code = code_->text().trimmed();
    guarded(context_.prompter, [&] {
        showYear(accountYear(context_.db, context_.session.first_misu_date, book_, year_->value(),
                             grcd, code, QDate::currentDate().year()));
    });
}

// Replaces both grids: one row per entry in year.months, then a footer only when year.total holds
// a value. Without a total, neither grid has a footer.
void AccountMonthsScreen::showYear(const AccountYear& year) {
    carried_->setText(won(year.carriedIn));
    all_->removeRows(0, all_->rowCount());
    kinds_->removeRows(0, kinds_->rowCount());
    for (const AccountMonth& m : year.months) {
        // The shipped quantity keeps two decimals; the other columns are whole amounts.
        addRow(all_,
               {m.ul, report::formatNumber(m.chul.toDouble(), "#,##0.00"), won(m.kum),
                won(m.vatkum), won(m.mast), won(m.ipkum), won(m.misu)},
               false);
        // The last column is the month's received() value, shown beside the separate receipt
        // kinds.
        addRow(kinds_,
               {m.ul, won(m.hyun), won(m.au), won(m.hal), won(m.gi), won(m.dea), won(m.lee),
                won(m.received())},
               false);
    }
    // In the totals row the quantity is formatted with an empty mask and the amounts with "%.0n".
    // The receivable cell is left blank.
    if (const std::optional<AccountMonth>& t = year.total) {
        addRow(all_,
               {t->ul, report::formatNumber(t->chul.toDouble(), ""), won(t->kum, "%.0n"),
                won(t->vatkum, "%.0n"), won(t->mast, "%.0n"), won(t->ipkum, "%.0n"), ""},
               true);
        addRow(kinds_,
               {t->ul, won(t->hyun, "%.0n"), won(t->au, "%.0n"), won(t->hal, "%.0n"),
                won(t->gi, "%.0n"), won(t->dea, "%.0n"), won(t->lee, "%.0n"),
                won(t->received(), "%.0n")},
               true);
    }
}

}  // namespace mixdesk
