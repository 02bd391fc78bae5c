#pragma once

#include <QDialog>
#include <vector>

#include "staff/target_service.h"
#include "ui/screen_registry.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace mixdesk {

class TargetGrid;

// `Tdamdang_f` (menu "담당자별목표등록"): one salesperson's twelve monthly targets of a year
// beside what was sold and collected.
class SalespersonTargetScreen : public QDialog {
    Q_OBJECT
public:
    explicit SalespersonTargetScreen(ScreenContext& context);

    TargetGrid* grid() const { return grid_; }
    // Loads the spin field's year of salesperson `man`.
    void load(const QString& man);
    // Saves the targets of the month of the current row; true when saved.
    bool save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setEditing(bool on);
    void guarded(const std::function<void()>& action);

    ScreenContext context_;
    TargetService service_;
    QSpinBox* year_;
    QLineEdit* code_;
    QLineEdit* name_;
    TargetGrid* grid_;
    QString loadedMan_;  // the salesperson and year on the grid; saves act on these only
    QString loadedYear_;
};

}  // namespace mixdesk
