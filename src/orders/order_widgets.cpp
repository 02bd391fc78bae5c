/*
 * Builders and helpers shared by the order screens: read-only grids selecting one whole row,
 * right-aligned number cells, a date picker, line edits taking only numbers, mask-based number
 * text, sunken total labels and the red marking of held orders.
 */
#include "orders/order_widgets.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include "report/formats.h"

namespace mixdesk::order_widgets {

QColor holdColour() {
    return QColor(255, 205, 205);
}

// Marks only rows stored "NO"; each existing cell gets the hold colour and a tooltip with the
// credit reason, or a plain hold text when there is none. Cells not yet set are skipped, so call
// it after filling the row.
void markHold(QTableWidget* grid, int row, const QString& v_okno, const QString& reason) {
    if (v_okno != "NO") return;
    const QString tip = reason.isEmpty() ? QString("보류 (승인 NO)") : "여신 보류: " + reason;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (QTableWidgetItem* item = grid->item(row, c)) {
            item->setBackground(holdColour());
            item->setToolTip(tip);
        }
}

QTableWidget* makeGrid(const char* name, const QStringList& titles) {
    // Created without a parent; the caller places it and its layout owns it.
    auto* g = new QTableWidget(0, int(titles.size()));
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

void setCell(QTableWidget* grid, int row, int column, const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

QDateEdit* makeDateEdit(const char* name) {
    auto* d = new QDateEdit(QDate::currentDate());
    d->setObjectName(name);
    d->setDisplayFormat("yyyy-MM-dd");
    d->setCalendarPopup(true);
    return d;
}

void acceptNumbers(QLineEdit* field, int decimals) {
    // Digits and commas, then with decimals above 0 an optional point and up to that many places:
    // decimals 2 accepts "1,234.5" and refuses "1.234"; decimals 0 refuses any point.
    const QString places = decimals > 0 ? QString("(\\.[0-9]{0,%1})?").arg(decimals) : QString();
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9,]*" + places), field));
}

QString formatExact(const money::Exact& value, const QString& mask) {
    const qsizetype point = mask.indexOf('.');
    // Places are the characters after the mask's point: "#,##0.00" gives 2, a mask without a point
    // 0.
    const int places = point < 0 ? 0 : int(mask.size() - point - 1);
    return report::formatNumber(report::Decimal::fromExact(value, places), mask);
}

QString formatWon(qint64 won, const QString& mask) {
    // Whole won, formatted with no decimal places.
    return report::formatNumber(report::Decimal{won, 0}, mask);
}

QLabel* makeTotal(const char* name) {
    // Starts at "0.00" until a total is set.
    auto* l = new QLabel("0.00");
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

}  // namespace mixdesk::order_widgets
