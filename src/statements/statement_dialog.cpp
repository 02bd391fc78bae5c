/*
 * Runs the statement screen: a customer lookup, a site lookup limited to that customer's
 * receivable sites, a period, a print date and a three-way output choice. The document kind is
 * fixed at construction from the session's report_kind. request() and paper() read the widgets at
 * the moment they are called. document() passes them to buildStatement and statementReport and
 * stores the statement's site-column choice in the session. run() wraps document() and the output
 * in guarded and closes the dialog. registerStatementScreens binds the dialog to five menu items
 * and also registers the monthly screens and the ledger printer.
 */
#include "statements/statement_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "statements/monthly_dialog.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// Each date starts at today. day() builds its text from the QDate rather than from the displayed
// text, so the display format does not change what the request receives.
QDateEdit* dateEdit(const char* name, QWidget* parent) {
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat("yyyy-MM-dd");
    d->setCalendarPopup(true);
    return d;
}

// The name boxes are only filled by the lookups they are handed to. They take no focus, so tabbing
// passes over them.
QLineEdit* nameField(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString day(const QDateEdit* d) {
    return d->date().toString("yyyy-MM-dd");
}

}  // namespace

// report_kind 2 gives SalesOnly and 3 gives Ledger. Any other value, 1 included, falls to
// WithBalance.
StatementDialog::StatementDialog(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      kind_(context.session.report_kind == 2   ? statements::StatementKind::SalesOnly
            : context.session.report_kind == 3 ? statements::StatementKind::Ledger
                                               : statements::StatementKind::WithBalance) {
    setObjectName("Tgareprint_f");
    setWindowTitle("출 력");
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);

    customer_ = new QLineEdit(this);
    customer_->setObjectName("hy03");
    auto* customerName = nameField("hy04", this);
    site_ = new QLineEdit(this);
    site_->setObjectName("hy05");
    auto* siteName = nameField("hy06", this);
    g->addWidget(new QLabel("거래처 :", this), 0, 0);
    g->addWidget(customer_, 0, 1);
    g->addWidget(customerName, 0, 2);
    siteColumn_ = new QCheckBox("현  장 :", this);
    siteColumn_->setObjectName("hyun");
    g->addWidget(siteColumn_, 1, 0);
    g->addWidget(site_, 1, 1);
    g->addWidget(siteName, 1, 2);

    from_ = dateEdit("hy01", this);
    to_ = dateEdit("hy02", this);
    printDate_ = dateEdit("hy07", this);
    auto* period = new QHBoxLayout;
    period->addWidget(from_);
    period->addWidget(new QLabel("부터", this));
    period->addWidget(to_);
    period->addWidget(new QLabel("까지", this));
    g->addLayout(period, 2, 0, 1, 3);
    g->addWidget(new QLabel("출력일자", this), 3, 0);
    g->addWidget(printDate_, 3, 1);

    auto* box = new QGroupBox("구분", this);
    box->setObjectName("listgubun");
    auto* boxRow = new QHBoxLayout(box);
    paper_ = new QButtonGroup(this);
    // The button ids 0, 1 and 2 are cast straight to Paper (Screen, Blank, Form) in paper(), so
    // the caption order must follow that enum.
    const char* captions[] = {"화   면", "백   지", "용   지"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(captions[i], box);
        paper_->addButton(b, i);
        boxRow->addWidget(b);
    }
    // Screen is checked by default, so an untouched dialog previews rather than prints.
    paper_->button(0)->setChecked(true);
    root->addWidget(box);

    // The customer lookup, then the customer's sites that carry a receivable; then the period.
    installLookupField(customer_, customerName, context.db, context.prompter,
                       {lookup_kind::Customer, {}, [this](const LookupResult&) {
                            site_->setFocus();
                            return false;
                        }});
    // The site lookup reads the customer text when it runs, so its list follows whatever customer
    // is entered at that moment, not the one entered when the dialog opened.
    installLookupField(site_, siteName, context.db, context.prompter,
                       {lookup_kind::ReceivableSite,
                        [this](LookupRequest& q) { q.customer = customer_->text().trimmed(); },
                        [this](const LookupResult&) {
                            from_->setFocus();
                            return false;
                        }});
    setTabOrder(customer_, site_);
    setTabOrder(site_, from_);
    setTabOrder(from_, to_);
    setTabOrder(to_, printDate_);

    // run() is the OK action. The OK button is looked up by name afterwards so tabbing can
    // continue from the print date to it; if it is not found, the tab chain simply ends at the
    // print date.
    addDialogButtons(
        this, root, [this]() { run(); }, "canbtn", "&Cancel");
    if (auto* ok = findChild<QWidget*>("okbtn")) setTabOrder(printDate_, ok);
    installEntryKeys(this);
    customer_->setFocus();
}

void StatementDialog::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

// The book comes from the session's book_kind, not from the dialog. wholeHistory is left at its
// default, so the header prints the entered dates.
statements::StatementRequest StatementDialog::request() const {
    statements::StatementRequest r;
    r.grcd = customer_->text().trimmed();
    r.code = site_->text().trimmed();
    r.from = day(from_);
    r.to = day(to_);
    r.bookKind = context_.session.book_kind;
    r.siteColumn = siteColumn_->isChecked();
    return r;
}

statements::Paper StatementDialog::paper() const {
    return statements::Paper(paper_->checkedId());
}

// The statement may not match the checkbox: for SalesOnly, buildStatement turns the site column on
// exactly when the site is "000". That resulting choice, not the checkbox, is what gets stored in
// the session.
report::ReportDocument StatementDialog::document() const {
    const statements::CustomerStatement st =
        statements::buildStatement(context_.db, context_.session, kind_, request());
    context_.session.statement_site_column = st.siteColumn;
    return statements::statementReport(context_.db, context_.session, context_.settings, st,
                                       paper(), day(printDate_));
}

// A document with no pages is not sent anywhere, for example WithBalance on pre-printed paper,
// which statementReport returns empty. The dialog is still accepted in that case.
void StatementDialog::run() {
    guarded(context_.prompter, [&] {
        const report::ReportDocument doc = document();
        if (doc.pageCount() > 0) {
            // The sales-only documents are always previewed (printed from there); the others go
            // to the printer unless the screen was chosen.
            const bool preview = paper() == statements::Paper::Screen ||
                                 kind_ == statements::StatementKind::SalesOnly;
            // The printer object lives only for this one output call.
            QPrinter printer;
            ui::outputReport(doc, preview ? ui::ReportOutput::Screen : ui::ReportOutput::Printer,
                             printer, this);
        }
        accept();
    });
}

// The ledger always goes to the screen preview, parented to the calling screen rather than to a
// statement dialog.
void printLedger(ScreenContext& context, const QString& grcd, const QString& code,
                 bool siteColumn) {
    guarded(context.prompter, [&] {
        QPrinter printer;
        ui::outputReport(statements::ledgerReport(context.db, context.session, context.settings,
                                                  grcd, code, siteColumn),
                         ui::ReportOutput::Screen, printer, context.parent);
    });
}

// All five menu items open the same dialog; which document it makes depends on the session's
// report_kind when it opens.
void registerStatementScreens(ScreenRegistry& registry) {
    for (const char* item : {"N91", "N101", "B1", "N14", "N16"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new StatementDialog(c); });
    registerMonthlyScreens(registry);
    registry.setLedgerPrinter(printLedger);
}

}  // namespace mixdesk
