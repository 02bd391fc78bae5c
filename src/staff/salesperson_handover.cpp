/*
 * Moves every site of one salesperson to another inside one transaction. It first checks the
 * inputs and looks up both salespersons' names. It then records a history row per site with the
 * old salesperson, and rewrites the salesperson code and name in six tables.
 */
#include "staff/salesperson_handover.h"

#include <QStringList>
#include <vector>

#include "core/database.h"
#include "core/dates.h"

namespace mixdesk {

HandOverOutcome SalespersonHandOver::run(const QString& from, const QString& to,
                                         const QString& date) {
    // Checks run in this order: both codes are given, they differ, and the date is valid. Any
    // failure returns before the database is touched.
    if (from.isEmpty() || to.isEmpty()) return {"담당자를 입력하시오.", 0};
    if (from == to) return {"변경전과 변경후 담당자가 같습니다.", 0};
    if (!dates::isDay(date)) return {"변경일자를 확인하시오.", 0};
    Transaction t(db_);
    const QVariant oldName = db_.scalar("select man from youngup where code = ?", {from});
    const QVariant newName = db_.scalar("select man from youngup where code = ?", {to});
    // An invalid QVariant from scalar is treated as an unknown code.
    if (!oldName.isValid()) return {"변경전 담당자가 없습니다: " + from, 0};
    if (!newName.isValid()) return {"변경후 담당자가 없습니다: " + to, 0};
    std::vector<std::pair<QString, QString>> sites;
    {
        // All site keys are read first, and the query ends with this block before any rows are
        // inserted.
        Query q = db_.query(
            "select grcd, code from r_hyunjang where man_code = ? order by grcd, code", {from});
        while (q.next()) sites.emplace_back(q.text(0), q.text(1));
    }
    for (const auto& [grcd, code] : sites)
        db_.insert("hyun_status", {{"saup", "AA"},
                                   {"ilja", date},
                                   {"grcd", grcd},
                                   {"code", code},
                                   {"man_code", from},
                                   {"man_name", oldName}});
    // Each table's rows with the old code get the new name and code.
    for (const char* table :
         {"r_hyunjang", "r_mast", "tax_mast", "jo_mast", "r_ipkum", "tax_ipkum"})
        db_.exec(QString("update %1 set man_name = ?, man_code = ? where man_code = ?").arg(table),
                 {newName, to, from});
    t.commit();
    // The count is the number of r_hyunjang sites only, which equals the number of history rows
    // written.
    return {{}, int(sites.size())};
}

}  // namespace mixdesk
