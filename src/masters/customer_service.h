#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "masters/credit_limits.h"

namespace mixdesk {

class Database;

// The result of a save or delete the user must hear about: done, refused with the exact
// message, or cancelled by the user at a question.
struct MasterOutcome {
    enum class Status { Done, Refused, Cancelled };
    Status status = Status::Done;
    QString message;
    bool clearCode = false;  // a duplicate key: only the code fields are cleared

    static MasterOutcome done() { return {}; }
    static MasterOutcome refused(const QString& text, bool clearCode = false) {
        return {Status::Refused, text, clearCode};
    }
    static MasterOutcome cancelled() { return {Status::Cancelled, {}, false}; }
    bool ok() const { return status == Status::Done; }
};

// A row another clerk deleted or changed after this one was shown: the save or delete says so
// and writes nothing, never reporting success.
inline constexpr const char* kRowGoneOnSave =
    "다른 사용자가 자료를 삭제하였습니다.\r 저장하지 않았습니다.";
inline constexpr const char* kRowGoneOnDelete = "다른 사용자가 이미 삭제한 자료입니다.";
inline constexpr const char* kRowChanged =
    "다른 사용자가 자료를 바꾸었습니다.\r 다시 조회하여 확인하시오.";

// Answers a question (OK / Cancel); the screen asks through its Prompter, the CLI says yes.
using Confirm = std::function<bool(const QString& question)>;

// One row of `customer`; classes as their letters.
struct Customer {
    QString saup, cust_set, cust_seq, grcd, name, daepyo, saupja, uptae, jongmok, post, address1,
        address2, tel, fax;
    QString kawn_sa = "S";  // K, L, S, T
    QString misu = "H";     // H per site, G carried on the site '000'
    QString vat = "V";      // V, N, X
    QString ilja, memo;
    QString post_yn = "Y";
    QString rank = "A";
    QString enable = "Y";
    QString julsa = "0";
    // Read with the row; written only when set (the supervisor's change on the screen).
    std::optional<CreditLimits> credit;
};

// The customer-level site '000' of a customer held as a whole (the `DamPAN` panel).
struct WholeCustomerSite {
    QString man_code, man_name, office_tel, ground_tel, build, memo;
    double order_nul = 100;
};

// Customers and their cascades into every table that copies a customer's name or class. Each
// save and delete is one transaction.
class CustomerService {
public:
    explicit CustomerService(Database& db) : db_(db) {}

    enum class Order { ByCode, ByName };
    std::vector<Customer> list(Order order = Order::ByCode);
    // Customers whose name contains the text (all when empty), by name. The text is data.
    std::vector<Customer> search(const QString& nameFragment);
    std::optional<Customer> find(const QString& grcd);
    std::optional<Customer> findByName(const QString& name);
    bool exists(const QString& grcd);
    std::optional<WholeCustomerSite> wholeSite(const QString& grcd);

    // The next number of a letter: "001" for the first, otherwise the highest plus one. A
    // letter whose numbers are all used gives the refusal message instead.
    struct NextNumber {
        QString number;
        QString refusal;
    };
    NextNumber nextNumber(const QString& letter);

    // Inserts a new customer (and its site '000' when held as a whole). A stored code is
    // refused with "코드가 이미 존재합니다.\r 다시 입력하시오." and clearCode set.
    MasterOutcome insert(Customer c, const WholeCustomerSite& whole);
    // Saves a changed customer with its cascades. Switching from "현장통합" to "현장별" asks
    // `confirm` first and is refused while sites still carry 'G'. A customer deleted meanwhile
    // is refused with kRowGoneOnSave.
    MasterOutcome change(const Customer& c, const WholeCustomerSite& whole, const Confirm& confirm);
    // Deletes the customer with its rows in the books, receipts, orders and sites; a customer
    // already gone is refused with kRowGoneOnDelete.
    MasterOutcome remove(const QString& grcd);

    static QString removalQuestion();

private:
    struct ChangePlan;
    ChangePlan planChange(const Customer& c);
    void insertWholeSite(const Customer& c, const WholeCustomerSite& whole);
    Database& db_;
};

// A condition "column contains ?" that keeps %, _ and quotes of the typed text literal.
QString containsCondition(Database& db, const QString& column);

// Captions of the class, receivable-mode and VAT letters, both ways ("" for unknown).
namespace customer_captions {
QString classCaption(const QString& letter);  // K "관수1", L "관수2", S "민수1", T "민수2"
QString classLetter(const QString& caption);
QString misuCaption(const QString& letter);  // H "현장별", G "현장통합"
QString misuLetter(const QString& caption);
QString vatCaption(const QString& letter);  // V "별도", N "포함", X "무시"
QString vatLetter(const QString& caption);
inline bool isPublic(const QString& classLetter) {
    return classLetter == "K" || classLetter == "L";
}
}  // namespace customer_captions

}  // namespace mixdesk
