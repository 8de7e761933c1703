/*
 * Holds one account's storefronts in memory by event code, mirrors them to a JSON file and lays
 * them over the offline storefront for display. Both remember methods end in keep(), which changes
 * the account when needed, stores the storefront and writes the file at once. For display the
 * offline storefront is built first, and cached values replace parts of it only when the asking
 * account is the one held. The account id, the map by event and the last storefront belong
 * together, and forget_storefronts() clears all three.
 */
#include "src/services/storefront_service.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/file_io.h"
#include "engine/io/json_file.h"
#include "src/services/cosmetic_catalog.h"

namespace zenvar {

using engine::Json;

namespace {

// Values copied whole from the cached storefront over the offline one. The catalog is not among
// them because it is merged item by item.
constexpr std::array<std::string_view, 5> CARRIED_KEYS = {"modeCode", "wallet", "equipped",
                                                          "inventory", "rewards"};

bool is_empty_storefront(const Json& storefront) {
    return !storefront.is_object() || storefront.empty();
}

}  // namespace

StorefrontService::StorefrontService(std::string cache_path, const CosmeticCatalog& catalog)
    : cache_path_(std::move(cache_path)), offline_(catalog) {}

void StorefrontService::load_storefront_cache(std::string_view account_id) {
    const engine::JsonReadResult read = engine::read_json_file(cache_path_);
    if (read.missing) {
        return;
    }
    // A failed read leaves by_mode null, so an unreadable file and one without the map share the
    // warning below.
    const Json* by_mode = read.ok ? engine::find_value(read.value, "storefrontsByMode") : nullptr;
    if (by_mode == nullptr || !by_mode->is_object()) {
        engine::log_warn("OnlineService cannot read the storefront cache " + cache_path_ +
                         "; it loads nothing, and the next storefront fetched replaces it");
        return;
    }
    if (account_id.empty() || engine::get_string(read.value, "userId") != account_id) {
        return;
    }
    // Memory is reset only after the file has passed the checks above, so a rejected file leaves
    // the held storefronts untouched.
    forget_storefronts();
    account_id_ = std::string(account_id);
    for (const auto& [mode, storefront] : by_mode->items()) {
        if (storefront.is_object()) {
            storefronts_by_mode_[mode] = storefront;
        }
    }
    // The file does not record which storefront came last, so the one filed under "UP" takes that
    // place after a load.
    last_storefront_ = engine::get_object(storefronts_by_mode_, "UP");
}

void StorefrontService::save_storefront_cache() {
    // With nothing held, the file is left alone instead of being overwritten with an empty map;
    // removing it is up to delete_storefront_cache().
    if (storefronts_by_mode_.empty() || account_id_.empty()) {
        return;
    }
    Json file = Json::object();
    file["version"] = CACHE_VERSION;
    file["userId"] = account_id_;
    file["storefrontsByMode"] = storefronts_by_mode_;
    if (!engine::write_json_file(cache_path_, file).ok) {
        engine::log_warn(CACHE_WARNING);
    }
}

void StorefrontService::keep(std::string_view account_id, std::string_view mode_code,
                             const Json& storefront) {
    if (account_id.empty()) {
        return;
    }
    // If account "a" holds two events and a storefront for "b" arrives, both are dropped first.
    // The file saved below then holds only b's storefront, never a mix under one user id.
    if (account_id != account_id_) {
        forget_storefronts();
        account_id_ = std::string(account_id);
    }
    last_storefront_ = storefront;
    storefronts_by_mode_[std::string(mode_code)] = storefront;
    save_storefront_cache();
}

void StorefrontService::remember_fetched_storefront(std::string_view account_id,
                                                    std::string_view mode_code, const Json& data) {
    // Data that is not an object is kept as an empty one; it replaces the event's earlier
    // storefront, and the instant view then falls back to the offline one.
    keep(account_id, mode_code, data.is_object() ? data : Json::object());
}

void StorefrontService::remember_storefront_response(std::string_view account_id,
                                                     std::string_view mode_code, bool ok,
                                                     const Json& data) {
    // Keeping a reply without a catalog would replace the event's held storefront and lose its
    // item flags.
    if (!ok || !data.is_object() || !engine::has_key(data, "catalog")) {
        return;
    }
    keep(account_id, engine::get_string(data, "modeCode", std::string(mode_code)), data);
}

Json StorefrontService::get_cached_storefront(std::string_view account_id,
                                              std::string_view mode_code) const {
    Json offline = offline_.build(mode_code);
    if (account_id.empty() || account_id != account_id_) {
        return offline;
    }
    Json cached = engine::get_object(storefronts_by_mode_, mode_code);
    // A fetched storefront is filed under the event asked for, even when its own modeCode names
    // another. If "UP" was asked for and the data says "X", a view of "X" finds nothing in the
    // map, but the last storefront matches and is used.
    if (is_empty_storefront(cached) &&
        engine::get_string(last_storefront_, "modeCode") == mode_code) {
        cached = last_storefront_;
    }
    if (is_empty_storefront(cached)) {
        return offline;
    }
    return merge_cached_storefront(offline, cached, mode_code);
}

Json StorefrontService::merge_cached_storefront(const Json& offline, const Json& cached,
                                                std::string_view mode_code) {
    Json merged = offline;
    for (std::string_view key : CARRIED_KEYS) {
        if (const Json* value = engine::find_value(cached, key); value != nullptr) {
            merged[std::string(key)] = *value;
        }
    }

    // The pointers lead into `cached`, which stays unchanged for the whole call. When an id occurs
    // twice, the later item wins.
    std::map<std::string, const Json*> cached_by_id;
    const Json* cached_catalog = engine::find_value(cached, "catalog");
    const bool has_cached_catalog = cached_catalog != nullptr && cached_catalog->is_array();
    if (has_cached_catalog) {
        for (const Json& item : *cached_catalog) {
            if (item.is_object()) {
                cached_by_id[engine::get_string(item, "id")] = &item;
            }
        }
    }

    Json catalog = engine::get_array(offline, "catalog");
    std::map<std::string, bool> offline_ids;
    for (Json& item : catalog) {
        const std::string id = engine::get_string(item, "id");
        offline_ids[id] = true;
        const auto found = cached_by_id.find(id);
        if (found == cached_by_id.end()) {
            continue;
        }
        // Only these two flags are taken from the cached item; its other fields stay as the
        // offline catalog has them, and a flag the cached item lacks keeps its offline state.
        for (std::string_view flag : {"owned", "equipped"}) {
            if (const Json* value = engine::find_value(*found->second, flag); value != nullptr) {
                item[std::string(flag)] = *value;
            }
        }
    }
    // Only the sprint, whose offline catalog is small, shows the items only the server has.
    const bool released_event = is_event_released(mode_code);
    // With offline items a and b and cached items b and c, an unreleased event shows a, b and c,
    // while a released one shows a and b. In both cases b carries the cached flags.
    if (!released_event && has_cached_catalog) {
        for (const Json& item : *cached_catalog) {
            if (item.is_object() && !offline_ids.count(engine::get_string(item, "id"))) {
                catalog.push_back(item);
            }
        }
    }
    merged["catalog"] = std::move(catalog);
    return merged;
}

void StorefrontService::forget_storefronts() {
    account_id_.clear();
    storefronts_by_mode_ = Json::object();
    last_storefront_ = Json::object();
}

void StorefrontService::delete_storefront_cache() {
    // Memory is cleared first, so even when the file cannot be removed the running session no
    // longer shows its storefronts. A file left behind loads later only for the account it names.
    forget_storefronts();
    const engine::WriteResult removed = engine::remove_file(cache_path_);
    if (!removed.ok) {
        engine::log_warn("OnlineService could not remove " + cache_path_ + ": " + removed.error);
    }
}

}  // namespace zenvar
