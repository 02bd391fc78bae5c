/*
 * Builds and runs the monthly receivables aging dialog. The constructor lays out the output
 * choice, the year and month, and either the customer-and-site range panel or the salesperson
 * panel, chosen once from the session's report_kind. Lookup fields fill the read-only name beside
 * each code, and a found end site or end salesperson turns on the range flag that request() reads;
 * the All buttons fill in whole-range markers and turn that flag off. OK calls run(), which goes
 * through document(): request, buildAging, the parent window's gauges, the layout and its pages,
 * then screen or printer.
 */
#include "aging/aging_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "aging/aging_report.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/engine.h"
#include "report/frame.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/month_spin.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

// Read-only name fields take no focus, so Tab and the entry keys move from one code field to the
// next.
QLineEdit* AgingDialog::addField(const char* name, QWidget* parent, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    if (readOnly) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

AgingDialog::AgingDialog(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      kind_(context.session.report_kind == 2 ? aging::AgingKind::BySalesperson
                                             : aging::AgingKind::ByCustomer) {
    // The kind is fixed for the dialog's life; only its own panel is shown, and request() ignores
    // the other panel's fields.
    const bool bySalesperson = kind_ == aging::AgingKind::BySalesperson;
    setObjectName("Tulprint_f");
    setWindowTitle(bySalesperson ? "담당자별 월별 미수 현황" : "거래처별 월별 미수 현황");
    auto* root = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel("구분", this), 0, 0);
    output_ = new QComboBox(this);
    output_->setObjectName("listgubun");
    output_->addItems({"화   면", "프린터"});
    top->addWidget(output_, 0, 1);
    const QDate today = QDate::currentDate();
    year_ = new QSpinBox(this);
    year_->setObjectName("hy01");
    year_->setRange(1900, 9999);
    year_->setValue(today.year());
    month_ = new MonthSpin(this);
    month_->setObjectName("hy02");
    month_->setRange(1, 12);
    month_->setValue(today.month());
    top->addWidget(year_, 1, 0);
    top->addWidget(new QLabel("년", this), 1, 1);
    top->addWidget(month_, 1, 2);
    top->addWidget(new QLabel("월", this), 1, 3);
    root->addLayout(top);

    Database& db = context.db;
    Prompter& prompter = context.prompter;

    customerPanel_ = new QFrame(this);
    customerPanel_->setObjectName("cust_pan");
    auto* g = new QGridLayout(customerPanel_);
    const char* names[] = {"hy03", "hy04", "hy05", "hy06", "hy07", "hy08", "hy09", "hy10"};
    QLineEdit** e = range_;
    // Even indices are editable codes and odd indices their read-only names: 0 start customer, 2
    // start site, 4 end customer, 6 end site.
    for (int i = 0; i < 8; ++i) e[i] = addField(names[i], customerPanel_, i % 2 == 1);
    g->addWidget(new QLabel("시  작", customerPanel_), 0, 0);
    g->addWidget(new QLabel("끝", customerPanel_), 2, 0);
    // Rows 0 and 1 hold the start customer and its site from index 0; rows 2 and 3 hold the end
    // from index 4.
    for (int row : {0, 2}) {
        const int first = row == 0 ? 0 : 4;
        g->addWidget(new QLabel("거래처명 :", customerPanel_), row, 1);
        g->addWidget(e[first], row, 2);
        g->addWidget(e[first + 1], row, 3);
        g->addWidget(new QLabel("현장명 :", customerPanel_), row + 1, 1);
        g->addWidget(e[first + 2], row + 1, 2);
        g->addWidget(e[first + 3], row + 1, 3);
    }
    for (int i : {0, 4})
        installLookupField(e[i], e[i + 1], db, prompter, {lookup_kind::Customer, {}, {}});
    // Each site lookup is narrowed to the customer two fields before it: site 2 uses customer 0,
    // site 6 uses customer 4. The customer text is read when the lookup runs, not when it is
    // installed.
    for (int i : {2, 6}) {
        QLineEdit* customer = e[i - 2];
        LookupField site{lookup_kind::ReceivableSite,
                         [customer](LookupRequest& q) { q.customer = customer->text(); },
                         {}};
        // Only a found end site turns the customer-and-site range on; picking a start site alone
        // leaves siteRange_ unchanged. The callback returns true whether or not anything was
        // found.
        if (i == 6)
            site.done = [this](const LookupResult& r) {
                if (r.found) siteRange_ = true;
                return true;
            };
        installLookupField(e[i], e[i + 1], db, prompter, site);
    }
    auto* allSitesButton = new QPushButton("&All", customerPanel_);
    allSitesButton->setObjectName("BitBtn3");
    auto* clearSites = new QPushButton("&Clear", customerPanel_);
    clearSites->setObjectName("BitBtn4");
    g->addWidget(allSitesButton, 0, 4);
    g->addWidget(clearSites, 2, 4);
    connect(allSitesButton, &QPushButton::clicked, this, [this]() { allSites(); });
    connect(clearSites, &QPushButton::clicked, this, [this]() {
        for (QLineEdit* x : range_) x->clear();
        range_[0]->setFocus();
    });
    root->addWidget(customerPanel_);

    salespersonPanel_ = new QFrame(this);
    salespersonPanel_->setObjectName("dam_pan");
    auto* p = new QGridLayout(salespersonPanel_);
    const char* pnames[] = {"hy11", "hy12", "hy13", "hy14"};
    QLineEdit** pe = men_;
    for (int i = 0; i < 4; ++i) {
        pe[i] = addField(pnames[i], salespersonPanel_, i % 2 == 1);
        p->addWidget(pe[i], i / 2, i % 2 + 1);
    }
    p->addWidget(new QLabel("시작 담당자", salespersonPanel_), 0, 0);
    p->addWidget(new QLabel(" 끝  담당자", salespersonPanel_), 1, 0);
    installLookupField(pe[0], pe[1], db, prompter, {lookup_kind::Salesperson, {}, {}});
    // As with sites, only the end salesperson's lookup sets salespersonRange_.
    installLookupField(pe[2], pe[3], db, prompter,
                       {lookup_kind::Salesperson, {}, [this](const LookupResult& r) {
                            if (r.found) salespersonRange_ = true;
                            return true;
                        }});
    auto* allMen = new QPushButton("&All", salespersonPanel_);
    allMen->setObjectName("BitBtn1");
    auto* clearMen = new QPushButton("&Clear", salespersonPanel_);
    clearMen->setObjectName("BitBtn5");
    p->addWidget(allMen, 0, 3);
    p->addWidget(clearMen, 1, 3);
    connect(allMen, &QPushButton::clicked, this, [this]() { allSalespersons(); });
    connect(clearMen, &QPushButton::clicked, this, [this]() {
        for (QLineEdit* x : men_) x->clear();
    });
    root->addWidget(salespersonPanel_);
    customerPanel_->setVisible(!bySalesperson);
    salespersonPanel_->setVisible(bySalesperson);

    addDialogButtons(
        this, root, [this]() { run(); }, "BitBtn2", "&Cancel");
    installEntryKeys(this);
}

void AgingDialog::keyPressEvent(QKeyEvent* event) {
    // Screen keys go to handleScreenKey first; QDialog sees only the keys it does not handle.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

// The markers 처음/끝 and 000/999 only show that the whole range is meant; clearing siteRange_ makes
// request() leave the range fields out, so these texts are never sent.
void AgingDialog::allSites() {
    range_[0]->setText("처음");
    range_[2]->setText("000");
    range_[4]->setText("끝");
    range_[6]->setText("999");
    siteRange_ = false;
}

void AgingDialog::allSalespersons() {
    men_[0]->setText("처음");
    men_[2]->setText("끝");
    salespersonRange_ = false;
}

aging::AgingRequest AgingDialog::request() const {
    auto text = [](const QLineEdit* e) { return e->text().trimmed(); };
    aging::AgingRequest r;
    r.kind = kind_;
    // Zero-padded to four and two digits, so month 3 becomes "03" and the value compares as text
    // against other yyyy-MM strings.
    r.month = QString("%1-%2")
                  .arg(year_->value(), 4, 10, QChar('0'))
                  .arg(month_->value(), 2, 10, QChar('0'));
    r.level = context_.session.login_level;
    // Each range is sent only for its own kind and only while its flag is on; otherwise the from
    // and to members keep their AgingRequest defaults.
    r.siteRange = kind_ == aging::AgingKind::ByCustomer && siteRange_;
    if (r.siteRange) {
        r.fromCustomer = text(range_[0]);
        r.fromSite = text(range_[2]);
        r.toCustomer = text(range_[4]);
        r.toSite = text(range_[6]);
    }
    r.salespersonRange = kind_ == aging::AgingKind::BySalesperson && salespersonRange_;
    if (r.salespersonRange) {
        r.fromSalesperson = text(men_[0]);
        r.toSalesperson = text(men_[2]);
    }
    return r;
}

void AgingDialog::showProgress(const aging::AgingList& list) const {
    // Without a parent window there are no gauges to update.
    if (!context_.parent) return;
    // The main window's gauges count what was read: salespersons, then sites.
    const std::pair<const char*, int> counts[] = {{"Gauge1", list.salespersons},
                                                  {"Gauge2", list.sites}};
    for (const auto& [name, n] : counts)
        if (auto* gauge = context_.parent->findChild<QProgressBar*>(name)) {
            // The maximum is at least 1, so a count of zero gives range 0..1 at value 0 instead of
            // 0..0, which QProgressBar shows as a busy indicator; a count of 37 gives range 0..37
            // at 37, a full bar.
            gauge->setRange(0, std::max(n, 1));
            gauge->setValue(n);
        }
}

// Each call reads the database again from the widgets' current values; the same request sets both
// the list and the layout's kind and month.
report::ReportDocument AgingDialog::document() const {
    const aging::AgingRequest r = request();
    const aging::AgingList list = aging::buildAging(context_.db, context_.session, r);
    showProgress(list);
    const report::Layout l =
        aging::agingLayout(context_.db, context_.session, r.kind, r.month, list,
                           report::approvalPicture(context_.settings.pictureFolder()));
    return report::layOut(l, aging::agingRows(list));
}

void AgingDialog::run() {
    guarded(context_.prompter, [this] {
        const report::ReportDocument doc = document();
        QPrinter printer;
        // Combo index 0 (화면) previews on screen and any other index prints; the printer object
        // lives only for this call.
        ui::outputReport(
            doc,
            output_->currentIndex() == 0 ? ui::ReportOutput::Screen : ui::ReportOutput::Printer,
            printer, this);
    });
}

// Both menu items open the same dialog; its kind comes from session.report_kind when it is built,
// not from the item.
void registerAgingScreens(ScreenRegistry& registry) {
    // 미수(월별) by customer (report_kind 1) and by salesperson (report_kind 2).
    for (const char* item : {"N310", "N62"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new AgingDialog(c); });
    // The printout in the tour: this month, by customer.
    registry.addTourStop("Tqr_misu_f2", [](ScreenContext& c) -> QDialog* {
        // The tour stop fills a request directly, without the dialog: the current month and the
        // login level only, so kind and ranges keep the AgingRequest defaults.
        aging::AgingRequest r;
        r.month = QDate::currentDate().toString("yyyy-MM");
        r.level = c.session.login_level;
        return ui::createStandaloneReportPreview(
            aging::buildAgingReport(c.db, c.session, r,
                                    report::approvalPicture(c.settings.pictureFolder())),
            c.parent);
    });
}

}  // namespace mixdesk
