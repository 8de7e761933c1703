#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "engine/render/color.h"

namespace zenvar {

class LocalizationService;

// The rules the cosmetics screen shows catalog items by: their order, ownership, colours,
// names and record requirements. Items are catalog item records; a key that is missing or of
// another type takes its default.

// Catalog order: category group, then acquisition, then (both ranking rewards) the reward's
// rank, then the equipped item, then the id in code-point order. Both must be records.
bool cosmetic_card_less(const engine::Json& a, const engine::Json& b);
int cosmetic_category_group(std::string_view category);
int cosmetic_acquisition_position(std::string_view acquisition_type);
int ranking_reward_position(std::string_view reward_code);

// An item is owned when its flag says so or it is a premium look.
bool is_cosmetic_owned(const engine::Json& item);
// The acquisition a card shows: the item's own, else "COIN" when it can be bought, else "FREE".
std::string card_acquisition_type(const engine::Json& item);

// The colour of the heading, border, thumbnail face, action and status of a category.
engine::Color cosmetic_category_color(std::string_view category);
// The colour of an acquisition line.
engine::Color cosmetic_acquisition_color(std::string_view acquisition_type);

// The translated name of "COSMETIC_" + the id in capitals when the table has it, else the
// fallback (also without a table).
std::string cosmetic_name(const LocalizationService* texts, std::string_view cosmetic_id,
                          std::string_view fallback);

// The event in whose ranking unit an item's record requirement is told: the look's
// `recordModeCode`, else its one `modeCodes` entry, else the event whose record reward codes
// its reward code begins like, else the active event.
std::string cosmetic_record_mode(const engine::Json& item, std::string_view active_mode_code);
// The record requirement (null and missing count as 0).
int64_t cosmetic_requirement(const engine::Json& item);
// The requirement as the requirement button shows it, in the unit of the record event (an
// event without a row counts as the climb).
std::string format_cosmetic_requirement(std::string_view record_mode_code, int64_t requirement);
// The status line's text key for a locked record item of that event, and the value it takes:
// the button's text, except for the climb's height, which takes the grouped number alone.
std::string_view cosmetic_unlock_key(std::string_view record_mode_code);
std::string cosmetic_unlock_value(std::string_view record_mode_code, int64_t requirement);

}  // namespace zenvar
