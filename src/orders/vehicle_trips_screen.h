#pragma once

#include <QDialog>
#include <functional>

#include "orders/shipment_inquiry.h"
#include "ui/screen_registry.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace mixdesk {

// `TFrm_FindCar` "차량별 운행보기" (menu "차량현황"): the trips of one truck over a date range,
// optionally for a customer or site, with count, total and average load.
class VehicleTripsScreen : public QDialog {
    Q_OBJECT
public:
    enum Mode { VehicleOnly = 0, ByCustomer = 1, BySite = 2 };

    explicit VehicleTripsScreen(ScreenContext& context);
    int mode() const { return mode_; }
    // Runs the search of a mode (검    색 runs the current one).
    void find(int mode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    bool guarded(const std::function<void()>& action);

    ScreenContext context_;
    ShipmentInquiry inquiry_;
    int mode_ = VehicleOnly;
    bool activated_ = false;

    QComboBox* vehicle_ = nullptr;
    QDateEdit* first_ = nullptr;
    QDateEdit* last_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLineEdit* customer_ = nullptr;
    QLineEdit* site_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* average_ = nullptr;
};

}  // namespace mixdesk
