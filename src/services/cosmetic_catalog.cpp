/*
 * Turns a JSON document of cosmetics into one checked item list per event and answers lookups on
 * those lists. Loading clears the earlier lists, then builds a launch list for every launch event
 * and a separate list for the sprint's own section. Each row is read, given a look for its kind
 * and passed to a builder that drops duplicates; a bad row is reported and skipped without failing
 * the load. Both routes make their items through catalog_item, so they share one shape. Whether an
 * event offers an item is decided from the item alone, without the loaded lists.
 */
#include "src/services/cosmetic_catalog.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "engine/io/json_file.h"

namespace zenvar {

using engine::Json;

namespace {

constexpr std::array<std::string_view, 6> ACQUISITION_TYPES = {"FREE",    "COIN",    "RECORD",
                                                               "RANKING", "PREMIUM", "AD"};
constexpr std::array<std::string_view, 6> RANKING_CODES = {
    "WORLD_KING_CROWN",       "WORLD_RANK_2_FRAME",   "WORLD_RANK_3_FRAME",
    "COUNTRY_CHAMPION_FRAME", "COUNTRY_RANK_2_FRAME", "COUNTRY_RANK_3_FRAME"};
// No entry is the beginning of another, so at most one prefix fits a code and their order does not
// matter.
constexpr std::array<std::string_view, 5> RECORD_CODE_PREFIXES = {
    "HEIGHT_", "DODGE_SURVIVE_", "SPRINT_TIME_", "SKI_DISTANCE_", "ARCHERY_SCORE_"};
constexpr std::string_view ARCHERY_RECORD_PREFIX = "ARCHERY_SCORE_";
constexpr std::array<std::string_view, 8> CLIENT_CATEGORIES = {
    "skin", "accessory", "module", "skis", "bow", "trail", "frame", "crown"};

// Items that every event's shop offers, whatever their ids say.
constexpr std::array<std::string_view, 6> CROSS_EVENT_FRAMES = {
    "frame_first_step",     "frame_dodge_survivor", "frame_ski_jump_150m",
    "frame_archery_master", "frame_world_king",     "frame_country_champion"};
// Ranking items of an older catalog: offered by no event, except the world crown by the climb.
struct LegacyRankingItem {
    std::string_view id;
    std::string_view offered_by;
};
constexpr std::array<LegacyRankingItem, 5> LEGACY_RANKING_ITEMS = {{
    {"crown_world_king", CLIMB_EVENT_CODE},
    {"frame_world_silver", ""},
    {"frame_world_bronze", ""},
    {"frame_country_silver", ""},
    {"frame_country_bronze", ""},
}};

// The event whose items are a section of the catalog of their own.
struct OwnSection {
    // The mode names the event in the lookup map and in rejection messages; the key is the
    // section's name in the document.
    std::string_view mode;
    std::string_view key;
};
constexpr OwnSection SPRINT_SECTION = {"SPRINT", "sprint"};

// Both prefixes are needed because an event's frames begin with "frame_": "frame_dodge_x" does not
// start with "dodge_".
struct EventPrefixes {
    std::string_view mode;
    std::string_view item;
    std::string_view frame;
};
constexpr std::array<EventPrefixes, 4> EVENT_PREFIXES = {{
    {"DODGE", "dodge_", "frame_dodge_"},
    {"SPRINT", "sprint_", "frame_sprint_"},
    {"SKI_JUMP", "ski_jump_", "frame_ski_jump_"},
    {"ARCHERY", "archery_", "frame_archery_"},
}};

template <size_t N>
bool contains(const std::array<std::string_view, N>& values, std::string_view value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool starts_with(std::string_view text, std::string_view prefix) {
    // A text shorter than the prefix is compared whole and comes out unequal, so no length check
    // is needed.
    return text.substr(0, prefix.size()) == prefix;
}

// The event whose items an id's prefix names; the climb's items carry no event's prefix.
std::string_view prefix_owner(std::string_view id) {
    // "ski_jump_red" and "frame_ski_jump_red" both give SKI_JUMP. Any id without a listed prefix
    // falls to the climb, even a misspelt one.
    const auto owner =
        std::find_if(EVENT_PREFIXES.begin(), EVENT_PREFIXES.end(), [&](const EventPrefixes& p) {
            return starts_with(id, p.item) || starts_with(id, p.frame);
        });
    return owner != EVENT_PREFIXES.end() ? owner->mode : CLIMB_EVENT_CODE;
}

// The digit count leaves out the leading #, so 6 asks for seven characters such as "#12abEF". The
// size test comes first and makes reading text[0] valid for empty input.
bool is_hex_colour(std::string_view text, size_t digits) {
    if (text.size() != digits + 1 || text[0] != '#') {
        return false;
    }
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold when the text is not ASCII.
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool is_item_id(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Eighteen digits at most reach 999999999999999999, which fits in int64_t, so the loop needs no
// overflow check. Leading zeros count towards the limit: "007" gives 7, while "0", an empty text
// or a sign gives no value.
std::optional<int64_t> parse_positive_digits(std::string_view digits) {
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::string capitalized(std::string_view word) {
    std::string out(word);
    if (!out.empty()) {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

// The checked fields of one catalog row; `error` is set when the row must be left out.
struct Row {
    std::string id;
    std::string display_name;
    std::string acquisition;
    // Stays 0 unless the row is a COIN row; a price written in a row of another type is not read.
    int64_t price_coin = 0;
    // Filled for RECORD and RANKING rows only.
    std::string reward_code;
    // The number taken from a RECORD row's code; 0 means the row has no requirement.
    int64_t requirement = 0;
    std::string error;
};

Row read_row(const Json& value) {
    Row row;
    if (!value.is_object()) {
        row.error = "not an object";
        return row;
    }
    row.id = engine::get_string(value, "id");
    row.display_name = engine::get_string(value, "displayName");
    row.acquisition = engine::get_string(value, "acquisition");
    // The checks form one chain, so a row reports its first fault only. FREE, PREMIUM and AD rows
    // need nothing beyond id, name and type.
    if (!is_item_id(row.id)) {
        row.error = "id must be lower-case letters, digits and underscores";
    } else if (row.display_name.empty()) {
        row.error = "displayName is missing";
    } else if (!contains(ACQUISITION_TYPES, row.acquisition)) {
        row.error = "unknown acquisition \"" + row.acquisition + "\"";
    } else if (row.acquisition == "COIN") {
        row.price_coin = engine::get_int(value, "priceCoin", 0);
        if (row.price_coin <= 0) {
            row.error = "a COIN row needs a positive whole priceCoin";
        }
    } else if (row.acquisition == "RECORD") {
        row.reward_code = engine::get_string(value, "rewardCode");
        // The requirement comes from the code itself, not from a field of its own: "HEIGHT_500"
        // gives 500. A result of 0 means the code is not a usable record code.
        row.requirement = CosmeticCatalog::record_requirement(row.reward_code);
        if (row.requirement <= 0) {
            row.error = "a RECORD row needs a record rewardCode";
        }
    } else if (row.acquisition == "RANKING") {
        row.reward_code = engine::get_string(value, "rewardCode");
        if (!contains(RANKING_CODES, row.reward_code)) {
            row.error = "a RANKING row needs a ranking rewardCode";
        }
    }
    return row;
}

Json extra_fields(const Row& row) {
    Json extra = Json::object();
    // The type is always written, so catalog_item keeps it as it stands and does not infer one.
    // That is what lets PREMIUM and AD survive, which it could not work out itself.
    extra["acquisitionType"] = row.acquisition;
    if (!row.reward_code.empty()) {
        extra["rewardCode"] = row.reward_code;
    }
    if (row.requirement > 0) {
        // The key speaks of height but serves every record type; "SPRINT_TIME_12" stores 12 here
        // as well.
        extra["heightRequirementM"] = row.requirement;
    }
    return extra;
}

// Reads a colour field into the look; false (with the reason) when it is not valid notation.
bool take_colour(const Json& value, std::string_view key, size_t digits, Json& look,
                 std::string& error) {
    const std::string colour = engine::get_string(value, key);
    if (!is_hex_colour(colour, digits)) {
        error = std::string(key) + " must be # and " + std::to_string(digits) + " hex digits";
        return false;
    }
    look[std::string(key)] = colour;
    return true;
}

bool take_width(const Json& value, Json& look, std::string& error) {
    // The default of -1 sends a missing width into the same refusal as a negative one. A width of
    // 0 is accepted.
    const int64_t width = engine::get_int(value, "width", -1);
    if (width < 0) {
        error = "width must be a whole number of at least 0";
        return false;
    }
    look["width"] = width;
    return true;
}

// Collects one catalog; rows whose id is already in it are rejected.
class CatalogBuilder {
  public:
    // Keeps a reference to the caller's list, which must outlive the builder. Several builders add
    // to that one list, so each message begins with the builder's name.
    CatalogBuilder(std::string name, std::vector<std::string>& rejected)
        : name_(std::move(name)), rejected_(rejected) {}

    void reject(std::string_view block, size_t index, std::string_view reason) {
        // Gives text such as "DODGE skins row 2: duplicate id", counting rows from 0. Faults of a
        // whole block are also reported as row 0.
        rejected_.push_back(name_ + " " + std::string(block) + " row " + std::to_string(index) +
                            ": " + std::string(reason));
    }
    void add(std::string_view block, size_t index, Json item) {
        const std::string id = engine::get_string(item, "id");
        // The first item with an id wins. Ids are compared within one builder, so the same id may
        // appear in the lists of two events, and a row refused before this call does not reserve
        // its id.
        if (!ids_.insert(id).second) {
            reject(block, index, "duplicate id \"" + id + "\"");
            return;
        }
        items_.push_back(std::move(item));
    }
    // Moves the list out, so this is the builder's last call.
    Json take() { return std::move(items_); }

  private:
    std::string name_;
    std::vector<std::string>& rejected_;
    std::set<std::string> ids_;
    Json items_ = Json::array();
};

// Chooses which colour fields a row needs and which equip slot it gets: a skin has two colours,
// the other kinds one.
enum class LaunchBlock { Skin, Style, Trail, Frame };

// Builds the look of a launch row for its block; empty error means the row is usable.
Json launch_look(const Json& value, LaunchBlock block, const std::string* mode,
                 std::string& error) {
    Json look = Json::object();
    switch (block) {
        case LaunchBlock::Skin:
            // On a bad field the look comes back half filled. That is harmless because the caller
            // drops the row as soon as error is set.
            if (!take_colour(value, "bodyColor", 6, look, error) ||
                !take_colour(value, "accentColor", 6, look, error)) {
                return look;
            }
            break;
        case LaunchBlock::Style:
        case LaunchBlock::Frame:
            if (!take_colour(value, "color", 6, look, error)) {
                return look;
            }
            break;
        case LaunchBlock::Trail: {
            // The colour is read into a scratch object so that the plain "color" key does not end
            // up in a trail's look, which has a start and an end colour instead.
            Json colour = Json::object();
            if (!take_colour(value, "color", 6, colour, error) ||
                !take_width(value, colour, error)) {
                return look;
            }
            // "#12AB34" becomes "#12AB3400" and "#12AB34FF", the same eight-digit form that sprint
            // trails write out in full.
            const std::string base = colour["color"].get<std::string>();
            look["startColor"] = base + "00";
            look["endColor"] = base + "FF";
            look["width"] = colour["width"];
            break;
        }
    }
    // A null mode marks a block shared by all events. Its items carry no modeCodes, so
    // catalog_supports_mode judges them by id and category.
    if (mode != nullptr) {
        look["modeCodes"] = Json::array({*mode});
    }
    if (block == LaunchBlock::Style) {
        look["equipSlot"] = "styleA";
        look["visualKind"] = "appearance";
    } else if (block == LaunchBlock::Trail) {
        look["equipSlot"] = "styleB";
        look["visualKind"] = "effect";
    }
    return look;
}

void add_launch_rows(CatalogBuilder& builder, const Json& rows, std::string_view block_name,
                     LaunchBlock block, std::string_view category, const std::string* mode) {
    if (!rows.is_array()) {
        builder.reject(block_name, 0, "the block is missing");
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row row = read_row(rows[i]);
        std::string error = row.error;
        Json look;
        // The look is built only for a sound row, and launch_look may then set the same error
        // itself; hence the second test below.
        if (error.empty()) {
            look = launch_look(rows[i], block, mode, error);
        }
        if (!error.empty()) {
            builder.reject(block_name, i, error);
            continue;
        }
        // Only COIN rows are purchasable and carry a price. The look is declared anew for each
        // row, so it can be moved away here.
        builder.add(block_name, i,
                    CosmeticCatalog::catalog_item(row.id, category, row.display_name,
                                                  row.price_coin, row.acquisition == "COIN",
                                                  extra_fields(row), std::move(look)));
    }
}

void add_rank_items(CatalogBuilder& builder, const Json& rank_rows, const Json& event,
                    const std::string& mode) {
    const std::string prefix = engine::get_string(event, "rankPrefix");
    const std::string presentation = engine::get_string(event, "rankPresentation");
    // Optional: maps a rank row's suffix to a fixed item id, for items whose id does not follow
    // the prefix pattern.
    const Json id_overrides = engine::get_object(event, "rankIds");
    if (!is_item_id(prefix) || presentation.empty()) {
        builder.reject("rankItems", 0, "the event needs a rankPrefix and a rankPresentation");
        return;
    }
    if (!rank_rows.is_array()) {
        builder.reject("rankItems", 0, "the block is missing");
        return;
    }
    for (size_t i = 0; i < rank_rows.size(); ++i) {
        const Json& value = rank_rows[i];
        const std::string suffix = engine::get_string(value, "suffix");
        const std::string label = engine::get_string(value, "label");
        // The rank rows are shared by all events and hold no id, name or type of their own. The
        // row is therefore filled in here from the event's settings, without read_row.
        Row row;
        row.acquisition = "RANKING";
        row.reward_code = engine::get_string(value, "rewardCode");
        // With prefix "dodge_rank" and suffix "first" the id is "dodge_rank_first", unless rankIds
        // lists "first". The suffix is checked only afterwards, but a bad one sets error and the
        // id is not used.
        row.id = engine::get_string(id_overrides, suffix, prefix + "_" + suffix);
        Json look = Json::object();
        std::string error;
        if (!is_item_id(suffix) || label.empty()) {
            error = "a rank row needs a suffix and a label";
        } else if (!contains(RANKING_CODES, row.reward_code)) {
            error = "a rank row needs a ranking rewardCode";
        } else if (!is_item_id(row.id)) {
            error = "the rank item's id is not valid";
        } else {
            take_colour(value, "color", 6, look, error);
        }
        if (!error.empty()) {
            builder.reject("rankItems", i, error);
            continue;
        }
        // The explicit event list keeps the item to this event, whatever its id begins with.
        look["modeCodes"] = Json::array({mode});
        look["rankPresentation"] = presentation;
        // The name joins both sources: label "World" and presentation "crown" show as "World
        // Crown". Every rank item has the category crown, even when its presentation is something
        // else.
        builder.add(
            "rankItems", i,
            CosmeticCatalog::catalog_item(row.id, "crown", label + " " + capitalized(presentation),
                                          0, false, extra_fields(row), std::move(look)));
    }
}

Json build_launch_catalog(const Json& launch, const std::string& mode,
                          std::vector<std::string>& rejected) {
    CatalogBuilder builder(mode, rejected);
    const Json event = engine::get_object(engine::get_object(launch, "events"), mode);
    const std::string style_category = engine::get_string(event, "styleCategory");
    // Without a usable style category the whole event stays empty, shared blocks included, and one
    // rejection explains it.
    if (!contains(CLIENT_CATEGORIES, style_category)) {
        builder.reject("event", 0, "the event is missing or names no styleCategory");
        return builder.take();
    }
    // The order of these calls is the order of the items, and it also decides which row survives a
    // duplicate id: a premium skin beats an event skin. Shared blocks are read again for each
    // event, so one bad shared row is reported once per launch event.
    add_launch_rows(builder, engine::get_array(launch, "premiumSkins"), "premiumSkins",
                    LaunchBlock::Skin, "skin", nullptr);
    add_launch_rows(builder, engine::get_array(event, "skins"), "skins", LaunchBlock::Skin, "skin",
                    &mode);
    add_launch_rows(builder, engine::get_array(event, "styleItems"), "styleItems",
                    LaunchBlock::Style, style_category, &mode);
    add_launch_rows(builder, engine::get_array(event, "trails"), "trails", LaunchBlock::Trail,
                    "trail", &mode);
    add_launch_rows(builder, engine::get_array(launch, "premiumTrails"), "premiumTrails",
                    LaunchBlock::Trail, "trail", nullptr);
    add_launch_rows(builder, engine::get_array(launch, "frames"), "frames", LaunchBlock::Frame,
                    "frame", nullptr);
    add_rank_items(builder, engine::get_array(launch, "rankItems"), event, mode);
    return builder.take();
}

Json sprint_look(const Json& value, const std::string& category, std::string& error) {
    Json look = Json::object();
    if (category == "skin") {
        if (!take_colour(value, "bodyColor", 6, look, error) ||
            !take_colour(value, "accentColor", 6, look, error)) {
            return look;
        }
    } else if (category == "trail") {
        // Sprint trails state both eight-digit colours themselves, whereas launch trails derive
        // them from one six-digit colour.
        if (!take_colour(value, "startColor", 8, look, error) ||
            !take_colour(value, "endColor", 8, look, error) || !take_width(value, look, error)) {
            return look;
        }
    } else if (!take_colour(value, "color", 6, look, error)) {
        return look;
    }
    // The list is optional. An empty one is refused because catalog_supports_mode treats a list as
    // final, and an empty list would match no event.
    if (engine::has_key(value, "modeCodes")) {
        const Json* modes = engine::find_value(value, "modeCodes");
        const bool valid = modes->is_array() && !modes->empty() &&
                           std::all_of(modes->begin(), modes->end(), [](const Json& m) {
                               return CosmeticCatalog::is_event_mode_code(engine::as_string(m));
                           });
        if (!valid) {
            error = "modeCodes must list event codes";
            return look;
        }
        look["modeCodes"] = *modes;
    }
    return look;
}

Json build_sprint_catalog(const Json& rows, std::vector<std::string>& rejected) {
    CatalogBuilder builder(std::string(SPRINT_SECTION.mode), rejected);
    if (!rows.is_array()) {
        builder.reject(SPRINT_SECTION.key, 0, "the block is missing");
        return builder.take();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row row = read_row(rows[i]);
        // Here each row names its own category, while launch rows take theirs from the block they
        // stand in.
        const std::string category = engine::get_string(rows[i], "category");
        std::string error = row.error;
        if (error.empty() && !contains(CLIENT_CATEGORIES, category)) {
            error = "unknown category \"" + category + "\"";
        }
        Json look;
        if (error.empty()) {
            look = sprint_look(rows[i], category, error);
        }
        if (!error.empty()) {
            builder.reject(SPRINT_SECTION.key, i, error);
            continue;
        }
        builder.add(SPRINT_SECTION.key, i,
                    CosmeticCatalog::catalog_item(row.id, category, row.display_name,
                                                  row.price_coin, row.acquisition == "COIN",
                                                  extra_fields(row), std::move(look)));
    }
    return builder.take();
}

}  // namespace

CosmeticCatalogLoad CosmeticCatalog::load_file(const std::string& path) {
    const engine::JsonReadResult read = engine::read_json_file(path);
    if (!read.ok) {
        // A failed read also drops the earlier catalog, just as load does for a document of the
        // wrong kind, so old items do not outlive a failed reload.
        launch_by_mode_.clear();
        own_section_by_mode_.clear();
        CosmeticCatalogLoad result;
        result.error = read.missing ? "missing file " + path : read.error;
        return result;
    }
    return load(read.value);
}

CosmeticCatalogLoad CosmeticCatalog::load(const Json& document) {
    CosmeticCatalogLoad result;
    launch_by_mode_.clear();
    own_section_by_mode_.clear();
    if (!document.is_object()) {
        result.error = "the catalog is not a JSON object";
        return result;
    }
    // The load counts as successful from here on, even if every row is refused; callers find those
    // only in the rejected list.
    result.ok = true;
    const Json launch = engine::get_object(document, "launch");
    for (std::string_view mode : LAUNCH_MODE_CODES) {
        launch_by_mode_[std::string(mode)] =
            build_launch_catalog(launch, std::string(mode), result.rejected);
    }
    own_section_by_mode_[std::string(SPRINT_SECTION.mode)] =
        build_sprint_catalog(engine::get_array(document, SPRINT_SECTION.key), result.rejected);
    return result;
}

Json CosmeticCatalog::launch_cosmetic_catalog(std::string_view mode_code) const {
    const auto found = launch_by_mode_.find(mode_code);
    // An unknown code, or a call before any load, gives an empty array. The list is returned by
    // value, so changing it leaves the catalog alone.
    return found == launch_by_mode_.end() ? Json::array() : found->second;
}

Json CosmeticCatalog::event_catalog(std::string_view mode_code) const {
    // Once a document is loaded, the sprint's own section wins even when it is empty; there is no
    // fall back to its launch list, which launch_cosmetic_catalog still returns.
    const auto own = own_section_by_mode_.find(mode_code);
    return own != own_section_by_mode_.end() ? own->second : launch_cosmetic_catalog(mode_code);
}

std::string CosmeticCatalog::display_name(std::string_view cosmetic_id) const {
    const auto name_in = [cosmetic_id](const Json& items) -> std::string {
        for (const Json& item : items) {
            if (engine::get_string(item, "id") == cosmetic_id) {
                return engine::get_string(item, "displayName");
            }
        }
        return "";
    };
    // Launch lists are searched before own sections, so their name wins when an id is in both. An
    // item with an empty name is passed over and the search goes on; an unknown id gives an empty
    // string.
    for (const auto* catalogs : {&launch_by_mode_, &own_section_by_mode_}) {
        for (const auto& [mode, items] : *catalogs) {
            if (std::string name = name_in(items); !name.empty()) {
                return name;
            }
        }
    }
    return "";
}

Json CosmeticCatalog::catalog_item(std::string_view id, std::string_view category,
                                   std::string_view display_name, int64_t price_coin,
                                   bool purchasable, const Json& extra, Json look) {
    Json item = Json::object();
    item["id"] = id;
    item["category"] = category;
    item["displayName"] = display_name;
    item["priceCoin"] = price_coin;
    item["purchasable"] = purchasable;
    // Present as null when there is no code, so the key exists in every item and the null test
    // below can rely on it.
    item["rewardCode"] = nullptr;
    item["visualConfig"] = std::move(look);
    item["acquisitionType"] = purchasable ? "COIN" : "FREE";
    // The extra fields are laid over the defaults and may replace any of them, including the type
    // set just above.
    if (extra.is_object()) {
        for (const auto& [key, value] : extra.items()) {
            item[key] = value;
        }
    }
    // Infers the type only when the caller gave none. The requirement is tested first because a
    // record item may have a reward code as well and would otherwise be taken for a ranking item.
    if (!engine::has_key(extra, "acquisitionType")) {
        if (engine::get_int(item, "heightRequirementM", 0) > 0) {
            item["acquisitionType"] = "RECORD";
        } else if (!item["rewardCode"].is_null()) {
            item["acquisitionType"] = "RANKING";
        }
    }
    // Must come after the merge and the inference, since the bonus follows the final type.
    item["coinBonusBps"] = coin_bonus_bps(engine::get_string(item, "acquisitionType"));
    return item;
}

bool CosmeticCatalog::catalog_supports_mode(const Json& item, std::string_view mode_code) {
    // The rules below run from the most specific to the most general, and the first that applies
    // decides. An unknown event code is turned away before them, so not even the cross-event
    // frames match it.
    if (!is_event_mode_code(mode_code)) {
        return false;
    }
    const std::string id = engine::get_string(item, "id");
    if (contains(CROSS_EVENT_FRAMES, id)) {
        return true;
    }
    const auto legacy = std::find_if(LEGACY_RANKING_ITEMS.begin(), LEGACY_RANKING_ITEMS.end(),
                                     [&](const LegacyRankingItem& row) { return row.id == id; });
    // A legacy item ends here either way; its modeCodes, prefix and category are not consulted.
    if (legacy != LEGACY_RANKING_ITEMS.end()) {
        return legacy->offered_by == mode_code;
    }
    const Json* look = engine::find_value(item, "visualConfig");
    const Json* modes = look != nullptr ? engine::find_value(*look, "modeCodes") : nullptr;
    // An explicit list is final too. An item that starts with "dodge_" but lists only SPRINT is
    // not offered by the dodge event.
    if (modes != nullptr && modes->is_array()) {
        return std::any_of(modes->begin(), modes->end(),
                           [&](const Json& m) { return engine::as_string(m) == mode_code; });
    }
    // Ids without an event's prefix belong to the climb, so the climb gets "frame_gold" here,
    // while the other events reach it through the frame rule below.
    if (prefix_owner(id) == mode_code) {
        return true;
    }
    // The climb offers only its own items; every other event also shares the frames without
    // an event's prefix and the premium items.
    const auto own = std::find_if(EVENT_PREFIXES.begin(), EVENT_PREFIXES.end(),
                                  [&](const EventPrefixes& p) { return p.mode == mode_code; });
    // An event with no prefixes of its own gets nothing further.
    if (own == EVENT_PREFIXES.end()) {
        return false;
    }
    // Looks for the frame prefix of any event. The mode's own frames were accepted above, so a
    // match here means another event's frame: "frame_ski_jump_x" is not shared with the dodge
    // event, "frame_gold" is.
    const bool other_frame_prefix =
        std::any_of(EVENT_PREFIXES.begin(), EVENT_PREFIXES.end(),
                    [&](const EventPrefixes& p) { return starts_with(id, p.frame); });
    if (engine::get_string(item, "category") == "frame" && !other_frame_prefix) {
        return true;
    }
    // Premium items cross events even with a prefix: "sprint_premium_x" is offered by the dodge
    // event as well, though not by the climb, which returned above.
    return id.find("_premium_") != std::string::npos;
}

int64_t CosmeticCatalog::coin_bonus_bps(std::string_view acquisition_type) {
    if (acquisition_type == "COIN") {
        return COIN_BONUS_BPS_COIN;
    }
    if (acquisition_type == "RECORD") {
        return COIN_BONUS_BPS_RECORD;
    }
    if (acquisition_type == "PREMIUM") {
        return COIN_BONUS_BPS_PREMIUM;
    }
    if (acquisition_type == "RANKING") {
        return COIN_BONUS_BPS_RANKING;
    }
    // FREE, AD and unknown types earn no bonus.
    return 0;
}

int64_t CosmeticCatalog::record_requirement(std::string_view reward_code) {
    for (std::string_view prefix : RECORD_CODE_PREFIXES) {
        if (!starts_with(reward_code, prefix)) {
            continue;
        }
        const std::optional<int64_t> number =
            parse_positive_digits(reward_code.substr(prefix.size()));
        // A known prefix with an unusable number, such as "HEIGHT_" or "HEIGHT_0", ends the search
        // with 0, which read_row takes as a bad code.
        if (!number) {
            return 0;
        }
        if (prefix != ARCHERY_RECORD_PREFIX) {
            return *number;
        }
        // An archery record code names a score in hundredths; the requirement is the smallest
        // archery rank value with that score.
        if (*number > std::numeric_limits<int64_t>::max() / ARCHERY_RANK_SCORE_FACTOR) {
            return 0;
        }
        return *number * ARCHERY_RANK_SCORE_FACTOR;
    }
    return 0;
}

bool CosmeticCatalog::is_event_mode_code(std::string_view mode_code) {
    return contains(EVENT_MODE_CODES, mode_code);
}

}  // namespace zenvar
