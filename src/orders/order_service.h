#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/money.h"

namespace mixdesk {

class Database;
struct Session;

// One order (a row of r_suju) with the columns the order screen writes. The running columns
// belong to the dispatching program: read here, written only at insert. Quantities (m³) and the
// unit price are exact; they become doubles only in the statement.
struct Order {
    QString ilja, seq, grcd, v_inout, code, v_station;
    QString time_ = "00:00";
    double dist = 0;  // km, stored as whole kilometres
    QString v_okno = "OK";
    QString memo, ground, remi_code, v_rule;
    money::Exact order_m3;
    money::Exact danga;
    QString vat;
    QString kind, cement, gravel, japum, con, v_hon;
    // Read back only.
    money::Exact v_outorder;
    money::Exact v_reorder;
    QString hold_reason;  // why the credit check held the order
};

// What a save or delete came to. A refusal carries the exact message for the user.
struct OrderOutcome {
    bool ok = true;
    QString seq;  // the number the order is stored under
    QString message;
    QString v_okno;  // as stored: "NO" when held
    QString hold;    // why the credit check held it; empty otherwise
    static OrderOutcome done(const QString& seq, const QString& okno = "OK",
                             const QString& hold = {}) {
        return {true, seq, {}, okno, hold};
    }
    static OrderOutcome refused(const QString& text) { return {false, {}, text, {}, {}}; }
};

// The drop-downs filled from the values in use.
enum class OrderTextList { Cement, Gravel, Japum, Con };

// What the price proposal of the order screen starts from: the customer and site shown, the
// product picked and the price in the field.
struct OrderPriceInput {
    QString grcd, code, remi_code;
    QString customerClass;    // K, L, S, T
    QString vatCaption;       // the customer's VAT setting shown: "별도", "포함", "무시"
    money::Exact rate = 100;  // the site's contract rate, percent
    QString julsa;            // "0", "1", "10", "100"
    money::Exact kwanDanga;   // the product's government price
    money::Exact saDanga;     // the product's private price
    money::Exact currentPrice;
};

struct OrderPriceProposal {
    money::Exact danga;
    bool fromLastOrder = false;  // the price of the last order of the site for the product
};

// A government order reduced to what is left of the contract.
struct QuantityCap {
    bool reduced = false;
    money::Exact quantity;
};

// An order as the order screen would fill it from codes typed in one go, with the screen's
// warnings; `error` set when a code is unknown.
struct OrderDraft {
    Order order;
    QStringList notes;  // the screen's messages: grade F, a government quantity reduced
    QString error;
};

// Orders of the day, shared with the dispatching program. Numbers are taken at save inside the
// transaction; changes never overwrite the running columns the dispatching program keeps.
class OrderService {
public:
    static constexpr const char* kRequired =
        "일자,순번,거래처코드,현장코드,규격코드,부가세구분을 등록하시오.";
    static constexpr const char* kDayFull = "이 날짜의 수주가 99건이 되어 더 등록할 수 없습니다.";
    static constexpr const char* kGone = "수주가 삭제되어 저장할 수 없습니다.";
    static constexpr const char* kNoOrder = "삭제할 수주가 없습니다.";
    static constexpr const char* kShipped = "출하된 수주는 삭제할 수 없습니다.";
    static constexpr const char* kNoCustomer = "거래처가 없습니다.";
    static constexpr const char* kNoSite = "현장이 없습니다.";
    static constexpr const char* kNoProduct = "규격이 없습니다.";
    static constexpr const char* kGradeF = "이 거래처의 등급은 F입니다.";
    static constexpr const char* kOverContract =
        "미출하금액을 초과하여 수량이 변경됩니다.\r다시 확인 하시오";

    OrderService(Database& db, const Session& session) : db_(db), session_(session) {}

    // The number the next order of the date would get ("01" for the first); empty past "99".
    QString proposedNumber(const QString& ilja);
    std::optional<Order> find(const QString& ilja, const QString& seq);
    // The orders of a date by number.
    std::vector<Order> day(const QString& ilja);
    // Distinct values of one drop-down column, sorted.
    QStringList valuesInUse(OrderTextList list);

    // Registers a new order under the next free number of its date, taken inside the
    // transaction; a clash with another clerk's order retries with the following number.
    // `o.seq` is ignored. Refused without its required fields and past "99". Insert and update
    // check the site's credit in their transaction: over a limit the order is stored "NO" with
    // the reason; within them the clerk's choice stands.
    OrderOutcome insert(Order o);
    // Changes a stored order (its date and number kept) in one statement that computes the
    // remaining quantity from the stored shipped quantity, never below 0.
    OrderOutcome update(const Order& o);
    // Deletes an order and its transport prices in one transaction; refused once anything of it
    // has shipped, and with kNoOrder when there is no such order.
    OrderOutcome remove(const QString& ilja, const QString& seq);

    // The price of the last order of this customer, site and product; empty when none.
    std::optional<money::Exact> lastPrice(const QString& grcd, const QString& code,
                                          const QString& remi_code);
    // The unit price proposed on picking a product: a non-zero last price, otherwise the
    // money rules' proposal from the list prices, contract rate and truncation unit.
    OrderPriceProposal proposePrice(const OrderPriceInput& in);
    // The order the screen would make of these codes: names, VAT letter and the new order's
    // defaults from the masters, the price proposed unless given, a government order capped at
    // what is left of its contract.
    OrderDraft draft(const QString& ilja, const QString& grcd, const QString& code,
                     const QString& remi_code, const money::Exact& m3,
                     const std::optional<money::Exact>& price);
    // The government check of the quantity: over the unshipped contract amount the quantity
    // becomes what the amount still buys, rounded half to even.
    static QuantityCap capQuantity(qint64 unshippedAmount, const money::Exact& price,
                                   const money::Exact& quantity);

    // Called with the number taken, before the insert (lets a test play the second clerk).
    std::function<void(const QString& seq)> numberTaken;

private:
    static QString missingFields(const Order& o);
    // The approval the order is stored with and why it is held, from the credit check run in
    // the caller's transaction. `stillToShip` is the order's quantity not yet shipped.
    std::pair<QString, QString> creditCheck(const Order& o, const QString& seq,
                                            const money::Exact& stillToShip);
    Database& db_;
    const Session& session_;
};

}  // namespace mixdesk
