/*
 * Builds the period print dialog from a PeriodKind and turns its OK into a report. The constructor
 * lays out the output choice, an optional code row with its lookup, and two date edits. produce()
 * reads them into a PeriodRequest and checks the order of the dates. It then either runs the
 * kind's action or builds a ReportDocument and sends it to the preview or the printer. Database
 * and report option errors go through the context's prompter and keep the dialog open.
 */
#include "ui/period_dialog.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "report/registry.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/main_gauge.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// Starts at today and shows the same fixed-width yyyy-MM-dd form that produce() puts into the
// request strings.
QDateEdit* dateEdit(const QString& name, QWidget* parent) {
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat("yyyy-MM-dd");
    d->setCalendarPopup(true);
    return d;
}

}  // namespace

PeriodDialog::PeriodDialog(ScreenContext& context, PeriodKind kind)
    : QDialog(context.parent), context_(context), kind_(std::move(kind)) {
    setObjectName("Tgiganprn_f");
    setWindowTitle(kind_.caption.isEmpty() ? "출 력" : kind_.caption);
    auto* root = new QVBoxLayout(this);

    // The printer button's parent holds the whole choice row, so disabling it greys out both
    // buttons; produce() also ignores the button for alwaysPreview kinds.
    printer_ = ui::addOutputChoice(this, root);
    printer_->parentWidget()->setEnabled(!kind_.alwaysPreview);

    // Without a label the row is never built, code_ stays null, and the request's code is empty.
    if (!kind_.codeLabel.isEmpty()) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(kind_.codeLabel, this);
        label->setObjectName("tit_label");
        row->addWidget(label);
        code_ = new QLineEdit(this);
        code_->setObjectName("edt_rule");
        row->addWidget(code_);
        // Read-only name beside the code, filled by the lookup below; it never takes focus.
        auto* name = new QLineEdit(this);
        name->setObjectName("lab_kandr");
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        row->addWidget(name, 1);
        root->addLayout(row);
        // A negative lookupKind leaves the code as plain typed text.
        if (kind_.lookupKind >= 0)
            installLookupField(code_, name, context_.db, context_.prompter,
                               {kind_.lookupKind, {}, {}});
    }

    auto* dates = new QHBoxLayout;
    from_ = dateEdit("hy01", this);
    dates->addWidget(from_);
    dates->addWidget(new QLabel("부터", this));
    to_ = dateEdit("hy02", this);
    dates->addWidget(to_);
    dates->addWidget(new QLabel("까지", this));
    dates->addStretch(1);
    root->addLayout(dates);

    installEntryKeys(this);
    // OK closes only when produce() succeeds; on failure its message has been shown and the dialog
    // stays open for correction.
    addDialogButtons(
        this, root,
        [this]() {
            if (produce()) accept();
        },
        "Canbtn", "&Cancel");
}

// Keys that handleScreenKey takes are consumed; the rest get QDialog's default handling.
void PeriodDialog::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

// Focus goes after the base show, to the code field when the row exists, otherwise to the start
// date.
void PeriodDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    (code_ ? static_cast<QWidget*>(code_) : from_)->setFocus(Qt::OtherFocusReason);
}

bool PeriodDialog::produce() {
    // Both dates are fixed-width yyyy-MM-dd strings, so comparing the strings compares the dates.
    const PeriodRequest request{from_->date().toString("yyyy-MM-dd"),
                                to_->date().toString("yyyy-MM-dd"),
                                code_ ? code_->text().trimmed() : QString()};
    // Equal dates pass, so a single day is a valid period.
    if (request.from > request.to) {
        context_.prompter.inform("시작일자가 종료일자보다 늦습니다.");
        from_->setFocus();
        return false;
    }
    try {
        report::ReportDocument doc;
        {
            // The gauge lives only inside this block, so it is gone before the preview or the
            // printer is used.
            MainGauge gauge(context_.parent);
            gauge.tick(0, 0);
            // A kind with run prints nothing: its action runs and OK closes the dialog without
            // building a document.
            if (kind_.run) {
                kind_.run(context_, request);
                return true;
            }
            doc = kind_.build(context_, request);
        }
        // The printer button sends straight to this default printer; otherwise the preview shows
        // modally on it.
        QPrinter printer;
        ui::outputReport(doc,
                         printer_->isChecked() && !kind_.alwaysPreview ? ui::ReportOutput::Printer
                                                                       : ui::ReportOutput::Screen,
                         printer, this);
    } catch (const DbError& e) {
        // Both error kinds return false so the dialog stays open.
        context_.prompter.error(e.userMessage());
        return false;
    } catch (const report::ReportOptionError& e) {
        context_.prompter.inform(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

// The kind is captured by value, so each opening builds a fresh dialog from its own copy.
void addPeriodReport(ScreenRegistry& registry, const QString& menuItem, PeriodKind kind) {
    registry.add(menuItem,
                 [kind](ScreenContext& c) -> QDialog* { return new PeriodDialog(c, kind); });
}

}  // namespace mixdesk
