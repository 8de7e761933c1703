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
    UrlPath path("/v1/shop");
    path.query("mode", mode);
    Response reply = co_await authorized_request(HttpMethod::Get, path);
    if (reply.ok) {
        storefront_->remember_fetched_storefront(mode, reply.data_or_empty());
    }
    co_return reply;
}

engine::Task<Response> OnlineService::purchase_cosmetic(std::string cosmetic_id) {
    const std::string mode = active_mode_code_;
    Response reply = co_await authorized_request(HttpMethod::Post, UrlPath("/v1/shop/purchase"),
                                                 cosmetic_body(std::move(cosmetic_id), mode));
    storefront_->remember_storefront_response(mode, reply.ok, reply.data);
    co_return reply;
}

engine::Task<Response> OnlineService::equip_cosmetic(std::string cosmetic_id) {
    const std::string mode = active_mode_code_;
    Response reply = co_await authorized_request(HttpMethod::Post, UrlPath("/v1/cosmetics/equip"),
                                                 cosmetic_body(std::move(cosmetic_id), mode));
    storefront_->remember_storefront_response(mode, reply.ok, reply.data);
    co_return reply;
}

Json OnlineService::get_cached_storefront() const {
    return storefront_->get_cached_storefront(active_mode_code_);
}

}  // namespace zenvar
