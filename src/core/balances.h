#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace mixdesk {

class Database;
struct Session;

namespace balances {

// The books that carry receivables: the sales book (r_mast, r_ipkum, makam) and the tax-invoice
// book (tax_mast, tax_ipkum, tax_makam). Both open from the same initial balances (r_misu).
enum class Book { Sales, Tax };
// The tables of a book: its sales lines, receipts and year-end closing rows.
struct BookTables {
    const char* sales;
    const char* receipts;
    const char* closing;
};
BookTables tablesOf(Book book);

// Receipts and closing rows of a customer whose sites are carried together (site misu 'G')
// live on its site "000": no balance ever reads them on a 'G' site, so such a site is refused.
inline constexpr const char* kMergedSite =
    "거래처 통합관리 현장입니다. 입금과 마감은 현장 \"000\"(현장통합)으로 하십시오.";
inline bool isMergedSite(const QString& misu) {
    return misu == "G";
}

// The book flag of the screens: 0 the sales book, any other value the tax-invoice book.
inline Book bookFromKind(int bookKind) {
    return bookKind == 0 ? Book::Sales : Book::Tax;
}

// Which movements of the period's year a balance counts.
enum class Span {
    BeforeDay,     // ilja < day
    ThroughDay,    // ilja <= day
    BeforeMonth,   // ul < month
    ThroughMonth,  // ul <= month
    CarriedIn,     // the balance at the end of the year before
};

// A period: the span and its text, 'yyyy-mm-dd' for days, 'yyyy-mm' for months, a text that
// begins with the year for CarriedIn. Texts are compared as text, as they are stored.
struct Period {
    Span span = Span::ThroughDay;
    QString text;
};

struct SiteBalance {
    QString grcd;
    QString code;
    qint64 misu = 0;  // whole won; positive a receivable, negative an advance received
    bool operator==(const SiteBalance&) const = default;
};

// Receivables of sites, from the initial balances, the year-end closing rows and the year's
// sales and receipts:
//   opening of year Y = 0 before the initial-balance year F; in F the site's r_misu row, counted
//   only from the initial month on; after F the 'Y-1 -13' closing row (0 when missing);
//   balance = R(opening + sum of hap - sum of hyun + au + gi + hal + dea), lee never counting.
// Site '000' counts the customer's sales lines marked misu 'G' and the receipts booked on '000'.
class Balances {
public:
    // firstMisuDate is the month 'yyyy-mm' of the initial balances (empty when there are none).
    Balances(Database& db, QString firstMisuDate);
    Balances(Database& db, const Session& session);
    ~Balances();
    Balances(const Balances&) = delete;
    Balances& operator=(const Balances&) = delete;

    qint64 misu_before_day(const QString& grcd, const QString& code, const QString& day,
                           Book book) const;
    qint64 misu_through_day(const QString& grcd, const QString& code, const QString& day,
                            Book book) const;
    qint64 misu_before_month(const QString& grcd, const QString& code, const QString& month,
                             Book book) const;
    qint64 misu_through_month(const QString& grcd, const QString& code, const QString& month,
                              Book book) const;
    // The balance at the end of year Y - 1 (Y = the first four characters): the misu of the
    // 'Y-1 -13' closing row when it exists, else the balance through month 'Y-1 -12'; 0 for
    // years up to the initial-balance year.
    qint64 misu_carried_in(const QString& grcd, const QString& code, const QString& year,
                           Book book) const;

    // One site at any period: one statement, served by the indexes.
    qint64 site(const QString& grcd, const QString& code, const Period& period, Book book) const;

    // Every site row of r_hyunjang whose misu is not 'G' ('000' rows included), ordered by grcd
    // and code, each with exactly the balance that site() gives, from a few grouped queries.
    std::vector<SiteBalance> allSites(const Period& period, Book book) const;

private:
    struct Statements;
    // Runs one of the one-site statements, prepared once per object: a single round trip.
    std::vector<QVariant> row(const QString& sql, const QVariantList& params) const;

    Database& db_;
    QString firstMisuDate_;
    std::unique_ptr<Statements> statements_;
};

// The balance of one site in a list from allSites(), by binary search; empty when not listed.
std::optional<qint64> findSite(const std::vector<SiteBalance>& list, const QString& grcd,
                               const QString& code);

}  // namespace balances
}  // namespace mixdesk
