/*
 * Shows a given set of invoices of one book in a read-only grid with one row per invoice, and lets
 * the user confirm one, print the list, or export them as e-tax XML files. The buttons reach
 * printing and folder choice through the showDocument and chooseFolder members assigned in the
 * constructor. After a successful export, each invoice's e-tax fields are re-read from the
 * database and the grid's last column is rewritten. Printing uses the invoices as currently held,
 * so it reflects those refreshed fields.
 */
#include "tax/invoice_list_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/session.h"
#include "core/settings.h"
#include "report/formats.h"
#include "tax/etax_invoices.h"
#include "tax/invoice_list_report.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

QString won(qint64 v) {
    return report::formatNumber(double(v), "#,##0");
}

QString exact(const money::Exact& v, const char* mask) {
    return report::formatNumber(v.toDouble(), mask);
}

}  // namespace

InvoiceListDialog::InvoiceListDialog(ScreenContext& context, std::vector<Invoice> invoices,
                                     BookKind book)
    : QDialog(context.parent), context_(context), invoices_(std::move(invoices)), book_(book) {
    setObjectName("Ttax_list_f");
    setWindowTitle("세금계산서 조회");
    resize(1024, 682);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const auto button = [this, top](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    QPushButton* ok = button("BitBtn1", "확 인");
    QPushButton* close = button("BitBtn2", "닫 기");
    QPushButton* print = button("BitBtn3", "출   력");
    QPushButton* etax = button("xmlbtn", "전자발행");
    top->addStretch(1);
    root->addLayout(top);

    // There are 6 key columns, four groups of 6 line columns and 7 closing columns, 37 in all. The
    // e-tax state must stay last, because exportDocuments writes to columnCount() - 1.
    QStringList headers = {"일자", "권", "호", "일련번호", "거래처명", "현장명"};
    for (int i = 1; i <= 4; ++i)
        for (const char* h : {"년/월", "제품명", "수량", "단가", "금액", "세액"})
            headers << QString("%1(%2)").arg(h).arg(i);
    headers << "합 계"
            << "합계 금액"
            << "합계 세액"
            << "영수(0)/청구(1)"
            << "정상(0)/회수(1)"
            << "비고"
            << "전자발행";
    auto* model = model_ = new QStandardItemModel(0, int(headers.size()), this);
    model->setHorizontalHeaderLabels(headers);
    for (const Invoice& inv : invoices_) {
        QStringList cells = {inv.ilja, inv.kawn, inv.ho, inv.seq, inv.grcd_name, inv.code_name};
        // Each line adds six cells in header order; quantities show two decimals, while prices and
        // amounts show none.
        for (const InvoiceLine& l : inv.lines)
            cells << l.ul << l.japum << exact(l.m3, "#,##0.00") << exact(l.danga, "#,##0")
                  << won(l.kum) << won(l.vatkum);
        cells << won(inv.hap) << won(inv.hap_kum) << won(inv.hap_vatkum) << (inv.claim ? "1" : "0")
              << (inv.recalled ? "1" : "0") << inv.bigo << etaxStateText(inv);
        QList<QStandardItem*> row;
        for (const QString& c : cells) {
            auto* item = new QStandardItem(c);
            item->setEditable(false);
            row << item;
        }
        model->appendRow(row);
    }
    grid_ = new QTableView(this);
    grid_->setObjectName("gridhord");
    grid_->setModel(model);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // The first row is made current, so confirming without a click picks the first invoice.
    if (model->rowCount() > 0) grid_->setCurrentIndex(model->index(0, 0));
    root->addWidget(grid_, 1);

    // These are held as members instead of being called directly, and the buttons go through them.
    showDocument = [this](const report::ReportDocument& doc) {
        QPrinter printer;
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, this);
    };
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, "전자세금계산서 저장 폴더");
    };
    connect(print, &QPushButton::clicked, this, [this] { showDocument(printout()); });
    connect(etax, &QPushButton::clicked, this, [this] { exportDocuments(); });
}

void InvoiceListDialog::exportDocuments() {
    const QString folder = chooseFolder();
    // Cancelling the folder dialog gives an empty path, and nothing is exported.
    if (folder.isEmpty()) return;
    guarded(context_.prompter, [&] {
        const ETaxOutcome o = ETaxInvoices(context_.db, book_)
                                  .exportAll(invoices_, folder, QDateTime::currentDateTime());
        // On a refusal the grid keeps its old state column, and the message names the invoice and
        // the cause.
        if (!o.ok) {
            context_.prompter.inform(o.message);
            return;
        }
        InvoiceService invoices(context_.db, book_);
        const int column = model_->columnCount() - 1;
        for (size_t i = 0; i < invoices_.size(); ++i) {
            Invoice& inv = invoices_[i];
            // Each invoice is re-read by date, book and number so the column shows the new stamp
            // or an approval. An invoice no longer found keeps its previous values.
            if (std::optional<Invoice> now = invoices.findOn(inv.ilja, inv.kawn, inv.ho)) {
                inv.etax_sent = now->etax_sent;
                inv.etax_no = now->etax_no;
            }
            model_->item(int(i), column)->setText(etaxStateText(inv));
        }
        // The count is the number of files written, which leaves out the approved and recalled
        // invoices that exportAll passed over.
        context_.prompter.inform(
            QString("전자세금계산서 %1건을 저장했습니다.").arg(o.files.size()));
    });
}

void InvoiceListDialog::keyPressEvent(QKeyEvent* event) {
    if (!handleScreenKey(this, event)) QDialog::keyPressEvent(event);
}

void InvoiceListDialog::confirm() {
    const int row = grid_->currentIndex().row();
    // An empty list confirms nothing; the invoice screen stays as it was.
    if (row >= 0 && row < int(invoices_.size())) chosen_ = invoices_[size_t(row)];
    accept();
}

report::ReportDocument InvoiceListDialog::printout() const {
    // Prints invoices_ as held now, including any e-tax fields refreshed by an export.
    return invoiceListReport(invoices_, context_.session.cur_saup_name,
                             context_.settings.pictureFolder());
}

}  // namespace mixdesk
