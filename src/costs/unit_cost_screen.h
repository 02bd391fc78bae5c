#pragma once

#include <QDialog>

#include "costs/cost_service.h"
#include "ui/screen_registry.h"

class QPushButton;
class QSpinBox;
class QTableWidget;

namespace mixdesk {

class TargetGrid;

// `Tsizewonga_f` ("원가계산 원자재 입력 현황"): a year of monthly material unit costs with
// the month's labour and overhead, edited in the grid and saved a month at a time.
class UnitCostScreen : public QDialog {
    Q_OBJECT
public:
    explicit UnitCostScreen(ScreenContext& context);

    TargetGrid* grid() const { return grid_; }
    // Loads the spin field's year into the grid (display mode).
    void load();
    // Saves the month of the current grid row; true when something was written.
    bool save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenContext context_;
    CostService service_;
    QSpinBox* year_;
    TargetGrid* grid_;
    QTableWidget* groups_;
    QPushButton* save_;
    QString loadedYear_;  // the year on the grid; saves act on it only
};

}  // namespace mixdesk
