// The storefront operations of OnlineService: fetching the active event's storefront, buying
// and equipping cosmetics, and the shop's instant cached view.

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "engine/net/url_path.h"
#include "src/services/online_service.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;
using engine::UrlPath;

namespace {

Json cosmetic_body(std::string cosmetic_id, const std::string& mode_code) {
    Json body = Json::object();
    body["cosmeticId"] = std::move(cosmetic_id);
    body["modeCode"] = mode_code;
    return body;
}

// The account a storefront reply belongs to: the one that asked (the active one after a first
// registration inside the request), or none when the active account changed while the reply was
// on its way, so another account's storefront is never kept.
std::string reply_account(const std::string& asked_as, const std::string& active) {
    return asked_as.empty() || asked_as == active ? active : std::string();
}

}  // namespace

void OnlineService::load_cosmetic_catalog() {
    const CosmeticCatalogLoad load =
        cosmetic_catalog_.load_file(paths_->data_path(CosmeticCatalog::CATALOG_PATH));
    if (!load.ok) {
        engine::log_warn("OnlineService could not load the cosmetic catalog: " + load.error);
    }
    for (const std::string& rejected : load.rejected) {
        engine::log_warn("OnlineService left out a cosmetic catalog row: " + rejected);
    }
}

engine::Task<Response> OnlineService::fetch_storefront() {
    const std::string mode = active_mode_code_;
    const std::string account = user_id();
    UrlPath path("/v1/shop");
    path.query("mode", mode);
    Response reply = co_await authorized_request(HttpMethod::Get, path);
    if (reply.ok) {
        storefront_->remember_fetched_storefront(reply_account(account, user_id()), mode,
                                                 reply.data_or_empty());
    }
    co_return reply;
}

engine::Task<Response> OnlineService::purchase_cosmetic(std::string cosmetic_id) {
    const std::string mode = active_mode_code_;
    const std::string account = user_id();
    Response reply = co_await authorized_request(HttpMethod::Post, UrlPath("/v1/shop/purchase"),
                                                 cosmetic_body(std::move(cosmetic_id), mode));
    storefront_->remember_storefront_response(reply_account(account, user_id()), mode, reply.ok,
                                              reply.data);
    co_return reply;
}

engine::Task<Response> OnlineService::equip_cosmetic(std::string cosmetic_id) {
    const std::string mode = active_mode_code_;
    const std::string account = user_id();
    Response reply = co_await authorized_request(HttpMethod::Post, UrlPath("/v1/cosmetics/equip"),
                                                 cosmetic_body(std::move(cosmetic_id), mode));
    storefront_->remember_storefront_response(reply_account(account, user_id()), mode, reply.ok,
                                              reply.data);
    co_return reply;
}

Json OnlineService::get_cached_storefront() const {
    return storefront_->get_cached_storefront(user_id(), active_mode_code_);
}

}  // namespace zenvar
