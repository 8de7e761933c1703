#pragma once

#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "src/services/offline_storefront.h"

namespace zenvar {

class CosmeticCatalog;

// The storefronts of the game server as the client keeps them: the last storefront of every
// event, in memory and in the cache file, and the shop's instant view of an event (its offline
// storefront with the cached one laid over it). Everything handed out is a fresh copy.
class StorefrontService {
  public:
    static constexpr std::string_view CACHE_FILE = "zenvarup_storefront_cache.json";
    static constexpr int CACHE_VERSION = 2;
    static constexpr std::string_view CACHE_WARNING =
        "OnlineService could not cache the storefront.";

    StorefrontService(std::string cache_path, const CosmeticCatalog& catalog);

    // Reads the cache file once at start-up; a missing, unreadable or malformed file loads
    // nothing and stays on disk until the next save.
    void load_storefront_cache();
    // Replaces the file with every storefront in memory; writes nothing while memory is empty.
    void save_storefront_cache();

    // A successful fetch for `mode_code`: its data is kept whatever it holds.
    void remember_fetched_storefront(std::string_view mode_code, const engine::Json& data);
    // A purchase or equip reply: kept only when `ok` and its data is an object with a catalog,
    // under the reply's own event (the request's when it names none).
    void remember_storefront_response(std::string_view mode_code, bool ok,
                                      const engine::Json& data);

    // The shop's view of an event, made without any request.
    engine::Json get_cached_storefront(std::string_view mode_code) const;
    static engine::Json merge_cached_storefront(const engine::Json& offline,
                                                const engine::Json& cached,
                                                std::string_view mode_code);

    // Another account: memory only, the file keeps the old storefronts until the next save.
    void forget_storefronts();
    // Server change or local deletion: memory and file.
    void delete_storefront_cache();

    engine::Json storefronts_by_mode() const { return storefronts_by_mode_; }
    engine::Json last_storefront() const { return last_storefront_; }
    const std::string& cache_path() const { return cache_path_; }

  private:
    void keep(std::string_view mode_code, const engine::Json& storefront);

    std::string cache_path_;
    OfflineStorefront offline_;
    engine::Json storefronts_by_mode_ = engine::Json::object();
    engine::Json last_storefront_ = engine::Json::object();
};

}  // namespace zenvar
