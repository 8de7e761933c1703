#include "src/gameplay/main.h"

#include <algorithm>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/gameplay/flows/account_deletion_flow.h"
#include "src/gameplay/flows/home_refresh_flow.h"
#include "src/gameplay/flows/news_flow.h"
#include "src/gameplay/flows/official_start_flow.h"
#include "src/gameplay/flows/public_profile_flow.h"
#include "src/gameplay/flows/rankings_flow.h"
#include "src/gameplay/flows/record_share_flow.h"
#include "src/gameplay/flows/rewarded_ad_flow.h"
#include "src/gameplay/flows/run_competition_flow.h"
#include "src/gameplay/flows/run_verification_flow.h"
#include "src/gameplay/flows/settings_flow.h"
#include "src/gameplay/flows/shop_flow.h"
#include "src/gameplay/flows/support_report_flow.h"
#include "src/gameplay/ghost_race.h"
#include "src/input/mobile_input.h"
#include "src/services/monetization_service.h"
#include "src/services/online_service.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_access_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/settings_screen.h"
#include "src/ui/screens/shop_screen.h"

namespace zenvar {

Main::Main() : engine::Node(std::string(NODE_NAME)) {}

Main::~Main() = default;

OnlineFlow* Main::add_flow(std::unique_ptr<OnlineFlow> flow) {
    if (!flow) {
        return nullptr;
    }
    const std::string name = flow->name();
    OnlineFlow* added = add_child(std::move(flow));
    const auto same = std::find_if(flows_.begin(), flows_.end(),
                                   [&](OnlineFlow* f) { return f->name() == name; });
    if (same == flows_.end()) {
        flows_.push_back(added);
        return added;
    }
    remove_child(*same);
    *same = added;
    return added;
}

EventSession* Main::add_session(std::unique_ptr<EventSession> session) {
    if (!session) {
        return nullptr;
    }
    const std::string_view code = session->event().code;
    EventSession* added = add_child(std::move(session));
    const auto same = std::find_if(sessions_.begin(), sessions_.end(),
                                   [&](EventSession* s) { return s->event().code == code; });
    if (same == sessions_.end()) {
        sessions_.push_back(added);
        return added;
    }
    remove_child(*same);
    *same = added;
    return added;
}

// Runs once every child has finished its own start-up.
void Main::ready() {
    if (!find_scene_nodes()) {
        engine::log_error("Main: the main scene lacks one of its gameplay nodes; nothing runs");
        return;
    }
    if (engine::Viewport* view = service<engine::Viewport>()) {
        view->size_changed.connect(this, [this] { on_viewport_size_changed(); });
    }
    connect_interface();
    attach_sessions();
    connect_flows();
    connect_ghost_race();
    on_viewport_size_changed();
    if (OnlineService* service = this->service<OnlineService>()) {
        service->set_active_mode(active_mode_code_);
    }
    game_ui_->set_active_mode(active_mode_code_);
    show_world_hub();
    refresh_online_home_later();
    if (NewsFlow* news = flow<NewsFlow>()) {
        tree()->call_deferred(this, [news] { news->check_urgent_announcements(); });
    }
    connect_lifecycle();
    started_ = true;
}

bool Main::find_scene_nodes() {
    world_ = get_node_as<engine::Node2D>(WORLD_NODE);
    if (world_ != nullptr) {
        camera_ = world_->get_node_as<engine::Camera2D>(CAMERA_NODE);
        ghost_race_ = dynamic_cast<GhostRace*>(world_->get_node(GHOST_MANAGER_NODE));
    }
    background_layer_ = get_node_as<engine::CanvasLayer>(BACKGROUND_LAYER_NODE);
    mobile_input_ = get_node_as<MobileInput>("MobileInput");
    feedback_audio_ = get_node_as<GameplayFeedbackAudio>("GameplayFeedbackAudio");
    game_ui_ = get_node_as<GameUI>(GameUI::NODE_NAME);
    if (world_ == nullptr || camera_ == nullptr || background_layer_ == nullptr ||
        mobile_input_ == nullptr || feedback_audio_ == nullptr || game_ui_ == nullptr) {
        return false;
    }
    camera_->make_current();
    return true;
}

// The intents answered here; the online screens' intents are connected by their flows.
void Main::connect_interface() {
    game_ui_->practice_pressed.connect(this, [this] { on_practice_pressed(); });
    game_ui_->mode_selected.connect(this,
                                    [this](const std::string& code) { on_mode_selected(code); });
    game_ui_->world_hub_pressed.connect(this, [this] { on_world_hub_pressed(); });
    game_ui_->retry_pressed.connect(this, [this] { on_retry_pressed(); });
    game_ui_->home_pressed.connect(this, [this] { on_home_pressed(); });
    game_ui_->run_exit_pressed.connect(this, [this] { on_run_exit_pressed(); });
    game_ui_->run_exit_cancelled.connect(this, [this](int64_t ms) { on_run_exit_cancelled(ms); });
}

// Every session gets the shared nodes; one that cannot run is dropped and its event stays
// unbuilt.
void Main::attach_sessions() {
    const EventStage stage{world_,        camera_,         background_layer_, ghost_race_,
                           mobile_input_, feedback_audio_, game_ui_};
    std::vector<EventSession*> attached;
    for (EventSession* session : sessions_) {
        if (!session->attach(stage)) {
            engine::log_error("Main: the " + std::string(session->event().code) +
                              " event could not be set up; it cannot be played");
            continue;
        }
        connect_session(*session);
        attached.push_back(session);
    }
    sessions_ = std::move(attached);
}

void Main::connect_session(EventSession& session) {
    if (HudScreen* hud = game_ui_->screen_as<HudScreen>()) {
        session.progress_changed.connect(
            hud, [hud](int64_t value, int64_t best) { hud->update_height(value, best); });
    }
    session.run_finished.connect(this, [this](const RunResult& r) { on_run_finished(r); });
}

void Main::connect_flows() {
    const FlowStage stage{game_ui_, this};
    for (OnlineFlow* online_flow : flows_) {
        online_flow->connect_stage(stage);
    }
    if (HomeRefreshFlow* refresh = flow<HomeRefreshFlow>()) {
        refresh->profile_received.connect(
            this, [this](const engine::Json& looks, const engine::Json& rewards) {
                apply_player_profile(looks, rewards);
            });
        refresh->rewards_received.connect(
            this, [this](const engine::Json& rewards) { apply_player_rewards(rewards); });
    }
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        connect_official_start(*official);
    }
    if (RunVerificationFlow* verification = flow<RunVerificationFlow>()) {
        verification->rewards_received.connect(
            this, [this](const engine::Json& rewards) { apply_player_rewards(rewards); });
        verification->home_refresh_wanted.connect(this, [this] { refresh_online_home_later(); });
    }
    if (RunCompetitionFlow* competition = flow<RunCompetitionFlow>()) {
        competition->competition_loaded.connect(
            this, [this](const std::string& mode_code, const engine::Json& snapshot,
                         engine::Vector2 start_position, int64_t elapsed_ms) {
                on_competition_loaded(mode_code, snapshot, start_position, elapsed_ms);
            });
    }
    connect_shop_flow();
    connect_rankings_flow();
    connect_public_profile_flow();
    connect_rewarded_ads();
    if (RecordShareFlow* share = flow<RecordShareFlow>()) {
        game_ui_->verified_result_share_pressed.connect(
            this, [share] { share->share_verified_result(); });
        game_ui_->public_profile_share_pressed.connect(this,
                                                       [share] { share->share_public_profile(); });
        if (auto* profile = game_ui_->screen_as<PublicProfileScreen>()) {
            profile->set_share_offered(true);
        }
    }
    connect_settings_flows();
    connect_news_flow();
}

void Main::connect_settings_flows() {
    if (SettingsFlow* settings = flow<SettingsFlow>()) {
        game_ui_->settings_pressed.connect(settings, [settings] { settings->open_settings(); });
        game_ui_->settings_back_pressed.connect(settings,
                                                [settings] { settings->close_settings(); });
        game_ui_->official_account_link_submitted.connect(
            settings,
            [settings](const std::string& code) { settings->submit_official_link(code); });
        game_ui_->account_switch_requested.connect(
            settings, [settings](const std::string& role) { settings->switch_account(role); });
        game_ui_->google_account_action_requested.connect(
            settings, [settings](bool disconnect) { settings->google_account_action(disconnect); });
        game_ui_->language_selected.connect(
            settings, [settings](const std::string& code) { settings->select_language(code); });
        game_ui_->policy_link_pressed.connect(
            settings, [settings](const std::string& code) { settings->open_policy_link(code); });
        settings->return_wanted.connect(this, [this](bool to_hub) {
            if (to_hub) {
                show_world_hub();
            } else {
                show_home();
            }
            refresh_online_home_later();
        });
        if (HomeRefreshFlow* refresh = flow<HomeRefreshFlow>()) {
            settings->set_home_refresh([refresh] { return refresh->refresh(); });
        }
        if (NewsFlow* news = flow<NewsFlow>()) {
            settings->account_changed.connect(news, [news] { news->refresh_summary(); });
        }
    }
    if (AccountDeletionFlow* deletion = flow<AccountDeletionFlow>()) {
        game_ui_->account_delete_confirmed.connect(deletion,
                                                   [deletion] { deletion->delete_account(); });
        deletion->account_deleted.connect(this, [this] { show_account_deleted(); });
    }
    if (SupportReportFlow* support = flow<SupportReportFlow>()) {
        game_ui_->support_report_submitted.connect(
            support, [support](const std::string& category, const std::string& message) {
                support->submit_report(category, message);
            });
    }
}

// The account is gone: the event home in its offline state, and the notice over it. A new
// account is made only at the next official start.
void Main::show_account_deleted() {
    show_home();
    // Nothing can be claimed without an account.
    if (auto* news = game_ui_->screen_as<LiveOpsScreen>()) {
        news->update_live_operations_summary(engine::Json::object());
    }
    if (auto* home = game_ui_->screen_as<EventHomeScreen>()) {
        home->show_online_unavailable();
    }
    if (auto* settings = game_ui_->screen_as<SettingsScreen>()) {
        settings->show_account_deleted_complete();
    }
}

void Main::connect_news_flow() {
    NewsFlow* news = flow<NewsFlow>();
    if (news == nullptr) {
        return;
    }
    game_ui_->live_ops_pressed.connect(news, [news] { news->open_live_ops(); });
    game_ui_->live_ops_back_pressed.connect(news, [news] { news->close_live_ops(); });
    game_ui_->attendance_claim_pressed.connect(news, [news] { news->claim_attendance(); });
    game_ui_->coupon_redeem_pressed.connect(
        news, [news](const std::string& code) { news->redeem_coupon(code); });
    game_ui_->mail_claim_pressed.connect(news,
                                         [news](const std::string& id) { news->claim_mail(id); });
    game_ui_->announcement_seen.connect(
        news, [news](const std::string& id) { news->mark_announcement_seen(id); });
    news->return_wanted.connect(this, [this](NewsFlow::Origin origin) {
        switch (origin) {
            case NewsFlow::Origin::Settings:
                if (SettingsFlow* settings = flow<SettingsFlow>()) {
                    settings->open_settings();
                    return;
                }
                show_world_hub();
                return;
            case NewsFlow::Origin::WorldHub:
                show_world_hub();
                return;
            case NewsFlow::Origin::EventHome:
                show_home();
                return;
        }
    });
    news->home_refresh_wanted.connect(this, [this] { refresh_online_home_later(); });
}

void Main::connect_rankings_flow() {
    RankingsFlow* rankings = flow<RankingsFlow>();
    if (rankings == nullptr) {
        return;
    }
    game_ui_->rankings_pressed.connect(this, [rankings] { rankings->open_rankings(); });
    game_ui_->rankings_back_pressed.connect(this, [this, rankings] {
        rankings->close();
        show_home();
        refresh_online_home_later();
    });
    game_ui_->rank_showcase_save_pressed.connect(
        this, [rankings](const std::string& role, const std::optional<std::string>& message,
                         const std::optional<std::string>& external_url) {
            rankings->save_showcase(role, message, external_url);
        });
    game_ui_->rank_showcase_link_pressed.connect(
        this, [rankings](const std::string& id) { rankings->open_showcase_link(id); });
    game_ui_->rank_showcase_report_pressed.connect(
        this, [rankings](const std::string& id, const std::string& reason) {
            rankings->report_showcase(id, reason);
        });
    game_ui_->ranked_profile_edit_pressed.connect(this,
                                                  [rankings] { rankings->edit_ranked_profile(); });
    game_ui_->ranked_profile_submit_pressed.connect(
        this, [rankings](const std::string& nickname, const std::string& country_code) {
            rankings->submit_ranked_profile(nickname, country_code);
        });
    game_ui_->ranked_profile_cancel_pressed.connect(
        this, [rankings] { rankings->cancel_ranked_profile_edit(); });
}

void Main::connect_public_profile_flow() {
    PublicProfileFlow* profiles = flow<PublicProfileFlow>();
    if (profiles == nullptr) {
        return;
    }
    game_ui_->public_profile_requested.connect(
        this, [profiles](const std::string& id) { profiles->open_profile(id); });
    game_ui_->public_profile_search_requested.connect(
        this, [profiles](const std::string& query) { profiles->search(query); });
    game_ui_->supporters_hall_requested.connect(this,
                                                [profiles] { profiles->open_supporters_hall(); });
    game_ui_->public_profile_save_pressed.connect(
        this, [profiles](const std::string& message, const std::string& url) {
            profiles->save_own_profile(message, url);
        });
    game_ui_->public_profile_reaction_pressed.connect(
        this, [profiles](const std::string& id, const std::string& reaction) {
            profiles->react(id, reaction);
        });
    game_ui_->public_profile_link_pressed.connect(
        this, [profiles](const std::string& id) { profiles->open_link(id); });
    game_ui_->public_profile_report_pressed.connect(
        this, [profiles](const std::string& id, const std::string& reason) {
            profiles->report(id, reason);
        });
}

void Main::connect_rewarded_ads() {
    RewardedAdFlow* rewarded = flow<RewardedAdFlow>();
    MonetizationService* ads = service<MonetizationService>();
    if (rewarded != nullptr && ads != nullptr) {
        ads->rewarded_ad_finished.connect(
            rewarded, [rewarded](bool completed, const std::string& error_code) {
                rewarded->on_rewarded_ad_finished(completed, error_code);
            });
        ads->availability_changed.connect(this, [this](bool) { offer_rewarded_ads(); });
        game_ui_->rewarded_coin_pressed.connect(rewarded, [rewarded](const std::string& run_id) {
            rewarded->on_rewarded_coin_pressed(run_id);
        });
        game_ui_->rewarded_cosmetic_pressed.connect(
            rewarded, [rewarded](const std::string& cosmetic_id) {
                rewarded->on_rewarded_cosmetic_pressed(cosmetic_id);
            });
        rewarded->reward_granted.connect(this, [this](const std::string& kind) {
            ShopFlow* shop = flow<ShopFlow>();
            if (kind == RewardedAdFlow::FREE_COSMETIC && shop != nullptr) {
                shop->refresh_after_rewarded_cosmetic();
            }
            refresh_online_home_later();
        });
        if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
            connect_official_rewards(*rewarded, *official);
        }
    }
    offer_rewarded_ads();
}

// A ranked attempt or a quick start paid by an ad: the reward holds only while its start is
// the one the player looks at, and the verified session goes back to that start.
void Main::connect_official_rewards(RewardedAdFlow& rewarded, OfficialStartFlow& official) {
    RewardedAdFlow* ads_road = &rewarded;
    OfficialStartFlow* start_road = &official;
    start_road->rewarded_ad_wanted.connect(
        ads_road,
        [ads_road, start_road](const std::string& kind, const std::string& key, int64_t serial) {
            ads_road->begin_official_reward(kind, key, serial, [start_road, serial] {
                return start_road->is_start_current(serial);
            });
        });
    ads_road->official_reward_verified.connect(
        start_road,
        [start_road](const std::string& kind, const std::string& session_id, int64_t serial) {
            start_road->use_ad_reward(kind, session_id, serial);
        });
}

void Main::offer_rewarded_ads() {
    const MonetizationService* ads = service<MonetizationService>();
    const bool offered =
        flow<RewardedAdFlow>() != nullptr && ads != nullptr && ads->ads_available();
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        official->set_rewarded_ads_offered(offered);
    }
    if (auto* overlay = game_ui_->screen_as<RankedAccessScreen>()) {
        overlay->set_rewarded_ads_offered(offered);
    }
    if (auto* overlay = game_ui_->screen_as<QuickStartScreen>()) {
        overlay->set_rewarded_ads_offered(offered);
    }
    if (auto* card = game_ui_->screen_as<ResultCardScreen>()) {
        card->set_rewarded_ads_offered(offered);
    }
    if (auto* shop = game_ui_->screen_as<ShopScreen>()) {
        shop->set_rewarded_items_enabled(offered);
    }
}

void Main::connect_shop_flow() {
    ShopFlow* shop = flow<ShopFlow>();
    if (shop == nullptr) {
        return;
    }
    game_ui_->shop_pressed.connect(this, [shop] { shop->open_cosmetics(ShopScreen::SHOP_VIEW); });
    game_ui_->customize_pressed.connect(
        this, [shop] { shop->open_cosmetics(ShopScreen::CUSTOMIZE_VIEW); });
    game_ui_->shop_item_action.connect(
        this, [shop](const std::string& id, bool purchase) { shop->item_action(id, purchase); });
    game_ui_->shop_back_pressed.connect(this, [this, shop] {
        shop->close();
        show_home();
        refresh_online_home_later();
    });
    shop->profile_changed.connect(
        this, [this](const engine::Json& cosmetics, const engine::Json& rewards) {
            apply_player_profile(cosmetics, rewards);
        });
}

void Main::connect_official_start(OfficialStartFlow& official) {
    OfficialStartFlow* road = &official;
    game_ui_->climb_pressed.connect(road, [road] { road->begin_official_run(); });
    game_ui_->ranked_access_selected.connect(
        road, [road](const std::string& method) { road->on_ranked_access_selected(method); });
    game_ui_->quick_start_selected.connect(
        road, [road](const std::string& method) { road->on_quick_start_selected(method); });
    game_ui_->ranked_access_cancel_pressed.connect(road, [road] { road->cancel_start(); });
    game_ui_->quick_start_cancel_pressed.connect(road, [road] { road->cancel_start(); });
    game_ui_->ranked_profile_submit_pressed.connect(
        road, [road](const std::string& nickname, const std::string& country_code) {
            road->on_ranked_profile_submitted(nickname, country_code);
        });
    game_ui_->ranked_profile_cancel_pressed.connect(road, [road] { road->cancel_start(); });
    road->profile_received.connect(this,
                                   [this](const engine::Json& looks, const engine::Json& rewards) {
                                       apply_player_profile(looks, rewards);
                                   });
    road->run_granted.connect(
        this, [this](int64_t seed, const std::string& run_id, const engine::Json& grant) {
            start_run(seed, run_id, grant);
        });
    road->home_wanted.connect(this, [this] { on_home_pressed(); });
}

void Main::connect_ghost_race() {
    HudScreen* hud = game_ui_->screen_as<HudScreen>();
    if (ghost_race_ == nullptr || hud == nullptr) {
        return;
    }
    ghost_race_->competition_updated.connect(
        hud, [hud](const engine::Json& summary) { hud->update_competition(summary); });
    ghost_race_->target_overtaken.connect(
        hud, [hud](const engine::Json& target) { hud->show_overtake(target); });
}

// Lifecycle events reach the main controller only once start-up is done.
void Main::connect_lifecycle() {
    engine::Device* handset = device();
    if (handset == nullptr) {
        return;
    }
    handset->went_to_background.connect(this, [this] { handle_application_backgrounded(); });
    handset->came_to_foreground.connect(this, [this] { resume_backgrounded_practice(); });
    handset->focus_changed.connect(this, [this](bool focused) {
        if (focused) {
            resume_backgrounded_practice();
        } else {
            handle_application_backgrounded();
        }
    });
}

engine::Device* Main::device() const {
    auto* platform = service<engine::PlatformServices>();
    return platform != nullptr ? &platform->device() : nullptr;
}

int64_t Main::now_ms() const {
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

void Main::refresh_online_home_later() {
    if (HomeRefreshFlow* refresh = flow<HomeRefreshFlow>()) {
        tree()->call_deferred(this, [refresh] { refresh->refresh_online_home(); });
    }
}

int64_t Main::personal_best(std::string_view mode_code) const {
    const RecordService* service = this->service<RecordService>();
    return service != nullptr ? service->get_personal_best(mode_code) : 0;
}

EventSession* Main::session_of(std::string_view mode_code) const {
    for (EventSession* session : sessions_) {
        if (session->event().code == mode_code) {
            return session;
        }
    }
    return nullptr;
}

EventSession* Main::active_session() const {
    return session_of(active_mode_code_);
}

std::optional<ScreenId> Main::top_screen() const {
    if (game_ui_ == nullptr) {
        return std::nullopt;
    }
    for (size_t i = SCREEN_COUNT; i-- > 0;) {
        const auto id = static_cast<ScreenId>(i);
        if (game_ui_->is_screen_visible(id)) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace zenvar
