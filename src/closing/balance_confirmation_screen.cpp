/*
 * Lists the sites with a balance on a chosen date and prints the confirmation letter of the
 * selected one. find passes the date and the two trimmed codes to confirmationList. It keeps the
 * result in rows_, in step with the grid, and stores the date it used in listedDate_. print uses
 * the current grid row as an index into rows_ and builds the letter with that stored date, so
 * print can do nothing until find has listed rows. The lookups only fill the name fields and move
 * the focus.
 */
#include "closing/balance_confirmation_screen.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "closing/balance_letter_report.h"
#include "core/database.h"
#include "core/session.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

BalanceConfirmationScreen::BalanceConfirmationScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Tjankum_f");
    setWindowTitle("잔액확인");
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName("hy01");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    // There are four edits. Even indices are the code fields (customer, then site), and odd ones
    // are the read-only names beside them.
    QLineEdit* e[4];
    const char* names[] = {"hy03", "hy04", "hy05", "hy06"};
    for (int i = 0; i < 4; ++i) {
        e[i] = new QLineEdit(this);
        e[i]->setObjectName(names[i]);
        if (i % 2 == 1) e[i]->setReadOnly(true);
    }
    // The code lengths match the lookups: four for the customer and three for the site.
    e[0]->setMaxLength(4);
    e[2]->setMaxLength(3);
    customer_ = e[0];
    site_ = e[2];
    top->addWidget(new QLabel("일  자", this), 0, 0);
    top->addWidget(date_, 0, 1);
    top->addWidget(new QLabel("거래처 :", this), 1, 0);
    top->addWidget(e[0], 1, 1);
    top->addWidget(e[1], 1, 2);
    top->addWidget(new QLabel("현  장 :", this), 2, 0);
    top->addWidget(e[2], 2, 1);
    top->addWidget(e[3], 2, 2);
    auto* findButton = new QPushButton("검   색", this);
    findButton->setObjectName("find_btn");
    auto* printButton = new QPushButton("출   력", this);
    printButton->setObjectName("prn_btn");
    for (QPushButton* b : {findButton, printButton}) b->setAutoDefault(false);
    top->addWidget(findButton, 0, 3);
    top->addWidget(printButton, 1, 3);
    root->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    model_ = new QStandardItemModel(grid_);
    model_->setHorizontalHeaderLabels({"코드", "거 래 처 명", "코드", "현  장  명", "미  수  금"});
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single selection gives print one current row to work from.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    root->addWidget(grid_, 1);

    // The lambda captures e by value, which copies the array of pointers, so it can still be used
    // after the constructor returns.
    installLookupField(e[0], e[1], context.db, context.prompter,
                       {lookup_kind::Customer, {}, [e](const LookupResult&) {
                            e[2]->setFocus(Qt::OtherFocusReason);
                            return false;
                        }});
    // Only the customer pointer is captured, for the site lookup's request hook.
    QLineEdit* customer = e[0];
    installLookupField(e[2], e[3], context.db, context.prompter,
                       {lookup_kind::ReceivableSite,
                        [customer](LookupRequest& q) { q.customer = customer->text().trimmed(); },
                        [this](const LookupResult&) {
                            date_->setFocus(Qt::OtherFocusReason);
                            return false;
                        }});
    connect(findButton, &QPushButton::clicked, this, [this]() { find(); });
    connect(printButton, &QPushButton::clicked, this, [this]() { print(); });
    installEntryKeys(this);
    resize(760, 520);
}

// The date is given as yyyy-MM-dd; balanceLetter later cuts the year, month and day out of it by
// position.
QString BalanceConfirmationScreen::date() const {
    return date_->date().toString("yyyy-MM-dd");
}

void BalanceConfirmationScreen::find() {
    // The grid and rows_ are both cleared first, so a failed search leaves an empty list.
    model_->removeRows(0, model_->rowCount());
    rows_.clear();
    // listedDate_ is set only after confirmationList returns, so it always belongs to the rows
    // that are held.
    const bool ran = guarded(context_.prompter, [this] {
        rows_ = confirmationList(context_.db, context_.session, date(), customer_->text().trimmed(),
                                 site_->text().trimmed());
        listedDate_ = date();
    });
    // When guarded reports that the body did not run, the grid stays empty.
    if (!ran) return;
    for (const ConfirmationRow& r : rows_) {
        QList<QStandardItem*> items;
        for (const QString& t : {r.grcd, r.grcd_name, r.code, r.code_name})
            items << new QStandardItem(t);
        auto* kum = new QStandardItem(report::formatNumber(double(r.kum), "#,##0"));
        kum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items << kum;
        model_->appendRow(items);
    }
    // The first row is selected so that print works without a click.
    if (!rows_.empty()) grid_->selectRow(0);
}

void BalanceConfirmationScreen::print() {
    const QModelIndex current = grid_->currentIndex();
    // An invalid index means no row is current. The bound check against rows_ relies on find
    // filling the model and rows_ together.
    if (!current.isValid() || current.row() >= int(rows_.size())) {
        context_.prompter.inform("출력할 현장을 선택하십시오.");
        return;
    }
    guarded(context_.prompter, [&] {
        // The row and the date as listed, whatever was typed since.
        const report::ReportDocument doc =
            balanceLetter(context_.db, context_.session, rows_[size_t(current.row())], listedDate_);
        QPrinter printer;
        // The letter is shown on screen, using a default-constructed printer.
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, this);
    });
}

}  // namespace mixdesk
