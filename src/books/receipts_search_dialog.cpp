/*
 * The receipts search dialog and the list window it shows. The dialog turns its output choice,
 * list kind, date range and, for the by-customer kind, a customer and site range into a
 * ReceiptListRequest. run rejects a reversed range. It then either shows the rows from
 * buildReceiptList in a ReceiptListWindow or sends the period or customer report to the screen
 * preview. Summary rows in the list are coloured by the label they carry in code_name.
 */
#include "books/receipts_search_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/receipts_report.h"
#include "core/database.h"
#include "core/settings.h"
#include "report/formats.h"
#include "report/frame.h"
#include "ui/entry_keys.h"
#include "ui/guarded.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// Amounts are whole won, so the optional decimals of this pattern do not show in practice.
QString amount(qint64 v) {
    return report::formatNumber(double(v), "#,##0.##");
}

}  // namespace

ReceiptListWindow::ReceiptListWindow(const QString& from, const QString& to,
                                     const std::vector<ReceiptListRow>& rows, QWidget* parent)
    : ListWindow(parent, "gridhord", "기     간", from, to,
                 {"일자", "번호", "코드", "거래처명", "코드", "현장명", "현금", "어음", "기타",
                  "할인", "대체", "이익", "어음번호", "마감일자", "은행명", "메모", "입금액"}) {
    setObjectName("Tipkumlist_f");
    setWindowTitle("입금 조회");
    // The bill number is cut to its first eight characters. Only summary rows get a colour. The
    // index list names the seven amount columns, 6 to 11 and 16.
    for (const ReceiptListRow& r : rows)
        addRow({r.ilja, r.jun, r.grcd, r.grcd_name, r.code, r.code_name, amount(r.cost1),
                amount(r.cost2), amount(r.cost3), amount(r.cost4), amount(r.cost5), amount(r.cost6),
                r.card_num.left(8), r.last_date, r.bank, r.memo, amount(r.hap())},
               r.summary ? labelColour(r.code_name) : QColor(), {6, 7, 8, 9, 10, 11, 16});
}

// The day and site totals share one colour, and so do the month and customer totals. Any other
// label gives an invalid QColor, meaning no colour.
QColor ReceiptListWindow::labelColour(const QString& label) {
    namespace L = list_summaries;
    if (label == L::Day || label == L::Site) return QColor(0xF0, 0xFC, 0x83);
    if (label == L::Month || label == L::Customer) return QColor(0x7A, 0xCD, 0xFE);
    if (label == L::Year) return QColor(0x95, 0xF0, 0x99);
    if (label == L::Running) return QColor(0xFE, 0xC0, 0xC0);
    return {};
}

ReceiptSearchDialog::ReceiptSearchDialog(ScreenContext& context, BookKind book)
    : QDialog(context.parent), context_(context), book_(book) {
    setObjectName("Tipkumfind_f");
    setWindowTitle("조회");
    auto* root = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("출력구분", this), 0, 0);
    output_ = new QComboBox(this);
    output_->setObjectName("chul_gubun");
    output_->addItems({"화면", "프린트"});
    top->addWidget(output_, 0, 1);
    top->addWidget(new QLabel("구분", this), 0, 2);
    kind_ = new QComboBox(this);
    kind_->setObjectName("listgubun");
    kind_->addItems({"기간별  ", "거래처별"});
    top->addWidget(kind_, 0, 3);
    root->addLayout(top);

    // The range comes before the dates in the focus order, so that Enter in hy02 reaches OK.
    range_ = new CustomerRangePanel(this, {"grpan", "BitBtn2", "BitBtn4"},
                                    lookup_kind::ReceivableSite, context.db, context.prompter);
    from_ = new QDateEdit(QDate::currentDate(), this);
    from_->setObjectName("hy01");
    to_ = new QDateEdit(QDate::currentDate(), this);
    to_->setObjectName("hy02");
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(from_);
    dates->addWidget(new QLabel("부터", this));
    dates->addWidget(to_);
    dates->addWidget(new QLabel("까지", this));
    dates->addStretch(1);
    root->addLayout(dates);
    root->addWidget(range_);
    // After each lookup the focus moves on: start customer, start site, end customer, end site,
    // then the start date.
    connect(range_, &CustomerRangePanel::lookedUp, this, [this](int index) {
        // Range fields step by two, so lookups report indexes 0, 2, 4 and 6; after 6 focus goes to
        // the start date.
        QWidget* next = index == 6 ? static_cast<QWidget*>(from_) : range_->field(index + 2);
        next->setFocus(Qt::OtherFocusReason);
    });
    connect(range_->allButton(), &QPushButton::clicked, this,
            [this]() { from_->setFocus(Qt::OtherFocusReason); });
    connect(range_->clearButton(), &QPushButton::clicked, this,
            [this]() { range_->field(0)->setFocus(Qt::OtherFocusReason); });

    addDialogButtons(this, root, [this]() { run(); });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this]() { kindChosen(); });
    installEntryKeys(this);
    // The range starts empty and hidden, and only the by-customer kind shows it.
    range_->clearFields();
    range_->setVisible(false);
}

void ReceiptSearchDialog::kindChosen() {
    // Each switch to the by-customer kind clears the range again, so a range typed earlier is not
    // kept.
    const bool byCustomer = kind_->currentIndex() == 1;
    range_->setVisible(byCustomer);
    if (byCustomer) {
        range_->clearFields();
        range_->field(0)->setFocus(Qt::OtherFocusReason);
    } else {
        from_->setFocus(Qt::OtherFocusReason);
    }
}

ReceiptListRequest ReceiptSearchDialog::request() const {
    ReceiptListRequest r;
    r.book = book_;
    // The combo index is cast straight to the kind, and index 1 is the by-customer kind, so the
    // combo order must match the ReceiptListKind values.
    r.kind = ReceiptListKind(kind_->currentIndex());
    r.from = from_->date().toString("yyyy-MM-dd");
    r.to = to_->date().toString("yyyy-MM-dd");
    r.level = context_.session.login_level;
    // The range is sent only when the kind is by customer and the panel reports its range as on.
    r.customerRange = r.kind == ReceiptListKind::Customer && range_->rangeOn();
    if (r.customerRange) {
        r.fromCustomer = range_->fromCustomer();
        r.fromSite = range_->fromSite();
        r.toCustomer = range_->toCustomer();
        r.toSite = range_->toSite();
    }
    return r;
}

void ReceiptSearchDialog::run() {
    const ReceiptListRequest r = request();
    // yyyy-MM-dd strings sort like dates, so a plain string compare finds a reversed range. Equal
    // dates pass.
    if (r.to < r.from) {
        context_.prompter.error("끝 일자가 시작 일자보다 앞입니다.");
        return;
    }
    guarded(context_.prompter, [&] {
        // Index 0 is 화면: the list opens modally over this dialog. Both printouts also go to the
        // screen preview.
        if (output_->currentIndex() == 0) {
            ReceiptListWindow w(r.from, r.to, buildReceiptList(context_.db, r), this);
            w.exec();
            return;
        }
        const QImage stamp = report::approvalPicture(context_.settings.pictureFolder());
        QPrinter printer;
        if (r.kind == ReceiptListKind::Period) {
            ui::outputReport(receiptsPeriodReport(context_.db, context_.session, r, stamp),
                             ui::ReportOutput::Screen, printer, this);
            return;
        }
        // The customer report closes the dialog first.
        const report::ReportDocument doc =
            receiptsCustomerReport(context_.db, context_.session, r, stamp);
        accept();
        ui::outputReport(doc, ui::ReportOutput::Screen, printer, parentWidget());
    });
}

}  // namespace mixdesk
