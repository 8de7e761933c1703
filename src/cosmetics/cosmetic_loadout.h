#pragma once

#include <string_view>

#include "engine/records/json.h"

namespace zenvar {

// Highest quality tier of an equipped item; 0 means no effect.
inline constexpr int MAX_FX_TIER = 3;

// An fx tier of a loadout ("skinFxTier" and the like): a number taken as a whole
// number (the fraction dropped) and clamped to 0..MAX_FX_TIER. An absent key or a
// value that is not a number gives 0.
int read_fx_tier(const engine::Json& loadout, std::string_view key);

}  // namespace zenvar
