/*
 * Shows one standard's sales for one year: twelve month rows split into four customer classes,
 * with the year's totals below. The figures come from standardYear, using the session's book and
 * login level. A standard is picked by pressing Enter in the code field, which runs a product
 * lookup. Once a standard is loaded, changing the year reloads it. Each successful load fills the
 * month grid, the one-row footer and the grand-total field, and keeps the figures in loaded_.
 * printDocument passes loaded_ to standardYearReport, and the print button stays disabled until
 * the first successful load.
 */
#include "periods/standard_year_screen.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/lookup.h"
#include "core/session.h"
#include "core/settings.h"
#include "periods/standard_year_report.h"
#include "report/formats.h"
#include "report/frame.h"
#include "ui/code_lookup.h"
#include "ui/entry_keys.h"
#include "ui/prompter.h"
#include "ui/report_preview.h"

namespace mixdesk {

namespace {

// Background for the rows with an odd index, which are the second, fourth and later even-numbered
// months, so alternate months stand out.
const QColor kOddRow(0xFE, 0xFC, 0xBA);
// Tall enough for the four stacked text lines each cell carries, one per class.
constexpr int kRowHeight = 80;

// Grid columns: month, class, quantity, amount, VAT, class total, total label, month total.
enum Column { CMonth, CClass, CM3, CKum, CVat, CHap, CTotLabel, CTot, CCount };
// Indexed by Column. The heading panel reuses these widths so its labels sit over the grid's
// columns; the total label and total columns share one heading label whose width is their sum.
constexpr int kWidths[CCount] = {44, 64, 104, 120, 110, 120, 56, 124};

// The quantity becomes a decimal with three places before the mask is applied, so "#,##0.00" and
// "%.2n" both round from that three-place value.
QString m3Text(const money::Exact& m3, const char* mask) {
    return report::formatNumber(report::Decimal::fromExact(m3, 3), mask);
}
// Whole won become a decimal with no places, so a mask only adds separators.
QString wonText(qint64 won, const char* mask) {
    return report::formatNumber(report::Decimal{won, 0}, mask);
}

// Four lines in one cell, one per class or total.
template <class F>
QString lines(F line) {
    // Calls line(k) for k from zero up to kStandardYearClasses minus one, so the lines come in
    // class order and match the class-label column.
    QStringList out;
    for (int k = 0; k < kStandardYearClasses; ++k) out << line(k);
    return out.join('\n');
}

// The grid and the footer are both built here so their columns have identical fixed widths and
// line up with each other and with the heading panel. Headers are hidden because the panel carries
// the titles.
QTableWidget* table(QWidget* parent, const char* name) {
    auto* t = new QTableWidget(0, CCount, parent);
    t->setObjectName(name);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < CCount; ++c) t->setColumnWidth(c, kWidths[c]);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setWordWrap(true);
    return t;
}

// The five figure columns are right-aligned and the rest centred. Items are only enabled, not
// selectable or editable.
void setCell(QTableWidget* t, int row, int column, const QString& text, const QColor& colour) {
    auto* item = new QTableWidgetItem(text);
    const bool number =
        column == CM3 || column == CKum || column == CVat || column == CHap || column == CTot;
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    // A default-constructed QColor is invalid, which leaves the table's own background; the footer
    // passes {} for that.
    if (colour.isValid()) item->setBackground(colour);
    t->setItem(row, column, item);
}

}  // namespace

StandardYearScreen::StandardYearScreen(ScreenContext& context)
    : QDialog(context.parent), context_(context) {
    setObjectName("Tsizemast_f");
    setWindowTitle("규격별 년 판매 현황");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("년 :", this));
    year_ = new QSpinBox(this);
    year_->setObjectName("yunl");
    year_->setRange(1, 9999);
    // Typing a year reloads once it is complete (Enter or leaving), not at every digit.
    year_->setKeyboardTracking(false);
    top->addWidget(year_);
    top->addSpacing(16);
    top->addWidget(new QLabel("규격 :", this));
    product_ = new QLineEdit(this);
    product_->setObjectName("hy01");
    product_->setMaxLength(10);
    product_->setFixedWidth(110);
    top->addWidget(product_);
    standard_ = new QLabel(this);
    standard_->setObjectName("standard");
    standard_->setMinimumWidth(120);
    standard_->setFrameShape(QFrame::Panel);
    standard_->setFrameShadow(QFrame::Sunken);
    top->addWidget(standard_);
    top->addStretch();
    top->addWidget(new QLabel("총합계", this));
    total_ = new QLineEdit(this);
    total_->setObjectName("hy03");
    total_->setReadOnly(true);
    total_->setFocusPolicy(Qt::NoFocus);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setFixedWidth(140);
    top->addWidget(total_);
    // Buttons go at the right end of the top row. autoDefault is off so Enter in the code field
    // reaches the entry-key handling instead of pressing a button.
    auto button = [this, top](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    print_ = button("prnbtn", "출  력");
    QPushButton* close = button("clsbtn", "닫  기");

    // The grid has no title row; this panel carries the headings over its columns.
    auto* heads = new QWidget(this);
    heads->setObjectName("headpanel");
    auto* headRow = new QHBoxLayout(heads);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(0);
    const std::pair<const char*, int> titles[] = {{"월", kWidths[CMonth]},
                                                  {"구분", kWidths[CClass]},
                                                  {"수량", kWidths[CM3]},
                                                  {"금액", kWidths[CKum]},
                                                  {"세액", kWidths[CVat]},
                                                  {"소개", kWidths[CHap]},
                                                  {"합계", kWidths[CTotLabel] + kWidths[CTot]}};
    for (const auto& [title, widthPx] : titles) {
        auto* l = new QLabel(QString::fromUtf8(title), heads);
        l->setAlignment(Qt::AlignCenter);
        l->setFixedWidth(widthPx);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        headRow->addWidget(l);
    }
    headRow->addStretch();

    grid_ = table(this, "grid");
    footer_ = table(this, "footer");
    // Indents the headings by the grid's frame so the first label starts where the grid's first
    // column does.
    headRow->setContentsMargins(grid_->frameWidth(), 0, 0, 0);
    footer_->setFocusPolicy(Qt::NoFocus);
    // Exactly one row tall plus both frames, with no scroll bar, so the footer's single row always
    // shows whole.
    footer_->setFixedHeight(kRowHeight + 2 * footer_->frameWidth());
    footer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(heads);
    layout->addWidget(grid_, 1);
    layout->addWidget(footer_);
    resize(800, 620);

    installEntryKeys(this);
    // Runs the product lookup on the typed text and writes back whatever code the lookup returns,
    // found or not. Only a hit shows the name and loads it as the standard. Stay keeps the cursor
    // in the field.
    setEnterAction(product_, [this]() {
        LookupRequest request;
        request.kind = lookup_kind::KsProduct;
        request.text = product_->text();
        const LookupResult r = code_find(context_.db, context_.prompter, request, product_);
        product_->setText(r.code);
        if (r.found) {
            standard_->setText(r.name);
            load(r.name);
        }
        return EnterOutcome::Stay;
    });
    // A year change only matters once a standard is on the grid. It reloads that same standard for
    // the new year.
    connect(year_, &QSpinBox::valueChanged, this, [this]() {
        if (loaded_) load(loaded_->standard);
    });
    // A DbError while building the printout is shown to the user instead of leaving the slot.
    connect(print_, &QPushButton::clicked, this, [this]() {
        try {
            QPrinter printer;
            ui::outputReport(printDocument(), ui::ReportOutput::Screen, printer, this);
        } catch (const DbError& e) {
            context_.prompter.error(e.userMessage());
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    clear();
}

// Resets to an empty screen for the current year, with printing disabled until a load succeeds.
void StandardYearScreen::clear() {
    product_->clear();
    standard_->clear();
    total_->clear();
    grid_->setRowCount(0);
    footer_->setRowCount(0);
    loaded_.reset();
    print_->setEnabled(false);
    // Blocks valueChanged so setting the year does not try to reload; loaded_ is already empty at
    // this point in any case.
    const QSignalBlocker quiet(year_);
    year_->setValue(QDate::currentDate().year());
}

// On a DbError nothing is changed: the grid, loaded_ and the print button keep their earlier
// state.
void StandardYearScreen::load(const QString& standard) {
    try {
        const StandardYear data =
            standardYear(context_.db, standard, year_->value(), context_.session.book_kind,
                         context_.session.login_level);
        // The figures are kept only after they are on the grid, so loaded_ matches what is shown.
        display(data);
        loaded_ = data;
        print_->setEnabled(true);
    } catch (const DbError& e) {
        context_.prompter.error(e.userMessage());
    }
}

void StandardYearScreen::display(const StandardYear& data) {
    // Row r shows data.months[r]. The month number is zero-padded to two digits, so 3 appears as
    // "03".
    grid_->setRowCount(12);
    for (int r = 0; r < 12; ++r) {
        const StandardYearMonth& m = data.months[size_t(r)];
        const QColor colour = r % 2 == 1 ? kOddRow : QColor();
        const auto& c = m.classes;
        setCell(grid_, r, CMonth, QString("%1").arg(m.month, 2, 10, QChar('0')), colour);
        setCell(grid_, r, CClass, "관 수1\n관 수2\n민 수1\n민 수2", colour);
        setCell(grid_, r, CM3, lines([&](int k) { return m3Text(c[k].m3, "#,##0.00"); }), colour);
        setCell(grid_, r, CKum, lines([&](int k) { return wonText(c[k].kum, "#,##0"); }), colour);
        setCell(grid_, r, CVat, lines([&](int k) { return wonText(c[k].vatkum, "#,##0"); }),
                colour);
        setCell(grid_, r, CHap, lines([&](int k) { return wonText(c[k].hap, "#,##0"); }), colour);
        setCell(grid_, r, CTotLabel, "수량\n금액\n세액\n합계", colour);
        // The four values follow the order of the label column: quantity, amount, VAT, total.
        setCell(grid_, r, CTot,
                QStringList{m3Text(m.tot1(), "#,##0.00"), wonText(m.tot2(), "#,##0"),
                            wonText(m.tot3(), "#,##0"), wonText(m.tot4(), "#,##0")}
                    .join('\n'),
                colour);
    }

    // The year: under the class totals the class's supply amount plus its VAT.
    footer_->setRowCount(1);
    const auto& y = data.classes;
    // The footer uses the same class order as the grid but no background colour, and "%.2n" and
    // "%.0n" masks instead of the grid's patterns.
    setCell(footer_, 0, CMonth, "합계", {});
    setCell(footer_, 0, CClass, "관수1\n관수2\n민수1\n민수2", {});
    setCell(footer_, 0, CM3, lines([&](int k) { return m3Text(y[k].m3, "%.2n"); }), {});
    setCell(footer_, 0, CKum, lines([&](int k) { return wonText(y[k].kum, "%.0n"); }), {});
    setCell(footer_, 0, CVat, lines([&](int k) { return wonText(y[k].vatkum, "%.0n"); }), {});
    setCell(footer_, 0, CHap, lines([&](int k) { return wonText(data.classYearTotal(k), "%.0n"); }),
            {});
    setCell(footer_, 0, CTotLabel, "수량\n금액\n세액\n합계", {});
    setCell(footer_, 0, CTot,
            QStringList{m3Text(data.tot1(), "%.2n"), wonText(data.tot2(), "%.0n"),
                        wonText(data.tot3(), "%.0n"), wonText(data.tot4(), "%.0n")}
                .join('\n'),
            {});
    // The field at the top shows the year's grand total, tot4.
    total_->setText(wonText(data.tot4(), "#,##0"));
}

report::ReportDocument StandardYearScreen::printDocument() const {
    // With nothing loaded, this prints an empty default StandardYear. From the print button it is
    // reached only after a successful load, since the button is disabled until then.
    const StandardYear data = loaded_.value_or(StandardYear{});
    return standardYearReport(context_.db, context_.session, data,
                              report::approvalPicture(context_.settings.pictureFolder()));
}

void StandardYearScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The year gets focus only on the first show, so later re-shows keep whatever field the user
    // was in.
    if (activated_) return;
    activated_ = true;
    year_->setFocus(Qt::OtherFocusReason);
}

void StandardYearScreen::keyPressEvent(QKeyEvent* event) {
    // Screen-wide keys are handled first; any other key falls through to QDialog.
    if (handleScreenKey(this, event)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace mixdesk
