#pragma once

#include <QString>

namespace mixdesk {

class Database;

// The process-wide values every screen and report reads. One instance, passed in.
struct Session {
    static constexpr const char* kLevelP = "P";
    static constexpr const char* kLevelQ = "Q";
    static constexpr const char* kLevelR = "R";

    QString cur_saup;
    QString cur_saup_name;
    QString cur_japum;
    QString login_user;
    QString login_level;
    int report_kind = 0;
    int book_kind = 0;
    int iso_doc_code = 0;
    QString first_misu_date;  // 'yyyy-mm' of the initial balances, empty when none
    bool statement_site_column = false;
    QString move_from_date;
    QString move_to_date;

    // Reads the business place (first row of enrol) and the initial-balance month.
    void loadFromDatabase(Database& db);
};

}  // namespace mixdesk
