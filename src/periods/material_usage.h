#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/money.h"

namespace mixdesk {

class Database;

// The mix columns a material usage line carries, in print order: cement 1-3, sand 1-2,
// gravel 1-3 and sand 3 (printed as the fourth gravel), water 1-2, admixture 1-3.
inline constexpr std::array<const char*, 14> kUsageMaterials = {
    "cement_1", "cement_2", "cement_3", "sand_1",  "sand_2", "gravel_1", "gravel_2",
    "gravel_3", "sand_3",   "water_1",  "water_2", "ad_1",   "ad_2",     "ad_3"};

// The places a line's material quantity (kg) is kept and printed with.
inline constexpr int kMaterialUsagePlaces = 4;

// One day and product of the sales book with the materials it used: the sold quantity times
// the product's current mix. Past sales are costed with today's mix.
struct MaterialUsageLine {
    QString ilja;  // 'yyyy-mm-dd'
    QString remiCode;
    QString standard;
    QString kind;  // the product name of the current mix
    money::Exact m3;
    bool hasMix = false;  // false: the product has no current mix and its materials are 0
    std::array<money::Exact, kUsageMaterials.size()> materials{};  // to kMaterialUsagePlaces
};

// The sales of the days `from` to `to` (inclusive) by day and product, in that order, with the
// data level's filter. One grouped query over the period and one over the current mixes.
std::vector<MaterialUsageLine> materialUsage(Database& db, const QString& from, const QString& to,
                                             const QString& loginLevel);

}  // namespace mixdesk
