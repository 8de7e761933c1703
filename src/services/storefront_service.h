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
//
// The storefronts belong to one account (its user id), kept with them in memory and in the file:
// a storefront of another account is never shown, and one without an account is never kept or
// loaded. A file written before the account was kept with it (the older single-storefront form
// among them) cannot say whose it is, so it loads nothing; the next fetch replaces it.
class StorefrontService {
  public:
    static constexpr std::string_view CACHE_FILE = "zenvarup_storefront_cache.json";
    static constexpr int CACHE_VERSION = 2;
    static constexpr std::string_view CACHE_WARNING =
        "OnlineService could not cache the storefront.";

    StorefrontService(std::string cache_path, const CosmeticCatalog& catalog);

    // Reads the cache file once at start-up, only when it belongs to `account_id`; a missing,
    // unreadable, malformed or other account's file loads nothing and stays on disk until the
    // next save; an unreadable or malformed one is told in one warning naming it.
    void load_storefront_cache(std::string_view account_id);
    // Replaces the file with every storefront in memory; writes nothing while memory is empty.
    void save_storefront_cache();

    // A successful fetch for `mode_code` by `account_id`: its data is kept whatever it holds.
    // A storefront of another account than the one in memory first drops the ones held.
    void remember_fetched_storefront(std::string_view account_id, std::string_view mode_code,
                                     const engine::Json& data);
    // A purchase or equip reply: kept only when `ok` and its data is an object with a catalog,
    // under the reply's own event (the request's when it names none).
    void remember_storefront_response(std::string_view account_id, std::string_view mode_code,
                                      bool ok, const engine::Json& data);

    // The shop's view of an event for `account_id`, made without any request: the offline
    // storefront alone when the cached ones belong to another account.
    engine::Json get_cached_storefront(std::string_view account_id,
                                       std::string_view mode_code) const;
    static engine::Json merge_cached_storefront(const engine::Json& offline,
                                                const engine::Json& cached,
                                                std::string_view mode_code);

    // Another account, a server change or a local deletion: memory and file.
    void delete_storefront_cache();

    engine::Json storefronts_by_mode() const { return storefronts_by_mode_; }
    engine::Json last_storefront() const { return last_storefront_; }
    const std::string& account_id() const { return account_id_; }
    const std::string& cache_path() const { return cache_path_; }

  private:
    void keep(std::string_view account_id, std::string_view mode_code,
              const engine::Json& storefront);
    void forget_storefronts();

    std::string cache_path_;
    OfflineStorefront offline_;
    std::string account_id_;
    engine::Json storefronts_by_mode_ = engine::Json::object();
    engine::Json last_storefront_ = engine::Json::object();
};

}  // namespace zenvar
