/*
 * Gets a quality tier from JSON in two ways: read as a number from a loadout, or worked out from a
 * catalog item's fields, where the first matching rule decides.
 */
#include "src/cosmetics/cosmetic_loadout.h"
#include "src/services/reply_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace zenvar {

int read_fx_tier(const engine::Json& loadout, std::string_view key) {
    const engine::Json* value = engine::find_value(loadout, key);
    if (value == nullptr || !value->is_number())
        return 0;
    const double tier = std::trunc(value->get<double>());
    // Neither infinity nor NaN may be cast to int; positive infinity becomes the top tier, while
    // NaN fails the comparison and gives 0.
    if (!std::isfinite(tier))
        return tier > 0 ? MAX_FX_TIER : 0;
    return static_cast<int>(std::clamp(tier, 0.0, static_cast<double>(MAX_FX_TIER)));
}

int cosmetic_fx_tier(const engine::Json& item) {
    const std::string category = engine::get_string(item, "category");
    if (category == "crown" || category == "frame")
        return 0;
    const std::string acquisition = engine::get_string(item, "acquisitionType");
    if (acquisition == "PREMIUM")
        return 3;
    if (acquisition == "RECORD")
        return 2;
    if (acquisition == "COIN")
        return 1;
    // Only other acquisition types get this far; a bonus that cannot be read counts as 0 and so
    // gives tier 0.
    const int64_t bonus_bps = read_amount(item, "coinBonusBps").value_or(0);
    if (bonus_bps >= 500)
        return 3;
    if (bonus_bps >= 400)
        return 2;
    return bonus_bps >= 300 ? 1 : 0;
}

}  // namespace zenvar
