#include "app/business_place.h"

#include "core/database.h"
#include "core/passwords.h"

namespace mixdesk {

// The select list is built from kColumns, so values[i] always holds column kColumns[i].
BusinessPlace loadBusinessPlace(Database& db) {
    BusinessPlace p;
    QString sql = "select ";
    for (size_t i = 0; i < p.kColumns.size(); ++i) sql += QString(i ? ", " : "") + p.kColumns[i];
    // Only the first row by saup is read. When enrol is empty, every value stays empty.
    Query q = db.query(sql + " from enrol order by saup");
    if (q.next())
        for (size_t i = 0; i < p.values.size(); ++i) p.values[i] = q.text(int(i));
    return p;
}

// Delete and insert share one transaction, so a failing insert leaves the old row in place once it
// rolls back.
void saveBusinessPlace(Database& db, const BusinessPlace& place) {
    RowValues row;
    for (size_t i = 0; i < place.kColumns.size(); ++i)
        row.emplace_back(place.kColumns[i], place.values[i]);
    Transaction tx(db);
    db.exec("delete from enrol");
    db.insert("enrol", row);
    tx.commit();
}

bool needsFirstRun(Database& db) {
    // True when youngup has no row at all.
    return !db.exists("select 1 from youngup");
}

void applyFirstRun(Database& db, const FirstRun& in) {
    // The existing enrol row is loaded first, so only saup and name change and the other columns
    // keep their values.
    BusinessPlace place = loadBusinessPlace(db);
    place.saup() = in.saup;
    place.name() = in.saupName;
    // Hashing is slow on purpose; do it before the transaction holds the database.
    const QString userHash = passwords::hash(in.userPassword);
    const QString supervisorHash = passwords::hash(in.supervisorPassword);
    const QString approvalHash = passwords::hash(in.approvalPassword);
    // All three rows share the business place code and the status 정상. Only code, name and hash
    // differ.
    const auto user = [&](const QString& code, const QString& man, const QString& hashed) {
        db.insert("youngup", {{"saup", in.saup},
                              {"code", code},
                              {"man", man},
                              {"pass", hashed},
                              {"man_status", QStringLiteral("정상")}});
    };
    Transaction tx(db);
    saveBusinessPlace(db, place);
    user(in.userCode, in.userName, userHash);
    user(kSupervisorCode, QStringLiteral("관리암호"), supervisorHash);
    user(kApprovalCode, QStringLiteral("승인암호"), approvalHash);
    tx.commit();
}

}  // namespace mixdesk
