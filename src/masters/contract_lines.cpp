/*
 * Reads and maintains a site's contract lines in r_hyun_order and lays them against the sales
 * recorded in r_mast. lines() reads one product's lines in demand1 order, then sums each line's
 * shipped quantity and booked amount over its period. detail() and summary() build the lower and
 * upper grids from those rows. add, change, removeLine and removeProduct edit the stored lines;
 * add and removeLine adjust neighbouring periods inside a transaction.
 */
#include "masters/contract_lines.h"

#include "core/database.h"
#include "core/dates.h"

namespace mixdesk {

namespace {

using money::Exact;

Exact ex(double v) {
    return Exact::fromDouble(v);
}

// Whole won read from a column or a sum of one (sums of whole numbers are exact in a double).
qint64 won(double v) {
    return Exact::fromDouble(v).roundHalfEven();
}

// Quantities are summed by the database as whole thousandths of a m³, so the sum is exact.
constexpr const char* kM3Sum = "coalesce(sum(round(m3 * 1000)), 0)";
Exact fromThousandths(double v) {
    // Turns the thousandths sum back into m³, e.g. 12345 gives 12.345.
    return *Exact::fromDouble(v).dividedBy(1000);
}

// Returns the first failing check's refusal. The standard must be non-blank and demand1 a day;
// delivery may be empty, but if given it must be a day.
MasterOutcome checkLine(const ContractLine& l) {
    if (l.standard.trimmed().isEmpty()) return MasterOutcome::refused("규격을 입력하시오.");
    if (!dates::isDay(l.demand1)) return MasterOutcome::refused("납품요구일자1을 입력하시오.");
    if (!l.delivery.isEmpty() && !dates::isDay(l.delivery))
        return MasterOutcome::refused("납기일자를 확인하시오.");
    return MasterOutcome::done();
}

}  // namespace

std::vector<ContractRow> ContractLines::lines(const QString& grcd, const QString& code,
                                              const QString& standard) {
    // The lines carry no product name; it comes from the products of that standard.
    Query q = db_.query(
        "select o.standard, (select max(s.kind) from r_size s where s.standard = o.standard), "
        "o.order_num, o.demand1, o.demand2, o.amount, o.cost, o.delivery, o.memo "
        "from r_hyun_order o where o.grcd = ? and o.code = ? and o.standard = ? "
        "order by o.demand1",
        {grcd, code, standard});
    std::vector<ContractRow> out;
    while (q.next()) {
        ContractRow r;
        r.standard = q.text(0);
        r.kind = q.text(1);
        r.order_num = q.text(2);
        r.demand1 = q.text(3);
        r.demand2 = q.text(4);
        r.amount = ex(q.number(5));
        r.cost = ex(q.number(6));
        r.delivery = q.text(7);
        r.memo = q.text(8);
        out.push_back(r);
    }
    // After the lines are read: a server connection keeps one result set at a time.
    for (size_t i = 0; i < out.size(); ++i) {
        ContractRow& r = out[i];
        Query s = db_.query(
            QString("select %1, coalesce(sum(hap), 0) from r_mast where grcd = ? "
                    "and code = ? and standard = ? and ilja >= ? and ilja <= ?")
                .arg(kM3Sum),
            {grcd, code, standard, i == 0 ? QString(kContractBeginning) : r.demand1, r.demand2});
        s.next();
        r.chul = fromThousandths(s.number(0));
        r.booked = won(s.number(1));
    }
    return out;
}

Exact ContractLines::shipped(const QString& grcd, const QString& code, const QString& standard,
                             const QString& from, const QString& to) {
    const QVariant v = db_.scalar(QString("select %1 from r_mast where grcd = ? and code = ? and "
                                          "standard = ? and ilja >= ? and ilja <= ?")
                                      .arg(kM3Sum),
                                  {grcd, code, standard, from, to});
    return fromThousandths(v.toDouble());
}

std::vector<ContractRow> ContractLines::detail(const QString& grcd, const QString& code,
                                               const QString& standard) {
    std::vector<ContractRow> out = lines(grcd, code, standard);
    applyPriceRule(out);
    return out;
}

void ContractLines::applyPriceRule(std::vector<ContractRow>& rows) {
    Exact inForce, carry;
    for (size_t i = 0; i < rows.size(); ++i) {
        ContractRow& r = rows[i];
        if (i == 0 || r.cost == inForce)
            r.hap = (r.amount * r.cost).roundHalfEven();
        else
            r.hap = ((r.cost - inForce) * carry).roundHalfEven();
        inForce = r.cost;
        r.chulkum = (r.chul * r.cost).roundHalfEven();
        // carry is the running unshipped quantity (starting at zero) that feeds the next price
        // change. It goes below zero when shipments exceed the contracted amounts.
        carry = carry + r.amount - r.chul;
        r.michul = carry;
    }
}

ContractSummary ContractLines::summary(const QString& grcd, const QString& code) {
    ContractSummary out;
    QStringList standards;
    {
        Query q = db_.query(
            "select distinct standard from r_hyun_order where grcd = ? and code = ? "
            "order by standard",
            {grcd, code});
        while (q.next()) standards << q.text(0);
    }
    for (const QString& standard : standards) {
        const std::vector<ContractRow> ls = lines(grcd, code, standard);
        if (ls.empty()) continue;
        ContractRow r;
        r.kind = ls.front().kind;
        r.standard = standard;
        r.demand1 = ls.front().demand1;
        // The summary row spans from the first line's demand1 to the open end, with sums of
        // amount, shipped and booked.
        r.demand2 = kContractOpenEnd;
        for (const ContractRow& l : ls) {
            r.amount = r.amount + l.amount;
            r.chul = r.chul + l.chul;
            r.booked += l.booked;
        }
        // Price, order number, due date and memo come from the latest line.
        r.cost = ls.back().cost;
        r.order_num = ls.back().order_num;
        r.delivery = ls.back().delivery;
        r.memo = ls.back().memo;
        r.michul = r.amount - r.chul;
        r.chulkum = (r.chul * r.cost).roundHalfEven();
        // Everything is valued at the latest price. For example, amount 150, shipped 70 and cost
        // 12 give michul 80, chulkum 840 and hap 960 + 840 = 1800.
        r.hap = (r.michul * r.cost).roundHalfEven() + r.chulkum;
        out.amount = out.amount + r.amount;
        out.hap += r.hap;
        out.chulkum += r.chulkum;
        out.rows.push_back(r);
    }
    // Products sold to the site without a contract line: their sales only.
    Query q = db_.query(
        QString("select standard, max(kind), %1, coalesce(sum(hap), 0) from r_mast "
                "where grcd = ? and code = ? and standard not in (select standard from "
                "r_hyun_order where grcd = ? and code = ?) group by standard order by standard")
            .arg(kM3Sum),
        {grcd, code, grcd, code});
    while (q.next()) {
        ContractRow r;
        r.standard = q.text(0);
        r.kind = q.text(1);
        r.chul = fromThousandths(q.number(2));
        r.chulkum = won(q.number(3));
        r.booked = r.chulkum;
        out.chulkum += r.chulkum;
        out.rows.push_back(r);
    }
    return out;
}

Exact ContractLines::governmentPrice(const QString& standard, const QString& date, bool ksOnly) {
    const QVariant v =
        db_.scalar(QString("select kwan_danga from r_size where standard = ? and ilja <= ? %1 "
                           "order by ilja desc")
                       .arg(ksOnly ? "and rul_ks = 'KS'" : ""),
                   {standard, date});
    // Invalid means no price row at or before the date, which yields a zero Exact.
    return v.isValid() ? ex(v.toDouble()) : Exact();
}

MasterOutcome ContractLines::add(const QString& saup, const ContractLine& l) {
    if (MasterOutcome c = checkLine(l); !c.ok()) return c;
    // The refusal below returns before commit, and the header states a refused save leaves the
    // open line open.
    Transaction t(db_);
    // The open line is read inside the save, so a second clerk's line is seen.
    const QVariant open = db_.scalar(
        "select max(demand1) from r_hyun_order where grcd = ? and code = ? and standard = ?",
        {l.grcd, l.code, l.standard});
    const QString last = open.toString();
    if (!last.isEmpty()) {
        // demand1 strings are compared as text. A new line must start after the latest line, which
        // is then closed on the day before the new demand1.
        if (l.demand1 <= last)
            return MasterOutcome::refused(QString("납품요구일자1은 %1 이후여야 합니다.").arg(last));
        db_.exec(
            "update r_hyun_order set demand2 = ? where grcd = ? and code = ? and "
            "standard = ? and demand1 = ?",
            {dates::day(dates::parseDay(l.demand1).addDays(-1)), l.grcd, l.code, l.standard, last});
    }
    db_.insert("r_hyun_order", {{"saup", saup},
                                {"demand1", l.demand1},
                                {"demand2", kContractOpenEnd},
                                {"grcd", l.grcd},
                                {"code", l.code},
                                {"standard", l.standard},
                                {"order_num", l.order_num},
                                {"amount", l.amount.toDouble()},
                                {"cost", l.cost.toDouble()},
                                {"delivery", l.delivery},
                                {"memo", l.memo}});
    t.commit();
    return MasterOutcome::done();
}

MasterOutcome ContractLines::change(const ContractLine& l) {
    if (MasterOutcome c = checkLine(l); !c.ok()) return c;
    // The row is found by grcd, code, standard and demand1, so demand1 itself cannot be changed.
    // Any count other than one refuses with kRowGoneOnSave.
    const int n = db_.update("r_hyun_order",
                             {{"amount", l.amount.toDouble()},
                              {"cost", l.cost.toDouble()},
                              {"delivery", l.delivery},
                              {"memo", l.memo},
                              {"order_num", l.order_num}},
                             "grcd = ? and code = ? and standard = ? and demand1 = ?",
                             {l.grcd, l.code, l.standard, l.demand1});
    return n == 1 ? MasterOutcome::done() : MasterOutcome::refused(kRowGoneOnSave);
}

int ContractLines::removeLine(const QString& grcd, const QString& code, const QString& standard,
                              const QString& demand1) {
    Transaction t(db_);
    const QVariant end = db_.scalar(
        "select demand2 from r_hyun_order where grcd = ? and code = ? and standard = ? and "
        "demand1 = ?",
        {grcd, code, standard, demand1});
    // When the line exists, its end passes to the latest earlier line. If the first line is
    // deleted there is no earlier line, and the update changes nothing.
    if (end.isValid()) {
        db_.exec(
            "delete from r_hyun_order where grcd = ? and code = ? and standard = ? and "
            "demand1 = ?",
            {grcd, code, standard, demand1});
        db_.exec(
            "update r_hyun_order set demand2 = ? where grcd = ? and code = ? and "
            "standard = ? and demand1 = (select max(demand1) from r_hyun_order where "
            "grcd = ? and code = ? and standard = ? and demand1 < ?)",
            {end, grcd, code, standard, grcd, code, standard, demand1});
    }
    // The count is taken inside the transaction, so it reflects the deletion even when no line
    // matched.
    const int left = db_.scalar(
                            "select count(*) from r_hyun_order where grcd = ? and code = ? "
                            "and standard = ?",
                            {grcd, code, standard})
                         .toInt();
    t.commit();
    return left;
}

void ContractLines::removeProduct(const QString& grcd, const QString& code,
                                  const QString& standard) {
    // A single statement with no transaction, removing every period of the product.
    db_.exec("delete from r_hyun_order where grcd = ? and code = ? and standard = ?",
             {grcd, code, standard});
}

}  // namespace mixdesk
