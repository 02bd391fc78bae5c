#pragma once

#include <QString>

class QBoxLayout;
class QSpinBox;
class QWidget;

namespace mixdesk {

// The "년 … 월부터 … 년 … 월까지" row of the monthly printouts: year and month spins named
// hy01, hy02 (start) and hy10, hy03 (end), all starting at this month, tabbing in that order.
struct MonthRange {
    QSpinBox* startYear = nullptr;
    QSpinBox* startMonth = nullptr;
    QSpinBox* endYear = nullptr;
    QSpinBox* endMonth = nullptr;

    // Adds the row to `layout`, its widgets owned by `parent`.
    static MonthRange add(QWidget* parent, QBoxLayout* layout);
    QString from() const;  // 'yyyy-mm'
    QString to() const;
};

}  // namespace mixdesk
