/*
 * Shows a modal date picker whose year and month spinners and calendar page are kept in step both
 * ways. Spinner changes run syncCalendar to move the calendar. Page changes write back into the
 * spinners under signal blockers, so neither side triggers the other again. showEvent resets the
 * view to today on each show. A key filter on the calendar and its children handles Page Up/Down
 * and Enter; Enter or activation stores selDate_ and accepts, and pick() wraps the whole exchange.
 */
#include "ui/calendar_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/entry_keys.h"

namespace mixdesk {

CalendarDialog::CalendarDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TCalendarDlg");  // the form name testers and the tour look for
    setWindowTitle(QStringLiteral("달력"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    year_ = new QSpinBox(this);
    year_->setObjectName("seYear");
    year_->setRange(1, 3000);
    month_ = new QSpinBox(this);
    month_->setObjectName("seMonth");
    month_->setRange(1, 12);
    bar->addWidget(year_);
    bar->addWidget(new QLabel(QStringLiteral("년"), this));
    bar->addWidget(month_);
    bar->addWidget(new QLabel(QStringLiteral("월"), this));
    bar->addStretch(1);
    layout->addLayout(bar);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName("Calendar1");
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setNavigationBarVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar_);
    // Enter in a spinner moves on to the next control.
    installEntryKeys(year_);
    installEntryKeys(month_);
    // The calendar's own child widgets can hold the focus, so key presses are watched on each
    // child that exists now as well as on the calendar.
    calendar_->installEventFilter(this);
    for (QObject* child : calendar_->findChildren<QWidget*>()) child->installEventFilter(this);
    connect(year_, &QSpinBox::valueChanged, this, [this]() { syncCalendar(); });
    connect(month_, &QSpinBox::valueChanged, this, [this]() { syncCalendar(); });
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate d) {
        selDate_ = d;
        accept();
    });
    // The blockers stop the spinners' valueChanged from running syncCalendar, which would set the
    // selection and page a second time.
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this](int y, int m) {
        const QSignalBlocker by(year_), bm(month_);
        year_->setValue(y);
        month_->setValue(m);
    });
}

// Runs on every show, so a reopened dialog starts on today again rather than on the last picked
// month.
void CalendarDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QDate today = QDate::currentDate();
    {
        // Spinner signals are blocked here because the calendar is set directly just below.
        const QSignalBlocker by(year_), bm(month_);
        year_->setValue(today.year());
        month_->setValue(today.month());
    }
    calendar_->setSelectedDate(today);
    // Focus goes to the calendar so Enter and Page Up/Down reach the event filter at once.
    calendar_->setFocus(Qt::OtherFocusReason);
}

// Keeps the selected day, clamped to the new month's length. For example, Jan 31 with the month
// spinner moved to 2 in a non-leap year gives min(31, 28) = 28, so Feb 28 is selected. With no
// valid selection, day 1 is used.
void CalendarDialog::syncCalendar() {
    const QDate current = calendar_->selectedDate();
    const QDate first(year_->value(), month_->value(), 1);
    const int day = std::min(current.isValid() ? current.day() : 1, first.daysInMonth());
    calendar_->setSelectedDate(QDate(first.year(), first.month(), day));
    calendar_->setCurrentPage(first.year(), first.month());
}

// QDate::addMonths clamps the day to the end of the target month, so Mar 31 stepped by -1 becomes
// Feb 28 or 29.
void CalendarDialog::stepMonth(int delta) {
    const QDate d = calendar_->selectedDate().addMonths(delta);
    // Spinners are updated silently so syncCalendar does not run; the calendar is set directly
    // after.
    const QSignalBlocker by(year_), bm(month_);
    year_->setValue(d.year());
    month_->setValue(d.month());
    calendar_->setSelectedDate(d);
    calendar_->setCurrentPage(d.year(), d.month());
}

// Both keys are consumed so the calendar does not also act on them. Enter takes the currently
// selected date even if it was never activated. Other keys go on to the default handling.
bool CalendarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            stepMonth(key == Qt::Key_PageUp ? -1 : 1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            selDate_ = calendar_->selectedDate();
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Accepted is reached only through activation or Enter, and both set selDate_ first; Esc rejects
// and gives nullopt.
std::optional<QDate> CalendarDialog::pick(QWidget* parent) {
    CalendarDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedDate();
}

}  // namespace mixdesk
