#pragma once

#include <QDialog>
#include <vector>

#include "transport/transport_costs.h"
#include "ui/screen_registry.h"

class QDateEdit;
class QTableWidget;

namespace mixdesk {

class ClassPriceRow;

// The transport-cost closing `Tcar_carry_f` (menu "운반비 마감"): trucks paid per load on the
// left, trucks paid by the day on the right, the daily rate per cost class, and the closing.
class CarryClosingScreen : public QDialog {
    Q_OBJECT
public:
    explicit CarryClosingScreen(ScreenContext& context);

    // The lists as shown, by vehicle code.
    QStringList perLoadTrucks() const;
    QStringList dayTrucks() const;
    // Moves between the lists: the current truck, all, or the selected ones.
    void moveCurrent(bool right);
    void moveAll(bool right);
    void moveSelected(bool right);
    // "운반비 마감". Returns the result (Done when it ran); opens the list window afterwards
    // unless `showList` is false.
    transport::ClosingResult runClosing(bool showList = true);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refill();
    void showLists();
    void move(std::vector<int> rows, bool right);

    ScreenContext context_;
    transport::TransportCosts costs_;
    std::vector<transport::TruckTally> left_, right_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTableWidget* grid1_;
    QTableWidget* grid2_;
    ClassPriceRow* rates_;
};

// Registers 운반비 마감 (N51), 운반비 조회 (N98) and the printout's tour stop.
void registerTransportScreens(ScreenRegistry& registry);

}  // namespace mixdesk
