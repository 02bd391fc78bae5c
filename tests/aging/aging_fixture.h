#pragma once

#include <QStringList>

#include "core/database.h"
#include "support/test_plant.h"

namespace mixdesk::test {

struct SiteDef {
    QString grcd, grcdName, code, name, misu, kawnSa, manCode, manName;
};

// Three customers of class S and one of class T; B001 keeps its receivable on '000' for its
// merged site 002 (marked G).
inline const SiteDef kSites[] = {
    {"A001", "가나건설", "001", "가현장", "H", "S", "001", "김담당"},
    {"A001", "가나건설", "002", "나현장", "H", "S", "002", "이담당"},
    {"B001", "다라산업", "000", "다라산업", "T", "S", "001", "김담당"},
    {"B001", "다라산업", "002", "합친현장", "G", "S", "001", "김담당"},
    {"C001", "마바상사", "001", "마현장", "H", "T", "002", "이담당"},
    {"D001", "사아공영", "001", "사현장", "H", "S", "009", "퇴직자"},
};

inline void insertSites(Database& db) {
    TestPlant plant(db);
    for (const SiteDef& s : kSites)
        plant.site({.grcd = s.grcd,
                    .code = s.code,
                    .name = s.name,
                    .grcdName = s.grcdName,
                    .grcode = s.grcd + s.code,
                    .misu = s.misu,
                    .kawnSa = s.kawnSa,
                    .manCode = s.manCode,
                    .manName = s.manName});
    for (const SiteDef& s : kSites)
        if (s.code == "001" || s.code == "000")
            plant.customer({.grcd = s.grcd, .name = s.grcdName, .kawnSa = s.kawnSa});
    for (const auto& [code, man] :
         {std::pair{"001", "김담당"}, {"002", "이담당"}, {"003", "박담당"}})
        plant.salesperson({.code = code, .man = man});
}

// Movements written as "S grcd code yyyy-mm amount [misu]" (a sale on the 15th), "R grcd code
// yyyy-mm amount" (a cash receipt on the 20th), "I grcd code amount" (initial balance) and
// "C grcd code yyyy-13 amount" (closing row).
inline void insertMovements(Database& db, const QStringList& movements, const QString& firstMonth) {
    TestPlant plant(db);
    int n = 0;
    for (const QString& m : movements) {
        const QStringList w = m.split(' ');
        const QString number = QString("%1").arg(++n, 2, 10, QChar('0'));
        if (w[0] == "S")
            plant.sale({.ilja = w[3] + "-15",
                        .seq = number,
                        .grcd = w[1],
                        .code = w[2],
                        .kum = w[4].toDouble(),
                        .vatkum = 0.0,
                        .misu = w.value(5, "H"),
                        .kawnSa = "S"});
        else if (w[0] == "R")
            plant.receipt({.ilja = w[3] + "-20",
                           .jun = number,
                           .grcd = w[1],
                           .code = w[2],
                           .hyun = w[4].toDouble()});
        else if (w[0] == "I")
            plant.initialBalance(w[1], w[2], firstMonth, w[3].toDouble());
        else
            plant.closingRow(w[1], w[2], w[3], w[4].toDouble());
    }
}

// Two salespersons' sites with movements of 2026-01 ... 2026-05, for the report tests.
inline const QStringList kReportMovements = {
    "I A001 001 1000",        "S A001 001 2026-04 500",   "R A001 001 2026-05 1200",
    "I A001 002 700",         "S A001 002 2026-05 250",   "I C001 001 400",
    "I D001 001 900",         "S B001 002 2026-03 600 G", "R B001 000 2026-05 2000",
    "S C001 001 2024-06 100",
};

}  // namespace mixdesk::test
