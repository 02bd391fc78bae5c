#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;
class QSpinBox;

namespace mixdesk {

// The calendar dialog "달력": year `seYear` and month `seMonth` spinners drive `Calendar1`
// (weeks from Sunday). Page Up / Page Down step months; double click or Enter in the calendar
// picks the day and closes; Esc closes leaving selectedDate() as it was.
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget* parent = nullptr);

    QDate selectedDate() const { return selDate_; }
    QString selectedText() const { return selDate_.toString("yyyy-MM-dd"); }
    QCalendarWidget* calendar() const { return calendar_; }

    // Shows the dialog modally on today's month; the picked date, or nullopt on Esc.
    static std::optional<QDate> pick(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepMonth(int delta);
    void syncCalendar();

    QSpinBox* year_;
    QSpinBox* month_;
    QCalendarWidget* calendar_;
    QDate selDate_;
};

}  // namespace mixdesk
