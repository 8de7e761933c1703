#include "src/cosmetics/cosmetic_loadout.h"

#include <algorithm>
#include <cmath>

namespace zenvar {

int read_fx_tier(const engine::Json& loadout, std::string_view key) {
    const engine::Json* value = engine::find_value(loadout, key);
    if (value == nullptr || !value->is_number())
        return 0;
    const double tier = std::trunc(value->get<double>());
    if (!std::isfinite(tier))
        return tier > 0 ? MAX_FX_TIER : 0;
    return static_cast<int>(std::clamp(tier, 0.0, static_cast<double>(MAX_FX_TIER)));
}

}  // namespace zenvar
