#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace mixdesk {

class Database;

// The kinds of the shared code lookup; the numbers are the ones the screens pass.
namespace lookup_kind {
inline constexpr int Customer = 1;          // customer
inline constexpr int PublicCustomer = 11;   // public-sector customers (K, L)
inline constexpr int Site = 2;              // sites of one customer
inline constexpr int ReceivableSite = 12;   // sites of one customer that carry a receivable
inline constexpr int Product = 3;           // products (gubun 0)
inline constexpr int ContractProduct = 13;  // products of one site's contract lines
inline constexpr int KsProduct = 7;         // KS-certified products, always by name
inline constexpr int Company = 5;           // transport companies
inline constexpr int Salesperson = 8;       // salespersons
}  // namespace lookup_kind

// A LIKE pattern finding `text` anywhere, with % _ and ! taken literally; use it with
// likeEscape after the parameter: "name like ?" + likeEscape, on SQLite and PostgreSQL alike.
QString likeContaining(const QString& text);
inline constexpr const char* likeEscape = " escape '!' ";

// What a screen asks: the kind, the typed text and the context of the kind.
struct LookupRequest {
    int kind = lookup_kind::Customer;
    QString text;      // typed code or name fragment
    QString customer;  // kinds 2, 12, 13: customer code
    QString site;      // kind 13: site code
};

// The answer of a lookup, as a value. `found` is false when the user left the popup with Esc:
// then `code` is the typed text and the caller keeps its name field as it was.
struct LookupResult {
    bool found = false;
    QString code;
    QString name;
    QString val3;
    QString val4;
    QString val5;
    double kwan_danga = 0;
    double sa_danga = 0;
    // Every column of the chosen row by lower-case name (e.g. "rank", "julsa" of a customer).
    QHash<QString, QVariant> row;
};

// Rows of a lookup query, column names in lower case.
struct LookupRows {
    QStringList fields;
    std::vector<std::vector<QVariant>> rows;

    int size() const { return int(rows.size()); }
    int fieldIndex(const QString& field) const { return fields.indexOf(field.toLower()); }
    QVariant value(int row, const QString& field) const;
};

// One popup column: its title and the field it shows.
struct LookupColumn {
    QString title;
    QString field;
};

// What the first query of a lookup gave: a single hit, or the list the popup must show.
struct LookupOutcome {
    bool single = false;
    LookupResult result;  // filled when single
    bool nameSearch = false;
    LookupRows rows;                    // the popup's list when not single
    std::vector<LookupColumn> columns;  // the popup's columns
    QString caption;                    // the popup's caption
};

// The queries of the code lookup, headless. Typed text is data: quotes, % and _ are literal.
class LookupService {
public:
    explicit LookupService(Database& db) : db_(db) {}

    // The text is a name fragment when its first character is neither 0-9 nor A-Z, or when it
    // is longer than two characters with '-' third. Empty text is a code search.
    static bool isNameSearch(const QString& text);
    static QString caption(int kind);

    // Runs the kind's search; a single row is answered at once, otherwise the popup's list is
    // prepared (the full list after a code search, the search's own rows after a name search).
    LookupOutcome find(const LookupRequest& request);
    // The list re-sorted by a column title; empty when the kind does not re-sort.
    LookupRows resorted(const LookupRequest& request, const QString& field);
    // Copies the accepted row of the popup into a result (prices as stored).
    static LookupResult accept(int kind, const LookupRows& rows, int row);

private:
    LookupRows run(const QString& sql, const QVariantList& params);
    Database& db_;
};

}  // namespace mixdesk
