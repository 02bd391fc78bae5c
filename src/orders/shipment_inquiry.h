#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/money.h"

namespace mixdesk {

class Database;

// An order with its dispatch progress. Quantities (m³) are exact and summed exactly.
struct OrderProgress {
    QString ilja, seq, v_inout, v_station, remi_code, v_rule, kind, time_, memo;
    money::Exact order_m3, v_outorder, v_reorder;
    QString v_okno, hold_reason;  // "NO": held, with why when the credit check held it
};

// Sums of ordered, shipped and remaining quantities.
struct QuantityTotals {
    money::Exact ordered, shipped, remaining;
};

// One shipment ticket.
struct Ticket {
    QString o_ccode, o_fdate, o_scode, o_date, o_otime, o_carnum, o_hogi, o_count;
    money::Exact o_outorder;
};

// One trip of a truck: its ticket with the order's customer and site.
struct Trip {
    QString o_ccode, o_date, o_otime, v_inout, v_station, o_carnum;
    money::Exact o_outorder;
};

struct TripList {
    std::vector<Trip> trips;
    int count = 0;
    money::Exact total;
    money::Exact average;
};

// The office's view of the dispatching: orders of a date range against their tickets, and the
// trips of one truck. Read only. A ticket belongs to the order with ilja = o_fdate and
// seq = o_scode; typed names are compared as plain text.
class ShipmentInquiry {
public:
    // What the order list is filtered by; the numbers are the screen's search modes.
    enum class Filter { OrderNumber = 0, Customer = 1, Site = 2, Product = 3, All = 7 };

    explicit ShipmentInquiry(Database& db) : db_(db) {}

    // The distinct order numbers, customer names, site names and product codes of the dates.
    struct Choices {
        QStringList seqs, customers, sites, products;
    };
    Choices choices(const QString& from, const QString& to);

    struct OrderList {
        std::vector<OrderProgress> orders;
        QuantityTotals totals;
        QString information;  // the information line of a filtered search
    };
    // All orders of the dates (one date: by customer and site; several: by date first), or
    // those equal to the chosen value.
    OrderList orders(const QString& from, const QString& to, Filter filter,
                     const QString& value = {});
    // The tickets of one order, newest departure first.
    std::vector<Ticket> tickets(const QString& ilja, const QString& seq);
    // The standard of a product code (its current row), shown beside the product choice.
    QString productStandard(const QString& remi_code);
    static QString selectionText(const QString& seq, const QString& ilja);

    // Every truck code, in code order.
    QStringList vehicles();
    // The trips of a truck shipped between the dates; with a customer or site name beginning.
    TripList trips(const QString& vehicle, const QString& from, const QString& to,
                   const QString& customerPrefix = {}, const QString& sitePrefix = {});

private:
    Database& db_;
};

}  // namespace mixdesk
