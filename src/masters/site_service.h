#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "masters/credit_limits.h"
#include "masters/customer_service.h"

namespace mixdesk {

class Database;

// One row of `r_hyunjang` as the site screen writes it.
struct Site {
    QString saup, grcd, grcd_name, code, name, office_tel, man_code, man_name, ground_tel, memo;
    double order_nul = 100;  // contract rate in percent (fractional; stored and shown only)
    QString build, gover, gover_num, ilja, gita;
    QString misu = "H";  // H per site, G carried on '000', T the '000' row itself
    QString grcode, kawn_sa;
    // Read with the row; written only when set (the supervisor's change on the screen).
    std::optional<CreditLimits> credit;
};

// Rows the deletion of a site would remove, per table, in deletion order.
struct SiteDeletionImpact {
    std::vector<std::pair<QString, int>> rows;
    int total() const;
};

// Sites of a customer and their cascades into the books, receipts, invoices and orders. The
// customer-level row '000' belongs to the customer screen and is refused here. Each save and
// delete is one transaction.
class SiteService {
public:
    explicit SiteService(Database& db) : db_(db) {}

    enum class Order { CodeAscending, CodeDescending, ByName };
    std::vector<Site> list(const QString& grcd, Order order);
    // Sites of the customer whose name contains the text, by name.
    std::vector<Site> search(const QString& grcd, const QString& nameFragment);
    std::optional<Site> find(const QString& grcd, const QString& code);
    bool exists(const QString& grcd, const QString& code);

    // "001" for a customer without sites, otherwise the numerically highest code other than
    // '000' plus one ("9" and "010" give "011"); gaps are not reused. Past "999" the refusal
    // message is set instead.
    struct NextCode {
        QString code;
        QString refusal;
    };
    NextCode nextCode(const QString& grcd);

    // A typed site code with leading zeros to three digits ("9" -> "009"); empty when it is not
    // one to three digits.
    static std::optional<QString> padCode(const QString& typed);

    // Registers a new site, its code padded to three digits; the customer's name and class are
    // copied from `customer`.
    MasterOutcome insert(Site site);
    // Saves an edited site and rewrites its name, salesperson and grouping in every book,
    // receipt table, invoice table and the orders.
    MasterOutcome change(Site site);

    // What deleting the site would remove.
    SiteDeletionImpact deletionImpact(const QString& grcd, const QString& code);
    // Deletes the site; with rows elsewhere (any table of the impact) the two-line question is
    // asked and all of them go, otherwise "삭제하겠습니까?" and only the site row. The deletion
    // reads again in its transaction: a site gone meanwhile, or one that got rows after the
    // plain question, is refused.
    MasterOutcome remove(const QString& grcd, const QString& code, const Confirm& confirm);

private:
    MasterOutcome check(Site& site);
    Database& db_;
};

}  // namespace mixdesk
