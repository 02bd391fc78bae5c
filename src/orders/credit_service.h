#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/money.h"
#include "masters/credit_limits.h"

namespace mixdesk {

class Database;
struct Session;

namespace credit {

using Limits = CreditLimits;

// Where a site's receivable is carried and which limits apply to it.
struct Account {
    QString grcd, code;    // the site ordered for
    QString account;       // the site that carries the receivable: '000' for a merged site
    bool merged = false;   // the site's receivable is carried on the customer's '000'
    Limits own, customer;  // as stored
    Limits effective;      // the site's own, each one missing taken from the customer
    QString customerName, siteName;
};

// The oldest sale still unpaid when receipts pay the oldest sales first.
struct OldestUnpaid {
    QString date;               // empty when nothing is unpaid
    int days = 0;               // from that date to the day
    bool beforeWindow = false;  // older than the sales read: at least `days` old
};

// What a site stands at on a day: its receivable and the orders not yet shipped.
struct Exposure {
    Account account;
    QString day;
    qint64 balance = 0;     // receivable through the day, sales book
    qint64 openOrders = 0;  // other orders from the day on, still to ship, with VAT
    qint64 thisOrder = 0;   // the order being saved, still to ship, with VAT
    OldestUnpaid oldest;
    qint64 total() const { return balance + openOrders + thisOrder; }
    bool overLimit() const;
    bool overAge() const;
    bool held() const { return overLimit() || overAge(); }
    // The clerk's message: which limit and by how much; empty when within both.
    QString reason() const;
};

// The order a check is for: its site, date, value still to ship, and its own key when it is
// already stored (left out of the other open orders).
struct OrderValue {
    QString grcd, code, ilja, seq;
    qint64 value = 0;
};

// The value of a quantity at a price with VAT, by the amount rule.
qint64 valueWithVat(const QString& vat, const money::Exact& m3, const money::Exact& danga);

struct Outcome {
    bool ok = true;
    QString message;
};

// One supervisor's release of a held order.
struct Release {
    QString ilja, seq, grcd, code, released, man, reason, hold_reason;
    QString customerName, siteName;
};

// One site on the credit report.
struct RiskRow {
    Exposure exposure;
    double risk = 0;  // the larger of exposure / limit and age / maximum age
};

// Credit limits of customers and sites, the check of an order against them, the supervisor's
// release of a held order and the sites at risk.
class CreditService {
public:
    static constexpr const char* kWrongPassword = "암호가 틀렸습니다.";
    static constexpr const char* kHeld = "여신 한도를 넘어 수주를 보류(NO)로 저장하였습니다.";
    static constexpr const char* kNoReason = "해제 사유를 입력하시오.";
    static constexpr const char* kNoOrder = "해제할 수주가 없습니다.";
    static constexpr const char* kNotHeld = "보류된 수주가 아닙니다.";
    static constexpr const char* kNoCustomer = "거래처가 없습니다.";
    static constexpr const char* kNoSite = "현장이 없습니다.";
    static constexpr const char* kBadLimits = "여신한도와 경과일은 0 이상이어야 합니다.";
    // Sales read back for the age of the oldest unpaid sale; a longer maximum age reads further.
    static constexpr int kWindowDays = 366;

    CreditService(Database& db, const Session& session) : db_(db), session_(session) {}

    std::optional<Account> account(const QString& grcd, const QString& code);
    std::optional<Limits> customerLimits(const QString& grcd);
    std::optional<Limits> siteLimits(const QString& grcd, const QString& code);
    // Every customer and site row that carries a limit, by customer and site.
    std::vector<Account> limitsList();
    // The supervisor password ('610') that setting limits and releasing an order need.
    bool checkSupervisorPassword(const QString& password);
    // Sets the limits of a customer (empty code) or site; 0 is none.
    Outcome setLimits(const QString& grcd, const QString& code, const Limits& limits);

    // The exposure of the order's site on the order's date. Without any limit nothing more is
    // read. The caller's transaction holds the customer's credit lock (lockAccount).
    Exposure exposure(const OrderValue& order);
    // Serializes the credit checks of one customer until the transaction ends.
    void lockAccount(const QString& grcd);

    // Releases a held order to "OK", recording who, when and why.
    Outcome release(const QString& ilja, const QString& seq, const QString& reason);
    // Releases with their release date between the two days.
    std::vector<Release> releases(const QString& from, const QString& to);

    // Sites (the customer-level row for merged customers) at or over 80 % of their limit or with
    // receivables older than their maximum age on the day, the riskiest first.
    std::vector<RiskRow> atRisk(const QString& day);

private:
    Database& db_;
    const Session& session_;
};

}  // namespace credit
}  // namespace mixdesk
