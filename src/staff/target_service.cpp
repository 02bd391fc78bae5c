/*
 * Reads and writes monthly targets, both per salesperson in damdang and for the business place's
 * plan in yejung. Beside them it puts actuals summed from the sales book r_mast and the
 * collections book r_ipkum. Each reading first builds hash tables keyed by month or by salesperson
 * code, then walks a fixed list of twelve months or the salesperson rows, so a key with no data
 * gets zero targets and actuals. Saves check the money range first, then take a named lock and
 * update the row, inserting only when no row changed, all within one transaction.
 */
#include "staff/target_service.h"

#include <QHash>

#include "core/database.h"
#include "core/level_filter.h"
#include "core/session.h"

namespace mixdesk {

using money::Exact;

namespace {

Exact quantity(const QVariant& v) {
    // Stored sums of two-decimal quantities, back to hundredths before the exact arithmetic.
    const qint64 hundredths = (Exact::fromDouble(v.toDouble()) * Exact(100)).roundHalfEven();
    // Division by 100 always has a value, so the dereference holds; a stored 3.5 becomes 350
    // hundredths and so exactly 3.50.
    return *Exact(hundredths).dividedBy(Exact(100));
}

qint64 won(const QVariant& v) {
    // Whole won, rounded half to even: 10.5 gives 10 and 11.5 gives 12.
    return Exact::fromDouble(v.toDouble()).roundHalfEven();
}

// The collection columns: cash, bills, deposits, discounts, transfers (never income `lee`).
const char* const kCollected =
    "coalesce(sum(hyun), 0) + coalesce(sum(au), 0) + coalesce(sum(gi), 0) + "
    "coalesce(sum(hal), 0) + coalesce(sum(dea), 0)";

// Actuals by a key column, for rows matching `where` (with its values).
QHash<QString, Actual> actualsBy(Database& db, const QString& keyColumn, const QString& where,
                                 const QVariantList& params) {
    QHash<QString, Actual> out;
    // keyColumn and where are pasted into the text of both queries; only the values in params are
    // bound.
    Query s = db.query("select " + keyColumn +
                           ", coalesce(sum(m3), 0), coalesce(sum(hap), 0) from r_mast where " +
                           where + " group by " + keyColumn,
                       params);
    while (s.next()) {
        // operator[] creates a zero Actual for a new key, so a key that has only collections still
        // gets an entry, with zero sales.
        Actual& a = out[s.text(0)];
        a.m3 = quantity(s.value(1));
        a.pankum = won(s.value(2));
    }
    Query r = db.query("select " + keyColumn + ", " + kCollected + " from r_ipkum where " + where +
                           " group by " + keyColumn,
                       params);
    while (r.next()) out[r.text(0)].kum = won(r.value(1));
    return out;
}

// Reads three consecutive columns starting at `first`, in the Target field order: quantity,
// collections, sales amount.
Target targetFrom(const Query& q, int first) {
    return {quantity(q.value(first)), won(q.value(first + 1)), won(q.value(first + 2))};
}

QString monthText(const QString& year, int m) {
    // Month 3 gives 'yyyy-03', the form the ilja and ul ranges are compared against.
    return year + "-" + QString::number(m).rightJustified(2, '0');
}

}  // namespace

Exact achievement(const Exact& actual, const Exact& target) {
    // dividedBy gives no value for a zero target, which value_or turns into zero; an actual of 150
    // on a target of 200 gives 15000 / 200 = 75.
    return (actual * Exact(100)).dividedBy(target).value_or(Exact());
}

Target totalTarget(const std::vector<TargetLine>& lines) {
    Target t;
    for (const TargetLine& l : lines) {
        t.m3 = t.m3 + l.target.m3;
        t.kum += l.target.kum;
        t.pankum += l.target.pankum;
    }
    return t;
}

Actual totalActual(const std::vector<TargetLine>& lines) {
    Actual a;
    for (const TargetLine& l : lines) {
        a.m3 = a.m3 + l.actual.m3;
        a.kum += l.actual.kum;
        a.pankum += l.actual.pankum;
    }
    return a;
}

std::vector<TargetLine> TargetService::year(const QString& man, const QString& year) {
    // The level condition narrows only the actuals; the targets in damdang are read without it.
    const SqlCondition level = levelCondition(session_.login_level);
    const QHash<QString, Actual> actuals =
        actualsBy(db_, "ul", "man_code = ? and ul >= ? and ul <= ?" + level.sql,
                  QVariantList{man, year + "-01", year + "-12"} + level.params);
    QHash<QString, Target> targets;
    Query q = db_.query(
        "select ilja, m3, kum, pankum from damdang where man_code = ? and ilja >= ? and ilja <= ?",
        {man, year + "-01", year + "-12"});
    while (q.next()) targets.insert(q.text(0), targetFrom(q, 1));

    std::vector<TargetLine> lines;
    // There are always twelve lines in month order; a month with no stored target or sales gets
    // zeros through value(), and right(2) turns 'yyyy-03' into the key "03".
    for (int m = 1; m <= 12; ++m) {
        const QString month = monthText(year, m);
        lines.push_back({month.right(2), {}, targets.value(month), actuals.value(month)});
    }
    return lines;
}

std::vector<TargetLine> TargetService::month(const QString& month) {
    const SqlCondition level = levelCondition(session_.login_level);
    const QHash<QString, Actual> actuals =
        actualsBy(db_, "man_code", "ul = ?" + level.sql, QVariantList{month} + level.params);
    QHash<QString, Target> targets;
    Query t = db_.query("select man_code, m3, kum, pankum from damdang where ilja = ?", {month});
    while (t.next()) targets.insert(t.text(0), targetFrom(t, 1));

    std::vector<TargetLine> lines;
    // The lines come from youngup, so a salesperson with no targets or sales still gets a line of
    // zeros, while targets stored under codes missing from this list are left out.
    Query q = db_.query("select code, man from youngup where code <= ? order by code", {"100"});
    while (q.next()) {
        const QString code = q.text(0);
        lines.push_back({code, q.text(1), targets.value(code), actuals.value(code)});
    }
    return lines;
}

bool TargetService::targetExists(const QString& month, const QString& man) {
    return db_.exists("select 1 from damdang where ilja = ? and man_code = ?", {month, man});
}

namespace {

// A target beyond the money range is refused before anything is written.
void requireInRange(const Target& t) {
    const std::pair<const char*, money::Exact> values[] = {
        {"m3", t.m3}, {"kum", money::Exact(t.kum)}, {"pankum", money::Exact(t.pankum)}};
    for (const auto& [column, v] : values)
        if (!v.inRange()) throw money::OutOfRange(money::rangeRefusal(column, v.toString()));
}

}  // namespace

bool TargetService::saveTarget(const QString& month, const QString& man, const Target& t) {
    // Checked before the transaction opens, so an out-of-range value throws money::OutOfRange with
    // nothing written.
    requireInRange(t);
    // The exact quantity and the two won amounts are written as doubles.
    const RowValues values = {
        {"m3", t.m3.toDouble()}, {"kum", double(t.kum)}, {"pankum", double(t.pankum)}};
    Transaction tx(db_);
    // Two clerks saving one target: the second waits and replaces, never a duplicate key.
    db_.lockNumbers("damdang " + month + " " + man);
    // The update runs first; if no row changed there is no target yet, so a new row carrying the
    // session's business place is inserted.
    const bool replaced =
        db_.update("damdang", values, "ilja = ? and man_code = ?", {month, man}) > 0;
    if (!replaced) {
        RowValues row = {{"saup", session_.cur_saup}, {"ilja", month}, {"man_code", man}};
        row.insert(row.end(), values.begin(), values.end());
        db_.insert("damdang", row);
    }
    tx.commit();
    // True when an existing target was overwritten, false when a new row was inserted.
    return replaced;
}

std::vector<PlanMonth> TargetService::plan(const QString& year) {
    const QString first = year + "-01", last = year + "-12";
    QHash<QString, Target> gov, pri;
    Query q =
        db_.query("select ilja, gubun, m3, kum, pankum from yejung where ilja >= ? and ilja <= ?",
                  {first, last});
    while (q.next()) {
        // Rows of any class other than "K" or "S" go into neither side.
        if (q.text(1) == "K") gov.insert(q.text(0), targetFrom(q, 2));
        if (q.text(1) == "S") pri.insert(q.text(0), targetFrom(q, 2));
    }
    // The public sector is never restricted by the data level; the private sector is.
    const QHash<QString, Actual> govActual =
        actualsBy(db_, "ul", "kawn_sa = ? and ul >= ? and ul <= ?", {"K", first, last});
    const SqlCondition level = levelCondition(session_.login_level);
    const QHash<QString, Actual> priActual =
        actualsBy(db_, "ul", "kawn_sa <> ? and ul >= ? and ul <= ?" + level.sql,
                  QVariantList{"K", first, last} + level.params);

    std::vector<PlanMonth> months;
    for (int m = 1; m <= 12; ++m) {
        const QString month = monthText(year, m);
        months.push_back({month.right(2), gov.value(month), pri.value(month),
                          govActual.value(month), priActual.value(month)});
    }
    return months;
}

void TargetService::savePlan(const QString& month, const Target& gov, const Target& pri) {
    requireInRange(gov);
    requireInRange(pri);
    Transaction tx(db_);
    // The lock name covers the whole month, so one save of a month's plan waits for another.
    db_.lockNumbers("yejung " + month);
    // Each class on its own, so a month that has only one of the two rows gets the other.
    for (const auto& [gubun, t] : {std::pair{"K", gov}, std::pair{"S", pri}}) {
        const RowValues values = {
            {"m3", t.m3.toDouble()}, {"kum", double(t.kum)}, {"pankum", double(t.pankum)}};
        // A class whose row was updated skips to the next one; otherwise its row is inserted.
        if (db_.update("yejung", values, "ilja = ? and gubun = ?", {month, gubun}) > 0) continue;
        RowValues row = {{"saup", session_.cur_saup}, {"ilja", month}, {"gubun", gubun}};
        row.insert(row.end(), values.begin(), values.end());
        db_.insert("yejung", row);
    }
    tx.commit();
}

}  // namespace mixdesk

namespace mixdesk {

// Formats without locale grouping: -3.05 at one place is -30.5 units, which rounds half to even to
// -30 and prints as "-3.0".
QString fixedText(const money::Exact& value, int decimals) {
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const qint64 units = (value * money::Exact(scale)).roundHalfEven();
    const qint64 magnitude = units < 0 ? -units : units;
    QString text = QString::number(magnitude / scale);
    // The remainder is padded to `decimals` digits: 12.5 at two places is 1250 units, which gives
    // "12" and "50".
    if (decimals > 0)
        text += "." + QString::number(magnitude % scale).rightJustified(decimals, '0');
    // The sign is added once from units, because magnitude was made positive for the division and
    // the remainder.
    return units < 0 ? "-" + text : text;
}

}  // namespace mixdesk
