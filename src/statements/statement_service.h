#pragma once

#include <QString>
#include <vector>

namespace mixdesk {
class Database;
struct Session;
}  // namespace mixdesk

namespace mixdesk::statements {

// The three documents of the statement screen (report_kind).
enum class StatementKind { WithBalance = 1, SalesOnly = 2, Ledger = 3 };

// A block of the header: the supplier (first enrol row) or the buyer (the customer row).
struct Party {
    QString saupja, name, daepyo, address, uptae, jongmok;
};

struct StatementRequest {
    QString grcd;
    QString code;  // "000": the customer's merged sites (sales marked misu 'G')
    QString from, to;
    int bookKind = 0;           // 0 sales book, 1 tax-invoice book, 2 union book (sales only)
    bool siteColumn = false;    // the wish to print the site column (kinds 1 and 3)
    bool wholeHistory = false;  // the period labels read "처  음" and "  끝  "
};

// One printed line: a sale, or one amount of a receipt ("현 금", "어 음", ...).
struct StatementLine {
    bool receipt = false;
    QString ilja, remi_code, jaepum, standard, name;
    QString due;               // a bill line: the bill's maturity date
    double m3 = 0, danga = 0;  // sales only
    qint64 kum = 0, vatkum = 0, hap = 0;
    qint64 mast_hap = 0, ipkum_hap = 0;
    qint64 misu = 0;  // kind 3: the running balance after the line
};

// The sales-only statement's summary line per standard and unit price.
struct StandardSum {
    QString standard;
    double danga = 0;
    double m3 = 0;
    qint64 kum = 0, vatkum = 0, hap = 0;
};

struct CustomerStatement {
    StatementKind kind = StatementKind::WithBalance;
    StatementRequest request;
    Party supplier, buyer;
    QString siteName;
    bool siteColumn = false;  // whether the site column prints
    bool withheld = false;    // data level P and a customer of kind 'T': headers only
    qint64 previous = 0;      // balance before the from-date (kinds 1 and 3)
    qint64 closing = 0;       // balance through the to-date (kind 1), sum of hap (kind 2)
    std::vector<StatementLine> lines;
    std::vector<StandardSum> byStandard;  // kind 2
};

// The ledger (kind 3) of a site, or of a whole customer on "000", from the initial-balance month
// to the end, in the book of `bookKind`.
StatementRequest wholeLedger(const Session& session, const QString& grcd, const QString& code,
                             int bookKind, bool siteColumn);

// Reads the document's lines and balances; the balances are those of the balance functions.
CustomerStatement buildStatement(Database& db, const Session& session, StatementKind kind,
                                 const StatementRequest& request);

}  // namespace mixdesk::statements
