// The shipment closing: the day's orders with their shipped quantities into the sales book.
#include <QHash>
#include <QSet>

#include "books/sales_service.h"
#include "core/database.h"
#include "core/session.h"

namespace mixdesk {

using money::Exact;

SalesBook::ShipmentClosing SalesBook::closeShipments(
    const QString& ilja, bool replace, const std::function<void(int, int)>& progress) {
    using R = ShipmentClosing;
    // Orders, hand rows and closings of one date take their numbers in turn; the closing reads
    // the day as one moment.
    Transaction tx = Transaction::snapshot(db_, numbersLock(ilja));
    if (approved(ilja)) return {R::Refused, 0, kApproved};
    if (!replace && db_.exists("select 1 from r_mast where ilja = ?", {ilja}))
        return {R::Exists, 0, kClosingExists};
    // The rows an earlier closing wrote; unmarked rows of older data below "51" count as such.
    // An invoiced one stays as it is: its invoice and the tax book carry its figures.
    const QString earlier =
        "ilja = ? and (close_mark = 1 or (close_mark is null and seq < '51')) and ";
    const QString invoiced = "coalesce(tax_ilja, '') <> '' and coalesce(tax_seq, '') <> ''";
    QStringList kept;
    for (Query k = db_.query("select seq from r_mast where " + earlier + invoiced + " order by seq",
                             {ilja});
         k.next();)
        kept << k.text(0);
    db_.exec("delete from r_mast where " + earlier + "not (" + invoiced + ")", {ilja});

    // What stays after the deletion is typed by hand or invoiced: its numbers are not free.
    QSet<QString> held;
    for (Query h = db_.query("select seq from r_mast where ilja = ?", {ilja}); h.next();)
        held.insert(h.text(0));

    struct Order {
        QString seq, saup, grcd, grcd_name, code, code_name, remi_code, standard, vat, kind;
        double m3 = 0, danga = 0;
    };
    std::vector<Order> orders;
    Query q = db_.query(
        "select seq, saup, grcd, v_inout, code, v_station, remi_code, v_rule, vat, kind, "
        "v_outorder, danga from r_suju where ilja = ? order by seq",
        {ilja});
    while (q.next()) {
        Order o;
        QString* t[] = {&o.seq,       &o.saup,      &o.grcd,     &o.grcd_name, &o.code,
                        &o.code_name, &o.remi_code, &o.standard, &o.vat,       &o.kind};
        for (int i = 0; i < 10; ++i) *t[i] = q.text(i);
        o.m3 = q.number(10);
        o.danga = q.number(11);
        orders.push_back(std::move(o));
    }

    // A day's orders share a few sites and products: each is read once.
    QHash<QString, SalesSite> sites;
    QHash<QString, Prices> productPrices;
    R out;
    const int total = int(orders.size());
    for (int i = 0; i < total; ++i) {
        const Order& o = orders[size_t(i)];
        if (progress) progress(i + 1, total);
        if (o.m3 == 0 || kept.contains(o.seq)) continue;
        const std::optional<money::Vat> vat = money::parseVat(o.vat);
        // Nothing is written when one order cannot be: the transaction rolls back.
        if (!vat)
            return {R::Refused, 0,
                    QString("수주 %1의 부가세 구분 '%2'이(가) V, N, X가 아니어서 출하마감을 할 수 "
                            "없습니다.")
                        .arg(o.seq, o.vat)};
        if (held.contains(o.seq))
            return {R::Refused, 0,
                    QString("수주 %1의 번호를 직접 입력한 판매 %2이(가) 쓰고 있어 출하마감을 할 수 "
                            "없습니다.")
                        .arg(o.seq, o.seq)};
        const QString siteKey = o.grcd + ' ' + o.code;
        if (!sites.contains(siteKey)) sites.insert(siteKey, site(o.grcd, o.code));
        const SalesSite& s = sites[siteKey];
        SalesRow r;
        r.ilja = ilja;
        r.seq = o.seq;
        r.grcd = o.grcd;
        r.grcd_name = o.grcd_name;
        r.code = o.code;
        r.code_name = o.code_name;
        r.remi_code = o.remi_code;
        r.standard = o.standard;
        r.kind = o.kind;
        r.vat = o.vat;
        r.m3 = Exact::fromDouble(o.m3);
        r.danga = Exact::fromDouble(o.danga);
        const money::Amounts a = money::amountRule(*vat, r.m3, r.danga);
        r.kum = a.kum;
        r.vatkum = a.vatkum;
        r.hap = a.hap;
        r.man_code = s.man_code;
        r.man_name = s.man_name;
        // 100 for government sites, else the price against the private list price; 0 when
        // there is none.
        const money::CustomerClass cls =
            money::parseClass(s.kawn_sa).value_or(money::CustomerClass::S);
        if (!productPrices.contains(o.remi_code))
            productPrices.insert(o.remi_code, prices(o.remi_code, ilja));
        const Prices& p = productPrices[o.remi_code];
        r.yul = Exact(
            money::rateFromPrice(cls, r.danga, p.found ? std::optional<Exact>(p.sa) : std::nullopt)
                .value_or(0));
        r.closing = true;
        // The order's business place, as every other column of the row comes from the order.
        insertRow(r, s, o.saup);
        ++out.rows;
    }
    out.kept = int(kept.size());
    if (!kept.isEmpty())
        out.message = QString("세금계산서가 발행된 판매 %1건(%2)은 그대로 두었습니다.")
                          .arg(out.kept)
                          .arg(kept.join(", "));
    tx.commit();
    return out;
}

}  // namespace mixdesk
