/*
 * Builds the invoice search: a group of three search kinds, a customer and site panel that is
 * visible only for the customer kind, and two issue dates. OK calls run(), which turns the fields
 * into an InvoiceSearch through search(), asks InvoiceService for the matches, shows them in the
 * list dialog and keeps the list's choice in chosen_. Each time the dialog is shown, showEvent
 * sets both dates to today and clears the customer fields and the last choice, but the checked
 * kind stays. The customer lookup moves the focus to the site, and the site lookup moves it to the
 * first date.
 */
#include "tax/invoice_search_dialog.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/lookup.h"
#include "tax/invoice_list_dialog.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {

// Starts at today and shows yyyy-MM-dd, the same format search() writes into the query.
QDateEdit* dateEdit(const char* name, QWidget* parent) {
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(name);
    d->setDisplayFormat("yyyy-MM-dd");
    d->setCalendarPopup(true);
    return d;
}

// A display field only shows the name a lookup fills in, so it is read-only and the focus skips
// it.
QLineEdit* newField(const char* name, QWidget* parent, bool display) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (display) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

}  // namespace

InvoiceSearchDialog::InvoiceSearchDialog(ScreenContext& context, BookKind book)
    : QDialog(context.parent), context_(context), book_(book) {
    setObjectName("Ttax_prn_f");
    auto* root = new QVBoxLayout(this);

    auto* box = new QGroupBox("조      회", this);
    box->setObjectName("find_gubun");
    auto* boxRow = new QHBoxLayout(box);
    kind_ = new QButtonGroup(this);
    const char* items[] = {"일자", "책번호", "거래처"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setObjectName(QString("find_gubun_%1").arg(i));
        kind_->addButton(r, i);
        boxRow->addWidget(r);
    }
    // The button ids are the indexes of items, which match the InvoiceSearch::By values 0 to 2, so
    // the enum value can be used as the id.
    kind_->button(InvoiceSearch::Number)->setChecked(true);
    root->addWidget(box);

    panel_ = new QFrame(this);
    panel_->setObjectName("grpan");
    auto* p = new QGridLayout(panel_);
    hy03_ = newField("hy03", panel_, false);
    hy03_1_ = newField("hy03_1", panel_, true);
    hy04_ = newField("hy04", panel_, false);
    hy04_1_ = newField("hy04_1", panel_, true);
    p->addWidget(new QLabel("거래처명 ", panel_), 0, 0);
    p->addWidget(hy03_, 0, 1);
    p->addWidget(hy03_1_, 0, 2);
    p->addWidget(new QLabel("현장명", panel_), 1, 0);
    p->addWidget(hy04_, 1, 1);
    p->addWidget(hy04_1_, 1, 2);
    // The panel starts hidden to match the initial Number kind; only a click on the customer kind
    // shows it.
    panel_->hide();
    root->addWidget(panel_);

    auto* dates = new QHBoxLayout;
    from_ = dateEdit("hy01", this);
    to_ = dateEdit("hy02", this);
    dates->addWidget(from_);
    dates->addWidget(new QLabel("부터", this));
    dates->addWidget(to_);
    dates->addWidget(new QLabel("까지", this));
    root->addLayout(dates);

    installLookupField(hy03_, hy03_1_, context_.db, context_.prompter,
                       {lookup_kind::Customer, {}, [this](const LookupResult&) {
                            hy04_->setFocus();
                            return false;
                        }});
    // The site request carries the customer as typed, so the site lookup is narrowed to that
    // customer's sites.
    installLookupField(
        hy04_, hy04_1_, context_.db, context_.prompter,
        {lookup_kind::ReceivableSite, [this](LookupRequest& r) { r.customer = hy03_->text(); },
         [this](const LookupResult&) {
             from_->setFocus();
             return false;
         }});
    // Switching away from the customer kind hides the panel but keeps its text; search() ignores
    // that text for the other kinds.
    connect(kind_, &QButtonGroup::idClicked, this, [this](int id) {
        panel_->setVisible(id == InvoiceSearch::Customer);
        if (id == InvoiceSearch::Customer) hy03_->setFocus();
    });

    // By default the list is shown modally; tests swap this to act on the list instead.
    showList = [](InvoiceListDialog& list) { list.exec(); };
    installEntryKeys(this);
    addDialogButtons(
        this, root, [this] { run(); }, "BitBtn2", "&Cancel");
}

void InvoiceSearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(book_ == BookKind::Union ? "조합 세금계산서 조회" : "세금계산서 조회");
    // These resets happen on every show, so a reused dialog never offers the previous period,
    // customer or choice.
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
    for (QLineEdit* e : {hy03_, hy03_1_, hy04_, hy04_1_}) e->clear();
    chosen_.reset();
    from_->setFocus(Qt::OtherFocusReason);
}

void InvoiceSearchDialog::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

InvoiceSearch InvoiceSearchDialog::search() const {
    InvoiceSearch s;
    s.from = from_->date().toString("yyyy-MM-dd");
    s.to = to_->date().toString("yyyy-MM-dd");
    // checkedId() returns the id given in addButton, which is the enum value.
    s.by = InvoiceSearch::By(kind_->checkedId());
    // The customer and site are sent only for the customer kind, trimmed; an empty site stays
    // empty.
    if (s.by == InvoiceSearch::Customer) {
        s.grcd = hy03_->text().trimmed();
        s.code = hy04_->text().trimmed();
    }
    return s;
}

void InvoiceSearchDialog::run() {
    // The choice is cleared first, so a search that fails leaves chosen_ empty.
    chosen_.reset();
    const bool ran = guarded(context_.prompter, [this] {
        // A copy of the context with this dialog as its parent, so the list opens over the search
        // and not over the screen.
        ScreenContext c = context_;
        c.parent = this;
        InvoiceListDialog list(c, InvoiceService(context_.db, book_).search(search()), book_);
        showList(list);
        chosen_ = list.chosen();
    });
    // The search closes with accept only when guarded reports that the block ran; otherwise it
    // stays open.
    if (ran) accept();
}

}  // namespace mixdesk
