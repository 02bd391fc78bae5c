/*
 * Keeps the carry table of per-load prices keyed by distance. Typed distances and prices are
 * checked and turned into plain digits and whole won before add and change write them. list reads
 * every row back in numeric distance order. Prices sit in a double column and are rounded to whole
 * won as they are read.
 */
#include "masters/distance_price_service.h"

#include <algorithm>

#include "core/database.h"
#include "core/money.h"
#include "masters/customer_service.h"

namespace mixdesk {

std::optional<QString> DistancePriceService::normaliseDistance(const QString& typed) {
    // Every character must be an ASCII digit, and that test runs before the empty and length
    // tests, so "5a" is refused while "" passes as empty. At most nine digits are taken, and
    // toLongLong drops leading zeros, so "007" becomes "7".
    const QString t = typed.trimmed();
    for (QChar ch : t)
        if (ch < '0' || ch > '9') return std::nullopt;
    if (t.isEmpty()) return QString();
    if (t.size() > 9) return std::nullopt;
    return QString::number(t.toLongLong());
}

DistancePriceService::Price DistancePriceService::parsePrice(const QString& typed) {
    QString t = typed.trimmed();
    // Thousands separators are dropped before parsing, so "12,000" reads as 12000. A parsed 12.5
    // differs from its whole part 12, so it is refused with kWholePrice.
    t.remove(',');
    const std::optional<money::Exact> v = money::Exact::parse(t);
    if (!v) return {0, kBadPrice};
    if (!(money::Exact(v->wholePart()) == *v)) return {0, kWholePrice};
    return {v->wholePart(), {}};
}

namespace {
// Prices are whole won in a double column.
qint64 wonOf(const QVariant& v) {
    return v.isNull() ? 0 : money::Exact::fromDouble(v.toDouble()).roundHalfEven();
}
}  // namespace

std::vector<DistancePrice> DistancePriceService::list() {
    Query q = db_.query("select code, dis_kum from carry");
    std::vector<DistancePrice> out;
    while (q.next()) out.push_back({q.text(0), wonOf(q.value(1))});
    // Numeric order: 9 before 10. Rows that are not numbers (older data) go last, as text.
    std::stable_sort(out.begin(), out.end(), [](const DistancePrice& a, const DistancePrice& b) {
        // Digit codes sort before other codes, so ["10","x","9"] becomes ["9","10","x"]. Equal
        // numbers and non-numeric codes fall back to text order.
        bool okA = false, okB = false;
        const qint64 na = a.code.toLongLong(&okA);
        const qint64 nb = b.code.toLongLong(&okB);
        if (okA != okB) return okA;
        if (okA && na != nb) return na < nb;
        return a.code < b.code;
    });
    return out;
}

bool DistancePriceService::exists(const QString& distance) {
    return db_.exists("select 1 from carry where code = ?", {distance});
}

QString DistancePriceService::proposeDistance() {
    qint64 farthest = 0;
    // A code that is not a number counts as 0 here, so it never raises the proposal.
    for (const DistancePrice& p : list()) farthest = std::max(farthest, p.code.toLongLong());
    return QString::number(farthest + 1);
}

qint64 DistancePriceService::priceFor(qint64 distance) {
    return wonOf(
        db_.scalar("select dis_kum from carry where code = ?", {QString::number(distance)}));
}

QString DistancePriceService::add(const QString& distance, const QString& price) {
    const auto code = normaliseDistance(distance);
    if (!code) return kBadDistance;
    if (code->isEmpty()) return kEmpty;
    const Price amount = parsePrice(price);
    if (!amount.refusal.isEmpty()) return amount.refusal;
    // The duplicate check and the insert run inside one transaction.
    Transaction tx(db_);
    if (exists(*code)) return kDuplicate;
    db_.insert("carry", {{"code", *code}, {"dis_kum", double(amount.won)}});
    tx.commit();
    return {};
}

QString DistancePriceService::change(const QString& distance, const QString& price) {
    if (distance.trimmed().isEmpty()) return kEmpty;
    const Price amount = parsePrice(price);
    if (!amount.refusal.isEmpty()) return amount.refusal;
    if (db_.update("carry", {{"dis_kum", double(amount.won)}}, "code = ?", {distance}) == 0)
        return kRowGoneOnSave;
    return {};
}

void DistancePriceService::remove(const QString& distance) {
    db_.exec("delete from carry where code = ?", {distance});
}

}  // namespace mixdesk
