#pragma once

#include <QSpinBox>

namespace mixdesk {

// A month field 1-12 that always shows two digits, also after a spin click.
class MonthSpin : public QSpinBox {
public:
    explicit MonthSpin(QWidget* parent = nullptr) : QSpinBox(parent) { setRange(1, 12); }

protected:
    QString textFromValue(int value) const override {
        return QString("%1").arg(value, 2, 10, QChar('0'));
    }
};

}  // namespace mixdesk
