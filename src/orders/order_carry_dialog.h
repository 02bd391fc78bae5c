#pragma once

#include <QDialog>

#include "ui/screen_registry.h"

namespace mixdesk {

class ClassPriceRow;

// The transport prices of one order per truck cost class (cont_carry), from the order screen's
// "운반단가" button: saved after "갱신하겠습니까?", replacing the order's rows.
class OrderCarryDialog : public QDialog {
    Q_OBJECT
public:
    OrderCarryDialog(ScreenContext& context, const QString& ilja, const QString& seq);
    // True when saved.
    bool save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenContext context_;
    QString ilja_, seq_;
    ClassPriceRow* grid_;
};

}  // namespace mixdesk
