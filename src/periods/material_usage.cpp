#include "periods/material_usage.h"

#include <QHash>
#include <cmath>

#include "core/database.h"
#include "core/level_filter.h"

namespace mixdesk {

namespace {

struct Mix {
    QString kind;
    std::array<money::Exact, kUsageMaterials.size()> perM3{};
};

// A mix quantity read from a double carries its binary tail (2.2 is 2.2000000000000002);
// times the quantity and summed over a year that tail outgrows any exact sum. Each line is
// rounded to the places it is printed with, so the sums are those of the printed lines.
money::Exact toPrintedPlaces(const money::Exact& kg) {
    qint64 scale = 1;
    for (int i = 0; i < kMaterialUsagePlaces; ++i) scale *= 10;
    return *money::Exact((kg * scale).roundHalfEven()).dividedBy(scale);
}

}  // namespace

std::vector<MaterialUsageLine> materialUsage(Database& db, const QString& from, const QString& to,
                                             const QString& loginLevel) {
    // Exactly one row per product is current; the mix is per m3, so the day's materials are
    // the day's quantity times it, computed exactly rather than summed in binary in SQL.
    QHash<QString, Mix> mixes;
    {
        QString columns;
        for (const char* m : kUsageMaterials) columns += QString(", %1").arg(m);
        Query q = db.query("select remi_code, kind" + columns + " from r_size where gubun = '0'");
        while (q.next()) {
            Mix mix{q.text(1), {}};
            for (size_t i = 0; i < kUsageMaterials.size(); ++i)
                mix.perM3[i] = money::Exact::fromDouble(q.number(int(i) + 2));
            mixes.insert(q.text(0), mix);
        }
    }
    const SqlCondition level = levelCondition(loginLevel);
    QVariantList params{from, to};
    params += level.params;
    Query q = db.query(
        "select ilja, remi_code, standard, coalesce(sum(m3), 0) from r_mast "
        "where ilja >= ? and ilja <= ?" +
            level.sql + " group by ilja, remi_code, standard order by ilja, remi_code, standard",
        params);
    std::vector<MaterialUsageLine> out;
    while (q.next()) {
        MaterialUsageLine line;
        line.ilja = q.text(0);
        line.remiCode = q.text(1);
        line.standard = q.text(2);
        // Quantities are kept to the litre; a binary sum of them is rounded back to it.
        line.m3 = *money::Exact(std::llround(q.number(3) * 1000)).dividedBy(1000);
        const auto mix = mixes.constFind(line.remiCode);
        if (mix != mixes.constEnd()) {
            line.hasMix = true;
            line.kind = mix->kind;
            for (size_t i = 0; i < kUsageMaterials.size(); ++i)
                line.materials[i] = toPrintedPlaces(line.m3 * mix->perM3[i]);
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace mixdesk
