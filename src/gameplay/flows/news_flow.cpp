/*
 * Turns the news screen's buttons into server calls and shows the replies. Each intent has a plain
 * method that checks whether it can run and then spawns a coroutine for the call. Loading,
 * attendance, coupons and mail each claim a request first and show their reply only while it is
 * current; the summary check and the seen mark claim none and run beside them. A successful claim
 * also asks for a home refresh.
 */
#include "src/gameplay/flows/news_flow.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "src/gameplay/main.h"
#include "src/services/online_service.h"
#include "src/services/response.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/live_ops_screen.h"

namespace zenvar {

namespace {

// The returned view may point into the reply, so the reply must outlive its use; the callers keep
// it in a local.
std::string_view error_or(const Response& reply, std::string_view fallback) {
    return reply.error.empty() ? fallback : std::string_view(reply.error);
}

// A mailed item the server names only by its id (or not at all) takes the catalog's name.
engine::Json with_reward_names(engine::Json live_ops, const CosmeticCatalog& catalog) {
    // Each level is tested before it is indexed, so an answer without a well-formed mailbox comes
    // back unchanged. The pointer leads into the by-value parameter, and the edits below land in
    // the object returned.
    engine::Json* items = live_ops.is_object() && live_ops.contains("mailbox") &&
                                  live_ops["mailbox"].is_object() &&
                                  live_ops["mailbox"].contains("items")
                              ? &live_ops["mailbox"]["items"]
                              : nullptr;
    if (items == nullptr || !items->is_array()) {
        return live_ops;
    }
    for (engine::Json& mail : *items) {
        engine::Json* reward =
            mail.is_object() && mail.contains("reward") ? &mail["reward"] : nullptr;
        if (reward == nullptr || !reward->is_object()) {
            continue;
        }
        const std::string id = engine::get_string(*reward, "cosmeticId");
        const std::string given = engine::get_string(*reward, "displayName");
        // With the id "hat_01", a missing name or the name "hat_01" is looked up, while "Red Hat"
        // is kept as the server's own wording. Without an id there is nothing to look up.
        if (id.empty() || (!given.empty() && given != id)) {
            continue;
        }
        // If the catalog yields an empty name, the item keeps what the server sent.
        if (std::string name = catalog.display_name(id); !name.empty()) {
            (*reward)["displayName"] = std::move(name);
        }
    }
    return live_ops;
}

}  // namespace

NewsFlow::NewsFlow() : OnlineFlow(std::string(NODE_NAME)) {}

void NewsFlow::connect_intents(GameUI& ui) {
    ui.live_ops_pressed.connect(this, [this] { open_live_ops(); });
    ui.live_ops_back_pressed.connect(this, [this] { close_live_ops(); });
    ui.attendance_claim_pressed.connect(this, [this] { claim_attendance(); });
    ui.coupon_redeem_pressed.connect(this,
                                     [this](const std::string& code) { redeem_coupon(code); });
    ui.mail_claim_pressed.connect(this, [this](const std::string& id) { claim_mail(id); });
    ui.announcement_seen.connect(this,
                                 [this](const std::string& id) { mark_announcement_seen(id); });
}

void NewsFlow::check_urgent_announcements() {
    if (screen() == nullptr || online() == nullptr) {
        return;
    }
    // The flag is the whole difference from refresh_summary: both update the summary, but only
    // this call may pop up a notice.
    tree()->spawn(check(true), this);
}

void NewsFlow::refresh_summary() {
    if (screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(check(false), this);
}

// Not one of the news requests: the player may open news while it is out. The notice pops
// over whatever shows, so only the flow's life bounds it.
engine::Task<void> NewsFlow::check(bool with_notice) {
    const Response reply = co_await online()->live_ops().fetch_live_operations();
    // Looked up after the wait, since the screen tested before the spawn may be gone by now.
    LiveOpsScreen* news = screen();
    if (!reply.ok || news == nullptr) {
        co_return;
    }
    const engine::Json data = reply.data_or_empty();
    news->update_live_operations_summary(data);
    if (with_notice) {
        news->show_urgent_announcement_if_needed(data);
    }
}

void NewsFlow::open_live_ops() {
    LiveOpsScreen* news = screen();
    if (is_in_flight() || news == nullptr || online() == nullptr) {
        return;
    }
    // The origin is recorded only on the way in. Opening news again while it shows would find
    // neither settings nor perhaps the hub, and the way back would be lost.
    if (!news->is_live_ops_visible()) {
        // Not tested for null, because screen() above returns a screen only when game_ui is set.
        const GameUI* ui = stage().game_ui;
        const Main* main = stage().main;
        // Settings is asked first, so news opened from there returns there even if in_world_hub()
        // holds as well.
        if (ui->is_screen_visible(ScreenId::Settings)) {
            origin_ = Origin::Settings;
        } else if (main != nullptr && main->in_world_hub()) {
            origin_ = Origin::WorldHub;
        } else {
            origin_ = Origin::EventHome;
        }
    }
    // Comes before the spawn because load ties its request to the news screen being shown.
    news->show_live_operations_loading();
    tree()->spawn(load(), this);
}

void NewsFlow::close_live_ops() {
    // Dropped before the signal goes out, so a late reply is not shown on a screen the player has
    // left.
    drop_replies();
    return_wanted.emit(origin_);
}

engine::Task<void> NewsFlow::load() {
    Request request = begin_request(screen_shown(ScreenId::LiveOps));
    if (!request.started()) {
        co_return;
    }
    const Response reply = co_await online()->live_ops().fetch_live_operations();
    // The lines below use screen() without a null test and rely on the request being stale once
    // the news screen is gone.
    if (!request.is_current()) {
        co_return;
    }
    if (reply.ok) {
        screen()->show_live_operations(
            with_reward_names(reply.data_or_empty(), online()->shop().cosmetic_catalog()));
    } else {
        // A failure hands over an empty object with an error text that is never empty as long as
        // the fallback is not.
        screen()->show_live_operations(engine::Json::object(), error_or(reply, NETWORK_ERROR));
    }
}

void NewsFlow::claim_attendance() {
    if (is_in_flight() || screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(attendance(), this);
}

engine::Task<void> NewsFlow::attendance() {
    Request request = begin_request(screen_shown(ScreenId::LiveOps));
    if (!request.started()) {
        co_return;
    }
    screen()->show_attendance_pending();
    const Response reply = co_await online()->live_ops().claim_attendance();
    // Comes before the test for a stale request: the server has granted the claim, so the home
    // must catch up even if the player has left the news. The coupon and mail claims keep the same
    // order.
    if (reply.ok) {
        home_refresh_wanted.emit();
    }
    if (!request.is_current()) {
        co_return;
    }
    if (reply.ok) {
        screen()->show_attendance_result(true, reply.data_or_empty());
    } else {
        screen()->show_attendance_result(false, engine::Json::object(),
                                         error_or(reply, NETWORK_ERROR));
    }
}

void NewsFlow::redeem_coupon(std::string code) {
    if (is_in_flight() || screen() == nullptr || online() == nullptr) {
        return;
    }
    // Moved into the coroutine's own parameter, because the task can outlive this call and the
    // string the signal passed.
    tree()->spawn(coupon(std::move(code)), this);
}

engine::Task<void> NewsFlow::coupon(std::string code) {
    Request request = begin_request(screen_shown(ScreenId::LiveOps));
    if (!request.started()) {
        co_return;
    }
    screen()->show_coupon_pending();
    const Response reply = co_await online()->live_ops().redeem_coupon(std::move(code));
    if (reply.ok) {
        home_refresh_wanted.emit();
    }
    if (!request.is_current()) {
        co_return;
    }
    if (reply.ok) {
        screen()->show_coupon_result(true, reply.data_or_empty());
    } else {
        screen()->show_coupon_result(false, engine::Json::object(), error_or(reply, NETWORK_ERROR));
    }
}

void NewsFlow::claim_mail(std::string mail_id) {
    // An empty id is turned away here, before it can claim the request and block the other news
    // calls.
    if (is_in_flight() || mail_id.empty() || screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(mail(std::move(mail_id)), this);
}

engine::Task<void> NewsFlow::mail(std::string mail_id) {
    Request request = begin_request(screen_shown(ScreenId::LiveOps));
    if (!request.started()) {
        co_return;
    }
    screen()->show_mail_pending(mail_id);
    // Not moved, unlike the coupon code, because the result below names the same mail again.
    const Response reply = co_await online()->live_ops().claim_reward_mail(mail_id);
    if (reply.ok) {
        home_refresh_wanted.emit();
    }
    if (!request.is_current()) {
        co_return;
    }
    if (reply.ok) {
        screen()->show_mail_result(mail_id, true, reply.data_or_empty());
    } else {
        screen()->show_mail_result(mail_id, false, engine::Json::object(),
                                   error_or(reply, NETWORK_ERROR));
    }
}

void NewsFlow::mark_announcement_seen(std::string announcement_id) {
    // is_in_flight is not asked, so a mark still goes out while a load or a claim is waiting.
    if (announcement_id.empty() || online() == nullptr) {
        return;
    }
    tree()->spawn(seen(std::move(announcement_id)), this);
}

// The reply is not looked at: a failed mark only means the notice may come again.
engine::Task<void> NewsFlow::seen(std::string announcement_id) {
    co_await online()->live_ops().mark_announcement_seen(std::move(announcement_id));
}

OnlineService* NewsFlow::online() const {
    return service<OnlineService>();
}

LiveOpsScreen* NewsFlow::screen() const {
    // Looked up on each call and not stored, so the coroutines get the present screen after a
    // wait, or null without a game UI.
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<LiveOpsScreen>() : nullptr;
}

}  // namespace zenvar
