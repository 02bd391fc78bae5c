#pragma once

#include <QString>
#include <vector>

namespace mixdesk {

class Database;

// One quality-system form number of the iso table.
struct IsoRow {
    QString code;
    QString name;
    QString num;
};

// The form number that printouts show for a document code: `num` of the row whose code is the
// decimal text of `code`, empty when there is none.
QString iso_number(Database& db, int code);

// The rows of iso, for the ISO screen.
class IsoRepository {
public:
    explicit IsoRepository(Database& db) : db_(db) {}
    std::vector<IsoRow> all();
    bool exists(const QString& code);
    // Inserts when originalCode is empty, otherwise updates that row (its code may change).
    void save(const IsoRow& row, const QString& originalCode);
    void remove(const QString& code);

private:
    Database& db_;
};

}  // namespace mixdesk
