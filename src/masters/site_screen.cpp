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

#include "core/database.h"
#include "core/dates.h"
#include "core/lookup.h"
#include "core/session.h"
#include "core/settings.h"
#include "masters/contract_panel_widgets.h"
#include "masters/credit_widgets.h"
#include "masters/initial_balance_screen.h"
#include "masters/ledger_hook.h"
#include "masters/site_list_dialog.h"
#include "report/formats.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/messages.h"
#include "ui/number_input.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"
#include "ui/status_bar.h"

namespace mixdesk {

namespace {

// The contract rate: percent with up to two decimals, never below 0.
const NumberRule kRate{"계약율", 2, false};

// The site fields, code to shipped amount, in entry order.
const char* const kSiteFields[] = {"hy03", "hy04", "HY05", "hy06", "hy07", "HY08", "hy09",
                                   "hy10", "hy11", "hy12", "hy13", "hy15", "hy17", "hy18"};

// Which fields a grouping and class leave editable.
QStringList editableFields(bool whole, bool classK) {
    if (whole)
        return classK ? QStringList{"hy03", "hy04", "hy12", "hy13", "hy14", "hy15", "hy20"}
                      : QStringList{"hy03", "hy04", "hy14", "hy20"};
    QStringList f = {"hy03", "hy04", "HY05", "hy06", "hy07",
                     "HY08", "hy09", "hy10", "hy11", "hy20"};
    if (classK)
        f << "hy12"
          << "hy13"
          << "hy14"
          << "hy15";
    return f;
}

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
    QTableWidgetItem* item = grid->item(row, 0);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

}  // namespace

SiteScreen::SiteScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context), customers_(context.db), sites_(context.db) {
    build();
}

QLineEdit* SiteScreen::edit(const char* name) const {
    return findChild<QLineEdit*>(name);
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
    const std::pair<const char*, const char*> buttons[] = {
        {"newbtn", "&1.등록"}, {"edtbtn", "&2.수정"}, {"delbtn", "&3.삭제"},
        {"prnbtn", "&4.출력"}, {"savbtn", "&5.저장"}, {"canbtn", "&6.취소"},
        {"hlpbtn", "&7.도움"}, {"clsbtn", "&8.닫기"}, {"Button1", "초기잔액"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumSize(45, 40);
        bar->addWidget(b);
    }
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
            if (!ledgerSite_.first.isEmpty() && ledgerPrinter())
                ledgerPrinter()(context_, ledgerSite_.first, ledgerSite_.second, siteColumn);
        });
        siteGrid_->addAction(a);
    }
    left->addWidget(tabs_, 1);
    body->addLayout(left, 2);

    auto* panel = new QWidget(this);
    panel->setObjectName("field_panel");
    auto* g = new QGridLayout(panel);
    int row = 0;
    auto line = [&](const char* label, const char* name, int maxLength,
                    const char* second = nullptr, int secondLength = 0) {
        if (label) g->addWidget(new QLabel(QString::fromUtf8(label), panel), row, 0);
        auto* e = new QLineEdit(panel);
        e->setObjectName(name);
        if (maxLength) e->setMaxLength(maxLength);
        g->addWidget(e, row, 1);
        if (second) {
            auto* s = new QLineEdit(panel);
            s->setObjectName(second);
            if (secondLength) s->setMaxLength(secondLength);
            g->addWidget(s, row, 2);
        }
        ++row;
        return e;
    };
    line("거래처 ", "hy01", 4, "hy02")->setReadOnly(true);
    edit("hy02")->setReadOnly(true);
    line("현   장", "hy03", 3, "hy04", 40);
    line("사무실 전화", "HY05", 20);
    line("담당자", "hy06", 3, "hy07", 10);
    edit("hy07")->setReadOnly(true);
    line("현장    전화", "HY08", 35);
    line("메모", "hy09", 30);
    line("계   약   율", "hy10", 12)->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel("%", panel), row - 1, 2);
    line("시공자", "hy11", 30);
    line("수요기관", "hy12", 50);
    line("수요기관번호", "hy13", 15);
    g->addWidget(new QLabel("계약일자", panel), row, 0);
    contractDate_ = new QDateEdit(panel);
    contractDate_->setObjectName("hy14");
    contractDate_->setDisplayFormat("yyyy-MM-dd");
    contractDate_->setCalendarPopup(true);
    g->addWidget(contractDate_, row++, 1);
    line("기  타", "hy15", 50);
    line("총  금  액", "hy17", 0)->setReadOnly(true);
    line("출하금액", "hy18", 0)->setReadOnly(true);
    line("관급, 사급 구분", "hy19", 0)->setReadOnly(true);
    g->addWidget(new QLabel("미수   구분", panel), row, 0);
    grouping_ = new QComboBox(panel);
    grouping_->setObjectName("hy20");
    grouping_->addItems({"현장별", "현장통합"});
    g->addWidget(grouping_, row++, 1);
    line("부 가 세    구분", "hy21", 0)->setReadOnly(true);
    credit_ = new CreditFields(panel);
    g->addWidget(credit_, row++, 0, 1, 3);
    for (const char* n : {"hy17", "hy18"}) edit(n)->setAlignment(Qt::AlignRight);
    g->setRowStretch(row, 1);
    body->addWidget(panel, 3);

    // The contract lines of government sites.
    contracts_ = new ContractPanel(context_, this);
    connect(contracts_, &ContractPanel::totalsChanged, this, [this](qint64 hap, qint64 chulkum) {
        edit("hy17")->setText(report::formatNumber(double(hap), "#,##0"));
        edit("hy18")->setText(report::formatNumber(double(chulkum), "#,##0"));
    });
    contracts_->hide();
    body->addWidget(contracts_, 3);
    root->addLayout(body, 1);

    status_ = new EntryStatusBar(context_.session, context_.settings.pictureFolder(), this);
    root->addWidget(status_);

    installEntryKeys(panel);
    installEntryKeys(search_);
    setEnterAction(search_, [this]() {
        search();
        return EnterOutcome::Stay;
    });
    CodeField code;
    code.width = 3;
    code.taken = [this](const QString& c) {
        return mode_ == New && customer_ && sites_.exists(customer_->grcd, c);
    };
    installCodeField(edit("hy03"), context_.prompter, code);
    setEnterAction(edit("hy04"), [this]() {
        if (!isWhole()) return EnterOutcome::MoveOn;
        QWidget* next = isClassK() ? static_cast<QWidget*>(edit("hy12")) : contractDate_;
        next->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
    LookupField salesperson;
    salesperson.kind = lookup_kind::Salesperson;
    salesperson.done = [this](const LookupResult&) {
        edit("HY08")->setFocus(Qt::OtherFocusReason);
        return false;
    };
    installLookupField(edit("hy06"), edit("hy07"), context_.db, context_.prompter, salesperson);
    installNumberField(edit("hy10"), context_.prompter, kRate);
    setEnterAction(grouping_, [this]() {
        disableFields();
        applyEditable();
        findChild<QPushButton*>("savbtn")->setFocus(Qt::OtherFocusReason);
        return EnterOutcome::Stay;
    });
    connect(grouping_, &QComboBox::activated, this, [this]() {
        if (mode_ == New || mode_ == Edit) {
            disableFields();
            applyEditable();
        }
    });

    customerGrid_->installEventFilter(this);
    siteGrid_->installEventFilter(this);
    connect(customerGrid_, &QTableWidget::cellClicked, this, [this](int r) { chooseCustomer(r); });
    connect(siteGrid_, &QTableWidget::cellClicked, this, [this](int r) { chooseSite(r); });
    connect(find, &QPushButton::clicked, this, [this]() { search(); });
    auto wire = [this](const char* name, auto slot) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this, slot);
    };
    wire("newbtn", [this]() { startNew(); });
    wire("edtbtn", [this]() { askPassword(Edit); });
    wire("delbtn", [this]() { askPassword(Delete); });
    wire("savbtn", [this]() { save(); });
    wire("canbtn", [this]() { cancel(); });
    wire("hlpbtn", [this]() { status_->setModeText(QString::fromUtf8(msg::ModeHelp)); });
    wire("clsbtn", [this]() { close(); });
    wire("Button1", [this]() { openInitialBalances(); });
    wire("prnbtn", [this]() {
        ScreenContext context = context_;
        context.parent = this;
        SiteListDialog dialog(context);
        dialog.exec();
    });
}

void SiteScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) activate();
}

void SiteScreen::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the fields and Esc would close the screen under a typing clerk.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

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

void SiteScreen::activate() {
    activated_ = true;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != search_ && e != password_->edit()) e->clear();
    customer_.reset();
    whole_.reset();
    mode_ = Browse;
    tabs_->setCurrentIndex(0);
    try {
        listCustomers(customers_.list());
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
    search_->clear();
    customerGrid_->setEnabled(true);
    setButtons(false, false, false, false, false);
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
    siteRows_ = customer_ ? sites_.list(customer_->grcd, order) : std::vector<Site>{};
    std::vector<std::pair<QString, QString>> rows;
    for (const Site& s : siteRows_) rows.emplace_back(s.code, s.name);
    fillGrid(siteGrid_, rows);
}

void SiteScreen::search() {
    try {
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
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
}

void SiteScreen::setButtons(bool fresh, bool edit, bool del, bool save, bool cancel) {
    findChild<QPushButton*>("newbtn")->setEnabled(fresh);
    findChild<QPushButton*>("edtbtn")->setEnabled(edit);
    findChild<QPushButton*>("delbtn")->setEnabled(del);
    findChild<QPushButton*>("savbtn")->setEnabled(save);
    findChild<QPushButton*>("canbtn")->setEnabled(cancel);
}

void SiteScreen::disableFields() {
    for (const char* n : kSiteFields) edit(n)->setEnabled(false);
    edit("hy01")->setEnabled(false);
    edit("hy02")->setEnabled(false);
    edit("hy19")->setEnabled(false);
    edit("hy21")->setEnabled(false);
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

void SiteScreen::applyEditable() {
    for (const QString& n : editableFields(isWhole(), isClassK())) {
        // The key of a stored site stays as it is.
        if (n == "hy03" && mode_ == Edit) continue;
        if (QWidget* w = findChild<QWidget*>(n)) w->setEnabled(true);
    }
}

void SiteScreen::clearSiteFields(bool keepWholeDefaults) {
    ledgerSite_ = {};
    for (QAction* a : siteGrid_->actions()) a->setEnabled(false);
    const QStringList whole = {"hy03", "hy04", "hy12", "hy13", "hy15", "hy17", "hy18"};
    for (const char* n : kSiteFields)
        if (!keepWholeDefaults || whole.contains(n)) edit(n)->clear();
    credit_->clear();
    contractDate_->setDate(QDate::currentDate());
}

void SiteScreen::fillWholeDefaults() {
    if (!whole_) return;
    edit("HY05")->setText(whole_->office_tel);
    edit("hy06")->setText(whole_->man_code);
    edit("hy07")->setText(whole_->man_name);
    edit("HY08")->setText(whole_->ground_tel);
    edit("hy09")->setText(whole_->memo);
    edit("hy10")->setText(report::formatNumber(whole_->order_nul, "#,##0.##"));
    edit("hy11")->setText(whole_->build);
}

void SiteScreen::chooseCustomer(int row) {
    const int i = loadedIndex(customerGrid_, row);
    if (mode_ != Browse || i < 0 || i >= int(customerRows_.size())) return;
    customer_ = customerRows_[i];
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != search_ && e != password_->edit()) e->clear();
    edit("hy01")->setText(customer_->grcd);
    edit("hy02")->setText(customer_->name);
    edit("hy19")->setText(customer_captions::classCaption(customer_->kawn_sa));
    edit("hy21")->setText(customer_captions::vatCaption(customer_->vat));
    grouping_->setCurrentIndex(customer_->misu == "G" ? 1 : 0);
    try {
        whole_ = customer_->misu == "G" ? customers_.wholeSite(customer_->grcd) : std::nullopt;
        fillWholeDefaults();
        contracts_->clearSite();
        contracts_->setVisible(customer_captions::isPublic(customer_->kawn_sa));
        siteGrid_->setEnabled(true);
        setButtons(true, false, false, false, false);
        listSites(SiteService::Order::CodeDescending);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
    tabs_->setCurrentIndex(1);
    search_->clear();
    disableFields();
}

void SiteScreen::chooseSite(int row) {
    const int i = loadedIndex(siteGrid_, row);
    if (mode_ != Browse || i < 0 || i >= int(siteRows_.size())) return;
    const Site& s = siteRows_[i];
    clearSiteFields(false);
    grouping_->setCurrentIndex(s.misu == "H" ? 0 : 1);
    const std::pair<const char*, QString> values[] = {
        {"hy03", s.code},       {"hy04", s.name},
        {"HY05", s.office_tel}, {"hy06", s.man_code},
        {"hy07", s.man_name},   {"HY08", s.ground_tel},
        {"hy09", s.memo},       {"hy10", report::formatNumber(s.order_nul, "#,##0.##")},
        {"hy11", s.build},      {"hy12", s.gover},
        {"hy13", s.gover_num},  {"hy15", s.gita},
        {"hy17", "0"},          {"hy18", "0"}};
    for (const auto& [name, value] : values) edit(name)->setText(value);
    contractDate_->setDate(QDate::fromString(s.ilja, "yyyy-MM-dd"));
    credit_->show(s.credit.value_or(CreditLimits{}));
    if (customer_ && customer_captions::isPublic(customer_->kawn_sa))
        contracts_->showSite(customer_->grcd, s.code, customer_->kawn_sa);
    disableFields();
    siteGrid_->setEnabled(true);
    setButtons(true, true, true, false, true);
    const bool perSite = grouping_->currentIndex() == 0 && customer_;
    ledgerSite_ = perSite ? std::pair{customer_->grcd, s.code} : std::pair<QString, QString>{};
    for (QAction* a : siteGrid_->actions()) a->setEnabled(perSite && bool(ledgerPrinter()));
}

void SiteScreen::startNew() {
    if (mode_ != Browse || !customer_) return;
    const SiteService::NextCode next = sites_.nextCode(customer_->grcd);
    if (!next.refusal.isEmpty()) {
        context_.prompter.inform(next.refusal);
        return;
    }
    mode_ = New;
    status_->showMode(New);
    contracts_->clearSite();
    disableFields();
    if (isWhole()) {
        clearSiteFields(true);
        fillWholeDefaults();
    } else {
        clearSiteFields(false);
        if (isClassK()) {
            edit("hy10")->setText("100");
            LookupRequest request;
            request.kind = lookup_kind::Salesperson;
            request.text = "100";
            const LookupOutcome found = LookupService(context_.db).find(request);
            if (found.single) {
                edit("hy06")->setText(found.result.code);
                edit("hy07")->setText(found.result.name);
            }
        }
    }
    applyEditable();
    edit("hy03")->setText(next.code);
    edit("hy03")->setFocus(Qt::OtherFocusReason);
    siteGrid_->setEnabled(false);
    customerGrid_->setEnabled(false);
    setButtons(false, false, false, true, true);
}

void SiteScreen::askPassword(Mode mode) {
    if (mode_ != Browse || edit("hy03")->text().isEmpty()) return;
    mode_ = mode;
    password_->request([this]() { granted(); }, [this]() { mode_ = Browse; });
}

void SiteScreen::granted() {
    if (mode_ == Delete) {
        removeSite();
        return;
    }
    disableFields();
    applyEditable();
    credit_->setEditable(true);
    edit("hy04")->setFocus(Qt::OtherFocusReason);
    siteGrid_->setEnabled(false);
    customerGrid_->setEnabled(false);
    setButtons(false, false, false, true, true);
    status_->showMode(Edit);
}

Site SiteScreen::siteFromFields(const money::Exact& rate) const {
    Site s;
    s.saup = context_.session.cur_saup;
    s.grcd = edit("hy01")->text();
    s.code = edit("hy03")->text();
    s.name = edit("hy04")->text();
    s.office_tel = edit("HY05")->text();
    s.man_code = edit("hy06")->text();
    s.man_name = edit("hy07")->text();
    s.ground_tel = edit("HY08")->text();
    s.memo = edit("hy09")->text();
    s.order_nul = rate.toDouble();  // the column is double
    s.build = edit("hy11")->text();
    s.gover = edit("hy12")->text();
    s.gover_num = edit("hy13")->text();
    s.ilja = dates::day(contractDate_->date());
    s.gita = edit("hy15")->text();
    s.misu = customer_captions::misuLetter(grouping_->currentText());
    return s;
}

void SiteScreen::save() {
    if (mode_ != New && mode_ != Edit) return;
    // A rate that is no number is refused here, never stored as 0.
    const std::optional<money::Exact> rate =
        checkNumberField(edit("hy10"), context_.prompter, kRate);
    if (!rate) return;
    std::optional<CreditLimits> credit;
    if (mode_ == Edit && !(credit = credit_->values(context_.prompter))) return;
    MasterOutcome o;
    try {
        Site site = siteFromFields(*rate);
        site.credit = credit;
        o = mode_ == New ? sites_.insert(site) : sites_.change(site);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        return;
    }
    if (!o.ok()) {
        context_.prompter.inform(o.message);
        if (o.clearCode) {
            edit("hy03")->clear();
            edit("hy03")->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    backToSites();
}

void SiteScreen::cancel() {
    status_->setModeText("현장 코드를 선택하시오");
    backToSites();
}

void SiteScreen::backToSites() {
    mode_ = Browse;
    clearSiteFields(isWhole());
    if (isWhole()) fillWholeDefaults();
    try {
        listSites(SiteService::Order::CodeAscending);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
    siteGrid_->setEnabled(true);
    customerGrid_->setEnabled(true);
    setButtons(customer_.has_value(), false, false, false, false);
    status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
    disableFields();
}

void SiteScreen::removeSite() {
    status_->setModeText(QString::fromUtf8(msg::ModeDelete));
    MasterOutcome o;
    try {
        o = sites_.remove(edit("hy01")->text(), edit("hy03")->text(),
                          [this](const QString& q) { return context_.prompter.confirm(q); });
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
        o = MasterOutcome::cancelled();
    }
    if (o.status == MasterOutcome::Status::Refused) context_.prompter.inform(o.message);
    if (!o.ok()) {
        mode_ = Browse;
        status_->setModeText(QString::fromUtf8(msg::ModeBrowse));
        return;
    }
    backToSites();
}

void SiteScreen::openInitialBalances() {
    ScreenContext context = context_;
    context.parent = this;
    InitialBalanceScreen screen(context);
    screen.exec();
}

}  // namespace mixdesk
