/*
 * Lets a clerk pick one of three product searches and, for the by-code search, enter a product
 * code that is looked up into a read-only name field. OK passes the chosen search and the typed
 * code to the shared ProductService and shows the rows in a Tsizelist_f window; listOpened is
 * emitted before that window is opened. The code row is visible only while 코드별 자료 is checked, kept
 * in step by choiceChanged.
 */
#include "masters/product_search_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "masters/product_list_dialog.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"

namespace mixdesk {

Tsizefind_f::Tsizefind_f(ProductService& service, Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent), service_(service), db_(db), prompter_(prompter) {
    setObjectName("Tsizefind_f");
    setWindowTitle("규격조회");
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox("조회 구분", this);
    group->setObjectName("RadioGroup1");
    auto* groupLayout = new QVBoxLayout(group);
    recent_ = new QRadioButton("최 근  자 료", group);
    recent_->setObjectName("rb_recent");
    byCode_ = new QRadioButton("코드별 자료", group);
    byCode_->setObjectName("rb_code");
    all_ = new QRadioButton("모 든  자 료", group);
    all_->setObjectName("rb_all");
    for (QRadioButton* b : {recent_, byCode_, all_}) groupLayout->addWidget(b);
    // 최근 자료 is the default, which choice() maps to Search::Current.
    recent_->setChecked(true);
    root->addWidget(group);

    auto* codeRow = new QHBoxLayout;
    codeLabel_ = new QLabel("레미콘 코드 :", this);
    code_ = new QLineEdit(this);
    code_->setObjectName("edt_code");
    name_ = new QLineEdit(this);
    name_->setObjectName("edt_name");
    name_->setReadOnly(true);
    codeRow->addWidget(codeLabel_);
    codeRow->addWidget(code_);
    codeRow->addWidget(name_, 1);
    root->addLayout(codeRow);
    // Enter in the code field runs the lookup and then moves focus on.
    setEnterAction(code_, [this]() {
        codeEntered();
        return EnterOutcome::MoveOn;
    });

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("okbtn");
    // No auto-default, so Enter in the code field doesn't press OK or 취소.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton("취소", this);
    cancel->setObjectName("cancelbtn");
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this]() { runSearch(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton* b : {recent_, byCode_, all_})
        connect(b, &QRadioButton::toggled, this, [this]() { choiceChanged(); });
    // Applies the starting visibility; the code row starts hidden because 최근 자료 is checked.
    choiceChanged();
}

// 최근 자료 is the fall-through case, so any state with neither other button checked searches current
// rows.
ProductService::Search Tsizefind_f::choice() const {
    if (byCode_->isChecked()) return ProductService::Search::ByCode;
    if (all_->isChecked()) return ProductService::Search::All;
    return ProductService::Search::Current;
}

QString Tsizefind_f::code() const {
    return code_->text();
}

void Tsizefind_f::choiceChanged() {
    const bool show = byCode_->isChecked();
    codeLabel_->setVisible(show);
    code_->setVisible(show);
    name_->setVisible(show);
}

// The lookup result fills the code and the read-only name field.
void Tsizefind_f::codeEntered() {
    LookupRequest request;
    request.kind = lookup_kind::Product;
    request.text = code_->text();
    applyLookup(code_find(db_, prompter_, request, this), code_, name_);
}

void Tsizefind_f::runSearch() {
    std::vector<ProductRow> rows;
    // The typed code is passed for every search kind; on a failed search no list opens.
    if (!guarded(prompter_, [&] { rows = service_.search(choice(), code_->text()); })) return;
    // The list is a child of this dialog, opened without blocking, and frees itself when closed.
    auto* list = new Tsizelist_f(choice(), std::move(rows), this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    emit listOpened(list);
    list->open();
}

}  // namespace mixdesk
