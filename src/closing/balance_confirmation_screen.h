#pragma once

#include <QDialog>
#include <vector>

#include "closing/balance_confirmation.h"
#include "ui/screen_registry.h"

class QDateEdit;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace mixdesk {

// "잔액확인" (Tjankum_f): the sites with a balance as of a date, and the confirmation letter of
// the selected one.
class BalanceConfirmationScreen : public QDialog {
    Q_OBJECT
public:
    explicit BalanceConfirmationScreen(ScreenContext& context);

    void find();   // 검   색
    void print();  // 출   력: the letter of the current row, in the preview
    const std::vector<ConfirmationRow>& rows() const { return rows_; }

private:
    QString date() const;

    ScreenContext context_;
    QDateEdit* date_;
    QLineEdit* customer_;  // hy03
    QLineEdit* site_;      // hy05
    QStandardItemModel* model_;
    QTableView* grid_;
    std::vector<ConfirmationRow> rows_;
    QString listedDate_;  // the date of the rows listed, which the letter prints
};

}  // namespace mixdesk
