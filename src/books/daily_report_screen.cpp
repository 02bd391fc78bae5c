/*
 * Runs the daily report dialog for the kind stored in the session's report_kind. Kinds 1 and 3 to
 * 6 turn OK into a printout that goes to the preview or the printer. Kind 2 instead waits for the
 * password panel: an Enter key press in its edit is caught first so an approved date is refused,
 * and a matched password runs the shipment closing, which may ask before it replaces an existing
 * closing. The registration hooks all six menu entries to this dialog and the five printable kinds
 * to tour stops.
 */
#include "books/daily_report_screen.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "books/daily_journal_report.h"
#include "books/daily_receivables_report.h"
#include "books/daily_sales_receipts_report.h"
#include "books/government_contracts_report.h"
#include "books/sales_service.h"
#include "books/vehicle_runs_report.h"
#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/frame.h"
#include "ui/entry_keys.h"
#include "ui/main_gauge.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

// The kind is fixed when the dialog is built; later changes to report_kind do not affect an open
// dialog.
DailyReportScreen::DailyReportScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), kind_(context.session.report_kind) {
    setObjectName("Tiljaprint_f");
    setWindowTitle(kind_ == 2 ? "출하 마감" : kind_ == 1 ? "일일 미수금 현황" : "출 력");
    auto* root = new QVBoxLayout(this);
    printer_ = ui::addOutputChoice(this, root);
    // Kind 2 prints nothing, so its output choice is hidden.
    printer_->parentWidget()->setVisible(kind_ != 2);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("일자 :", this));
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName("hy01");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    row->addWidget(date_);
    row->addStretch(1);
    root->addLayout(row);

    installEntryKeys(this);
    // Added after the entry keys: Enter in pass_edit belongs to the panel.
    password_ = new PasswordPanel(context.db, context.prompter, this);
    root->addWidget(password_);
    // Installed after the panel's own filter, so it sees Enter first.
    password_->edit()->installEventFilter(this);
    // OK produces the kind's report; the shipment closing runs only from the password.
    addDialogButtons(
        this, root, [this]() { produce(); }, "canbtn", "&Cancel");
}

// Screen-wide keys are tried first; anything they do not take goes to the default dialog handling.
void DailyReportScreen::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

// Returning false lets the key reach the panel, which checks the password; returning true consumes
// it, so the panel never sees Enter for an approved date or after a database error.
bool DailyReportScreen::eventFilter(QObject* watched, QEvent* event) {
    if (kind_ != 2 || watched != password_->edit() || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // An approved date is refused before the password is looked at; the panel stays for
    // another date. The closing asks again inside its transaction.
    try {
        const QString day = date_->date().toString("yyyy-MM-dd");
        // A date that is not approved goes on to the password check.
        if (!SalesBook(context_.db, context_.session, BookKind::Sales).approved(day)) return false;
        context_.prompter.inform(SalesBook::kApproved);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
    return true;
}

// Only kind 2 starts a password request, and closeShipments runs once it succeeds.
void DailyReportScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (kind_ != 2) {
        date_->setFocus(Qt::OtherFocusReason);
        return;
    }
    password_->request([this]() { closeShipments(); });
}

// The first call never overwrites; when a closing already exists the user is asked, and only a
// confirmation repeats the call with replacement allowed.
void DailyReportScreen::closeShipments() {
    const QString day = date_->date().toString("yyyy-MM-dd");
    Prompter& p = context_.prompter;
    // The gauge lives for the whole function and reports progress for both calls.
    MainGauge gauge(context_.parent);
    const auto progress = gauge.progress();
    try {
        SalesBook sales(context_.db, context_.session, BookKind::Sales);
        SalesBook::ShipmentClosing r = sales.closeShipments(day, false, progress);
        if (r.status == SalesBook::ShipmentClosing::Exists) {
            if (!p.confirm(r.message)) return;
            r = sales.closeShipments(day, true, progress);
        }
        if (r.status == SalesBook::ShipmentClosing::Refused) {
            p.inform(r.message);
            return;
        }
        QString done = QString("%1 출하마감이 끝났습니다. (%2건)").arg(day).arg(r.rows);
        // The closing's own message, if any, is appended after the row count.
        if (!r.message.isEmpty()) done += "\r" + r.message;
        p.inform(done);
    } catch (const DbError& e) {
        p.error(e.userMessage());
    } catch (const money::OutOfRange&) {
        p.error("금액이 너무 커서 출하마감을 할 수 없습니다. 아무것도 저장하지 않았습니다.");
    }
}

namespace {

// The printout of a kind that has one (1, 3, 4, 5, 6), for the date.
std::optional<report::ReportDocument> dailyReport(ScreenContext& c, int kind, const QString& date) {
    // Kinds 1 and 3 receive the approval picture; kind 5 reads the picture folder itself.
    const QImage approval = report::approvalPicture(c.settings.pictureFolder());
    switch (kind) {
        case 1:
            return dailyReceivablesReport(c.db, c.session, date, approval);
        case 3:
            return dailySalesReceiptsReport(c.db, c.session, date, approval);
        case 4:
            return dailyJournalReport(c.db, c.session, date);
        case 5:
            return vehicleRunsReport(c.db, c.session, date, c.settings.pictureFolder());
        case 6:
            return governmentContractsReport(c.db, c.session, date);
        default:
            return std::nullopt;
    }
}

}  // namespace

// The gauge sits in its own block so it is gone before the preview or printer opens; a database
// error keeps the dialog open, while kinds without a printout just close it.
void DailyReportScreen::produce() {
    try {
        std::optional<report::ReportDocument> doc;
        {
            MainGauge gauge(context_.parent);
            gauge.tick(0, 0);
            doc = dailyReport(context_, kind_, date_->date().toString("yyyy-MM-dd"));
        }
        if (doc) {
            QPrinter printer;
            ui::outputReport(
                *doc, printer_->isChecked() ? ui::ReportOutput::Printer : ui::ReportOutput::Screen,
                printer, this);
        }
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return;
    }
    accept();
}

void registerDailyReportScreens(ScreenRegistry& registry) {
    // The menu entry sets report_kind: 일일미수금 1, 출하마감 2, [보고용] 판매 및 입금 3,
    // [보고용] 통합 4, 차량운행현황 5, 관급현황 6.
    for (const char* item : {"N26", "N94", "N87", "N25", "N29", "N31"})
        registry.add(item, [](ScreenContext& c) -> QDialog* { return new DailyReportScreen(c); });
    // Kind 2 has no printout, so it has no tour stop; each stop relies on dailyReport returning a
    // document, which holds for these five kinds, and uses today's date.
    const std::pair<const char*, int> stops[] = {{"Tqr_misu_f1", 1},
                                                 {"Tqr_ilmastipkum_f", 3},
                                                 {"Tqr_ilji_f", 4},
                                                 {"TFrm_CarPrint1", 5},
                                                 {"Tqr_kwanlist_f", 6}};
    for (const auto& [form, kind] : stops)
        registry.addTourStop(form, [kind](ScreenContext& c) -> QDialog* {
            return ui::createStandaloneReportPreview(
                *dailyReport(c, kind, QDate::currentDate().toString("yyyy-MM-dd")), c.parent);
        });
}

}  // namespace mixdesk
