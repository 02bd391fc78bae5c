/*
 * Collects the choices for the monthly statement printouts (a range, a month span and whether to
 * skip zero balances), then builds the report and outputs it. The report kind comes from the
 * session, not from the menu item. It picks the labels, the lookup kind of the range fields,
 * whether the zero-balance box shows, and whether the range is read from codes or from names. The
 * range only counts once the end field's lookup has run; All turns it off again. run gathers
 * everything through request, builds the document and sends it to the printer or to the screen.
 */
#include "statements/monthly_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/frame.h"
#include "statements/monthly_report.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/main_gauge.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

MonthlyDialog::MonthlyDialog(ScreenContext& context)
    : QDialog(context.parent), context_(context), kind_(context.session.report_kind) {
    setObjectName("Tulprint_f1");
    setWindowTitle("출 력");
    auto* root = new QVBoxLayout(this);

    printer_ = ui::addOutputChoice(this, root, ui::kListOutputChoice);

    panel_ = new QFrame(this);
    panel_->setObjectName("range_pan");
    auto* g = new QGridLayout(panel_);
    auto newField = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(panel_);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        if (readOnly) e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    from_ = newField("hy04", false);
    fromName_ = newField("hy05", true);
    to_ = newField("hy06", false);
    toName_ = newField("hy07", true);
    // Kind 2 ranges over salespersons, kinds 3 and 5 over standards, and any other kind over
    // customers.
    const bool salesperson = kind_ == 2;
    const bool standard = kind_ == 3 || kind_ == 5;
    auto* start = new QLabel(salesperson ? "시작 담당자"
                             : standard  ? "시작 규격"
                                         : "시작 거래처",
                             panel_);
    start->setObjectName("start");
    auto* final = new QLabel(salesperson ? " 끝  담당자"
                             : standard  ? " 끝  규격"
                                         : " 끝  거래처",
                             panel_);
    final->setObjectName("final");
    g->addWidget(start, 0, 0);
    g->addWidget(from_, 0, 1);
    g->addWidget(fromName_, 0, 2);
    g->addWidget(final, 1, 0);
    g->addWidget(to_, 1, 1);
    g->addWidget(toName_, 1, 2);
    auto* allButton = new QPushButton("&All", panel_);
    allButton->setObjectName("All_btn");
    auto* clearButton = new QPushButton("&Clear", panel_);
    clearButton->setObjectName("clr_btn");
    g->addWidget(allButton, 0, 3);
    g->addWidget(clearButton, 1, 3);
    connect(allButton, &QPushButton::clicked, this, [this]() { all(); });
    connect(clearButton, &QPushButton::clicked, this, [this]() { clear(); });
    root->addWidget(panel_);

    skipZero_ = new QCheckBox("현재잔액이 0이면 출력안함", this);
    skipZero_->setObjectName("CheckBox1");
    root->addWidget(skipZero_);

    months_ = MonthRange::add(this, root);

    // This is the same choice as for the labels, so each range field looks up the thing its label
    // names.
    const int lookupKind = salesperson ? lookup_kind::Salesperson
                           : standard  ? lookup_kind::KsProduct
                                       : lookup_kind::Customer;
    installLookupField(from_, fromName_, context.db, context.prompter, {lookupKind, {}, {}});
    installLookupField(to_, toName_, context.db, context.prompter,
                       {lookupKind, {}, [this](const LookupResult&) {
                            range_ = true;
                            months_.startYear->setFocus();
                            return false;
                        }});
    // Enter in a year goes to the start month, in the start month to the end month.
    for (QSpinBox* y : {months_.startYear, months_.endYear})
        setEnterAction(y, [this]() {
            months_.startMonth->setFocus();
            return EnterOutcome::Stay;
        });
    // The end month gets no Enter action here, so it is the last step of this chain.
    setEnterAction(months_.startMonth, [this]() {
        months_.endMonth->setFocus();
        return EnterOutcome::Stay;
    });
    setTabOrder(from_, to_);
    setTabOrder(to_, months_.startYear);

    addDialogButtons(
        this, root, [this]() { run(); }, "BitBtn2", "&Cancel");
    installEntryKeys(this);
    // The zero-balance box is shown only for kinds 1 and 2; for other kinds it stays unchecked, so
    // request reads false.
    skipZero_->setVisible(kind_ == 1 || kind_ == 2);
}

void MonthlyDialog::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

void MonthlyDialog::all() {
    // These texts are only for the operator to see; with range_ false, request sends no bounds.
    from_->setText("처음");
    to_->setText("끝");
    range_ = false;
}

void MonthlyDialog::clear() {
    // range_ is left as it was, so a range turned on earlier stays on until All is pressed.
    for (QLineEdit* e : {from_, fromName_, to_, toName_}) e->clear();
    from_->setFocus();
}

statements::MonthlyRequest MonthlyDialog::request() const {
    statements::MonthlyRequest r;
    r.kind = statements::MonthlyKind(kind_);
    r.from = months_.from();
    r.to = months_.to();
    // Any book kind other than 1 is sent as 0.
    r.bookKind = context_.session.book_kind == 1 ? 1 : 0;
    r.skipZero = skipZero_->isChecked();
    r.range = range_;
    if (range_) {
        // The kind-by-standard printout ranges over standard names, the others over codes.
        r.rangeFrom = (kind_ == 3 ? fromName_ : from_)->text().trimmed();
        r.rangeTo = (kind_ == 3 ? toName_ : to_)->text().trimmed();
    }
    return r;
}

report::ReportDocument MonthlyDialog::document() const {
    // The gauge exists while the report is being built and goes away when document returns.
    MainGauge gauge(context_.parent);
    gauge.tick(0, 0);
    return statements::monthlyReport(context_.db, context_.session, request(),
                                     report::approvalPicture(context_.settings.pictureFolder()));
}

void MonthlyDialog::run() {
    // The document is built fresh on each run from the fields as they stand, and the printer
    // choice decides between printing and the on-screen preview.
    guarded(context_.prompter, [this] {
        const report::ReportDocument doc = document();
        QPrinter printer;
        ui::outputReport(
            doc, printer_->isChecked() ? ui::ReportOutput::Printer : ui::ReportOutput::Screen,
            printer, this);
    });
}

void registerMonthlyScreens(ScreenRegistry& registry) {
    // Six menu items open the same dialog; which printout appears depends on the session's report
    // kind.
    for (const char* item : {"N43", "N52", "N213", "N81", "N84", "N53"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new MonthlyDialog(c); });
}

}  // namespace mixdesk
