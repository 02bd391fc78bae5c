/*
 * The tax invoice entry dialog: fields for the number, buyer, four item lines, totals and remark,
 * and buttons to edit, delete, search, save, cancel, close, print, print the statement, export the
 * electronic document and record the approval number. An invoice reaches the fields through
 * loadByNumber, loadInvoice from the search dialog, or prefill from a draft; fill writes an
 * Invoice into the fields and current reads one back. save, remove and the print and export
 * actions work on that Invoice through InvoiceService, the report functions and ETaxInvoices, each
 * inside guarded with the prompter. The lookups set grcd_ and code_, rows_ carries the loaded
 * invoice's rows back on save, fresh_ sends a prefilled invoice through saveNew, loaded_ holds the
 * stored number that delete, export and approval use, and approved_ refuses editing.
 */
#include "tax/invoice_screen.h"

#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/dates.h"
#include "core/invoice_lock.h"
#include "core/lookup.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/formats.h"
#include "tax/etax_invoices.h"
#include "tax/invoice_report.h"
#include "tax/invoice_search_dialog.h"
#include "tax/tax_moves.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

using money::Exact;

namespace {

// Shown when export or approval is asked for while no stored invoice is loaded.
constexpr const char* kSaveFirst = "저장된 세금계산서를 불러온 뒤에 하십시오.";

QString won(qint64 v) {
    return report::formatNumber(double(v), "#,##0");
}

// The line fields' rules: amounts in whole won; a returned delivery's line may go below zero.
const NumberRule kQuantity{"수량", 2, true};
const NumberRule kPrice{"단가", 2, true};
const NumberRule kAmount{"금액", 0, true};
const NumberRule kVat{"세액", 0, true};

}  // namespace

// A session book_kind of 1 selects the Tax book; any other value selects Union.
TaxInvoiceScreen::TaxInvoiceScreen(ScreenContext& context)
    : QDialog(context.parent),
      context_(context),
      book_(context.session.book_kind == 1 ? BookKind::Tax : BookKind::Union) {
    setObjectName("Ttax_f");
    setWindowTitle(book_ == BookKind::Tax ? "세금계산서" : "조합 세금계산서");
    // The default hooks are a modal print preview and a save-file dialog; both are members that
    // can be reassigned.
    showDocument = [this](const report::ReportDocument& doc) {
        std::unique_ptr<QPrintPreviewDialog> p(ui::createStandaloneReportPreview(doc, this));
        p->exec();
    };
    chooseFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, "전자세금계산서 저장", suggested, "XML (*.xml)");
    };
    // build must come first because showBrowse clears and focuses the widgets it creates.
    build();
    showBrowse();
}

InvoiceService TaxInvoiceScreen::service() const {
    return InvoiceService(context_.db, book_);
}

void TaxInvoiceScreen::build() {
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Every edit made here is registered with modes_, so a mode switch or a clear reaches it.
    auto edit = [&](const char* name, int maxLength = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (maxLength) e->setMaxLength(maxLength);
        modes_.addField(e);
        return e;
    };
    auto label = [&](const QString& t, int r, int c) { g->addWidget(new QLabel(t, this), r, c); };
    hy01_ = edit("hy01", 10);
    // With input masks an empty field reads as its separators, e.g. - for hy04, which current
    // turns back into an empty string.
    hy01_->setInputMask("9999-99-99");
    hy02_ = edit("hy02", 2);
    hy03_ = edit("hy03", 2);
    hy04_ = edit("hy04");
    hy04_->setInputMask("99-9999");
    label("작성일자", 0, 0);
    g->addWidget(hy01_, 0, 1);
    label("책번호", 0, 2);
    g->addWidget(hy02_, 0, 3);
    label("권", 0, 4);
    g->addWidget(hy03_, 0, 5);
    label("호", 0, 6);
    label("일련번호", 0, 7);
    g->addWidget(hy04_, 0, 8);
    // The buyer edits are named hy05 to hy11 from i + 5 padded to two digits, so i = 0 gives hy05.
    const std::pair<QLineEdit**, const char*> buyer[] = {
        {&hy05_, "거  래  처"}, {&hy06_, "현       장"}, {&hy07_, "등록  번호"},
        {&hy08_, "대  표  자"}, {&hy09_, "주       소"}, {&hy10_, "업       태"},
        {&hy11_, "종       목"}};
    for (int i = 0; i < 7; ++i) {
        *buyer[i].first = edit(qPrintable(QString("hy%1").arg(i + 5, 2, 10, QChar('0'))));
        label(buyer[i].second, 1 + i, 0);
        g->addWidget(*buyer[i].first, 1 + i, 1, 1, 8);
    }
    const char* heads[] = {"월/일", "제  품  명", "", "수  량", "단  가", "금  액", "세  액"};
    for (int c = 0; c < 7; ++c) label(heads[c], 8, c + 1);
    for (int i = 0; i < 4; ++i) {
        const int base = 12 + i * 6;
        auto name = [&](int k) { return QString("hy%1").arg(base + k); };
        Line& l = lines_[i];
        l.ul = edit(qPrintable(name(0)));
        l.ul->setInputMask("99/99");
        l.kind = new QLineEdit(this);
        l.kind->setObjectName(name(1) + "_1");
        l.kind->setReadOnly(true);
        l.japum = edit(qPrintable(name(1)));
        EnterAction amounts;
        if (i == 0)
            amounts = [this] {
                return lineOneAmounts() ? EnterOutcome::MoveOn : EnterOutcome::Stay;
            };
        Prompter& p = context_.prompter;
        l.m3 = NumberField(edit(qPrintable(name(2))), p, kQuantity, "#,##0.00");
        l.danga = NumberField(edit(qPrintable(name(3))), p, kPrice, "#,##0", amounts);
        l.kum = NumberField(edit(qPrintable(name(4))), p, kAmount, "#,##0");
        l.vatkum = NumberField(edit(qPrintable(name(5))), p, kVat, "#,##0");
        QWidget* row[] = {l.ul,           l.kind,       l.japum,        l.m3.edit(),
                          l.danga.edit(), l.kum.edit(), l.vatkum.edit()};
        for (int c = 0; c < 7; ++c) g->addWidget(row[c], 9 + i, c + 1);
        // Every edit of a figure recomputes the totals.
        for (const NumberField* f : {&l.m3, &l.danga, &l.kum, &l.vatkum})
            connect(f->edit(), &QLineEdit::textEdited, this, [this] { sumTotals(); });
    }
    hy36_ = edit("hy36");
    hy39_ = edit("hy39");
    hy40_ = edit("hy40");
    // The totals follow the lines: an invoice's amounts must agree with its lines.
    for (QLineEdit* e : {hy36_, hy39_, hy40_}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    // Combo index 1 means 청구 in hy37 and 회수 in hy38, which current reads as claim and recalled.
    hy37_ = new QComboBox(this);
    hy37_->setObjectName("hy37");
    hy37_->addItems({"영수", "청구"});
    hy38_ = new QComboBox(this);
    hy38_->setObjectName("hy38");
    hy38_->addItems({"정상", "회수"});
    modes_.addField(hy37_);
    modes_.addField(hy38_);
    label("합  계", 13, 0);
    g->addWidget(hy36_, 13, 1, 1, 2);
    g->addWidget(hy37_, 13, 3);
    g->addWidget(hy38_, 13, 4);
    g->addWidget(hy39_, 13, 6);
    g->addWidget(hy40_, 13, 7);
    hy41_ = edit("hy41");
    label("비  고", 14, 0);
    g->addWidget(hy41_, 14, 1, 1, 8);
    etaxState_ = new QLabel(this);
    etaxState_->setObjectName("etaxstate");
    label("전자발행", 15, 0);
    g->addWidget(etaxState_, 15, 1, 1, 8);
    root->addLayout(g);

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    edtbtn_ = button("edtbtn", "&1.수정");
    delbtn_ = button("delbtn", "&2.삭제");
    fndbtn_ = button("fndbtn", "&3.조회");
    savbtn_ = button("savbtn", "&4.저장");
    canbtn_ = button("canbtn", "&5.취소");
    clsbtn_ = button("clsbtn", "&6.닫기");
    prnbtn_ = button("prnbtn", "&7.세금계산서");
    stmtbtn_ = button("BitBtn1", "&8.명세서");
    xmlbtn_ = button("xmlbtn", "&9.전자발행");
    apvbtn_ = button("apvbtn", "&0.승인번호");
    root->addLayout(bar);

    installEntryKeys(this);
    // Enter on the 호 field loads the invoice with the typed date's year, 책번호 and 호.
    setEnterAction(hy03_, [this] {
        loadByNumber();
        return EnterOutcome::MoveOn;
    });
    // A customer that is not found leaves the fields as they are; a found one also refills the
    // buyer's details.
    installLookupField(hy05_, hy05_, context_.db, context_.prompter,
                       {lookup_kind::Customer, {}, [this](const LookupResult& r) {
                            if (!r.found) return true;
                            grcd_ = r.code;
                            hy05_->setText(r.name);
                            fillBuyer(r.code);
                            return true;
                        }});
    // The site lookup is narrowed to the customer chosen in grcd_.
    installLookupField(
        hy06_, hy06_, context_.db, context_.prompter,
        {lookup_kind::ReceivableSite, [this](LookupRequest& q) { q.customer = grcd_; },
         [this](const LookupResult& r) {
             if (!r.found) return true;
             code_ = r.code;
             hy06_->setText(r.name);
             return true;
         }});
    setEnterAction(hy41_, [this] {
        prnbtn_->setFocus();
        return EnterOutcome::Stay;
    });

    connect(edtbtn_, &QPushButton::clicked, this, [this] {
        // An approved invoice cannot be switched to edit mode.
        if (approved_) {
            context_.prompter.inform(invoice_lock::kLocked);
            return;
        }
        modes_.setMode(EntryModes::Edit);
        hy01_->setFocus();
    });
    connect(delbtn_, &QPushButton::clicked, this, [this] { remove(); });
    connect(fndbtn_, &QPushButton::clicked, this, [this] {
        // The search dialog is made once and reused; the chosen invoice is reloaded by its date,
        // book number and 호.
        InvoiceSearchDialog* search = searchDialog();
        search->exec();
        if (const std::optional<Invoice>& inv = search->chosen())
            loadInvoice(inv->ilja, inv->kawn, inv->ho);
    });
    connect(savbtn_, &QPushButton::clicked, this, [this] { save(); });
    connect(canbtn_, &QPushButton::clicked, this, [this] {
        clearFields();
        modes_.setMode(EntryModes::Browse);
    });
    connect(clsbtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(prnbtn_, &QPushButton::clicked, this, [this] { printInvoice(); });
    connect(stmtbtn_, &QPushButton::clicked, this, [this] { printStatement(); });
    connect(xmlbtn_, &QPushButton::clicked, this, [this] { exportDocument(); });
    connect(apvbtn_, &QPushButton::clicked, this, [this] { recordApproval(); });
}

void TaxInvoiceScreen::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

bool TaxInvoiceScreen::fieldsEnabled() const {
    return !modes_.browsing();
}

void TaxInvoiceScreen::clearFields() {
    // Resets to a blank new invoice dated today with 청구 and 정상 selected; with fresh_ false and
    // loaded_ empty, delete, export and approval have nothing to act on.
    modes_.clear();
    for (Line& l : lines_) l.kind->clear();
    for (QLineEdit* e : {hy36_, hy39_, hy40_}) e->clear();
    hy01_->setText(dates::today());
    hy37_->setCurrentIndex(1);
    hy38_->setCurrentIndex(0);
    grcd_.clear();
    code_.clear();
    rows_.clear();
    fresh_ = false;
    loaded_.reset();
    showState(std::nullopt);
}

void TaxInvoiceScreen::showBrowse() {
    clearFields();
    modes_.setMode(EntryModes::Browse);
    fndbtn_->setFocus();
}

void TaxInvoiceScreen::prefill(const InvoiceDraft& draft) {
    clearFields();
    Invoice inv = draft.invoice;
    inv.ilja = dates::today();
    inv.claim = true;
    inv.recalled = false;
    // The proposed number is for the year of today's date.
    const auto [kawn, ho] = service().proposedNumber(inv.ilja.left(4).toInt());
    inv.kawn = kawn;
    inv.ho = ho;
    fill(inv);
    hy05_->setText(inv.grcd_name);
    hy07_->setText(draft.buyer.saupja);
    hy08_->setText(draft.buyer.daepyo);
    hy09_->setText(draft.buyer.address);
    hy10_->setText(draft.buyer.uptae);
    hy11_->setText(draft.buyer.jongmok);
    // Done after fill, because fill clears the kind boxes.
    for (int i = 0; i < 4; ++i) lines_[i].kind->setText(inv.lines[i].kind);
    // fresh_ makes the next save go through saveNew.
    fresh_ = true;
    modes_.setMode(EntryModes::Edit);
    prnbtn_->setFocus();
}

void TaxInvoiceScreen::fill(const Invoice& inv) {
    hy01_->setText(inv.ilja);
    hy02_->setText(inv.kawn);
    hy03_->setText(inv.ho);
    hy04_->setText(inv.seq);
    grcd_ = inv.grcd;
    code_ = inv.code;
    rows_ = inv.rows;
    hy05_->setText(inv.grcd_name);
    hy06_->setText(inv.code_name);
    for (int i = 0; i < 4; ++i) {
        const InvoiceLine& l = inv.lines[i];
        Line& f = lines_[i];
        f.ul->setText(l.ul);
        f.japum->setText(l.japum);
        f.kind->clear();
        // A blank line without amounts gets empty number edits instead of zeros.
        if (!l.blank() || l.kum || l.vatkum) {
            f.m3.show(l.m3);
            f.danga.show(l.danga);
            f.kum.show(l.kum);
            f.vatkum.show(l.vatkum);
        } else {
            for (const NumberField* n : {&f.m3, &f.danga, &f.kum, &f.vatkum}) n->edit()->clear();
        }
    }
    hy37_->setCurrentIndex(inv.claim ? 1 : 0);
    hy38_->setCurrentIndex(inv.recalled ? 1 : 0);
    hy41_->setText(inv.bigo);
    sumTotals();
}

void TaxInvoiceScreen::fillBuyer(const QString& grcd) {
    Buyer b;
    // If the lookup fails, the buyer fields keep what they held.
    if (!guarded(context_.prompter, [&] { b = service().buyer(grcd); })) return;
    hy07_->setText(b.saupja);
    hy08_->setText(b.daepyo);
    hy09_->setText(b.address);
    hy10_->setText(b.uptae);
    hy11_->setText(b.jongmok);
}

void TaxInvoiceScreen::loadByNumber() {
    // The year comes from the date field, so the same book number and 호 in another year is a
    // different invoice.
    const int year = hy01_->text().left(4).toInt();
    std::optional<Invoice> inv;
    if (!guarded(context_.prompter,
                 [&] { inv = service().find(year, hy02_->text(), hy03_->text()); }))
        return;
    // When nothing is found the fields are cleared but the typed 책번호 and 호 stay, and the date goes
    // back to today.
    if (!inv) {
        const QString kawn = hy02_->text(), ho = hy03_->text();
        clearFields();
        hy02_->setText(kawn);
        hy03_->setText(ho);
        return;
    }
    // The stored date comes along: it is part of the marks the invoice's rows carry.
    fill(*inv);
    fillBuyer(inv->grcd);
    loaded_ = std::make_tuple(year, inv->kawn, inv->ho);
    showState(inv);
}

InvoiceSearchDialog* TaxInvoiceScreen::searchDialog() {
    if (!search_) {
        ScreenContext c = context_;
        c.parent = this;
        // The copied context gives the dialog this screen as its parent.
        search_ = new InvoiceSearchDialog(c, book_);
    }
    return search_;
}

void TaxInvoiceScreen::loadInvoice(const QString& ilja, const QString& kawn, const QString& ho) {
    clearFields();
    std::optional<Invoice> inv;
    // Clearing comes first, so a failed or empty lookup leaves a blank screen.
    if (!guarded(context_.prompter, [&] { inv = service().findOn(ilja, kawn, ho); })) return;
    // Gone meanwhile: the screen stays cleared.
    if (!inv) return;
    fill(*inv);
    fillBuyer(inv->grcd);
    loaded_ = std::make_tuple(ilja.left(4).toInt(), inv->kawn, inv->ho);
    showState(inv);
}

bool TaxInvoiceScreen::lineOneAmounts() {
    Line& l = lines_[0];
    const std::optional<Exact> m3 = l.m3.value();
    // The price is only read when the quantity holds a number; without both the Enter action
    // returns Stay and focus remains on the price.
    const std::optional<Exact> danga = m3 ? l.danga.value() : std::nullopt;
    if (!danga) return false;
    // The amounts follow money::amountRule for Vat::V from the quantity and price.
    const money::Amounts a = money::amountRule(money::Vat::V, *m3, *danga);
    l.kum.show(a.kum);
    l.vatkum.show(a.vatkum);
    sumTotals();
    return true;
}

// With refuse the figures are read through value(), otherwise through peek(); one empty result
// makes the whole invoice empty, and an invalid date is cleared so save refuses it.
std::optional<Invoice> TaxInvoiceScreen::current(bool refuse) const {
    Invoice inv;
    inv.ilja = hy01_->text();
    if (!dates::isDay(inv.ilja)) inv.ilja.clear();
    inv.kawn = hy02_->text();
    inv.ho = hy03_->text();
    inv.seq = hy04_->text() == "-" ? QString() : hy04_->text();
    inv.grcd = grcd_;
    inv.grcd_name = hy05_->text();
    inv.code = code_;
    inv.code_name = hy06_->text();
    for (int i = 0; i < 4; ++i) {
        const Line& f = lines_[i];
        InvoiceLine& l = inv.lines[i];
        l.ul = f.ul->text() == "/" ? QString() : f.ul->text();
        l.japum = f.japum->text();
        l.kind = f.kind->text();
        std::optional<Exact> n[4];
        int k = 0;
        for (const NumberField* field : {&f.m3, &f.danga, &f.kum, &f.vatkum})
            if (!(n[k++] = refuse ? field->value() : field->peek())) return std::nullopt;
        l.m3 = *n[0];
        l.danga = *n[1];
        // Amounts are rounded half-even to whole won before sumLines totals them.
        l.kum = n[2]->roundHalfEven();
        l.vatkum = n[3]->roundHalfEven();
    }
    inv.claim = hy37_->currentIndex() == 1;
    inv.recalled = hy38_->currentIndex() == 1;
    inv.bigo = hy41_->text();
    inv.rows = rows_;
    inv.sumLines();
    return inv;
}

// The totals keep their figures while a line holds a text that is no number.
void TaxInvoiceScreen::sumTotals() {
    const std::optional<Invoice> inv = current();
    if (!inv) return;
    hy39_->setText(won(inv->hap_kum));
    hy40_->setText(won(inv->hap_vatkum));
    hy36_->setText(won(inv->hap));
}

void TaxInvoiceScreen::save() {
    // Nothing is saved unless every figure reads as a number.
    const std::optional<Invoice> typed = current(true);
    if (!typed) return;
    const Invoice& inv = *typed;
    if (inv.ilja.isEmpty() || inv.kawn.isEmpty() || inv.ho.isEmpty()) {
        context_.prompter.inform(InvoiceService::kNoNumber);
        modes_.setMode(EntryModes::Browse);
        return;
    }
    guarded(context_.prompter, [&] {
        InvoiceOutcome o;
        // A prefilled invoice uses saveNew; otherwise a first save without overwriting that
        // reports Exists asks for confirmation and then saves again with overwrite.
        if (fresh_) {
            o = service().saveNew(inv);
        } else {
            o = service().save(inv, false);
            if (o.status == InvoiceOutcome::Exists) {
                if (!context_.prompter.confirm(o.message)) return;
                o = service().save(inv, true);
            }
        }
        if (o.status == InvoiceOutcome::Refused) {
            context_.prompter.inform(o.message);
            return;
        }
        if (!o.message.isEmpty()) context_.prompter.inform(o.message);
        // The numbers the service returns replace the typed ones, and loaded_ follows them.
        hy02_->setText(o.kawn);
        hy03_->setText(o.ho);
        loaded_ = std::make_tuple(inv.ilja.left(4).toInt(), o.kawn, o.ho);
        fresh_ = false;
        modes_.setMode(EntryModes::Browse);
        // A replaced invoice starts the electronic path again.
        showState(service().find(inv.ilja.left(4).toInt(), o.kawn, o.ho));
    });
}

void TaxInvoiceScreen::remove() {
    // Deletes the invoice held in loaded_, not the number in the fields, so editing the number
    // fields does not change which invoice goes.
    if (!loaded_) return;
    if (!context_.prompter.confirm(InvoiceService::kAskDelete)) return;
    guarded(context_.prompter, [&] {
        const auto& [year, kawn, ho] = *loaded_;
        const InvoiceOutcome o = service().remove(year, kawn, ho);
        if (o.status == InvoiceOutcome::Refused) {
            context_.prompter.inform(o.message);
            return;
        }
        clearFields();
        modes_.setMode(EntryModes::Browse);
    });
}

void TaxInvoiceScreen::printInvoice() {
    // Prints the typed fields, unsaved changes included, not the stored invoice.
    const std::optional<Invoice> inv = current(true);
    if (!inv) return;
    guarded(context_.prompter,
            [&] { showDocument(invoicePaper(context_.db, *inv, &context_.settings)); });
}

void TaxInvoiceScreen::printStatement() {
    // A blank remark is shown as 현장통합 and then cleared in the invoice, so invoiceStatement treats
    // it as merged sites.
    if (hy41_->text().trimmed().isEmpty()) hy41_->setText("현장통합");
    std::optional<Invoice> inv = current(true);
    if (!inv) return;
    // The statement's site label: "현장통합" stands for every merged site, with a site column.
    if (inv->bigo == "현장통합") inv->bigo.clear();
    guarded(context_.prompter, [&] {
        showDocument(invoiceStatement(context_.db, context_.session, book_, *inv,
                                      {hy07_->text(), hy05_->text(), hy08_->text(), hy09_->text(),
                                       hy10_->text(), hy11_->text()}));
    });
}

void TaxInvoiceScreen::showState(const std::optional<Invoice>& inv) {
    // approved_ is what the edit button checks before switching modes.
    approved_ = inv && inv->approved();
    etaxState_->setText(inv ? etaxStateText(*inv) : QString());
}

// Fetches the stored invoice again by loaded_, so export and approval work on what is stored and
// not on the typed fields.
std::optional<Invoice> TaxInvoiceScreen::storedShown() {
    std::optional<Invoice> inv;
    if (loaded_) {
        const auto& [year, kawn, ho] = *loaded_;
        inv = service().find(year, kawn, ho);
    }
    if (!inv) context_.prompter.inform(kSaveFirst);
    return inv;
}

void TaxInvoiceScreen::exportDocument() {
    guarded(context_.prompter, [&] {
        const std::optional<Invoice> inv = storedShown();
        if (!inv) return;
        ETaxInvoices etax(context_.db, book_);
        // The file name proposed by ETaxInvoices is the suggestion; an empty path means the user
        // cancelled.
        const QString path = chooseFile(etax.fileName(*inv));
        if (path.isEmpty()) return;
        const ETaxOutcome o = etax.exportTo(*inv, path, QDateTime::currentDateTime());
        if (!o.ok) {
            context_.prompter.inform(o.message);
            return;
        }
        // Reading the invoice again shows the state the export left behind.
        showState(service().find(inv->ilja.left(4).toInt(), inv->kawn, inv->ho));
    });
}

void TaxInvoiceScreen::recordApproval() {
    guarded(context_.prompter, [&] {
        const std::optional<Invoice> inv = storedShown();
        if (!inv) return;
        // The prompt starts from the approval number already stored; no value means it was
        // cancelled.
        const std::optional<QString> number =
            context_.prompter.input("승인번호", "국세청 승인번호 (숫자 24자리)", inv->etax_no);
        if (!number) return;
        const ETaxOutcome o =
            ETaxInvoices(context_.db, book_).recordApproval(inv->ilja, inv->kawn, inv->ho, *number);
        if (!o.ok) {
            context_.prompter.inform(o.message);
            return;
        }
        showState(service().find(inv->ilja.left(4).toInt(), inv->kawn, inv->ho));
    });
}

}  // namespace mixdesk
