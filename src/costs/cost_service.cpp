/*
 * Reads and writes the monthly unit costs in r_wonga. All column names and their order come from
 * kCostColumns, so selects, updates and inserts stay in step with it. year builds a full calendar
 * year on top of months. saveMonth turns full values into changes and writes them, asking the
 * caller before it overwrites a month and checking again inside the transaction. refusal and text
 * use each column's decimals to validate and format exact amounts.
 */
#include "costs/cost_service.h"

#include "core/database.h"

namespace mixdesk {

namespace {

QString columnList() {
    QStringList names;
    // The names come in kCostColumns order, so valuesFrom can read the columns by position.
    for (const CostColumn& c : kCostColumns) names << c.name;
    return names.join(", ");
}

CostValues valuesFrom(Query& q, int first) {
    CostValues v{};
    for (size_t i = 0; i < kCostColumns.size(); ++i)
        v[i] = money::Exact::fromDouble(q.number(first + int(i)));
    return v;
}

}  // namespace

int costColumnIndex(const QString& name) {
    for (size_t i = 0; i < kCostColumns.size(); ++i)
        if (name == kCostColumns[i].name) return int(i);
    return -1;
}

std::vector<MonthCosts> CostService::year(const QString& year) {
    // The bounds compare as text, so they take exactly the year's months when ilja holds
    // 'yyyy-mm'.
    std::map<QString, CostValues> stored = months(year + "-01", year + "-12");
    std::vector<MonthCosts> out;
    for (int m = 1; m <= 12; ++m) {
        // The month is padded to two digits, so m = 3 gives '<year>-03', the same key form as the
        // stored map uses.
        MonthCosts month{QString("%1-%2").arg(year).arg(m, 2, 10, QChar('0')), {}, false};
        const auto it = stored.find(month.month);
        if (it != stored.end()) {
            month.values = it->second;
            month.stored = true;
        }
        out.push_back(month);
    }
    return out;
}

std::map<QString, CostValues> CostService::months(const QString& from, const QString& to) {
    std::map<QString, CostValues> out;
    Query q = db_.query("select ilja, " + columnList() +
                            " from r_wonga where ilja >= ? and ilja <= ? order by ilja",
                        {from, to});
    while (q.next()) out.emplace(q.text(0), valuesFrom(q, 1));
    return out;
}

CostService::SaveOutcome CostService::saveMonth(const QString& saup, const QString& month,
                                                const CostValues& values,
                                                const ConfirmReplace& confirm) {
    CostChanges changes;
    // Every cost is set, so an existing row has all sixteen columns overwritten.
    for (size_t i = 0; i < kCostColumns.size(); ++i) changes[i] = values[i];
    return saveMonth(saup, month, changes, confirm);
}

CostService::SaveOutcome CostService::saveMonth(const QString& saup, const QString& month,
                                                const CostChanges& changes,
                                                const ConfirmReplace& confirm) {
    RowValues row;
    for (size_t i = 0; i < kCostColumns.size(); ++i)
        if (changes[i]) row.push_back({kCostColumns[i].name, changes[i]->toDouble()});
    // Any business place's row counts: the month is the key of the table.
    const QString exists = "select 1 from r_wonga where ilja = ?";
    for (;;) {
        // The question comes before the transaction: a clerk may take a while, and the write
        // lock would stop every other save meanwhile.
        const bool asked = db_.exists(exists, {month});
        // Cancelling on an existing month returns Kept before any transaction is opened.
        if (asked && !confirm(kAskReplace)) return SaveOutcome::Kept;
        Transaction tx(db_);
        // Saved or removed by someone else since: ask again about what is there now.
        if (db_.exists(exists, {month}) != asked) continue;
        if (asked) {
            // With no change at all, the update is skipped, but the outcome is still Updated.
            if (!row.empty()) db_.update("r_wonga", row, "ilja = ?", {month});
            tx.commit();
            return SaveOutcome::Updated;
        }
        RowValues fresh{{"saup", saup}, {"ilja", month}};
        for (size_t i = 0; i < kCostColumns.size(); ++i)
            fresh.push_back({kCostColumns[i].name, changes[i].value_or(money::Exact()).toDouble()});
        db_.insert("r_wonga", fresh);
        tx.commit();
        return SaveOutcome::Inserted;
    }
}

QString CostService::refusal(size_t index, const money::Exact& value) {
    const CostColumn& c = kCostColumns[index];
    // For ad_1, with 2 decimals, 12.345 scales to 1234.5, which is not whole, so it is refused;
    // 12.34 scales to 1234 and passes.
    if (value.sign() < 0) return QString("%1: 0 이상으로 입력하시오.").arg(c.name);
    qint64 scale = 1;
    for (int i = 0; i < c.decimals; ++i) scale *= 10;
    const money::Exact scaled = value * money::Exact(scale);
    // The range check runs on the scaled value, so a two-decimal column accepts amounts one
    // hundred times smaller than a whole column does.
    if (!scaled.inRange()) return money::rangeRefusal(c.name, value.toString());
    if (!(scaled == money::Exact(scaled.wholePart())))
        return c.decimals == 0
                   ? QString("%1: 소수점 없이 입력하시오.").arg(c.name)
                   : QString("%1: 소수 %2자리까지 입력하시오.").arg(c.name).arg(c.decimals);
    return {};
}

QString CostService::text(size_t index, const money::Exact& value) {
    const int decimals = kCostColumns[index].decimals;
    // Whole columns round half to even, so 2.5 gives 2 and 3.5 gives 4.
    if (decimals == 0) return QString::number(value.roundHalfEven());
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const qint64 units = (value * money::Exact(scale)).roundHalfEven();
    // The sign is handled separately: -0.05 with two decimals is -5 units, which prints as
    // "-0.05".
    const qint64 whole = units < 0 ? -units : units;
    return QString("%1%2.%3")
        .arg(units < 0 ? "-" : "")
        .arg(whole / scale)
        .arg(whole % scale, decimals, 10, QChar('0'));
}

}  // namespace mixdesk
