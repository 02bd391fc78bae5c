#pragma once

#include <QDialog>
#include <vector>

#include "report/document.h"
#include "staff/target_service.h"
#include "ui/screen_registry.h"

class QComboBox;
class QSpinBox;

namespace mixdesk {

class TargetGrid;

// `Tdamdang_ul_f` (menu "월별 담당자 조회"): every salesperson's targets and actuals of one
// month, and its printout.
class SalespersonMonthScreen : public QDialog {
    Q_OBJECT
public:
    explicit SalespersonMonthScreen(ScreenContext& context);

    TargetGrid* grid() const { return grid_; }
    void search();
    // The printout of the month on the grid (of the chosen month before any search).
    report::ReportDocument printDocument() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString chosenMonth() const;

    ScreenContext context_;
    TargetService service_;
    QSpinBox* year_;
    QComboBox* month_;
    TargetGrid* grid_;
    QString loadedMonth_;
    std::vector<TargetLine> lines_;
};

}  // namespace mixdesk
