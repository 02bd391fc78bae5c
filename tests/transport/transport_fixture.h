/*
 * Seeds a transport test database: trucks in car_code, distance prices in carry, per-order class
 * prices in cont_carry, and orders and tickets through TestPlant. seedTransportPlant lays down the
 * trucks and prices; each test adds its own orders and tickets afterwards, and a ticket points at
 * its order by order date and sequence.
 */
#pragma once

#include <QString>

#include "core/database.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// A small plant for the transport costs: trucks of classes "A" and "B", distance prices, and
// orders of customer A001 site 001.
inline void addTruck(Database& db, const QString& code, const QString& gubun) {
    // scode is the four characters after the first three: "11-1001-1" gives "1001".
    db.insert("car_code", {{"saup", "01"},
                           {"code", code},
                           {"scode", code.mid(3, 4)},
                           {"name", "기사"},
                           {"gubun", gubun}});
}

// Every order goes to customer A001 site 001 with 100 m3 ordered; dist is the distance the closing
// prices it by.
inline void addOrder(Database& db, const QString& ilja, const QString& seq, double dist,
                     const QString& site = "현장가") {
    TestPlant(db).order({.ilja = ilja,
                         .seq = seq,
                         .grcd = "A001",
                         .code = "001",
                         .customerName = "가나건설",
                         .siteName = site,
                         .dist = dist,
                         .orderM3 = 100.0});
}

inline void addOrderPrice(Database& db, const QString& ilja, const QString& seq,
                          const QString& gubun, double danga) {
    db.insert("cont_carry", {{"ilja", ilja}, {"seq", seq}, {"gubun", gubun}, {"danga", danga}});
}

// m3 defaults to 6, so a truck's loads add up in steps of 6.
inline void addTicket(Database& db, const QString& ccode, const QString& car,
                      const QString& orderDate, const QString& orderSeq, const QString& date,
                      const QString& time, double m3 = 6.0) {
    TestPlant(db).ticket({.ccode = ccode,
                          .orderDate = orderDate,
                          .orderSeq = orderSeq,
                          .date = date,
                          .time = time,
                          .car = car,
                          .m3 = m3});
}

inline void seedTransportPlant(Database& db) {
    addTruck(db, "11-1001-1", "A");
    addTruck(db, "11-1002-1", "A");
    addTruck(db, "11-1003-1", "B");
    // Distance prices: code 10 gives 50000 and code 20 gives 65000.
    db.insert("carry", {{"code", "10"}, {"dis_kum", 50000.0}});
    db.insert("carry", {{"code", "20"}, {"dis_kum", 65000.0}});
}

}  // namespace mixdesk::test
