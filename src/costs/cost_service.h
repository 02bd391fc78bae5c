#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/money.h"

namespace mixdesk {

class Database;

// One cost of a month: its column in `r_wonga` and the decimals it takes. The materials and
// the labour and overhead amounts are whole won; admixture and water costs carry decimals.
struct CostColumn {
    const char* name;
    int decimals;
};

// The sixteen costs in grid and CSV order; sand_3 sits after the gravels, where the screens
// show it as the fourth gravel column.
inline constexpr std::array<CostColumn, 16> kCostColumns = {{{"cement_1", 0},
                                                             {"cement_2", 0},
                                                             {"cement_3", 0},
                                                             {"sand_1", 0},
                                                             {"sand_2", 0},
                                                             {"gravel_1", 0},
                                                             {"gravel_2", 0},
                                                             {"gravel_3", 0},
                                                             {"sand_3", 0},
                                                             {"ad_1", 2},
                                                             {"ad_2", 2},
                                                             {"ad_3", 2},
                                                             {"water_1", 2},
                                                             {"water_2", 2},
                                                             {"nomu", 0},
                                                             {"kyungbi", 0}}};

// Index of a cost column by name, or -1.
int costColumnIndex(const QString& name);

using CostValues = std::array<money::Exact, kCostColumns.size()>;
// The costs a save sets; an empty one keeps the stored value (0 in a new month).
using CostChanges = std::array<std::optional<money::Exact>, kCostColumns.size()>;

struct MonthCosts {
    QString month;  // 'yyyy-mm'
    CostValues values{};
    bool stored = false;  // false: no row for the month, the values are 0
};

// Answers a question (OK / Cancel); the screen asks through its Prompter, the CLI decides.
using ConfirmReplace = std::function<bool(const QString& question)>;

// The monthly unit costs of the materials with the month's labour and overhead (`r_wonga`),
// one row per month 'yyyy-mm' whatever the business place.
class CostService {
public:
    explicit CostService(Database& db) : db_(db) {}

    static constexpr const char* kAskReplace = "수정하시겠습니까?";

    // The twelve months of `year` ('yyyy'), zeros for months without a row.
    std::vector<MonthCosts> year(const QString& year);
    // The stored months from `from` to `to` ('yyyy-mm', both included).
    std::map<QString, CostValues> months(const QString& from, const QString& to);

    enum class SaveOutcome { Inserted, Updated, Kept };
    // Saves one month in one transaction: a new row under `saup` when the month has none,
    // else, after `confirm` says OK, the sixteen costs of the month's row. Kept: cancelled.
    // `confirm` is asked outside the transaction; when the month appears or goes meanwhile,
    // the question follows what is there then.
    // Values must pass refusal(). Throws DbError.
    SaveOutcome saveMonth(const QString& saup, const QString& month, const CostValues& values,
                          const ConfirmReplace& confirm);
    SaveOutcome saveMonth(const QString& saup, const QString& month, const CostChanges& changes,
                          const ConfirmReplace& confirm);

    // Why a value cannot be stored in column `index` (negative, too many decimals, too
    // large), or empty.
    static QString refusal(size_t index, const money::Exact& value);
    // The value as the CSV shows it: whole, or with the column's decimals ("12.50").
    static QString text(size_t index, const money::Exact& value);

private:
    Database& db_;
};

}  // namespace mixdesk
