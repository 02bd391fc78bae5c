#pragma once

#include <QFrame>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace mixdesk {

class Database;
class PasswordPanel;
class Prompter;

// The parts every day sheet of the books shares (sales and receipts): the date line `hy01`,
// the reason box `job_pan` used before a change or deletion, the day approval box (`ok_btn`,
// `ok_pan` with `com_okno` and `btn_ok`, the '111' password box `pass_pan1`), and the two
// pages: the day's grid and the history grid `gridhord1`. It holds no SQL: the screen gives
// the approval state and its change as calls to its service.
class DaySheet : public QObject {
    Q_OBJECT
public:
    struct Approval {
        std::function<bool(const QString& day)> approved;
        std::function<void(const QString& day, bool approve)> setApproved;
    };

    DaySheet(Database& db, Prompter& prompter, QWidget* screen, Approval approval);

    QWidget* dateLine() const { return dateLine_; }
    QWidget* approvalBox() const { return approvalBox_; }
    // The two pages; `dayGrid` and `dayFooter` (the sum row) go onto the first one.
    QTabWidget* pages(QWidget* dayGrid, QWidget* dayFooter, const QString& dayCaption,
                      const QString& historyCaption);

    // The day list shows the columns a clerk checks (`shown`, by field, out of the list's
    // `columns`), the names taking the room left, beside a detail panel kept narrow; the screen
    // opens at a size that fits a 1280 x 1024 desktop without scrolling sideways.
    void fitDayList(QTableView* list, QWidget* detail, const QStringList& columns,
                    const QStringList& shown, const QStringList& names);

    QString day() const;
    void setDay(const QString& day);
    QDateEdit* dateEdit() const { return date_; }

    // Shows the reason box (emptied when asked) and focuses it; Enter with a reason hides it
    // and hands the reason on.
    void requestReason(bool clear, std::function<void(const QString& why)> then);
    QString reason() const;

    // Reads and shows the approval of the shown date ("결재" or "미결").
    void showApproval();
    bool approved() const { return approved_; }

    // The history grid: headings and rows of texts; rows flagged `marked` are drawn yellow.
    void setHistory(const QStringList& headings, const std::vector<QStringList>& rows,
                    const std::vector<bool>& marked);
    QTableView* historyGrid() const { return history_; }

signals:
    // Enter in hy01 or a date chosen: the screen reloads the day.
    void dayChosen(const QString& day);
    // The page shown: 0 the day, 1 the history.
    void pageChanged(int page);

private:
    void approvalClicked();
    void applyApproval();

    Database& db_;
    Prompter& prompter_;
    QWidget* screen_;
    Approval approval_;
    bool approved_ = false;
    QWidget* dateLine_ = nullptr;
    QDateEdit* date_ = nullptr;
    QFrame* reasonBox_ = nullptr;
    QLineEdit* reasonEdit_ = nullptr;
    std::function<void(const QString&)> afterReason_;
    QWidget* approvalBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QFrame* okPanel_ = nullptr;
    QComboBox* okChoice_ = nullptr;
    PasswordPanel* approvalPassword_ = nullptr;
    QTableView* history_ = nullptr;
    QStandardItemModel* historyModel_ = nullptr;
};

}  // namespace mixdesk
