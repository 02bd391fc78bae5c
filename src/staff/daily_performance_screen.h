#pragma once

#include <QDialog>
#include <optional>

#include "report/document.h"
#include "staff/daily_performance.h"
#include "ui/screen_registry.h"

class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace mixdesk {

// `Tilyoungupsiljec_f` (menu "일일영업실적현황"): the sales, receipts and receivables of a
// chosen day by sector. Choosing a date in the calendar computes; the screen writes nothing.
class DailyPerformanceScreen : public QDialog {
    Q_OBJECT
public:
    explicit DailyPerformanceScreen(ScreenContext& context);

    // Computes the figures of `date` ('yyyy-mm-dd') and shows them.
    void compute(const QString& date);
    const DailyPerformance& figures() const { return figures_; }
    // The printout of the figures on the screen (zeros before a date was chosen).
    report::ReportDocument printDocument() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFigures(const DailyPerformance& f);

    ScreenContext context_;
    DailyPerformanceService service_;
    QDateEdit* date_;
    QTableWidget* sales_[3];  // 관수, 민수, 합계
    QTableWidget* govReceipts_;
    QTableWidget* priReceipts_;
    QTableWidget* allReceipts_;
    QLineEdit* govMisu_;
    QLineEdit* priMisu_;
    QLineEdit* allMisu_;
    DailyPerformance figures_;
    QString chosenDate_;  // empty until a date was chosen
};

}  // namespace mixdesk
