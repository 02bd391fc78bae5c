#pragma once

#include <QDialog>

#include "ui/screen_registry.h"

class QDateEdit;

namespace mixdesk {

// The salesperson hand-over `Tghyun_job_f` ("거래처.현장 담당자 변경작업"), opened from the
// salesperson screen: the sites of one salesperson go to another from a date.
class HandOverDialog : public QDialog {
    Q_OBJECT
public:
    explicit HandOverDialog(ScreenContext& context);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void change();

    ScreenContext context_;
    QDateEdit* date_ = nullptr;
};

}  // namespace mixdesk
