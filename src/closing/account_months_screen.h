#pragma once

#include <QDialog>

#include "closing/account_months.h"
#include "ui/screen_registry.h"

class QLineEdit;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;

namespace mixdesk {

// "거래처별 년 판매 및 입금액 현황" (Tmastipkum_f): one account's year month by month, in the
// book of the menu entry (book_kind 0 the sales book, 1 the tax-invoice book). Read only.
class AccountMonthsScreen : public QDialog {
    Q_OBJECT
public:
    explicit AccountMonthsScreen(ScreenContext& context);

    // Computes the figures of the year, customer and site shown.
    void compute();
    // &6.취소: everything emptied, the footers 0, the focus on the year.
    void cancel();

private:
    QLineEdit* addField(const char* name, int maxLength, bool readOnly);
    void showYear(const AccountYear& year);

    ScreenContext context_;
    balances::Book book_;
    QSpinBox* year_;
    QLineEdit *grcd_, *grcdName_, *code_, *siteName_, *man_, *manName_, *carried_;
    QStandardItemModel* all_;
    QStandardItemModel* kinds_;
    QTabWidget* tabs_;
};

}  // namespace mixdesk
