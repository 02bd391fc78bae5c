#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace mixdesk {
class Database;
struct Session;
}  // namespace mixdesk

namespace mixdesk::aging {

// Kind 1 lists the sites by customer, kind 2 groups them by salesperson (report_kind).
enum class AgingKind { ByCustomer = 1, BySalesperson = 2 };

struct AgingRequest {
    AgingKind kind = AgingKind::ByCustomer;
    QString month;  // 'yyyy-mm', the newest of the five months
    QString level;  // the data level, P, Q or R
    // Kind 1: sites whose grcode lies between the two customer-and-site codes.
    bool siteRange = false;
    QString fromCustomer, fromSite, toCustomer, toSite;
    // Kind 2: salespersons whose code lies between the two codes.
    bool salespersonRange = false;
    QString fromSalesperson, toSalesperson;
};

// A value the aging did not set counts 0 and prints empty.
using Amount = std::optional<qint64>;

// One site; index 0 of the arrays is the chosen month M1, index 4 the oldest bucket M5.
struct AgingRow {
    QString grcd, grcd_name, code, code_name;
    QString man;  // the site's salesperson name
    QString kawn_sa;
    QString salesperson_code, salesperson;  // kind 2: the salesperson the site is listed under
    qint64 ipkum = 0;                       // receipts of M4 ... M1
    std::array<Amount, 5> ul, misuul, sunsuul, dsp;
    QString lastdate;  // the site's latest sale over all time
};

struct AgingList {
    std::array<QString, 5> months;  // M1 ... M5, 'yyyy-mm'
    std::vector<AgingRow> rows;     // only sites whose balance at the end of M1 is not 0
    int salespersons = 0;           // kind 2: salespersons read
    int sites = 0;                  // sites read
};

// The five months ending with `month` ('yyyy-mm'), newest first.
std::array<QString, 5> agingMonths(const QString& month);

// What the aging of one site starts from, in whole won.
struct SiteMovements {
    qint64 balanceM5 = 0;           // receivable through the end of M5
    qint64 balanceF = 0;            // receivable through the end of F, when F is one of M4 ... M1
    qint64 receipts = 0;            // receipts of M4 ... M1
    qint64 receiptsAfterF = 0;      // receipts of the months after F up to M1
    std::array<qint64, 4> sales{};  // sales of M1 ... M4
};

// One bucket of the aging: the running balance at its end (ul), split into what is unpaid
// (misuul) or credit carried to newer buckets (sunsuul), and the unpaid part of its own sales.
struct Bucket {
    Amount ul, misuul, sunsuul, dsp;
};
// The oldest bucket, from the balance at its end less every later receipt: a debt is unpaid, a
// credit pays the newer buckets.
Bucket openingBucket(qint64 balanceLessReceipts);
// The bucket after `older`, whose own sales are `sales`: what is left of the credit first pays
// these sales, first in, first out.
Bucket nextBucket(const Bucket& older, qint64 sales);

// The buckets of one site, oldest first: the receipts of the last four months pay the balance
// open at the end of M5, then the sales of M4, M3, M2 and M1. `firstMisuDate` F is the month of
// the initial balances: buckets before it stay empty, and the bucket of F itself starts from the
// balance through F less only the receipts after F (F's own receipts are in that balance).
void age(AgingRow& row, const std::array<QString, 5>& months, const QString& firstMisuDate,
         const SiteMovements& m);

// Builds the list from a few grouped queries over all sites, on the sales book.
AgingList buildAging(Database& db, const Session& session, const AgingRequest& request);

}  // namespace mixdesk::aging
