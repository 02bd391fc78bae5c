#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace mixdesk {

class Database;

// One row of carry: the amount paid for a load to a site at this distance.
struct DistancePrice {
    QString code;        // distance in km, a plain whole number ("5", never "05")
    qint64 dis_kum = 0;  // won per load
};

// The price list by distance. Distances are stored as plain whole numbers so that an order's
// distance always finds its row, and listed in numeric order.
class DistancePriceService {
public:
    static constexpr const char* kEnterCode = "코드를 입력하시오";
    static constexpr const char* kCodeTaken = "이미 코드가 존재합니다.";
    static constexpr const char* kEmpty = "데이타를 모두 입력하시오.";
    static constexpr const char* kDuplicate = "코드가 이미 존재합니다.\r 다시 입력하시오.";
    static constexpr const char* kBadDistance = "거리는 숫자로 입력하시오.";
    static constexpr const char* kBadPrice = "단가는 숫자로 입력하시오.";
    static constexpr const char* kWholePrice = "단가는 원 단위로 입력하시오.";

    explicit DistancePriceService(Database& db) : db_(db) {}

    // "05" -> "5", "0" -> "0"; nullopt for anything but digits, empty for an empty text.
    static std::optional<QString> normaliseDistance(const QString& typed);
    // A typed amount in won ("12,000" allowed): the price, or the refusal (kBadPrice when it is
    // empty or not a number, kWholePrice for a fraction of a won).
    struct Price {
        qint64 won = 0;
        QString refusal;
    };
    static Price parsePrice(const QString& typed);

    // Every row, nearest distance first.
    std::vector<DistancePrice> list();
    bool exists(const QString& distance);
    // One more than the farthest distance, "1" for an empty list.
    QString proposeDistance();
    // The amount for a load at this distance; 0 when the list has no row for it.
    qint64 priceFor(qint64 distance);

    // Each returns the refusal text (a row deleted meanwhile too), or empty when saved.
    QString add(const QString& distance, const QString& price);
    QString change(const QString& distance, const QString& price);
    void remove(const QString& distance);

private:
    Database& db_;
};

}  // namespace mixdesk
