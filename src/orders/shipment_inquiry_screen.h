#pragma once

#include <QDialog>
#include <optional>

#include "orders/shipment_inquiry.h"
#include "ui/screen_registry.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace mixdesk {

// `TFrm_FindOandS` "출하 내역 보기" (menu "[조회] 출하현황"): the orders of a date range against
// their tickets, refreshed every minute.
class ShipmentInquiryScreen : public QDialog {
    Q_OBJECT
public:
    explicit ShipmentInquiryScreen(ScreenContext& context);
    ~ShipmentInquiryScreen() override;

    int searchMode() const { return int(filter_); }
    QTimer* refreshTimer() const { return timer_; }
    // All orders of the dates (날짜로 모두보기, and the timer). The order chosen stays chosen, with
    // its tickets, while it is listed.
    void showAll();
    // The search of the current page with the text of its drop-down.
    void search();
    // The order of a row chosen by click, arrow keys or Enter: its tickets.
    void chooseOrder(int row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QComboBox* choice(int page) const;
    void pageChosen(int page);
    void display(const ShipmentInquiry::OrderList& list);
    void showTickets(const OrderProgress& o);
    void fillChoices();
    QString from() const;
    QString to() const;
    bool guarded(const std::function<void()>& action);

    ScreenContext context_;
    ShipmentInquiry inquiry_;
    ShipmentInquiry::Filter filter_ = ShipmentInquiry::Filter::OrderNumber;
    bool activated_ = false;
    std::vector<OrderProgress> rows_;
    // The order chosen in the grid (date, number).
    std::optional<std::pair<QString, QString>> chosen_;

    QDateEdit* first_ = nullptr;
    QDateEdit* last_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLabel* information_ = nullptr;
    QLabel* selection_ = nullptr;
    QLabel* standard_ = nullptr;
    QLabel* ordered_ = nullptr;
    QLabel* shipped_ = nullptr;
    QLabel* remaining_ = nullptr;
    QTableWidget* orders_ = nullptr;
    QTableWidget* tickets_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace mixdesk
