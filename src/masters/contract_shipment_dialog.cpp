/*
 * Asks for a public customer, an optional range of its sites and a cut-off day, then previews or
 * prints the contract-against-shipment report for them. Lookups on the code fields fill the names
 * beside them and move focus along customer, first site, last site, day and OK. Only a site picked
 * through its lookup sets siteRange_, which decides whether request passes the site codes. run
 * builds the report from request through document and sends it to the screen or printer as the 구분
 * combo says. registerContractShipmentScreens opens the dialog from two menu items and adds a tour
 * stop that previews the report without it.
 */
#include "masters/contract_shipment_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "masters/contract_shipment_report.h"
#include "report/frame.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

QLineEdit* codeField(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// The name shown beside a code: filled by the lookup, skipped by the keys.
QLineEdit* nameField(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

ContractShipmentDialog::ContractShipmentDialog(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Tilgae_chul_f");
    setWindowTitle("출 력");
    auto* root = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel("일  자", this), 0, 0);
    day_ = new QDateEdit(QDate::currentDate(), this);
    day_->setObjectName("hy01");
    day_->setDisplayFormat("yyyy-MM-dd");
    day_->setCalendarPopup(true);
    top->addWidget(day_, 0, 1);
    top->addWidget(new QLabel("구분", this), 0, 2);
    output_ = new QComboBox(this);
    output_->setObjectName("listgubun");
    // Index 0 is the screen and 1 the printer; run reads only the index.
    output_->addItems({"화   면", "프린터"});
    top->addWidget(output_, 0, 3);
    root->addLayout(top);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(panel);
    customer_ = codeField("hy02", panel);
    customerName_ = nameField("hy02_name", panel);
    fromSite_ = codeField("hy03", panel);
    fromSiteName_ = nameField("hy03_name", panel);
    toSite_ = codeField("hy04", panel);
    toSiteName_ = nameField("hy04_name", panel);
    // Each row's label, code field and name field, laid out left to right in that order.
    const std::tuple<const char*, QLineEdit*, QLineEdit*> rows[] = {
        {"거래처명 :", customer_, customerName_},
        {"시작 현장명:", fromSite_, fromSiteName_},
        {"끝 현장명 :", toSite_, toSiteName_}};
    int row = 0;
    for (const auto& [label, code, name] : rows) {
        g->addWidget(new QLabel(label, panel), row, 0);
        g->addWidget(code, row, 1);
        g->addWidget(name, row, 2);
        ++row;
    }
    auto* all = new QPushButton("&All", panel);
    all->setObjectName("allbtn");
    auto* clear = new QPushButton("&Clear", panel);
    clear->setObjectName("clearbtn");
    g->addWidget(all, 1, 3);
    g->addWidget(clear, 2, 3);
    connect(all, &QPushButton::clicked, this, [this]() { allSites(); });
    connect(clear, &QPushButton::clicked, this, [this]() { clearSites(); });
    root->addWidget(panel);

    Database& db = context.db;
    Prompter& prompter = context.prompter;
    // The customer lookup only moves focus on; the site lookups read this customer code when they
    // run.
    installLookupField(customer_, customerName_, db, prompter,
                       {lookup_kind::PublicCustomer, {}, [this](const LookupResult&) {
                            fromSite_->setFocus();
                            return false;
                        }});
    // A site typed and entered switches the range on: first site, last site, then the day.
    const std::pair<QLineEdit*, QWidget*> sites[] = {{fromSite_, toSite_}, {toSite_, day_}};
    for (const auto& [field, next] : sites) {
        QWidget* then = next;
        // Each site lookup is limited to the customer code typed above, read at the moment of the
        // lookup.
        installLookupField(field, field == fromSite_ ? fromSiteName_ : toSiteName_, db, prompter,
                           {lookup_kind::Site,
                            [this](LookupRequest& q) { q.customer = customer_->text().trimmed(); },
                            [this, then](const LookupResult&) {
                                // Only a site picked through the lookup turns the range on; a code
                                // typed without it leaves siteRange_ as it is.
                                siteRange_ = true;
                                then->setFocus();
                                return false;
                            }});
    }

    addDialogButtons(
        this, root, [this]() { run(); }, "canbtn", "&Cancel");
    auto* ok = findChild<QPushButton*>("okbtn");
    // Enter on the day moves to OK instead of running the report.
    setEnterAction(day_, [ok]() {
        ok->setFocus();
        return EnterOutcome::Stay;
    });
    setTabOrder(customer_, fromSite_);
    setTabOrder(fromSite_, toSite_);
    setTabOrder(toSite_, day_);
    setTabOrder(day_, ok);
    installEntryKeys(this);
}

void ContractShipmentDialog::keyPressEvent(QKeyEvent* event) {
    // Screen keys are tried first, and the rest go to QDialog.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

void ContractShipmentDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Fields are reset on the first show only; activated_ is not cleared here, so a later show
    // keeps what was entered.
    if (!activated_) activate();
}

void ContractShipmentDialog::activate() {
    activated_ = true;
    for (QLineEdit* e : {customer_, customerName_, fromSite_, fromSiteName_, toSite_, toSiteName_})
        e->clear();
    day_->setDate(QDate::currentDate());
    siteRange_ = false;
    customer_->setFocus(Qt::OtherFocusReason);
}

void ContractShipmentDialog::allSites() {
    // These codes only display the full span; with siteRange_ false the request carries no site
    // bounds at all.
    fromSite_->setText("000");
    toSite_->setText("999");
    fromSiteName_->clear();
    toSiteName_->clear();
    siteRange_ = false;
}

void ContractShipmentDialog::clearSites() {
    for (QLineEdit* e : {fromSite_, fromSiteName_, toSite_, toSiteName_}) e->clear();
    siteRange_ = false;
}

// Site bounds are sent only with siteRange_; book_kind 1 chooses the tax book, and any other value
// the sales book.
ContractShipmentRequest ContractShipmentDialog::request() const {
    ContractShipmentRequest r;
    r.grcd = customer_->text().trimmed();
    r.day = day_->date().toString("yyyy-MM-dd");
    r.siteRange = siteRange_;
    if (r.siteRange) {
        r.fromSite = fromSite_->text().trimmed();
        r.toSite = toSite_->text().trimmed();
    }
    r.book = context_.session.book_kind == 1 ? ShipmentBook::Tax : ShipmentBook::Sales;
    return r;
}

report::ReportDocument ContractShipmentDialog::document() const {
    return contractShipmentReport(context_.db, context_.session, request(),
                                  report::approvalPicture(context_.settings.pictureFolder()));
}

void ContractShipmentDialog::run() {
    // Building the report and sending it out both run inside guarded with the prompter.
    guarded(context_.prompter, [&] {
        const report::ReportDocument doc = document();
        QPrinter printer;
        ui::outputReport(
            doc,
            output_->currentIndex() == 0 ? ui::ReportOutput::Screen : ui::ReportOutput::Printer,
            printer, this);
    });
}

void registerContractShipmentScreens(ScreenRegistry& registry) {
    // [계약량 대 출하량](25) on the sales book, 계약량 대 출하량 on the tax book: the menu
    // sets book_kind.
    for (const char* item : {"B2", "N79"})
        registry.add(item,
                     [](ScreenContext& c) -> QDialog* { return new ContractShipmentDialog(c); });
    // The printout in the tour: the first public-sector customer with a contract, today.
    registry.addTourStop("Tqr_gae_chul_f", [](ScreenContext& c) -> QDialog* {
        // No site range and the default sales book. With no contract line at all,
        // firstContractCustomer gives an empty code, for which contractShipment returns no rows.
        ContractShipmentRequest r;
        r.grcd = firstContractCustomer(c.db);
        r.day = QDate::currentDate().toString("yyyy-MM-dd");
        return ui::createStandaloneReportPreview(
            contractShipmentReport(c.db, c.session, r,
                                   report::approvalPicture(c.settings.pictureFolder())),
            c.parent);
    });
}

}  // namespace mixdesk
