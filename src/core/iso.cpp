/*
 * Reads and writes the iso table of form numbers: iso_number looks up one document's number for
 * printouts, and IsoRepository lists, checks, saves and deletes rows for the screen.
 */
#include "core/iso.h"

#include "core/database.h"

namespace mixdesk {

QString iso_number(Database& db, int code) {
    // The code is bound as its decimal text, so 7 matches a row stored as 7 but not 07; only the
    // first row's num is returned.
    Query q = db.query("select num from iso where code = ? order by code", {QString::number(code)});
    return q.next() ? q.text(0) : QString();
}

std::vector<IsoRow> IsoRepository::all() {
    std::vector<IsoRow> rows;
    Query q = db_.query("select code, name, num from iso order by code");
    while (q.next()) rows.push_back({q.text(0), q.text(1), q.text(2)});
    return rows;
}

bool IsoRepository::exists(const QString& code) {
    return db_.exists("select 1 from iso where code = ?", {code});
}

void IsoRepository::save(const IsoRow& row, const QString& originalCode) {
    const RowValues values = {{"code", row.code}, {"name", row.name}, {"num", row.num}};
    if (originalCode.isEmpty())
        db_.insert("iso", values);
    else
        db_.update("iso", values, "code = ?", {originalCode});
}

void IsoRepository::remove(const QString& code) {
    db_.exec("delete from iso where code = ?", {code});
}

}  // namespace mixdesk
