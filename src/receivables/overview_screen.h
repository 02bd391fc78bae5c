#pragma once

#include <QDialog>

#include "receivables/overview.h"
#include "ui/screen_registry.h"

class QDateEdit;
class QLabel;
class QProgressBar;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace mixdesk {

// The receivables overview `Thyun_misukum_f` ("[[ 거래처 종합 현황 ]]"): the statistics of every
// site with a balance, rated by turnover days; 검색일자 recomputes them for the chosen date,
// "Excel 변환" saves the list as a spreadsheet, a double click opens the customer ledger.
class OverviewScreen : public QDialog {
    Q_OBJECT
public:
    explicit OverviewScreen(ScreenContext& context);

    void refresh();            // reads the latest date and the list again
    void compute();            // 검색일자: the statistics as of the date field, then refresh
    void exportSheet();        // Excel 변환
    void openLedger(int row);  // the ledger of the grid row (in the grid's current order)
    const receivables::Overview& overview() const { return overview_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void blink();

    ScreenContext context_;
    receivables::Overview overview_;
    QLabel* dateLabel_;
    QLabel* total_;
    QDateEdit* date_;
    QProgressBar* gauge_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QTimer* blinker_;
    int ticks_ = 0;
};

// 거래처 종합 현황 (N65) and the ledger window as a tour stop.
void registerReceivablesScreens(ScreenRegistry& registry);

}  // namespace mixdesk
