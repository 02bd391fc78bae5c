/*
 * Builds the year-and-month spin row of a monthly printout and reads each end back as zero-padded
 * year-month text.
 */
#include "ui/month_range.h"

#include <QBoxLayout>
#include <QDate>
#include <QLabel>
#include <QWidget>

#include "ui/month_spin.h"

namespace mixdesk {

namespace {

// The range is set before the value because a QSpinBox starts at 0–99 and would clamp a year such
// as 2024 to 99.
QSpinBox* spin(QSpinBox* s, const char* name, int low, int high, int value) {
    s->setObjectName(name);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

QString monthText(const QSpinBox* year, const QSpinBox* month) {
    // Pads to four and two digits: year 2024 and month 3 give "2024-03".
    return QString("%1-%2")
        .arg(year->value(), 4, 10, QChar('0'))
        .arg(month->value(), 2, 10, QChar('0'));
}

}  // namespace

MonthRange MonthRange::add(QWidget* parent, QBoxLayout* layout) {
    // Both ends start at the current month, so the default range covers one month.
    const QDate today = QDate::currentDate();
    MonthRange r;
    r.startYear = spin(new QSpinBox(parent), "hy01", 1900, 9999, today.year());
    // MonthSpin already limits itself to 1–12; the helper sets the same range again.
    r.startMonth = spin(new MonthSpin(parent), "hy02", 1, 12, today.month());
    r.endYear = spin(new QSpinBox(parent), "hy10", 1900, 9999, today.year());
    r.endMonth = spin(new MonthSpin(parent), "hy03", 1, 12, today.month());
    auto* row = new QHBoxLayout;
    row->addWidget(r.startYear);
    row->addWidget(new QLabel("년", parent));
    row->addWidget(r.startMonth);
    row->addWidget(new QLabel("월부터", parent));
    row->addWidget(r.endYear);
    row->addWidget(new QLabel("년", parent));
    row->addWidget(r.endMonth);
    row->addWidget(new QLabel("월까지", parent));
    // The row is a nested layout, so `layout` takes ownership of it, while `parent` owns the
    // widgets.
    layout->addLayout(row);
    // Tab moves start year, start month, end year, end month, in the order the row shows them.
    QWidget::setTabOrder(r.startYear, r.startMonth);
    QWidget::setTabOrder(r.startMonth, r.endYear);
    QWidget::setTabOrder(r.endYear, r.endMonth);
    return r;
}

QString MonthRange::from() const {
    return monthText(startYear, startMonth);
}

QString MonthRange::to() const {
    return monthText(endYear, endMonth);
}

}  // namespace mixdesk
