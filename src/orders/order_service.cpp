/*
 * Stores, reads and prices the day's orders in r_suju, the table the dispatching program also
 * works on. Every read goes through kOrderColumns and readOrder, whose positions must match.
 * Insert and update build their values with orderValues, check text widths against the schema,
 * then run the credit check inside their own transaction and store v_okno and hold_reason from its
 * result. Insert takes its number under a per-date lock and retries when another clerk got there
 * first; update lets the database derive v_reorder from the stored v_outorder; remove deletes only
 * orders with nothing shipped. draft combines the masters, proposePrice and capQuantity into the
 * order the screen would fill.
 */
#include "orders/order_service.h"

#include <QSet>
#include <cmath>

#include "core/codes.h"
#include "core/database.h"
#include "core/money.h"
#include "core/schema.h"
#include "core/session.h"
#include "masters/customer_service.h"
#include "masters/site_service.h"
#include "orders/credit_service.h"
#include "orders/order_panels.h"

namespace mixdesk {

namespace {

using money::Exact;

// How many numbers insert tries, each lost to another clerk's insert, before it gives up with
// kDayFull.
constexpr int kAttempts = 20;

// readOrder reads this list by position: 0–6 texts, 7 dist, 8–12 texts, 13 order_m3, 14 danga,
// 15–21 texts, 22 v_outorder, 23 v_reorder, 24 hold_reason. Moving or adding a column here means
// moving readOrder's indexes with it.
const char* kOrderColumns =
    "ilja, seq, grcd, v_inout, code, v_station, time_, dist, v_okno, memo, ground, remi_code, "
    "v_rule, order_m3, danga, vat, kind, cement, gravel, japum, con, v_hon, v_outorder, "
    "v_reorder, hold_reason";

Order readOrder(const Query& q) {
    Order o;
    QString* texts[] = {&o.ilja, &o.seq, &o.grcd, &o.v_inout, &o.code, &o.v_station, &o.time_};
    for (int i = 0; i < int(std::size(texts)); ++i) *texts[i] = q.text(i);
    o.dist = q.number(7);
    QString* more[] = {&o.v_okno, &o.memo, &o.ground, &o.remi_code, &o.v_rule};
    for (int i = 0; i < int(std::size(more)); ++i) *more[i] = q.text(8 + i);
    // Numeric columns arrive as doubles and become exact values here; the order keeps them exact
    // until a statement needs a double again.
    o.order_m3 = Exact::fromDouble(q.number(13));
    o.danga = Exact::fromDouble(q.number(14));
    QString* rest[] = {&o.vat, &o.kind, &o.cement, &o.gravel, &o.japum, &o.con, &o.v_hon};
    for (int i = 0; i < int(std::size(rest)); ++i) *rest[i] = q.text(15 + i);
    o.v_outorder = Exact::fromDouble(q.number(22));
    o.v_reorder = Exact::fromDouble(q.number(23));
    o.hold_reason = q.text(24);
    return o;
}

// The order's own columns, shared by insert and update.
RowValues orderValues(const Order& o, const QString& saup) {
    // The key columns ilja and seq are left out: insert puts them first and update uses them only
    // in its where clause. v_outorder and v_reorder are absent, so update never writes the shipped
    // quantity. dist is stored truncated, e.g. 12.7 km becomes 12.
    return {{"grcd", o.grcd},
            {"v_inout", o.v_inout},
            {"code", o.code},
            {"v_station", o.v_station},
            {"time_", o.time_},
            {"saup", saup},
            {"dist", std::trunc(o.dist)},
            {"v_okno", o.v_okno},
            {"memo", o.memo},
            {"vat", o.vat},
            {"ground", o.ground},
            {"remi_code", o.remi_code},
            {"v_rule", o.v_rule},
            {"order_m3", o.order_m3.toDouble()},
            {"danga", o.danga.toDouble()},
            {"kind", o.kind},
            {"cement", o.cement},
            {"gravel", o.gravel},
            {"japum", o.japum},
            {"con", o.con},
            {"v_hon", o.v_hon}};
}

// Throws ValueTooLong for the first value longer than the schema's width for its r_suju column; a
// width of 0 or less is not checked. Numbers are measured by their text length as well. Both
// callers run this before opening their transaction.
void checkWidths(const RowValues& values) {
    for (const auto& [column, value] : values) {
        const int width = schema::textWidth("r_suju", column);
        const int length = value.toString().size();
        if (width > 0 && length > width) throw ValueTooLong("r_suju", column, width, length);
    }
}

const char* listColumn(OrderTextList list) {
    switch (list) {
        case OrderTextList::Cement:
            return "cement";
        case OrderTextList::Gravel:
            return "gravel";
        case OrderTextList::Japum:
            return "japum";
        case OrderTextList::Con:
            return "con";
    }
    // Reached only for a value outside the four enumerators.
    return "cement";
}

// A caption whose letter does not parse counts as VAT letter V.
money::Vat vatOfCaption(const QString& caption) {
    const QString letter = customer_captions::vatLetter(caption);
    return money::parseVat(letter).value_or(money::Vat::V);
}

}  // namespace

QString OrderService::proposedNumber(const QString& ilja) {
    // With no orders on the date the max is null and reads as 0, so the first number is 1.
    int next = db_.scalar("select max(seq) from r_suju where ilja = ?", {ilja}).toInt() + 1;
    // A sales row typed by hand keeps its number: the shipment closing writes each order's
    // line under the order's number, so an order must not take a number a hand row holds.
    // Unmarked rows of older data count as typed by hand from "51" up.
    QSet<int> held;
    // seq is two-digit text, so "seq >= '51'" covers "51" to "99".
    Query q = db_.query(
        "select seq from r_mast where ilja = ? and (close_mark = 0 or (close_mark is null and "
        "seq >= '51'))",
        {ilja});
    while (q.next()) held.insert(q.text(0).toInt());
    while (held.contains(next)) ++next;
    // Empty tells insert the day is full.
    if (next > 99) return {};
    // Two digits keep text order equal to number order, e.g. 7 becomes "07"; the "order by seq" of
    // day relies on it.
    return codes::zero_pad(QString::number(next), 2);
}

std::optional<Order> OrderService::find(const QString& ilja, const QString& seq) {
    Query q =
        db_.query(QString("select %1 from r_suju where ilja = ? and seq = ?").arg(kOrderColumns),
                  {ilja, seq});
    if (!q.next()) return std::nullopt;
    return readOrder(q);
}

std::vector<Order> OrderService::day(const QString& ilja) {
    Query q = db_.query(
        QString("select %1 from r_suju where ilja = ? order by seq").arg(kOrderColumns), {ilja});
    std::vector<Order> out;
    while (q.next()) out.push_back(readOrder(q));
    return out;
}

QStringList OrderService::valuesInUse(OrderTextList list) {
    const QString column = listColumn(list);
    // A walk over the column's index, one step per value in use (the next value above the last
    // one found), so opening the screen costs the same after ten years of orders as after one.
    // Values above '' leave out NULL and the empty text.
    Query q = db_.query(QString("with recursive v(x) as (select min(%1) from r_suju where %1 > '' "
                                "union all select (select min(%1) from r_suju where %1 > v.x) "
                                "from v where v.x is not null) "
                                "select x from v where x is not null")
                            .arg(column));
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// Checks only these five fields and answers with the kRequired message itself; seq is checked by
// update alone, since insert ignores it.
QString OrderService::missingFields(const Order& o) {
    for (const QString* f : {&o.ilja, &o.grcd, &o.code, &o.remi_code, &o.vat})
        if (f->trimmed().isEmpty()) return kRequired;
    return {};
}

std::pair<QString, QString> OrderService::creditCheck(const Order& o, const QString& seq,
                                                      const Exact& stillToShip) {
    // The customer's account is locked before its exposure is read, both in the caller's
    // transaction.
    credit::CreditService credit(db_, session_);
    credit.lockAccount(o.grcd);
    const credit::Exposure e = credit.exposure(
        {o.grcd, o.code, o.ilja, seq, credit::valueWithVat(o.vat, stillToShip, o.danga)});
    if (e.held()) return {"NO", e.reason()};
    // Not held: a clerk's own "NO" stands, anything else is stored as "OK"; the reason is then
    // empty.
    return {o.v_okno == "NO" ? "NO" : "OK", {}};
}

OrderOutcome OrderService::insert(Order o) {
    if (!missingFields(o).isEmpty()) return OrderOutcome::refused(kRequired);
    RowValues values = orderValues(o, session_.cur_saup);
    // The dispatching program's columns start as it expects them.
    values.insert(values.end(), {{"v_outorder", 0.0},
                                 {"v_reorder", o.order_m3.toDouble()},
                                 {"v_ftime", "00:00"},
                                 {"v_ltime", "00:00"},
                                 {"v_ccount", "0"},
                                 {"v_nocarin", "0"},
                                 {"v_cincout", "00:00"},
                                 {"v_state", "YES"}});
    // Checked once, before the loop; a too-long value throws before any number is taken.
    checkWidths(values);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QString seq;
        try {
            // Each attempt has its own transaction, and the date's number lock is taken before the
            // number is proposed, so proposing and inserting happen under the lock.
            Transaction t(db_);
            db_.lockNumbers(numbersLock(o.ilja));
            seq = proposedNumber(o.ilja);
            if (seq.isEmpty()) return OrderOutcome::refused(kDayFull);
            if (numberTaken) numberTaken(seq);
            const auto [okno, hold] = creditCheck(o, seq, o.order_m3);
            RowValues row = {{"ilja", o.ilja}, {"seq", seq}};
            row.insert(row.end(), values.begin(), values.end());
            // The credit result replaces whatever approval the clerk typed.
            for (auto& [column, value] : row)
                if (column == "v_okno") value = okno;
            // A typed null string, so an unheld order stores NULL rather than an empty reason.
            row.push_back({"hold_reason", hold.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                         : QVariant(hold)});
            db_.insert("r_suju", row);
            t.commit();
            return OrderOutcome::done(seq, okno, hold);
        } catch (const DbError&) {
            // Another clerk stored this number first: take the next one. Anything else is
            // the database's own failure.
            if (seq.isEmpty() ||
                !db_.exists("select 1 from r_suju where ilja = ? and seq = ?", {o.ilja, seq}))
                throw;
        }
    }
    // Twenty clashes in a row end with the day-full refusal.
    return OrderOutcome::refused(kDayFull);
}

OrderOutcome OrderService::update(const Order& o) {
    if (!missingFields(o).isEmpty() || o.seq.isEmpty()) return OrderOutcome::refused(kRequired);
    RowValues values = orderValues(o, session_.cur_saup);
    checkWidths(values);
    Transaction t(db_);
    // Read inside the transaction; a row deleted since loading gives kGone.
    const std::optional<Order> before = find(o.ilja, o.seq);
    if (!before) return OrderOutcome::refused(kGone);
    const Exact shipped = before->v_outorder;
    // Credit is measured on what is still to ship: 30 m³ ordered with 12 shipped gives 18; shipped
    // at or over the order gives 0.
    const Exact left = shipped < o.order_m3 ? o.order_m3 - shipped : Exact();
    const auto [okno, hold] = creditCheck(o, o.seq, left);
    for (auto& [column, value] : values)
        if (column == "v_okno") value = okno;
    values.push_back({"hold_reason",
                      hold.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(hold)});
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : values) {
        sets << column + " = ?";
        params << value;
    }
    // The dispatching program raises v_outorder at any moment: the remaining quantity is
    // computed by the database from the stored value in this same statement. The bound value
    // is typed so that Firebird need not guess it inside the arithmetic.
    sets << "v_reorder = case when cast(? as double precision) > coalesce(v_outorder, 0) "
            "then round(cast(cast(? as double precision) - coalesce(v_outorder, 0) as numeric), "
            "2) else 0 end";
    // The quantity fills both placeholders of the case expression, then ilja and seq the where
    // clause. Ordered 30 with 12.5 shipped stores 17.5; with 35 shipped it stores 0.
    params << o.order_m3.toDouble() << o.order_m3.toDouble() << o.ilja << o.seq;
    const int n =
        db_.exec("update r_suju set " + sets.join(", ") + " where ilja = ? and seq = ?", params);
    // The row vanished after find; returning without commit leaves nothing changed.
    if (n == 0) return OrderOutcome::refused(kGone);
    t.commit();
    return OrderOutcome::done(o.seq, okno, hold);
}

OrderOutcome OrderService::remove(const QString& ilja, const QString& seq) {
    Transaction t(db_);
    // One statement decides, so a load shipped a moment ago still stops the deletion.
    const int n = db_.exec(
        "delete from r_suju where ilja = ? and seq = ? and coalesce(v_outorder, 0) = 0 "
        "and not exists (select 1 from cholha where o_fdate = ? and o_scode = ?)",
        {ilja, seq, ilja, seq});
    // Nothing deleted: either no such order, or something shipped, whose refusal adds the shipped
    // m³ to two places and the ticket count after a "\r".
    if (n == 0) {
        const std::optional<Order> o = find(ilja, seq);
        if (!o) return OrderOutcome::refused(kNoOrder);
        const int tickets =
            db_.scalar("select count(*) from cholha where o_fdate = ? and o_scode = ?", {ilja, seq})
                .toInt();
        return OrderOutcome::refused(QString("%1\r출하량 %2 ㎥, 출하전표 %3장")
                                         .arg(kShipped)
                                         .arg(o->v_outorder.toDouble(), 0, 'f', 2)
                                         .arg(tickets));
    }
    // Transport prices go only once the order row itself is deleted, in the same transaction.
    db_.exec("delete from cont_carry where ilja = ? and seq = ?", {ilja, seq});
    t.commit();
    return OrderOutcome::done(seq);
}

std::optional<Exact> OrderService::lastPrice(const QString& grcd, const QString& code,
                                             const QString& remi_code) {
    // Newest first by date then number; only the first row is read.
    Query q = db_.query(
        "select danga from r_suju where grcd = ? and code = ? and remi_code = ? "
        "order by ilja desc, seq desc",
        {grcd, code, remi_code});
    if (!q.next()) return std::nullopt;
    return Exact::fromDouble(q.number(0));
}

OrderPriceProposal OrderService::proposePrice(const OrderPriceInput& in) {
    // A last price of zero counts as none and falls through to the money rules.
    if (const std::optional<Exact> last = lastPrice(in.grcd, in.code, in.remi_code);
        last && !last->isZero())
        return {*last, true};
    money::PriceInput p;
    // An unknown customer class counts as S.
    p.customerClass = money::parseClass(in.customerClass).value_or(money::CustomerClass::S);
    p.vat = vatOfCaption(in.vatCaption);
    p.rate = in.rate;
    p.julsa = in.julsa;
    p.kwanDanga = in.kwanDanga;
    p.saDanga = in.saDanga;
    p.danga = in.currentPrice;
    const money::PriceProposal out = money::proposePrice(p);
    // When the money rules propose nothing, the price in the field stays.
    return {out.danga.value_or(in.currentPrice), false};
}

OrderDraft OrderService::draft(const QString& ilja, const QString& grcd, const QString& code,
                               const QString& remi_code, const Exact& m3,
                               const std::optional<Exact>& price) {
    OrderDraft d;
    // Customer, site and product are checked in that order; the first missing one returns an empty
    // order with its message.
    const std::optional<Customer> c = CustomerService(db_).find(grcd);
    if (!c) return {{}, {}, kNoCustomer};
    const std::optional<Site> site = SiteService(db_).find(grcd, code);
    if (!site) return {{}, {}, kNoSite};
    // Only rows with gubun '0' are products; standard becomes v_rule and kind the order's kind.
    Query p = db_.query(
        "select standard, kind, kwan_danga, sa_danga from r_size where remi_code = ? and "
        "gubun = '0'",
        {remi_code});
    if (!p.next()) return {{}, {}, kNoProduct};
    // Grade F is only a note; the draft still goes on.
    if (c->rank == "F") d.notes << kGradeF;
    Order& o = d.order;
    o.ilja = ilja;
    o.grcd = grcd;
    o.v_inout = c->name;
    o.code = code;
    o.v_station = site->name;
    o.remi_code = remi_code;
    o.v_rule = p.text(0);
    o.kind = p.text(1);
    o.vat = c->vat;
    o.cement = "포틀랜드1종";
    o.gravel = "보통콘크리트";
    o.japum = "AE감수제표준형";
    o.order_m3 = m3;
    if (price) {
        o.danga = *price;
    } else {
        OrderPriceInput in;
        in.grcd = grcd;
        in.code = code;
        in.remi_code = remi_code;
        in.customerClass = c->kawn_sa;
        in.vatCaption = customer_captions::vatCaption(c->vat);
        in.rate = Exact::fromDouble(site->order_nul);
        in.julsa = c->julsa;
        in.kwanDanga = Exact::fromDouble(p.number(2));
        in.saDanga = Exact::fromDouble(p.number(3));
        o.danga = proposePrice(in).danga;
    }
    // Only class K customers are capped by their contract; the note's "\r" becomes a space so it
    // fits one line.
    if (c->kawn_sa == "K") {
        const ContractAmounts a = OrderPanels(db_).contractAmounts(grcd, code, false);
        const QuantityCap cap = capQuantity(a.unshipped, o.danga, m3);
        if (cap.reduced) {
            d.notes << QString(kOverContract).replace('\r', ' ');
            o.order_m3 = cap.quantity;
        }
    }
    return d;
}

QuantityCap OrderService::capQuantity(qint64 unshippedAmount, const Exact& price,
                                      const Exact& quantity) {
    const Exact unshipped(unshippedAmount);
    // No cap while the unshipped amount covers quantity times price. Unshipped 1,000,000 at 70,000
    // for 20 m³ (1,400,000) is capped: 1,000,000 / 70,000 ≈ 14.29 rounds to 14; an exact 14.5
    // would round to 14 as well.
    if (!(unshipped < quantity * price)) return {false, quantity};
    // A zero price buys no quantity and a spent contract leaves none: never a negative order.
    const std::optional<Exact> left = unshipped.dividedBy(price);
    const qint64 whole = left ? left->roundHalfEven() : 0;
    return {true, Exact(std::max<qint64>(whole, 0))};
}

}  // namespace mixdesk
