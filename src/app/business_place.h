#pragma once

#include <QString>
#include <array>

namespace mixdesk {

class Database;

// The one row of enrol, columns in the order of the business place screen's fields. The last
// three are the contact an electronic tax invoice names.
struct BusinessPlace {
    static constexpr std::array<const char*, 15> kColumns = {
        "saup",    "name", "daepyo", "uptae", "jongmok", "saupja", "gaeyak", "post",
        "address", "tel",  "fax",    "japum", "dept",    "person", "email"};
    std::array<QString, 15> values;

    QString& saup() { return values[0]; }
    QString& name() { return values[1]; }
};

// The first row of enrol; all empty when there is none.
BusinessPlace loadBusinessPlace(Database& db);
// Replaces the whole table with this row in one transaction: a failed insert keeps the old row.
void saveBusinessPlace(Database& db, const BusinessPlace& place);

// What the first start of an empty database asks for.
struct FirstRun {
    QString saup, saupName;
    QString userCode, userName, userPassword;
    QString supervisorPassword;  // row '610'
    QString approvalPassword;    // row '111'
};

inline constexpr const char* kSupervisorCode = "610";
inline constexpr const char* kApprovalCode = "111";

// True when youngup holds no row at all, so nobody could log in.
bool needsFirstRun(Database& db);
// Writes the business place and the three youngup rows (passwords hashed) in one transaction.
void applyFirstRun(Database& db, const FirstRun& input);

}  // namespace mixdesk
