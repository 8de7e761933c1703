/*
 * Answers the catalog's questions about an item: where it sorts, which colours it gets, whether it
 * is owned, and how its name and record requirement read. Categories, acquisition types and
 * ranking rewards are looked up by linear search in small constant tables, and a value without a
 * row gets a fallback position or colour. The card order combines those positions with the item's
 * own flags and id. Record texts first settle on an event code, and that event's facts then choose
 * the unit and the text key. Nothing here keeps state between calls.
 */
#include "src/ui/cosmetic_shop_rules.h"

#include <array>
#include <cctype>
#include <utility>

#include "src/cosmetics/cosmetic_color.h"
#include "src/data/event_table.h"
#include "src/services/localization_service.h"
#include "src/services/reply_numbers.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

// These fallbacks must stay above every position in the tables (groups reach 4, acquisitions 5,
// ranking rewards 5), so that unknown values sort last instead of mixing with known ones.
constexpr int UNKNOWN_GROUP = 9;
constexpr int UNKNOWN_ACQUISITION = 9;
constexpr int UNKNOWN_RANKING_REWARD = 99;

struct CategoryRow {
    std::string_view category;
    int group;
    Color color;
};
// Categories that share a group are not kept apart by the sort: a FREE bow comes before a COIN
// accessory, since both are in group 1 and acquisition decides next.
constexpr std::array<CategoryRow, 11> CATEGORIES = {{
    {"skin", 0, PRIMARY_COLOR},
    {"accessory", 1, rgb_hex(0x7ee9ff)},
    {"module", 1, rgb_hex(0x74f4ff)},
    {"goggles", 1, rgb_hex(0x8debff)},
    {"skis", 1, rgb_hex(0xeefcff)},
    {"bow", 1, rgb_hex(0x65e7ff)},
    {"arrow", 1, rgb_hex(0xfff09a)},
    {"trail", 2, rgb_hex(0x68ffd0)},
    {"hit_effect", 2, rgb_hex(0x65f0c2)},
    {"frame", 3, rgb_hex(0x91b5ff)},
    {"crown", 4, TITLE_COLOR},
}};

struct AcquisitionRow {
    std::string_view type;
    int position;
    Color color;
};
constexpr std::array<AcquisitionRow, 6> ACQUISITIONS = {{
    {"FREE", 0, rgb_hex(0x77e5b0)},
    {"COIN", 1, TITLE_COLOR},
    {"RECORD", 2, rgb_hex(0x75b8ff)},
    {"AD", 3, rgb_hex(0x62d7c6)},
    {"PREMIUM", 4, rgb_hex(0xd987ff)},
    {"RANKING", 5, rgb_hex(0xffbc72)},
}};

// The index is the sort rank, so reordering these entries reorders the ranking cards.
constexpr std::array<std::string_view, 6> RANKING_REWARDS = {
    "WORLD_KING_CROWN",       "WORLD_RANK_2_FRAME",   "WORLD_RANK_3_FRAME",
    "COUNTRY_CHAMPION_FRAME", "COUNTRY_RANK_2_FRAME", "COUNTRY_RANK_3_FRAME"};

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which bytes of non-ASCII text can be where char is signed.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// A text value; null and other types count as missing.
std::string text_at(const Json& record, std::string_view key) {
    return engine::get_string(record, key);
}

}  // namespace

int cosmetic_category_group(std::string_view category) {
    for (const CategoryRow& row : CATEGORIES) {
        if (row.category == category) {
            return row.group;
        }
    }
    return UNKNOWN_GROUP;
}

int cosmetic_acquisition_position(std::string_view acquisition_type) {
    for (const AcquisitionRow& row : ACQUISITIONS) {
        if (row.type == acquisition_type) {
            return row.position;
        }
    }
    return UNKNOWN_ACQUISITION;
}

int ranking_reward_position(std::string_view reward_code) {
    for (size_t i = 0; i < RANKING_REWARDS.size(); ++i) {
        if (RANKING_REWARDS[i] == reward_code) {
            return static_cast<int>(i);
        }
    }
    return UNKNOWN_RANKING_REWARD;
}

// Compares one criterion at a time and moves on only when both items tie. A RECORD skin (group 0,
// position 2) therefore precedes a FREE accessory (group 1, position 0), because acquisition is
// never reached. Two items equal in everything give false both ways, as a sort's comparison
// requires.
bool cosmetic_card_less(const Json& a, const Json& b) {
    const int group_a = cosmetic_category_group(text_at(a, "category"));
    const int group_b = cosmetic_category_group(text_at(b, "category"));
    if (group_a != group_b) {
        return group_a < group_b;
    }
    const std::string type_a = text_at(a, "acquisitionType");
    const std::string type_b = text_at(b, "acquisitionType");
    const int position_a = cosmetic_acquisition_position(type_a);
    const int position_b = cosmetic_acquisition_position(type_b);
    if (position_a != position_b) {
        return position_a < position_b;
    }
    // Equal positions don't prove equal types, since two different unknown types both get 9. Two
    // unknown reward codes likewise tie at 99 and go on to the equipped flag.
    if (type_a == "RANKING" && type_b == "RANKING") {
        const int rank_a = ranking_reward_position(text_at(a, "rewardCode"));
        const int rank_b = ranking_reward_position(text_at(b, "rewardCode"));
        if (rank_a != rank_b) {
            return rank_a < rank_b;
        }
    }
    const bool equipped_a = engine::get_bool(a, "equipped");
    const bool equipped_b = engine::get_bool(b, "equipped");
    if (equipped_a != equipped_b) {
        // The flags differ here, so a true flag on the first item means that it is the equipped
        // one and goes first.
        return equipped_a;
    }
    return text_at(a, "id") < text_at(b, "id");
}

bool is_cosmetic_owned(const Json& item) {
    return engine::get_bool(item, "owned") || text_at(item, "acquisitionType") == "PREMIUM";
}

std::string card_acquisition_type(const Json& item) {
    const Json* value = engine::find_value(item, "acquisitionType");
    // Tests for a string itself instead of using text_at, so a present but empty type is returned
    // as it is, and only a missing or non-string one is derived from the purchasable flag.
    if (value != nullptr && value->is_string()) {
        return value->get<std::string>();
    }
    return engine::get_bool(item, "purchasable") ? "COIN" : "FREE";
}

Color cosmetic_category_color(std::string_view category) {
    for (const CategoryRow& row : CATEGORIES) {
        if (row.category == category) {
            return row.color;
        }
    }
    return SECONDARY_COLOR;
}

Color cosmetic_acquisition_color(std::string_view acquisition_type) {
    for (const AcquisitionRow& row : ACQUISITIONS) {
        if (row.type == acquisition_type) {
            return row.color;
        }
    }
    return MUTED_COLOR;
}

std::string cosmetic_name(const LocalizationService* texts, std::string_view cosmetic_id,
                          std::string_view fallback) {
    // An id of "red_cap" looks up "COSMETIC_RED_CAP".
    const std::string key = "COSMETIC_" + upper(cosmetic_id);
    if (texts != nullptr && texts->has_text(key)) {
        return texts->text(key);
    }
    return std::string(fallback);
}

// Goes from the most specific source to the least: the look's explicit code, its mode list, the
// reward code, then the active event. An empty string counts as no answer in the first two steps.
std::string cosmetic_record_mode(const Json& item, std::string_view active_mode_code) {
    const Json look = engine::get_object(item, "visualConfig");
    std::string mode = text_at(look, "recordModeCode");
    if (!mode.empty()) {
        return mode;
    }
    const Json modes = engine::get_array(look, "modeCodes");
    // A list of two or more modes names no single event, so it is passed over and the reward code
    // is tried next.
    if (modes.size() == 1 && modes[0].is_string() && !modes[0].get<std::string>().empty()) {
        return modes[0].get<std::string>();
    }
    const std::string reward_code = text_at(item, "rewardCode");
    for (const EventFacts& row : EVENT_TABLE) {
        // The first matching row in table order wins, so a prefix that is itself the start of
        // another row's prefix has to come after that row.
        if (reward_code.starts_with(row.record_reward_prefix)) {
            return std::string(row.code);
        }
    }
    return std::string(active_mode_code);
}

int64_t cosmetic_requirement(const Json& item) {
    return read_amount(item, "heightRequirementM").value_or(0);
}

std::string format_cosmetic_requirement(std::string_view record_mode_code, int64_t requirement) {
    return format_record_value(event_or_climb(record_mode_code).record_unit, requirement);
}

std::string_view cosmetic_unlock_key(std::string_view record_mode_code) {
    return event_or_climb(record_mode_code).record_unlock_text_key;
}

std::string cosmetic_unlock_value(std::string_view record_mode_code, int64_t requirement) {
    // The test is on the unit, not on the event code, so every event measured in metres gets the
    // bare number.
    if (event_or_climb(record_mode_code).record_unit == RecordUnit::METRES) {
        return format_number(requirement);
    }
    return format_cosmetic_requirement(record_mode_code, requirement);
}

}  // namespace zenvar
