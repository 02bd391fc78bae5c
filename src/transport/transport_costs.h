#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/money.h"

namespace mixdesk {

class Database;

namespace transport {

// A truck with tickets in a period: the left list of the closing screen.
struct TruckTally {
    QString car;  // o_carnum
    int count = 0;
    money::Exact m3;
};

// One line of the transport-cost list: a carprice row, or a subtotal ("합계") or total
// ("총 합 계") line carrying its label in `label`.
struct CarryRow {
    enum Kind { Row, Subtotal, Total };
    Kind kind = Row;
    QString label;
    QString ilja, seq, car_num, car_num_1, grcd, grcd_name, code, code_name;
    money::Exact ton;
    qint64 ton_dist = 0;
    qint64 ton_danga = 0;
    qint64 cont = 0;
    QString cont_dist;
    qint64 cont_danga = 0;
    qint64 ildang = 0;
    qint64 il_danga = 0;
    qint64 add_kum = 0;
    qint64 carry_kum = 0;

    bool isSummary() const { return kind != Row; }
};

// A load that the closing priced 0 because a price is missing.
struct ZeroLoad {
    QString car, date, orderDate, orderSeq, reason;
};

struct DayTruck {
    QString car;
    std::optional<qint64> rate;  // none: no rate for the truck's class
};

struct ClosingRequest {
    QString from, to;
    QStringList perLoad;          // trucks paid per load, in list order
    std::vector<DayTruck> byDay;  // trucks paid by the day, in list order
    bool replace = false;         // the period's rows may be replaced
    // Called after each ticket (done, total); may throw to abandon the closing.
    std::function<void(int, int)> progress;
};

struct ClosingResult {
    enum Status { Done, NeedsReplace, Refused };
    Status status = Done;
    QString message;  // the question or the refusal
    int written = 0;
    std::vector<CarryRow> list;  // rows with their "합계" and "총 합 계" lines
    std::vector<ZeroLoad> zeroLoads;
};

inline const QString kReplaceQuestion = QStringLiteral("갱신하시겠습니까?");
inline const QString kSubtotal = QStringLiteral("합계");
inline const QString kTotal = QStringLiteral("총 합 계");

// The characters 4 to 7 of a vehicle code "00-0000-0": its four middle digits.
QString shortCarNumber(const QString& car);

// One daily rate spread over n loads: the rounded share, the first load taking the remainder.
std::vector<qint64> dailyShares(qint64 rate, int loads);

// The transport-cost closing and the list of its rows (table carprice).
class TransportCosts {
public:
    explicit TransportCosts(Database& db) : db_(db) {}

    // Trucks with tickets shipped in the period, by vehicle code.
    std::vector<TruckTally> trucks(const QString& from, const QString& to);
    // The distinct cost classes of car_code, ascending (the rate grid's columns).
    QStringList costClasses();
    QString costClass(const QString& car);
    // Whether the truck has a vehicle row.
    bool vehicleExists(const QString& car);
    bool periodClosed(const QString& from, const QString& to);

    // The whole closing in one transaction: the period's rows are replaced by one row per ticket
    // shipped in it. Without `replace`, a period with rows gives NeedsReplace and changes nothing.
    // A day truck given twice, without loads in the period or with a rate out of range refuses
    // the closing (Refused), nothing written.
    ClosingResult close(const ClosingRequest& request);

    // carprice rows of the period (one vehicle when given) with subtotals per vehicle and the
    // total, ordered by vehicle and date.
    std::vector<CarryRow> list(const QString& from, const QString& to, const QString& car = {});
    // The vehicle codes of car_code, for the search panel.
    QStringList vehicles();
    // The number of a hand row of the date: the highest stored number plus 1, or 1.
    QString nextSeq(const QString& ilja);
    // The distance price of `carry` for a distance; empty when there is none.
    std::optional<qint64> distancePrice(qint64 distance);

    // Saves a hand row: inserted (its number taken now when `insert`) or updated under its key.
    // Returns the refusal message, empty on success.
    QString save(CarryRow row, bool insert);
    void remove(const QString& ilja, const QString& seq);

private:
    // Why the request cannot be closed; empty when it can.
    QString refusal(const ClosingRequest& request);

    Database& db_;
};

// Appends a "합계" line after each run of rows of one vehicle and the "총 합 계" line.
// `priceSums` also sums the per-load prices (the closing's list does, the search list not).
std::vector<CarryRow> withSubtotals(const std::vector<CarryRow>& rows, bool priceSums);

}  // namespace transport
}  // namespace mixdesk
