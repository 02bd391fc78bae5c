/*
 * Runs the month-range form of the manufacturing-cost statement. The constructor lays out the
 * output choice, the month range and the buttons, and wires OK to run. run checks the range,
 * builds the report through document, and sends it to the preview or the printer. A database error
 * is shown to the clerk through the prompter.
 */
#include "costs/cost_statement_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/frame.h"
#include "ui/entry_keys.h"
#include "ui/main_gauge.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

constexpr const char* kBadPeriod = "끝 월이 시작 월보다 앞설 수 없습니다.";

}  // namespace

CostStatementDialog::CostStatementDialog(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Tulprint_f1");
    setWindowTitle("출 력");
    auto* root = new QVBoxLayout(this);

    printer_ = ui::addOutputChoice(this, root, ui::kListOutputChoice);

    months_ = MonthRange::add(this, root);

    addDialogButtons(
        this, root, [this]() { run(); }, "BitBtn2", "&Cancel");
    installEntryKeys(this);
}

QString CostStatementDialog::from() const {
    return months_.from();
}

QString CostStatementDialog::to() const {
    return months_.to();
}

report::ReportDocument CostStatementDialog::document() const {
    MainGauge gauge(context_.parent);
    gauge.tick(0, 0);
    return costStatementReport(
        context_.db, context_.session,
        {from(), to(), report::approvalPicture(context_.settings.pictureFolder()), {}, false});
}

bool CostStatementDialog::run() {
    // 'yyyy-mm' strings sort in month order as text, so a string comparison is enough.
    if (to() < from()) {
        context_.prompter.inform(kBadPeriod);
        months_.startMonth->setFocus();
        return false;
    }
    try {
        const report::ReportDocument doc = document();
        QPrinter printer;
        ui::outputReport(
            doc, printer_->isChecked() ? ui::ReportOutput::Printer : ui::ReportOutput::Screen,
            printer, this);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return false;
    }
    return true;
}

void CostStatementDialog::keyPressEvent(QKeyEvent* event) {
    // Keys the screen handler does not take are passed on to QDialog's own handling.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
