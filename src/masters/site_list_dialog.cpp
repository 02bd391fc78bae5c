/*
 * Builds the site list print dialog: a scope choice between every customer and one, a customer
 * code field with a name lookup, and an output choice of printer or screen. The OK button and a
 * click on any output radio button both call run(), which first requires a customer code for the
 * partial scope and then hands document() to ui::outputReport. document() passes the code only
 * while the partial scope is checked, and an empty code lists every customer.
 */
#include "masters/site_list_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "masters/site_list_report.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

SiteListDialog::SiteListDialog(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Thyunprn_f");
    setWindowTitle("출력");
    auto* root = new QVBoxLayout(this);

    auto* scope = new QGroupBox("범위", this);
    scope->setObjectName("bumwi");
    auto* scopeBox = new QHBoxLayout(scope);
    auto* all = new QRadioButton("전체출력", scope);
    all->setObjectName("all_prn");
    one_ = new QRadioButton("일부출력", scope);
    one_->setObjectName("part_prn");
    all->setChecked(true);
    scopeBox->addWidget(all);
    scopeBox->addWidget(one_);
    root->addWidget(scope);

    customer_ = new QWidget(this);
    QWidget* customer = customer_;
    auto* customerBox = new QHBoxLayout(customer);
    auto* label = new QLabel("거래처명", customer);
    label->setObjectName("prn01_label");
    code_ = new QLineEdit(customer);
    code_->setObjectName("prn01");
    code_->setMaxLength(4);
    name_ = new QLineEdit(customer);
    name_->setObjectName("prn02");
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    customerBox->addWidget(label);
    customerBox->addWidget(code_);
    customerBox->addWidget(name_, 1);
    root->addWidget(customer);
    // Hidden until the partial scope is chosen; chooseScope shows it.
    customer->hide();
    connect(all, &QRadioButton::clicked, this, [this]() { chooseScope(false); });
    connect(one_, &QRadioButton::clicked, this, [this]() { chooseScope(true); });

    printer_ = ui::addOutputChoice(this, root);
    // Choosing how to print runs the printout at once, like OK.
    for (QRadioButton* r : printer_->parentWidget()->findChildren<QRadioButton*>())
        connect(r, &QRadioButton::clicked, this, [this]() { run(); });
    addDialogButtons(this, root, [this]() { run(); });

    installEntryKeys(customer);
    LookupField lookup;
    lookup.kind = lookup_kind::Customer;
    installLookupField(code_, name_, context_.db, context_.prompter, lookup);
}

// Clears code and name on every scope change, so a customer chosen earlier never carries into the
// next partial print.
void SiteListDialog::chooseScope(bool one) {
    customer_->setVisible(one);
    code_->clear();
    name_->clear();
    if (one) code_->setFocus(Qt::OtherFocusReason);
}

report::ReportDocument SiteListDialog::document() {
    return siteList(context_.db, context_.session, one_->isChecked() ? code_->text() : QString());
}

void SiteListDialog::run() {
    // Only the code box is checked, so a typed code passes even when the lookup has found no name.
    if (one_->isChecked() && code_->text().isEmpty()) {
        context_.prompter.inform("거래처를 선택하시오.");
        code_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Any failure while building or printing is reported through the prompter; each run prints
    // with a fresh QPrinter.
    guarded(context_.prompter, [this] {
        QPrinter printer;
        ui::outputReport(
            document(),
            printer_->isChecked() ? ui::ReportOutput::Printer : ui::ReportOutput::Screen, printer,
            this);
    });
}

void SiteListDialog::keyPressEvent(QKeyEvent* event) {
    // Keys the screen handler does not take go to QDialog's own handling.
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
