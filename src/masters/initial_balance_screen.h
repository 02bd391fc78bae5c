/*
 * Declares the initial-balance dialog. It holds its own copy of the screen context, a service
 * built on that context's database, the rows last listed and the panel widgets. rows_ keeps the
 * same order as the grid, so a grid row index picks its entry.
 */
#pragma once

#include <QDialog>

#include "masters/initial_balance_service.h"
#include "ui/number_input.h"
#include "ui/screen_registry.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mixdesk {

// The initial balances `TMISU_F` (menu "초기잔액", and "초기잔액" of the site screen).
class InitialBalanceScreen : public QDialog {
    Q_OBJECT
public:
    explicit InitialBalanceScreen(ScreenContext& context);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void reload();
    void clearFields();
    void copyRow(int row);
    void save();
    void removeCurrent();

    ScreenContext context_;
    InitialBalanceService service_;
    std::vector<InitialBalance> rows_;
    QTableWidget* grid_ = nullptr;
    QLineEdit *grcd_, *grcdName_, *code_, *siteName_, *month_;
    NumberField amount_;
    QPushButton *newbtn_, *edtbtn_, *delbtn_, *savbtn_, *canbtn_, *clsbtn_;
    bool activated_ = false;
};

}  // namespace mixdesk
