#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/services/cosmetic_catalog.h"
#include "src/services/response.h"
#include "src/services/storefront_service.h"

namespace engine {
class Paths;
}  // namespace engine

namespace zenvar {

class OnlineService;

// The shop's road: the active event's storefront, buying and equipping cosmetics, and the
// shop's instant view made from the client's own catalog and the cached storefronts, which go
// whenever the session forgets its account-bound caches.
class ShopClient {
  public:
    static constexpr std::string_view STOREFRONT_CACHE_FILE = "zenvarup_storefront_cache.json";

    // `paths` must outlive the client.
    ShopClient(OnlineService& session, const engine::Paths& paths);

    // Loads the catalog and the active account's cached storefronts; once, at the session's
    // start.
    void start();

    // The active event's storefront from the server; a successful reply is cached under the
    // event it was asked for.
    engine::Task<Response> fetch_storefront();
    // Buy a coin item or equip an owned one; a reply holding a storefront is cached.
    engine::Task<Response> purchase_cosmetic(std::string cosmetic_id);
    engine::Task<Response> equip_cosmetic(std::string cosmetic_id);
    // The shop's instant view of the active event, made without any request; storefronts of
    // another account than the active one are never part of it.
    engine::Json get_cached_storefront() const;
    const CosmeticCatalog& cosmetic_catalog() const { return cosmetic_catalog_; }
    const StorefrontService& storefronts() const { return *storefront_; }

  private:
    void load_cosmetic_catalog();

    OnlineService* session_;
    const engine::Paths* paths_;
    CosmeticCatalog cosmetic_catalog_;
    std::unique_ptr<StorefrontService> storefront_;
    engine::ScopedConnection storefront_forget_connection_;
};

}  // namespace zenvar
