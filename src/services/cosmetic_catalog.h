#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "src/data/archery_rank.h"
#include "src/data/event_table.h"

namespace zenvar {

// Outcome of reading the packaged catalog. `ok` is false when the file is missing, unreadable
// or not a JSON object (every catalog then stays empty). Each row that fails its checks is left
// out of its catalog and named in `rejected`, so one bad row never hides a whole shop.
struct CosmeticCatalogLoad {
    bool ok = false;
    std::string error;
    std::vector<std::string> rejected;
};

// The client's own cosmetic catalogs, read from packaged data: the launch catalog of each of
// the four released events and the sprint catalog. Also holds the rules every catalog item
// follows (acquisition type, coin bonus, event membership), which server items obey as well.
class CosmeticCatalog {
  public:
    static constexpr std::string_view CATALOG_PATH = "data/cosmetic_catalog.json";
    static constexpr auto EVENT_MODE_CODES = EVENT_CODES;
    // The events with a launch catalog: the released ones.
    static constexpr auto LAUNCH_MODE_CODES = RELEASED_EVENT_CODES;

    static constexpr int64_t COIN_BONUS_BPS_COIN = 300;
    static constexpr int64_t COIN_BONUS_BPS_RECORD = 400;
    static constexpr int64_t COIN_BONUS_BPS_PREMIUM = 500;
    static constexpr int64_t COIN_BONUS_BPS_RANKING = 600;

    // Replaces every catalog with what the file holds.
    CosmeticCatalogLoad load_file(const std::string& path);
    CosmeticCatalogLoad load(const engine::Json& document);

    // A fresh list of catalog items (45 for a released event); empty for any other code.
    engine::Json launch_cosmetic_catalog(std::string_view mode_code) const;
    // The catalog the offline storefront of an event is built from: the section of its own
    // for an event that has one (the sprint's), else the launch catalog.
    engine::Json event_catalog(std::string_view mode_code) const;
    // The display name of an item of any event's catalog; empty when no catalog has it.
    std::string display_name(std::string_view cosmetic_id) const;

    // A catalog item: the given fields, `rewardCode` null, then the extra fields (any of
    // `acquisitionType`, `rewardCode`, `heightRequirementM`) laid over them. Without an
    // explicit type a requirement above 0 makes the item "RECORD" and a reward code "RANKING";
    // otherwise purchasable means "COIN" and anything else "FREE". The coin bonus always
    // follows the final type.
    static engine::Json catalog_item(std::string_view id, std::string_view category,
                                     std::string_view display_name, int64_t price_coin,
                                     bool purchasable, const engine::Json& extra,
                                     engine::Json look);
    // Whether a catalog item belongs to an event's shop.
    static bool catalog_supports_mode(const engine::Json& item, std::string_view mode_code);
    static int64_t coin_bonus_bps(std::string_view acquisition_type);
    // The requirement a record code names in its event's ranking unit; 0 when the text is not
    // a record code (or its number does not fit).
    static int64_t record_requirement(std::string_view reward_code);
    static bool is_event_mode_code(std::string_view mode_code);

  private:
    std::map<std::string, engine::Json, std::less<>> launch_by_mode_;
    // The catalogs of the events whose items are a section of their own, by event code.
    std::map<std::string, engine::Json, std::less<>> own_section_by_mode_;
};

}  // namespace zenvar
