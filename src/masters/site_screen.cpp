/*
 * Runs the site master screen: the left pane lists customers and, once one is chosen, that
 * customer's sites; the right pane shows the chosen site's fields, credit limits and, for public
 * customers, its contract lines. The mode held in modes_ (Browse, New or Edit) decides which
 * buttons are on, and editable() which fields open; customer_, whole_, siteShown_ and ledgerSite_
 * carry the selection between handlers. Control runs chooseCustomer, then chooseSite or startNew,
 * then a password-gated edit or delete, and save, cancel and removeSite each return through
 * backToSites to a freshly listed site grid. Grid rows map back to the loaded vectors through an
 * index stored on each row.
 */
#include "masters/site_screen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/database.h"
#include "core/dates.h"
#include "core/lookup.h"
#include "core/session.h"
#include "core/settings.h"
#include "masters/contract_panel_widgets.h"
#include "masters/credit_widgets.h"
#include "masters/initial_balance_screen.h"
#include "masters/site_list_dialog.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/messages.h"
#include "ui/number_input.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/status_bar.h"

namespace mixdesk {

namespace {

// The contract rate: percent with up to two decimals, never below 0.
const NumberRule kRate{"계약율", 2, false};

// Two columns, whole-row single selection and no in-place editing; the sort direction is kept as a
// grid property that starts unset, so the first title click sorts ascending and each later click
// flips it.
QTableWidget* makeGrid(const char* name, QWidget* parent) {
    auto* g = new QTableWidget(0, 2, parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    // A title click re-sorts by that column; the list keeps its loaded order until then.
    QObject::connect(g->horizontalHeader(), &QHeaderView::sectionClicked, g, [g](int column) {
        const bool ascending = !g->property("ascending").toBool();
        g->setProperty("ascending", ascending);
        g->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    return g;
}

// Each code item keeps its index into the source vector under Qt::UserRole; clearContents keeps
// the header labels.
void fillGrid(QTableWidget* grid, const std::vector<std::pair<QString, QString>>& rows) {
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* code = new QTableWidgetItem(rows[i].first);
        code->setData(Qt::UserRole, i);
        grid->setItem(i, 0, code);
        grid->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
}

// The index into the loaded rows of a grid row, whatever order the titles sorted it into.
int loadedIndex(QTableWidget* grid, int row) {
    // A row without an item gives -1, which callers reject like an out-of-range index.
    QTableWidgetItem* item = grid->item(row, 0);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

}  // namespace

// build() must run first: wireKeys attaches handlers to widgets that build() creates.
SiteScreen::SiteScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), customers_(context.db), sites_(context.db) {
    build();
    wireKeys();
}

void SiteScreen::build() {
    setObjectName("THYUNJANG_F");
    setWindowTitle("Tervane");
    resize(900, 560);
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* title = new QLabel("현장 코드 관리", this);
    title->setObjectName("title_label");
    bar->addWidget(title);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        // Off so that Enter typed in a field never presses a toolbar button.
        b->setAutoDefault(false);
        b->setMinimumSize(45, 40);
        bar->addWidget(b);
        return b;
    };
    newbtn_ = button("newbtn", "&1.등록");
    edtbtn_ = button("edtbtn", "&2.수정");
    delbtn_ = button("delbtn", "&3.삭제");
    prnbtn_ = button("prnbtn", "&4.출력");
    savbtn_ = button("savbtn", "&5.저장");
    canbtn_ = button("canbtn", "&6.취소");
    hlpbtn_ = button("hlpbtn", "&7.도움");
    clsbtn_ = button("clsbtn", "&8.닫기");
    balbtn_ = button("Button1", "초기잔액");
    password_ = new PasswordPanel(context_.db, context_.prompter, this, "610");
    bar->addWidget(password_);
    bar->addStretch(1);
    root->addLayout(bar);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* searchBar = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName("sel_name");
    auto* find = new QPushButton("검색", this);
    find->setObjectName("BitBtn1");
    find->setAutoDefault(false);
    searchBar->addWidget(search_, 1);
    searchBar->addWidget(find);
    left->addLayout(searchBar);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tab_s");
    customerGrid_ = makeGrid("cust_grid", tabs_);
    customerGrid_->setHorizontalHeaderLabels({"코드", "이름"});
    siteGrid_ = makeGrid("hyun_grid", tabs_);
    siteGrid_->setHorizontalHeaderLabels({"코드", "이름"});
    tabs_->addTab(customerGrid_, "거래처코드");
    tabs_->addTab(siteGrid_, "현장코드");
    // The ledger of the site shown, while its grouping is per site.
    siteGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char* caption : {"원장(메모)", "원장(현장)"}) {
        auto* a = new QAction(QString::fromUtf8(caption), siteGrid_);
        a->setEnabled(false);
        const bool siteColumn = QString::fromUtf8(caption) == "원장(현장)";
        connect(a, &QAction::triggered, this, [this, siteColumn]() {
            if (!ledgerSite_.first.isEmpty() && context_.printLedger)
                context_.printLedger(context_, ledgerSite_.first, ledgerSite_.second, siteColumn);
        });
        siteGrid_->addAction(a);
    }
    left->addWidget(tabs_, 1);
    body->addLayout(left, 2);

    auto* panel = new QWidget(this);
    panel->setObjectName("field_panel");
    auto* g = new QGridLayout(panel);
    int row = 0;
    // field places a box in the current row without advancing it; line adds a label in column 0
    // and advances, so rows holding two boxes advance row by hand.
    auto field = [&](const char* name, int maxLength, int column) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(name);
        if (maxLength) e->setMaxLength(maxLength);
        g->addWidget(e, row, column);
        return e;
    };
    auto line = [&](const char* label, const char* name, int maxLength) {
        g->addWidget(new QLabel(QString::fromUtf8(label), panel), row, 0);
        QLineEdit* e = field(name, maxLength, 1);
        ++row;
        return e;
    };
    g->addWidget(new QLabel("거래처 ", panel), row, 0);
    grcd_ = field("hy01", 4, 1);
    grcdName_ = field("hy02", 0, 2);
    ++row;
    g->addWidget(new QLabel("현   장", panel), row, 0);
    code_ = field("hy03", 3, 1);
    name_ = field("hy04", 40, 2);
    ++row;
    officeTel_ = line("사무실 전화", "HY05", 20);
    g->addWidget(new QLabel("담당자", panel), row, 0);
    manCode_ = field("hy06", 3, 1);
    manName_ = field("hy07", 10, 2);
    ++row;
    groundTel_ = line("현장    전화", "HY08", 35);
    memo_ = line("메모", "hy09", 30);
    rate_ = NumberField(line("계   약   율", "hy10", 12), context_.prompter, kRate, "#,##0.##");
    // row - 1 because line() has already advanced past the rate row.
    g->addWidget(new QLabel("%", panel), row - 1, 2);
    build_ = line("시공자", "hy11", 30);
    gover_ = line("수요기관", "hy12", 50);
    goverNum_ = line("수요기관번호", "hy13", 15);
    g->addWidget(new QLabel("계약일자", panel), row, 0);
    contractDate_ = new QDateEdit(panel);
    contractDate_->setObjectName("hy14");
    contractDate_->setDisplayFormat("yyyy-MM-dd");
    contractDate_->setCalendarPopup(true);
    g->addWidget(contractDate_, row++, 1);
    gita_ = line("기  타", "hy15", 50);
    total_ = line("총  금  액", "hy17", 0);
    shipped_ = line("출하금액", "hy18", 0);
    classCaption_ = line("관급, 사급 구분", "hy19", 0);
    g->addWidget(new QLabel("미수   구분", panel), row, 0);
    grouping_ = new QComboBox(panel);
    grouping_->setObjectName("hy20");
    grouping_->addItems({"현장별", "현장통합"});
    g->addWidget(grouping_, row++, 1);
    vatCaption_ = line("부 가 세    구분", "hy21", 0);
    for (QLineEdit* e : {grcd_, grcdName_, manName_, total_, shipped_, classCaption_, vatCaption_})
        e->setReadOnly(true);
    for (QLineEdit* e : {total_, shipped_}) e->setAlignment(Qt::AlignRight);
    credit_ = new CreditFields(panel);
    g->addWidget(credit_, row++, 0, 1, 3);
    g->setRowStretch(row, 1);
    body->addWidget(panel, 3);

    // The contract lines of government sites.
    contracts_ = new ContractPanel(context_, this);
    // Totals come only from the contract panel; chooseSite resets both boxes to "0".
    connect(contracts_, &ContractPanel::totalsChanged, this, [this](qint64 hap, qint64 chulkum) {
        total_->setText(report::formatNumber(double(hap), "#,##0"));
        shipped_->setText(report::formatNumber(double(chulkum), "#,##0"));
    });
    contracts_->hide();
    body->addWidget(contracts_, 3);
    root->addLayout(body, 1);

    status_ = new EntryStatusBar(context_.session, context_.settings.pictureFolder(), this);
    root->addWidget(status_);
    installEntryKeys(panel);

    // Browsing, 등록 needs a customer and 수정/삭제 a site shown; a row being typed is saved or
    // cancelled.
    modes_.addButton(newbtn_, [this](int m) { return m == Browse && customer_.has_value(); });
    modes_.addButton(edtbtn_, [this](int m) { return m == Browse && siteShown_; });
    modes_.addButton(delbtn_, [this](int m) { return m == Browse && siteShown_; });
    modes_.addButton(savbtn_, [](int m) { return m != Browse; });
    modes_.addButton(canbtn_, [this](int m) { return m != Browse || siteShown_; });

    customerGrid_->installEventFilter(this);
    siteGrid_->installEventFilter(this);
    connect(customerGrid_, &QTableWidget::cellClicked, this, [this](int r) { chooseCustomer(r); });
    connect(siteGrid_, &QTableWidget::cellClicked, this, [this](int r) { chooseSite(r); });
    connect(find, &QPushButton::clicked, this, [this]() { search(); });
    connect(newbtn_, &QPushButton::clicked, this, [this]() { startNew(); });
    connect(edtbtn_, &QPushButton::clicked, this, [this]() { askPassword(Edit); });
    connect(delbtn_, &QPushButton::clicked, this, [this]() { askPassword(Delete); });
    connect(savbtn_, &QPushButton::clicked, this, [this]() { save(); });
    connect(canbtn_, &QPushButton::clicked, this, [this]() { cancel(); });
    connect(hlpbtn_, &QPushButton::clicked, this,
            [this]() { status_->setModeText(QString::fromUtf8(msg::ModeHelp)); });
    connect(clsbtn_, &QPushButton::clicked, this, [this]() { close(); });
    connect(balbtn_, &QPushButton::clicked, this, [this]() { openInitialBalances(); });
    connect(prnbtn_, &QPushButton::clicked, this, [this]() {
        ScreenContext context = context_;
        context.parent = this;
        SiteListDialog dialog(context);
        dialog.exec();
    });
    // While a row is typed, a new grouping reopens the fields for it: disableFields closes
    // everything, then applyEditable opens the new editable set.
    connect(grouping_, &QComboBox::activated, this, [this]() {
        if (!modes_.browsing()) {
            disableFields();
            applyEditable();
        }
    });
}

void SiteScreen::wireKeys() {
    installEntryKeys(search_);
    setEnterAction(search_, [this]() {
        search();
        return EnterOutcome::Stay;
    });
    CodeField code;
    code.width = 3;
    // A code counts as taken only in New mode and only within the chosen customer.
    code.taken = [this](const QString& c) {
        return modes_.mode() == New && customer_ && sites_.exists(customer_->grcd, c);
    };
    installCodeField(code_, context_.prompter, code);
    // Grouped as a whole, Enter on the name jumps past the fields shared with the customer: to the
    // buyer field for class K, otherwise to the contract date.
    setEnterAction(name_, [this]() {
        if (!isWhole()) return EnterOutcome::MoveOn;
        QWidget* next = isClassK() ? static_cast<QWidget*>(gover_) : contractDate_;
        next->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
    LookupField salesperson;
    salesperson.kind = lookup_kind::Salesperson;
    // A found salesperson moves focus straight on to the site phone.
    salesperson.done = [this](const LookupResult&) {
        groundTel_->setFocus(Qt::OtherFocusReason);
        return false;
    };
    installLookupField(manCode_, manName_, context_.db, context_.prompter, salesperson);
    setEnterAction(grouping_, [this]() {
        disableFields();
        applyEditable();
        savbtn_->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
}

void SiteScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Resets the screen on the first show only; later shows keep the state the clerk left.
    if (!activated_) activate();
}

void SiteScreen::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the fields and Esc would close the screen under a typing clerk.
    const int key = event->key();
    // Swallowed here so neither reaches QDialog, which would close the screen on Esc or press a
    // default button on Enter.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Installed only on the two grids, which the cast relies on. Enter picks the current row as a
// click would, and is consumed even when no row is current.
bool SiteScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* grid = static_cast<QTableWidget*>(watched);
            if (grid->currentRow() >= 0)
                grid == customerGrid_ ? chooseCustomer(grid->currentRow())
                                      : chooseSite(grid->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The site's own boxes, including the rate box; the customer boxes grcd_, grcdName_ and the two
// captions are handled apart.
std::vector<QLineEdit*> SiteScreen::siteFields() const {
    return {code_,        name_,  officeTel_, manCode_,  manName_, groundTel_, memo_,
            rate_.edit(), build_, gover_,     goverNum_, gita_,    total_,     shipped_};
}

void SiteScreen::clearFields() {
    for (QLineEdit* e : siteFields()) e->clear();
    for (QLineEdit* e : {grcd_, grcdName_, classCaption_, vatCaption_}) e->clear();
    credit_->clear();
}

// Returns to Browse with no customer, no site and the full customer list on the first tab.
void SiteScreen::activate() {
    activated_ = true;
    clearFields();
    customer_.reset();
    whole_.reset();
    siteShown_ = false;
    modes_.setMode(Browse);
    tabs_->setCurrentIndex(0);
    guarded(context_.prompter, [this] { listCustomers(customers_.list()); });
    search_->clear();
    customerGrid_->setEnabled(true);
    contracts_->hide();
    status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
    disableFields();
    search_->setFocus(Qt::OtherFocusReason);
}

void SiteScreen::listCustomers(const std::vector<Customer>& customers) {
    customerRows_ = customers;
    std::vector<std::pair<QString, QString>> rows;
    for (const Customer& c : customers) rows.emplace_back(c.grcd, c.name);
    fillGrid(customerGrid_, rows);
}

void SiteScreen::listSites(SiteService::Order order) {
    // With no customer chosen the grid is emptied.
    siteRows_ = customer_ ? sites_.list(customer_->grcd, order) : std::vector<Site>{};
    std::vector<std::pair<QString, QString>> rows;
    for (const Site& s : siteRows_) rows.emplace_back(s.code, s.name);
    fillGrid(siteGrid_, rows);
}

void SiteScreen::search() {
    guarded(context_.prompter, [this] {
        // The first tab searches customers; the site tab searches only once a customer is chosen
        // and otherwise does nothing.
        if (tabs_->currentIndex() == 0) {
            listCustomers(customers_.search(search_->text()));
            customerGrid_->setFocus(Qt::OtherFocusReason);
        } else if (customer_) {
            siteRows_ = sites_.search(customer_->grcd, search_->text());
            std::vector<std::pair<QString, QString>> rows;
            for (const Site& s : siteRows_) rows.emplace_back(s.code, s.name);
            fillGrid(siteGrid_, rows);
            siteGrid_->setFocus(Qt::OtherFocusReason);
        }
    });
}

void SiteScreen::disableFields() {
    for (QLineEdit* e : siteFields()) e->setEnabled(false);
    for (QLineEdit* e : {grcd_, grcdName_, classCaption_, vatCaption_}) e->setEnabled(false);
    contractDate_->setEnabled(false);
    grouping_->setEnabled(false);
    credit_->setEditable(false);
}

bool SiteScreen::isWhole() const {
    return grouping_->currentText() == "현장통합";
}

bool SiteScreen::isClassK() const {
    return customer_ && customer_->kawn_sa == "K";
}

// For example, a class K customer grouped as a whole opens code, name, the four buyer and contract
// fields and the grouping; a per-site class K site opens all of them plus the seven own fields.
std::vector<QWidget*> SiteScreen::editable() const {
    // A site held as a whole shares the customer's "000" fields; only class K sites carry their
    // own buyer and contract fields.
    std::vector<QWidget*> f = {code_, name_};
    if (isWhole()) {
        if (isClassK())
            f.insert(f.end(), {gover_, goverNum_, contractDate_, gita_});
        else
            f.push_back(contractDate_);
    } else {
        f.insert(f.end(),
                 {officeTel_, manCode_, manName_, groundTel_, memo_, rate_.edit(), build_});
        if (isClassK()) f.insert(f.end(), {gover_, goverNum_, contractDate_, gita_});
    }
    f.push_back(grouping_);
    return f;
}

void SiteScreen::applyEditable() {
    for (QWidget* w : editable()) {
        // The key of a stored site stays as it is.
        if (w == code_ && modes_.mode() == Edit) continue;
        w->setEnabled(true);
    }
}

// With keepWholeDefaults only the site's own boxes clear and the shared defaults stay; credit and
// the contract date, set to today, reset in both cases.
void SiteScreen::clearSiteFields(bool keepWholeDefaults) {
    ledgerSite_ = {};
    for (QAction* a : siteGrid_->actions()) a->setEnabled(false);
    const std::vector<QLineEdit*> own = {code_, name_, gover_, goverNum_, gita_, total_, shipped_};
    for (QLineEdit* e : siteFields())
        if (!keepWholeDefaults || std::find(own.begin(), own.end(), e) != own.end()) e->clear();
    credit_->clear();
    contractDate_->setDate(QDate::currentDate());
}

void SiteScreen::fillWholeDefaults() {
    // Without a "000" row loaded the shared fields are left as they are.
    if (!whole_) return;
    officeTel_->setText(whole_->office_tel);
    manCode_->setText(whole_->man_code);
    manName_->setText(whole_->man_name);
    groundTel_->setText(whole_->ground_tel);
    memo_->setText(whole_->memo);
    rate_.edit()->setText(report::formatNumber(whole_->order_nul, "#,##0.##"));
    build_->setText(whole_->build);
}

void SiteScreen::chooseCustomer(int row) {
    const int i = loadedIndex(customerGrid_, row);
    // Ignored while busy() holds, and for a row that maps outside the loaded customers.
    if (busy() || i < 0 || i >= int(customerRows_.size())) return;
    customer_ = customerRows_[i];
    siteShown_ = false;
    clearFields();
    grcd_->setText(customer_->grcd);
    grcdName_->setText(customer_->name);
    classCaption_->setText(customer_captions::classCaption(customer_->kawn_sa));
    vatCaption_->setText(customer_captions::vatCaption(customer_->vat));
    // misu "G" selects the whole grouping, index 1, and only then is whole_ loaded below.
    grouping_->setCurrentIndex(customer_->misu == "G" ? 1 : 0);
    guarded(context_.prompter, [this] {
        whole_ = customer_->misu == "G" ? customers_.wholeSite(customer_->grcd) : std::nullopt;
        fillWholeDefaults();
        contracts_->clearSite();
        contracts_->setVisible(customer_captions::isPublic(customer_->kawn_sa));
        siteGrid_->setEnabled(true);
        modes_.refresh();
        listSites(SiteService::Order::CodeDescending);
    });
    tabs_->setCurrentIndex(1);
    search_->clear();
    disableFields();
}

void SiteScreen::chooseSite(int row) {
    const int i = loadedIndex(siteGrid_, row);
    if (busy() || i < 0 || i >= int(siteRows_.size())) return;
    const Site& s = siteRows_[i];
    clearSiteFields(false);
    // misu "H" selects index 0, per site; any other value selects the whole grouping.
    grouping_->setCurrentIndex(s.misu == "H" ? 0 : 1);
    const std::pair<QLineEdit*, QString> values[] = {
        {code_, s.code},          {name_, s.name},        {officeTel_, s.office_tel},
        {manCode_, s.man_code},   {manName_, s.man_name}, {groundTel_, s.ground_tel},
        {memo_, s.memo},          {build_, s.build},      {gover_, s.gover},
        {goverNum_, s.gover_num}, {gita_, s.gita},        {total_, "0"},
        {shipped_, "0"}};
    for (const auto& [e, value] : values) e->setText(value);
    rate_.edit()->setText(report::formatNumber(s.order_nul, "#,##0.##"));
    contractDate_->setDate(QDate::fromString(s.ilja, "yyyy-MM-dd"));
    credit_->show(s.credit.value_or(CreditLimits{}));
    if (customer_ && customer_captions::isPublic(customer_->kawn_sa))
        contracts_->showSite(customer_->grcd, s.code, customer_->kawn_sa);
    disableFields();
    siteGrid_->setEnabled(true);
    siteShown_ = true;
    modes_.refresh();
    // Ledger actions point at a site only under the per-site grouping; otherwise ledgerSite_ is
    // emptied.
    const bool perSite = grouping_->currentIndex() == 0 && customer_;
    ledgerSite_ = perSite ? std::pair{customer_->grcd, s.code} : std::pair<QString, QString>{};
    for (QAction* a : siteGrid_->actions()) a->setEnabled(perSite && bool(context_.printLedger));
}

void SiteScreen::startNew() {
    if (busy() || !customer_) return;
    const SiteService::NextCode next = sites_.nextCode(customer_->grcd);
    // A refusal from nextCode leaves the screen as it was.
    if (!next.refusal.isEmpty()) {
        context_.prompter.inform(next.refusal);
        return;
    }
    siteShown_ = false;
    modes_.setMode(New);
    status_->showMode(New);
    contracts_->clearSite();
    disableFields();
    if (isWhole()) {
        clearSiteFields(true);
        fillWholeDefaults();
    } else {
        clearSiteFields(false);
        // Class K defaults: rate 100 and the salesperson a lookup of "100" finds, filled only when
        // exactly one matches.
        if (isClassK()) {
            rate_.edit()->setText("100");
            LookupRequest request;
            request.kind = lookup_kind::Salesperson;
            request.text = "100";
            const LookupOutcome found = LookupService(context_.db).find(request);
            if (found.single) {
                manCode_->setText(found.result.code);
                manName_->setText(found.result.name);
            }
        }
    }
    // Fields open only after filling, and the code is written after clearSiteFields so the clear
    // cannot wipe it.
    applyEditable();
    code_->setText(next.code);
    code_->setFocus(Qt::OtherFocusReason);
    siteGrid_->setEnabled(false);
    customerGrid_->setEnabled(false);
}

void SiteScreen::askPassword(Mode mode) {
    // Needs a site code shown; asked_ keeps the requested mode until the password is granted or
    // refused.
    if (busy() || code_->text().isEmpty()) return;
    asked_ = mode;
    password_->request([this]() { granted(); }, [this]() { asked_ = Browse; });
}

void SiteScreen::granted() {
    // asked_ goes back to Browse before acting, so a second grant does nothing further.
    const int mode = std::exchange(asked_, int(Browse));
    if (mode == Delete) {
        removeSite();
        return;
    }
    modes_.setMode(Edit);
    disableFields();
    applyEditable();
    // Credit opens only in Edit, and save reads credit only in Edit.
    credit_->setEditable(true);
    name_->setFocus(Qt::OtherFocusReason);
    siteGrid_->setEnabled(false);
    customerGrid_->setEnabled(false);
    status_->showMode(Edit);
}

// grcd comes from the box set by chooseCustomer, and misu from the grouping caption.
Site SiteScreen::siteFromFields(const money::Exact& rate) const {
    Site s;
    s.saup = context_.session.cur_saup;
    s.grcd = grcd_->text();
    s.code = code_->text();
    s.name = name_->text();
    s.office_tel = officeTel_->text();
    s.man_code = manCode_->text();
    s.man_name = manName_->text();
    s.ground_tel = groundTel_->text();
    s.memo = memo_->text();
    s.order_nul = rate.toDouble();  // the column is double
    s.build = build_->text();
    s.gover = gover_->text();
    s.gover_num = goverNum_->text();
    s.ilja = dates::day(contractDate_->date());
    s.gita = gita_->text();
    s.misu = customer_captions::misuLetter(grouping_->currentText());
    return s;
}

void SiteScreen::save() {
    if (modes_.browsing()) return;
    // A rate that is no number is refused here, never stored as 0.
    const std::optional<money::Exact> rate = rate_.value();
    // With no rate value the clerk stays in the same mode with nothing saved.
    if (!rate) return;
    std::optional<CreditLimits> credit;
    // In New mode credit stays empty; in Edit, values the panel refuses stop the save.
    if (modes_.mode() == Edit && !(credit = credit_->values(context_.prompter))) return;
    MasterOutcome o;
    const bool ran = guarded(context_.prompter, [&] {
        Site site = siteFromFields(*rate);
        site.credit = credit;
        o = modes_.mode() == New ? sites_.insert(site) : sites_.change(site);
    });
    // When guarded caught a failure the clerk stays in the same mode to retry.
    if (!ran) return;
    if (!o.ok()) {
        context_.prompter.inform(o.message);
        // When the outcome asks for it, the code is cleared so a fresh one can be typed.
        if (o.clearCode) {
            code_->clear();
            code_->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    backToSites();
}

void SiteScreen::cancel() {
    status_->setModeText("현장 코드를 선택하시오");
    backToSites();
}

// Lists sites by ascending code after saving or cancelling, where choosing a customer lists them
// descending.
void SiteScreen::backToSites() {
    siteShown_ = false;
    modes_.setMode(Browse);
    clearSiteFields(isWhole());
    if (isWhole()) fillWholeDefaults();
    guarded(context_.prompter, [this] { listSites(SiteService::Order::CodeAscending); });
    siteGrid_->setEnabled(true);
    customerGrid_->setEnabled(true);
    status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
    disableFields();
}

void SiteScreen::removeSite() {
    status_->setModeText(QString::fromUtf8(msg::ModeDelete));
    // Stays cancelled unless remove runs; only a refusal shows its message, and any other failure
    // returns to Browse silently.
    MasterOutcome o = MasterOutcome::cancelled();
    guarded(context_.prompter, [&] {
        o = sites_.remove(grcd_->text(), code_->text(),
                          [this](const QString& q) { return context_.prompter.confirm(q); });
    });
    if (o.status == MasterOutcome::Status::Refused) context_.prompter.inform(o.message);
    if (!o.ok()) {
        status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
        return;
    }
    backToSites();
}

void SiteScreen::openInitialBalances() {
    // A copy of the context with this screen as parent, so the balance screen opens over the site
    // screen.
    ScreenContext context = context_;
    context.parent = this;
    InitialBalanceScreen screen(context);
    screen.exec();
}

}  // namespace mixdesk
