/*
 * Builds the widgets that the books' day sheets share: a date line with a hidden reason box, an
 * approval button with its choice panel and a '111' password panel, and a read-only history table.
 * pages() places a caller's day grid and this history table on two tabs. Pressing Enter in the
 * date, or clicking a calendar day, emits dayChosen. The approval path runs button, then password,
 * then choice panel, then applyApproval(), which calls the Approval callbacks and refreshes the
 * caption through showApproval(). requestReason() shows the reason box and keeps a callback that
 * runs once Enter is pressed on non-blank text.
 */
#include "books/day_sheet_widgets.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/database.h"
#include "ui/entry_keys.h"
#include "ui/password_panel.h"
#include "ui/prompter.h"

namespace mixdesk {

namespace {
// applyApproval() decides the new state by comparing the choice's text with kApprovedText, so the
// combo items must keep exactly these texts.
const char* kApprovedText = "결재";
const char* kOpenText = "미결";
}  // namespace

// Parented to the screen, so this object and the widgets built here live as long as the screen
// does.
DaySheet::DaySheet(Database& db, Prompter& prompter, QWidget* screen, Approval approval)
    : QObject(screen),
      db_(db),
      prompter_(prompter),
      screen_(screen),
      approval_(std::move(approval)) {
    dateLine_ = new QWidget(screen);
    dateLine_->setObjectName("date_line");
    auto* line = new QHBoxLayout(dateLine_);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QStringLiteral("일  자"), dateLine_));
    date_ = new QDateEdit(QDate::currentDate(), dateLine_);
    date_->setObjectName("hy01");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    line->addWidget(date_);
    // Typing a date loads nothing until Enter is pressed; Enter reloads the same day each time it
    // is pressed.
    setEnterAction(date_, [this]() {
        emit dayChosen(day());
        return EnterOutcome::Stay;
    });
    // A date picked in the calendar loads at once; typing waits for Enter.
    connect(
        date_->calendarWidget(), &QCalendarWidget::clicked, this,
        [this]() { emit dayChosen(day()); }, Qt::QueuedConnection);

    // Stays hidden until requestReason() shows it.
    reasonBox_ = new QFrame(dateLine_);
    reasonBox_->setObjectName("job_pan");
    reasonBox_->setFrameShape(QFrame::Panel);
    auto* rl = new QHBoxLayout(reasonBox_);
    rl->setContentsMargins(4, 2, 4, 2);
    rl->addWidget(new QLabel(QStringLiteral("이유"), reasonBox_));
    reasonEdit_ = new QLineEdit(reasonBox_);
    reasonEdit_->setObjectName("edt_job");
    reasonEdit_->setMaxLength(40);
    rl->addWidget(reasonEdit_);
    reasonBox_->hide();
    line->addWidget(reasonBox_);
    line->addStretch(1);
    // A blank reason keeps the box open. The callback is moved out of afterReason_ before it runs,
    // so a callback that calls requestReason() can install the next one.
    setEnterAction(reasonEdit_, [this]() {
        if (reasonEdit_->text().trimmed().isEmpty()) return EnterOutcome::Stay;
        reasonBox_->hide();
        if (auto then = std::move(afterReason_)) then(reasonEdit_->text().trimmed());
        return EnterOutcome::Stay;
    });

    approvalBox_ = new QWidget(screen);
    approvalBox_->setObjectName("approval_box");
    auto* al = new QHBoxLayout(approvalBox_);
    al->setContentsMargins(0, 0, 0, 0);
    // The caption starts as the open text; showApproval() rewrites it from the stored state.
    okButton_ = new QPushButton(QString::fromUtf8(kOpenText) + "(&G)", approvalBox_);
    okButton_->setObjectName("ok_btn");
    // Not auto-default, so Enter in other fields of the screen does not press it.
    okButton_->setAutoDefault(false);
    okButton_->setMinimumSize(60, 40);
    al->addWidget(okButton_);
    okPanel_ = new QFrame(approvalBox_);
    okPanel_->setObjectName("ok_pan");
    auto* ol = new QHBoxLayout(okPanel_);
    ol->setContentsMargins(2, 2, 2, 2);
    okChoice_ = new QComboBox(okPanel_);
    okChoice_->setObjectName("com_okno");
    okChoice_->addItems({QString::fromUtf8(kOpenText), QString::fromUtf8(kApprovedText)});
    ol->addWidget(okChoice_);
    auto* okApply = new QPushButton(QStringLiteral("OK"), okPanel_);
    okApply->setObjectName("btn_ok");
    okApply->setAutoDefault(false);
    ol->addWidget(okApply);
    // Shown only after the '111' password is accepted.
    okPanel_->hide();
    al->addWidget(okPanel_);
    approvalPassword_ = new PasswordPanel(db_, prompter_, approvalBox_, QStringLiteral("111"));
    approvalPassword_->setObjectName("pass_pan1");
    approvalPassword_->edit()->setObjectName("pass1_edit");
    al->addWidget(approvalPassword_);
    connect(okButton_, &QPushButton::clicked, this, [this]() { approvalClicked(); });
    connect(okApply, &QPushButton::clicked, this, [this]() { applyApproval(); });

    history_ = new QTableView(screen);
    history_->setObjectName("gridhord1");
    historyModel_ = new QStandardItemModel(history_);
    history_->setModel(historyModel_);
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->setSelectionBehavior(QAbstractItemView::SelectRows);
    history_->verticalHeader()->hide();
}

// dayFooter may be null. Tab changes are forwarded as pageChanged.
QTabWidget* DaySheet::pages(QWidget* dayGrid, QWidget* dayFooter, const QString& dayCaption,
                            const QString& historyCaption) {
    auto* tabs = new QTabWidget(screen_);
    tabs->setObjectName("PageControl1");
    auto* first = new QWidget(tabs);
    auto* fl = new QVBoxLayout(first);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(dayGrid, 1);
    if (dayFooter) fl->addWidget(dayFooter);
    tabs->addTab(first, dayCaption);
    tabs->addTab(history_, historyCaption);
    connect(tabs, &QTabWidget::currentChanged, this, &DaySheet::pageChanged);
    return tabs;
}

// Column c of the view is matched by position to columns[c]: columns missing from `shown` are
// hidden, and those in `names` stretch while the rest fit their contents.
void DaySheet::fitDayList(QTableView* list, QWidget* detail, const QStringList& columns,
                          const QStringList& shown, const QStringList& names) {
    QHeaderView* header = list->horizontalHeader();
    header->setStretchLastSection(false);
    for (int c = 0; c < columns.size(); ++c) {
        list->setColumnHidden(c, !shown.contains(columns[c]));
        header->setSectionResizeMode(
            c, names.contains(columns[c]) ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    detail->setMaximumWidth(380);
    screen_->resize(1240, 860);
}

QString DaySheet::day() const {
    return date_->date().toString("yyyy-MM-dd");
}

void DaySheet::setDay(const QString& day) {
    date_->setDate(QDate::fromString(day, "yyyy-MM-dd"));
}

void DaySheet::requestReason(bool clear, std::function<void(const QString&)> then) {
    if (clear) reasonEdit_->clear();
    afterReason_ = std::move(then);
    reasonBox_->show();
    reasonEdit_->setFocus(Qt::OtherFocusReason);
}

QString DaySheet::reason() const {
    return reasonEdit_->text().trimmed();
}

// Without an approved callback, the day always shows as open.
void DaySheet::showApproval() {
    approved_ = approval_.approved && approval_.approved(day());
    const QString text = QString::fromUtf8(approved_ ? kApprovedText : kOpenText);
    // Alt+G opens the approval, whichever state the caption shows.
    okButton_->setText(text + "(&G)");
    okChoice_->setCurrentText(text);
}

// The choice panel is hidden first, so it appears again only after a fresh password entry.
void DaySheet::approvalClicked() {
    okPanel_->hide();
    approvalPassword_->request([this]() {
        okPanel_->show();
        okChoice_->setFocus(Qt::OtherFocusReason);
    });
}

// A database error is shown to the user; other exceptions pass on. Either way, the caption is then
// re-read through showApproval(), so it reflects what is stored rather than what was chosen.
void DaySheet::applyApproval() {
    const bool approve = okChoice_->currentText() == QString::fromUtf8(kApprovedText);
    try {
        if (approval_.setApproved) approval_.setApproved(day(), approve);
    } catch (const DbError& e) {
        prompter_.error(e.userMessage());
    }
    okPanel_->hide();
    showApproval();
}

// clear() also drops the old headings. A row with no entry in `marked` is drawn white; marked rows
// are drawn yellow.
void DaySheet::setHistory(const QStringList& headings, const std::vector<QStringList>& rows,
                          const std::vector<bool>& marked) {
    historyModel_->clear();
    historyModel_->setHorizontalHeaderLabels(headings);
    for (size_t r = 0; r < rows.size(); ++r) {
        QList<QStandardItem*> items;
        for (const QString& text : rows[r]) {
            auto* item = new QStandardItem(text);
            item->setBackground(r < marked.size() && marked[r] ? QColor(Qt::yellow)
                                                               : QColor(Qt::white));
            items << item;
        }
        historyModel_->appendRow(items);
    }
}

}  // namespace mixdesk
