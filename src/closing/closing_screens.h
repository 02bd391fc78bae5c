#pragma once

#include <QDialog>

#include "closing/year_closing.h"
#include "ui/screen_registry.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace mixdesk {

// The single-account closing `Tmakam_f` ("마   감"): one customer and site ("000" for the
// combined balance) and a year; 조회 lists the account's closing rows of the year, 마감 closes it.
class AccountClosingScreen : public QDialog {
    Q_OBJECT
public:
    explicit AccountClosingScreen(ScreenContext& context);

    void find();       // 조    회
    void closeYear();  // 마    감

private:
    int year() const;
    QString customer() const;
    QString site() const;

    ScreenContext context_;
    QSpinBox* year_;
    QLineEdit* customer_;
    QLineEdit* site_;
    QLabel* customerName_;
    QLabel* siteName_;
    QStandardItemModel* model_;
    QTableView* grid_;
};

// The whole-year closing as the menu runs it: asks the year ("레미콘 연말 마감"), asks before
// replacing a closed year, shows the progress on the main window's gauge and the end.
void runYearEndClosing(ScreenContext& context, balances::Book book);

// 년마감 (Tmakam_f), 년마감(전체) (sales book) and 마감 under the tax-invoice menu (tax book).
void registerClosingScreens(ScreenRegistry& registry);

}  // namespace mixdesk
