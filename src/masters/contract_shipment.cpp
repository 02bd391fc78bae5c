#include "masters/contract_shipment.h"

#include <QHash>
#include <QSet>
#include <optional>

#include "core/database.h"
#include "core/lookup.h"

namespace mixdesk {

namespace {

using money::Exact;

// Quantities are summed by the database in whole thousandths of a m³, so the sums are exact.
Exact fromThousandths(double v) {
    return *Exact::fromDouble(v).dividedBy(1000);
}

// Whole won from a sum of whole-won columns (exact in a double well past any plant's turnover).
qint64 won(double v) {
    return Exact::fromDouble(v).roundHalfEven();
}

struct Shipped {
    QString code, standard;
    Exact m3;
    qint64 hap = 0;
    QString last;
};

struct KsProduct {
    QString code, standard;
};

}  // namespace

std::vector<ContractShipmentRow> contractShipment(Database& db, const ContractShipmentRequest& r) {
    std::vector<ContractShipmentRow> out;
    if (r.grcd.isEmpty()) return out;

    const QString range = r.siteRange ? " and code >= ? and code <= ?" : "";
    auto params = [&r](QVariantList p) {
        if (r.siteRange) p << r.fromSite << r.toSite;
        return p;
    };

    // The contracted standards of each site with a line started by the day: the lines' sum and
    // the latest line's price and due date (one line per start day, the table's key).
    std::vector<ContractShipmentRow> contracts;
    {
        Query q = db.query(
            "select g.code, h.name, c.name, g.standard, g.qty, o.cost, o.delivery "
            "from (select grcd, code, standard, coalesce(sum(round(amount * 1000)), 0) as qty, "
            "max(demand1) as latest from r_hyun_order where grcd = ? and demand1 <= ?" +
                range +
                " group by grcd, code, standard) g "
                "join r_hyun_order o on o.grcd = g.grcd and o.code = g.code and "
                "o.standard = g.standard and o.demand1 = g.latest "
                "join customer c on c.grcd = g.grcd "
                "join r_hyunjang h on h.grcd = g.grcd and h.code = g.code "
                "where exists (select 1 from r_size s where s.standard = g.standard) "
                "order by g.grcd, c.name, g.code, h.name, g.standard",
            params({r.grcd, r.day}));
        while (q.next()) {
            ContractShipmentRow row;
            row.grcd = r.grcd;
            row.hyun_code = q.text(0);
            row.hyun_name = q.text(1);
            row.gr_name = q.text(2);
            row.standard = q.text(3);
            row.amount = fromThousandths(q.number(4));
            row.danga = Exact::fromDouble(q.number(5));
            row.delivery = q.text(6);
            contracts.push_back(row);
        }
    }
    if (contracts.empty()) return out;

    // Every site and standard the customer got, whatever the day (that decides which products
    // came without a contract); the sums stop at the day.
    const QString book = r.book == ShipmentBook::Tax ? "tax_mast" : "r_mast";
    std::vector<Shipped> shipped;
    QHash<QString, QHash<QString, int>> shippedAt;  // site -> standard -> index
    {
        Query q = db.query(
            "select code, standard, "
            "coalesce(sum(case when ilja <= ? then round(m3 * 1000) else 0 end), 0), "
            "coalesce(sum(case when ilja <= ? then hap else 0 end), 0), "
            "max(case when ilja <= ? then ilja end) from " +
                book + " where grcd = ?" + range +
                " group by code, standard order by code, standard",
            params({r.day, r.day, r.day, r.grcd}));
        while (q.next()) {
            shipped.push_back(
                {q.text(0), q.text(1), fromThousandths(q.number(2)), won(q.number(3)), q.text(4)});
            shippedAt[shipped.back().code][shipped.back().standard] = int(shipped.size()) - 1;
        }
    }

    // Every standard a site has a line of, whatever its start day.
    QHash<QString, QSet<QString>> contractedAt;
    {
        Query q =
            db.query("select distinct code, standard from r_hyun_order where grcd = ?" + range,
                     params({r.grcd}));
        while (q.next()) contractedAt[q.text(0)].insert(q.text(1));
    }

    LookupService lookup(db);
    QHash<QString, std::optional<KsProduct>> ks;  // standard -> its single KS product
    auto ksProduct = [&](const QString& standard) {
        auto it = ks.find(standard);
        if (it == ks.end()) {
            const LookupOutcome o = lookup.find({lookup_kind::KsProduct, standard, {}, {}});
            std::optional<KsProduct> p;
            if (o.single) p = KsProduct{o.result.code, o.result.name};
            it = ks.insert(standard, p);
        }
        return *it;
    };

    auto addUncontracted = [&](const ContractShipmentRow& site) {
        const QSet<QString> contracted = contractedAt.value(site.hyun_code);
        for (const Shipped& s : shipped) {
            if (s.code != site.hyun_code || contracted.contains(s.standard)) continue;
            const std::optional<KsProduct> p = ksProduct(s.standard);
            if (!p) continue;
            ContractShipmentRow row;
            row.grcd = site.grcd;
            row.gr_name = site.gr_name;
            row.hyun_code = site.hyun_code;
            row.hyun_name = site.hyun_name;
            row.contracted = false;
            row.re_code = p->code;
            row.standard = p->standard;
            row.chul_m3 = s.m3;
            row.chul_kum = s.hap;
            out.push_back(row);
        }
    };

    for (size_t i = 0; i < contracts.size(); ++i) {
        ContractShipmentRow row = contracts[i];
        const auto site = shippedAt.constFind(row.hyun_code);
        if (site != shippedAt.cend()) {
            const auto at = site->constFind(row.standard);
            if (at != site->cend()) {
                const Shipped& s = shipped[size_t(*at)];
                row.chul_m3 = s.m3;
                row.chul_kum = s.hap;
                row.choijong = s.last;
            }
        }
        row.mi_chul = row.amount - row.chul_m3;
        row.tot_kum = row.chul_kum + (row.mi_chul * row.danga).roundHalfEven();
        out.push_back(row);
        if (i + 1 == contracts.size() || contracts[i + 1].hyun_code != row.hyun_code)
            addUncontracted(row);
    }
    return out;
}

QString firstContractCustomer(Database& db) {
    return db.scalar("select min(grcd) from r_hyun_order").toString();
}

}  // namespace mixdesk
