#pragma once

#include <QDialog>

#include "staff/target_service.h"
#include "ui/screen_registry.h"

class QSpinBox;

namespace mixdesk {

class TargetGrid;

// `Tcust_yejung_f` (menu "사업장 목표 등록"): the business place's monthly targets, public
// sector (관수) over private sector (민수), beside the actuals. Two grid rows per month.
class PlanScreen : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kClickSave = "저장버튼을 클릭하세요....";

    explicit PlanScreen(ScreenContext& context);

    TargetGrid* grid() const { return grid_; }
    void load();
    // Saves both classes of the month of the current row.
    bool save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenContext context_;
    TargetService service_;
    QSpinBox* year_;
    TargetGrid* grid_;
    QString loadedYear_;
};

}  // namespace mixdesk
