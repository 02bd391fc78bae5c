/*
 * Helpers for the staff tests. StaffBooks writes sites, sales lines and receipts into a database
 * through TestPlant, and one seq counter numbers both sales and receipts in call order.
 * staffSession gives a session on plant 01 at a chosen login level, Q by default.
 */
#pragma once

#include <QString>

#include "core/database.h"
#include "core/session.h"
#include "support/test_plant.h"

namespace mixdesk::test {

// Sites, sales lines and receipts written straight into the books, as the sales and receipt
// screens would leave them.
struct StaffBooks {
    Database& db;
    // Shared by sale and receipt; each call raises it first, so the order of calls decides the
    // numbers.
    int seq = 0;

    void site(const QString& grcd, const QString& code, const QString& kawnSa,
              const QString& misu = "H", const QString& man = "001") {
        // The site name is "현장" plus its code, and the manager name is "담당" plus the manager code.
        TestPlant(db).site({.grcd = grcd,
                            .code = code,
                            .name = "현장" + code,
                            .misu = misu,
                            .kawnSa = kawnSa,
                            .manCode = man,
                            .manName = "담당" + man});
    }
    void sale(const QString& ilja, const QString& grcd, const QString& code, const QString& kawnSa,
              double m3, qint64 hap, const QString& man = "001", const QString& table = "r_mast",
              const QString& misu = "H") {
        // The amount before tax is 10/11 of the total in integer division: 220,000 gives 200,000
        // and 9,999,999 gives 9,090,908.
        const qint64 kum = hap * 10 / 11;
        TestPlant(db).sale({.table = table,
                            .ilja = ilja,
                            .seq = QString::number(++seq % 100).rightJustified(2, '0'),
                            .grcd = grcd,
                            .code = code,
                            .m3 = m3,
                            .kum = double(kum),
                            .hap = double(hap),
                            .vat = "V",
                            .misu = misu,
                            .kawnSa = kawnSa,
                            .manCode = man,
                            .manName = "담당" + man});
    }
    struct Kinds {
        // The six kinds of receipt in whole won, passed on as doubles.
        qint64 hyun = 0, au = 0, gi = 0, hal = 0, dea = 0, lee = 0;
    };
    // A receipt as the receipts screen leaves it: every kind written, no hap_kum.
    void receipt(const QString& ilja, const QString& grcd, const QString& code,
                 const QString& kawnSa, Kinds k, const QString& man = "001",
                 const QString& table = "r_ipkum") {
        TestPlant(db).receipt({.table = table,
                               .ilja = ilja,
                               .jun = QString::number(++seq % 1000).rightJustified(3, '0'),
                               .grcd = grcd,
                               .code = code,
                               .hyun = double(k.hyun),
                               .au = double(k.au),
                               .gi = double(k.gi),
                               .hal = double(k.hal),
                               .dea = double(k.dea),
                               .lee = double(k.lee),
                               .kawnSa = kawnSa,
                               .manCode = man,
                               .manName = "담당" + man,
                               .more = {{"hap_kum", QVariant()}}});  // left unset
    }
};

// Only the plant, its name and the level are set; book_kind keeps its default.
inline Session staffSession(const QString& level = Session::kLevelQ) {
    Session s;
    s.cur_saup = "01";
    s.cur_saup_name = "한빛레미콘";
    s.login_level = level;
    return s;
}

}  // namespace mixdesk::test
