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

// The quality tier of a catalog item, 0..MAX_FX_TIER: the strength of its thumbnail's finish,
// of its card and of the sparks the portrait draws for it. Crowns and frames have none;
// otherwise a premium item is 3, a record item 2 and a coin item 1, and any other item takes
// its tier from its coin bonus (500 basis points and more 3, 400 and more 2, 300 and more 1).
int cosmetic_fx_tier(const engine::Json& item);

}  // namespace zenvar
