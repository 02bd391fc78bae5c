/*
 * Reads and writes the initial receivables in r_misu. save first checks the typed texts, then runs
 * check outside any transaction to learn whether the row is stored and to ask the clerk. It then
 * repeats check inside a transaction and refuses when the result no longer matches; only after
 * that does it update the amount or insert a new row. remove asks before deleting and reports a
 * row that was already gone.
 */
#include "masters/initial_balance_service.h"

#include <QRegularExpression>

#include "core/database.h"
#include "core/dates.h"
#include "core/money.h"

namespace mixdesk {

namespace {
// Balances are whole won in a double column.
qint64 wonOf(const QVariant& v) {
    return v.isNull() ? 0 : money::Exact::fromDouble(v.toDouble()).roundHalfEven();
}
}  // namespace

std::vector<InitialBalance> InitialBalanceService::list() {
    // Left joins keep a balance row even when its customer or site row is missing; the name then
    // comes back empty.
    Query q = db_.query(
        "select m.grcd, cu.name, m.code, hy.name, m.ilja, m.kum from r_misu m "
        "left join customer cu on cu.grcd = m.grcd "
        "left join r_hyunjang hy on hy.grcd = m.grcd and hy.code = m.code "
        "order by m.grcd, m.code, m.ilja");
    std::vector<InitialBalance> out;
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), wonOf(q.value(5))});
    return out;
}

QString InitialBalanceService::storedMonth() {
    // Because check refuses any second month, the smallest stored month is the only one.
    return db_.scalar("select min(ilja) from r_misu").toString();
}

std::optional<qint64> InitialBalanceService::parseAmount(const QString& text) {
    QString plain = text.trimmed();
    // Commas and spaces are removed, so "1,234" and "1 234" both read as 1234. A value with a
    // fraction, such as 12.5, is refused.
    plain.remove(',');
    plain.remove(' ');
    const std::optional<money::Exact> value = money::Exact::parse(plain);
    if (!value || !(money::Exact(value->wholePart()) == *value)) return std::nullopt;
    return value->wholePart();
}

MasterOutcome InitialBalanceService::check(const InitialBalanceEntry& e, const QString& month,
                                           bool* stored) {
    // The site must belong to the customer and have misu marked 'H' or 'T', and the join also
    // requires the customer row to exist.
    if (!db_.exists("select 1 from r_hyunjang h join customer c on c.grcd = h.grcd "
                    "where h.grcd = ? and h.code = ? and h.misu in ('H', 'T')",
                    {e.grcd, e.code}))
        return MasterOutcome::refused("미수를 가진 현장이 아닙니다.");
    // Balances start from one month for every site.
    const QString other =
        db_.scalar("select min(ilja) from r_misu where ilja <> ?", {month}).toString();
    if (!other.isEmpty())
        return MasterOutcome::refused("초기잔액 년도는 " + other +
                                      " 입니다.\r 같은 년도로 입력하시오.");
    *stored = db_.exists("select 1 from r_misu where grcd = ? and code = ? and ilja = ?",
                         {e.grcd, e.code, month});
    return MasterOutcome::done();
}

MasterOutcome InitialBalanceService::save(const InitialBalanceEntry& e, const Confirm& confirm) {
    const QString month = e.month.trimmed();
    // An untouched masked month has no digit, so it counts as empty rather than as a bad month.
    if (e.grcd.isEmpty() || e.code.isEmpty() || !month.contains(QRegularExpression("[0-9]")))
        return MasterOutcome::refused("데이타를 모두 입력하시오.");
    if (!dates::isMonth(month))
        return MasterOutcome::refused("년도를 바르게 입력하시오. (yyyy-mm)");
    const std::optional<qint64> kum = parseAmount(e.amount);
    if (!kum) return MasterOutcome::refused("금액을 숫자로 입력하시오.");

    bool asked = false;
    MasterOutcome o = check(e, month, &asked);
    if (!o.ok()) return o;
    if (asked && !confirm("자료가 이미 존재합니다.\r 갱신하시겠습니까?"))
        return MasterOutcome::cancelled();

    // The same checks run again inside the transaction, because the question above was answered
    // outside it.
    Transaction tx(db_);
    bool stored = false;
    o = check(e, month, &stored);
    if (!o.ok()) return o;
    // The clerk answered for the rows as they were; another clerk's change since is reported.
    if (asked && !stored) return MasterOutcome::refused(kRowGoneOnSave);
    if (!asked && stored) return MasterOutcome::refused(kRowChanged);
    const double amount = double(*kum);  // the column is double
    if (stored) {
        if (db_.update("r_misu", {{"kum", amount}}, "grcd = ? and code = ? and ilja = ?",
                       {e.grcd, e.code, month}) == 0)
            return MasterOutcome::refused(kRowGoneOnSave);
    } else {
        db_.insert("r_misu", {{"saup", e.saup},
                              {"grcd", e.grcd},
                              {"code", e.code},
                              {"ilja", month},
                              {"kum", amount}});
    }
    tx.commit();
    return MasterOutcome::done();
}

MasterOutcome InitialBalanceService::remove(const QString& grcd, const QString& code,
                                            const QString& month, const Confirm& confirm) {
    if (!confirm("삭제하겠습니까?")) return MasterOutcome::cancelled();
    // A delete that touches no row means the row was removed first by someone else.
    if (db_.exec("delete from r_misu where grcd = ? and code = ? and ilja = ?",
                 {grcd, code, month}) == 0)
        return MasterOutcome::refused(kRowGoneOnDelete);
    return MasterOutcome::done();
}

}  // namespace mixdesk
