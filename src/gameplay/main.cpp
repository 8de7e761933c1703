#include "src/gameplay/main.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/platform/platform_services.h"
#include "engine/records/json.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/control.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/data/event_table.h"
#include "src/gameplay/event_session.h"
#include "src/gameplay/flows/account_deletion_flow.h"
#include "src/gameplay/flows/home_refresh_flow.h"
#include "src/gameplay/flows/news_flow.h"
#include "src/gameplay/flows/official_start_flow.h"
#include "src/gameplay/flows/rankings_flow.h"
#include "src/gameplay/flows/rewarded_ad_flow.h"
#include "src/gameplay/flows/run_competition_flow.h"
#include "src/gameplay/flows/run_verification_flow.h"
#include "src/gameplay/flows/settings_flow.h"
#include "src/gameplay/flows/shop_flow.h"
#include "src/gameplay/ghost_race.h"
#include "src/input/mobile_input.h"
#include "src/services/monetization_service.h"
#include "src/services/online_service.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_access_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/settings_screen.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/screens/world_hub_screen.h"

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
    // Laid out while the game starts (its texts measured, their fonts opened), so the first
    // frame only draws the hub.
    game_ui_->update_layout();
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
    session.submission_ready.connect(this, [this](const engine::Json& submission) {
        if (RunVerificationFlow* verification = flow<RunVerificationFlow>()) {
            verification->keep_submission(submission);
        }
    });
    session.run_finished.connect(this, [this](const RunResult& r) { on_run_finished(r); });
}

// Every flow connects its own intents of the interface; what is left here is what a road hands
// on, to the main controller (looks, runs, resting screens) or to another road.
void Main::connect_flows() {
    const FlowStage stage{game_ui_, this};
    for (OnlineFlow* online_flow : flows_) {
        online_flow->connect(stage);
    }
    connect_profile_hand_offs();
    connect_run_hand_offs();
    connect_flow_returns();
    connect_rewarded_ads();
    connect_settings_hand_offs();
}

void Main::connect_profile_hand_offs() {
    const auto apply_profile = [this](const engine::Json& looks, const engine::Json& rewards) {
        apply_player_profile(looks, rewards);
    };
    const auto apply_rewards = [this](const engine::Json& rewards) {
        apply_player_rewards(rewards);
    };
    if (HomeRefreshFlow* refresh = flow<HomeRefreshFlow>()) {
        refresh->profile_received.connect(this, apply_profile);
        refresh->rewards_received.connect(this, apply_rewards);
    }
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        official->profile_received.connect(this, apply_profile);
    }
    if (RunVerificationFlow* verification = flow<RunVerificationFlow>()) {
        verification->rewards_received.connect(this, apply_rewards);
    }
    if (ShopFlow* shop = flow<ShopFlow>()) {
        shop->profile_changed.connect(this, apply_profile);
    }
}

void Main::connect_run_hand_offs() {
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        official->run_granted.connect(
            this, [this](int64_t seed, const std::string& run_id, const engine::Json& grant) {
                start_run(seed, run_id, grant);
            });
        official->home_wanted.connect(this, [this] { on_home_pressed(); });
    }
    if (RunVerificationFlow* verification = flow<RunVerificationFlow>()) {
        verification->home_refresh_wanted.connect(this, [this] { refresh_online_home_later(); });
    }
    if (RunCompetitionFlow* competition = flow<RunCompetitionFlow>()) {
        competition->competition_loaded.connect(
            this, [this](const std::string& mode_code, const engine::Json& snapshot,
                         engine::Vector2 start_position, int64_t elapsed_ms) {
                on_competition_loaded(mode_code, snapshot, start_position, elapsed_ms);
            });
    }
}

// Leaving a road's screen: back to a resting screen, whose online state is fetched again.
void Main::connect_flow_returns() {
    const auto home_again = [this] {
        show_home();
        refresh_online_home_later();
    };
    if (ShopFlow* shop = flow<ShopFlow>()) {
        shop->return_wanted.connect(this, home_again);
    }
    if (RankingsFlow* rankings = flow<RankingsFlow>()) {
        rankings->return_wanted.connect(this, home_again);
    }
    if (SettingsFlow* settings = flow<SettingsFlow>()) {
        settings->return_wanted.connect(this, [this](bool to_hub) {
            if (to_hub) {
                show_world_hub();
            } else {
                show_home();
            }
            refresh_online_home_later();
        });
    }
    if (NewsFlow* news = flow<NewsFlow>()) {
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
    if (AccountDeletionFlow* deletion = flow<AccountDeletionFlow>()) {
        deletion->account_deleted.connect(this, [this] { show_account_deleted(); });
    }
}

// The settings refresh the home after an account change, and the news follow the new account.
void Main::connect_settings_hand_offs() {
    SettingsFlow* settings = flow<SettingsFlow>();
    if (settings == nullptr) {
        return;
    }
    if (HomeRefreshFlow* refresh = flow<HomeRefreshFlow>()) {
        settings->set_home_refresh([refresh] { return refresh->refresh(); });
    }
    if (NewsFlow* news = flow<NewsFlow>()) {
        settings->account_changed.connect(news, [news] { news->refresh_summary(); });
    }
}

// The account is gone: the event home without it, and the notice over it. A new account is
// made only at the next official start.
void Main::show_account_deleted() {
    show_home();
    // Nothing can be claimed without an account.
    if (auto* news = game_ui_->screen_as<LiveOpsScreen>()) {
        news->update_live_operations_summary(engine::Json::object());
    }
    if (auto* home = game_ui_->screen_as<EventHomeScreen>()) {
        home->show_account_deleted();
    }
    if (auto* settings = game_ui_->screen_as<SettingsScreen>()) {
        settings->show_account_deleted_complete();
    }
}

void Main::connect_rewarded_ads() {
    RewardedAdFlow* rewarded = flow<RewardedAdFlow>();
    MonetizationService* ads = service<MonetizationService>();
    if (rewarded != nullptr && ads != nullptr) {
        ads->availability_changed.connect(this, [this](bool) { offer_rewarded_ads(); });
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

// The main controller's frame loop (the active event's step) and the viewport size.

// Exactly one event step runs a frame, the active event's, and only while its run plays. The
// official time limit is asked first.
void Main::process(double delta) {
    EventSession* session = started_ ? active_session() : nullptr;
    if (session == nullptr || !session->is_playing()) {
        return;
    }
    if (session->has_reached_official_time_limit()) {
        finish_run();
        // An event whose run stops at the limit without a result (the ski jump) is back at
        // READY: its home opens, with nothing shown or submitted.
        if (session->state() == RunState::READY) {
            show_home();
        }
        return;
    }
    session->step(delta);
}

engine::Vector2 Main::usable_viewport_size(engine::Vector2 measured) {
    // A device that reports no usable size gets the default logical view.
    if (measured.x <= 0.0 || measured.y <= 0.0) {
        return {engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    }
    return measured;
}

void Main::on_viewport_size_changed() {
    const engine::Viewport* view = service<engine::Viewport>();
    viewport_size_ = usable_viewport_size(view != nullptr ? view->size() : engine::Vector2{});
    for (EventSession* session : sessions_) {
        session->set_viewport_size(viewport_size_);
    }
    size_backdrops();
}

void Main::centre_camera() {
    camera_->set_position({viewport_size_.x / 2.0, viewport_size_.y / 2.0});
}

// The main controller's resting screens (world hub and event home), their backdrops, and
// the buttons that switch between events, screens and runs.

void Main::show_home() {
    in_world_hub_ = false;
    clear_gameplay();
    show_event_backdrop();
    put_sessions_ready();
    hand_local_bests();
    if (auto* home = game_ui_->screen_as<EventHomeScreen>()) {
        home->show_home(personal_best(active_mode_code_));
    }
}

void Main::show_world_hub() {
    in_world_hub_ = true;
    clear_gameplay();
    show_only_backdrop(HUB_BACKGROUND_NODE);
    put_sessions_ready();
    hand_local_bests();
    if (auto* hub = game_ui_->screen_as<WorldHubScreen>()) {
        hub->show_world_hub();
    }
}

// What both resting screens share before their backdrop is chosen: no ghosts, every event's
// arena at rest with its figures hidden, the camera on the view's centre.
void Main::clear_gameplay() {
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    for (EventSession* session : sessions_) {
        session->clear();
    }
    centre_camera();
}

void Main::show_event_backdrop() {
    show_only_backdrop(event_or_climb(active_mode_code_).backdrop_node);
}

// An event whose own backdrop is not part of the scene yet shows the climb sky instead, so
// exactly one backdrop is always visible.
void Main::show_only_backdrop(std::string_view node_name) {
    if (background_layer_ == nullptr) {
        return;
    }
    if (background_layer_->find_child_as<engine::CanvasItem>(node_name, false) == nullptr) {
        node_name = CLIMB_BACKGROUND_NODE;
    }
    for (const auto& child : background_layer_->children()) {
        if (auto* backdrop = dynamic_cast<engine::CanvasItem*>(child.get())) {
            backdrop->set_visible(backdrop->name() == node_name);
        }
    }
}

engine::CanvasItem* Main::visible_backdrop() const {
    if (background_layer_ == nullptr) {
        return nullptr;
    }
    for (const auto& child : background_layer_->children()) {
        auto* backdrop = dynamic_cast<engine::CanvasItem*>(child.get());
        if (backdrop != nullptr && backdrop->is_visible()) {
            return backdrop;
        }
    }
    return nullptr;
}

// The backdrops fill the view.
void Main::size_backdrops() {
    if (background_layer_ == nullptr) {
        return;
    }
    for (const auto& child : background_layer_->children()) {
        if (auto* backdrop = dynamic_cast<engine::Control*>(child.get())) {
            backdrop->set_position({0.0, 0.0});
            backdrop->set_size(viewport_size_);
        }
    }
}

void Main::put_sessions_ready() {
    for (EventSession* session : sessions_) {
        session->enter_ready();
    }
}

void Main::hand_local_bests() {
    if (auto* hub = game_ui_->screen_as<WorldHubScreen>()) {
        std::map<std::string, int64_t, std::less<>> bests;
        for (std::string_view code : EVENT_CODES) {
            bests[std::string(code)] = personal_best(code);
        }
        hub->set_mode_hub_local_bests(bests);
    }
}

void Main::on_mode_selected(const std::string& mode_code) {
    if (!is_event_released(mode_code)) {
        return;
    }
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        official->leave_event_home();
    }
    make_event_active(mode_code);
    show_home();
    refresh_online_home_later();
}

// The server client and the interface follow the active event. An event that is built but not
// released becomes active only through a run started for it, never through a selection.
void Main::make_event_active(std::string_view mode_code) {
    active_mode_code_ = std::string(mode_code);
    if (OnlineService* service = this->service<OnlineService>()) {
        service->set_active_mode(active_mode_code_);
    }
    game_ui_->set_run_mode(active_mode_code_);
}

void Main::on_world_hub_pressed() {
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        official->leave_event_home();
    }
    show_world_hub();
    refresh_online_home_later();
}

void Main::on_practice_pressed() {
    start_run(-1, "", engine::Json{{"modeCode", active_mode_code_}});
}

void Main::on_retry_pressed() {
    if (last_run_was_official_) {
        if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
            official->begin_official_run();
        }
        return;
    }
    on_practice_pressed();
}

// Home at once with the local best; the online refresh runs on by itself.
void Main::on_home_pressed() {
    show_home();
    if (HomeRefreshFlow* refresh = flow<HomeRefreshFlow>()) {
        refresh->refresh_online_home();
    }
}

// The main controller's run lifecycle: starting a run, finishing it into a result, and what
// the background and the end-run dialog do to a running run.

int64_t Main::create_local_seed(int64_t unix_ms, int64_t monotonic_ms) {
    return (unix_ms ^ monotonic_ms) & 0x7FFFFFFF;
}

void Main::start_run(int64_t seed_value, std::string official_run_id,
                     const engine::Json& run_context) {
    if (!started_) {
        return;
    }
    const std::string mode_code = engine::get_string(run_context, "modeCode", active_mode_code_);
    EventSession* session = session_of(mode_code);
    if (session == nullptr) {
        engine::Logger::instance().warn_once(
            "main_event_run_missing_" + mode_code,
            "Main: the " + mode_code + " event has no run in this game yet; nothing starts");
        return;
    }
    // A run always plays on the active event: the frame loop, the background handling and
    // the end-run dialog drive the active event's session.
    if (session->event().code != active_mode_code_) {
        make_event_active(session->event().code);
    }
    start_up_run(*session, choose_seed(session->event(), seed_value), official_run_id, run_context);
}

// A given seed stays; otherwise the event's fixed practice course, or a seed of the moment.
int64_t Main::choose_seed(const EventFacts& event, int64_t seed_value) const {
    if (seed_value >= 0) {
        return seed_value;
    }
    if (event.practice_seed != NO_PRACTICE_SEED) {
        return event.practice_seed;
    }
    return create_local_seed(tree()->clock().unix_ms(), now_ms());
}

void Main::start_up_run(EventSession& session, int64_t seed_value,
                        const std::string& official_run_id, const engine::Json& run_context) {
    on_viewport_size_changed();
    show_only_backdrop(session.event().backdrop_node);
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    session.start_run(seed_value, official_run_id, run_context);
    const bool official = !official_run_id.empty();
    last_run_was_official_ = official;
    if (auto* hud = game_ui_->screen_as<HudScreen>()) {
        hud->show_playing(session.ghost_progress(), personal_best(session.event().code), official);
    }
    RunCompetitionFlow* competition = flow<RunCompetitionFlow>();
    if (official && competition != nullptr) {
        const std::string course_id = engine::get_string(run_context, "courseId", "");
        const engine::Vector2 at = session.figure_position();
        tree()->call_deferred(this, [competition, official_run_id, course_id, at] {
            competition->load_run_competition(official_run_id, course_id, at);
        });
    }
}

// The snapshot of the playing official run: the event takes what it reads of it, then the
// ghost race starts from it.
void Main::on_competition_loaded(const std::string& mode_code, const engine::Json& snapshot,
                                 engine::Vector2 start_position, int64_t elapsed_ms) {
    EventSession* session = session_of(mode_code);
    if (session == nullptr || !session->is_official()) {
        return;
    }
    session->configure_competition(snapshot);
    if (ghost_race_ != nullptr) {
        ghost_race_->configure(snapshot, start_position, elapsed_ms);
    }
}

void Main::finish_run() {
    EventSession* session = active_session();
    if (session != nullptr && session->is_playing()) {
        session->finish_run();
    }
}

// Every event's result: the ghost race's summary joins it on the result card; an official
// result goes on to its verification unless the run could not complete its course.
void Main::on_run_finished(const RunResult& result) {
    RunResult shown = result;
    if (ghost_race_ != nullptr) {
        shown.competition = ghost_race_->get_summary();
        ghost_race_->clear_competition();
    }
    auto* card = game_ui_->screen_as<ResultCardScreen>();
    if (card != nullptr) {
        card->show_game_over(shown.to_json());
    }
    if (shown.goes_to_verification()) {
        if (RunVerificationFlow* verification = flow<RunVerificationFlow>()) {
            verification->verify_finished_run(shown);
        }
        return;
    }
    if (card != nullptr) {
        card->show_practice_result();
    }
}

void Main::apply_player_profile(const engine::Json& cosmetics, const engine::Json& rewards) {
    for (EventSession* session : sessions_) {
        session->apply_online_profile(cosmetics, rewards);
    }
}

void Main::apply_player_rewards(const engine::Json& rewards) {
    for (EventSession* session : sessions_) {
        session->apply_online_rewards(rewards);
    }
}

// An official run sent to the background is abandoned whatever is open over it, so it can
// never be held paused; a practice run pauses the game unless the end-run dialog already
// holds it.
void Main::handle_application_backgrounded() {
    if (!active_run_is_playing()) {
        return;
    }
    if (active_run_is_official()) {
        abandon_backgrounded_official_run();
        return;
    }
    if (tree()->is_paused() || background_pause_running()) {
        return;
    }
    background_practice_pause_started_ms_ = now_ms();
    background_practice_owns_tree_pause_ = true;
    tree()->set_paused(true);
}

void Main::resume_backgrounded_practice() {
    if (!background_pause_running()) {
        return;
    }
    const int64_t paused_ms =
        std::max<int64_t>(0, now_ms() - background_practice_pause_started_ms_);
    background_practice_pause_started_ms_ = -1;
    if (background_practice_owns_tree_pause_ && tree()->is_paused()) {
        tree()->set_paused(false);
    }
    background_practice_owns_tree_pause_ = false;
    compensate_run_pause(paused_ms);
}

bool Main::active_run_is_playing() const {
    const EventSession* session = active_session();
    return session != nullptr && session->is_playing();
}

bool Main::active_run_is_official() const {
    const EventSession* session = active_session();
    return session != nullptr && session->is_official();
}

void Main::abandon_backgrounded_official_run() {
    active_session()->abandon_run();
    close_end_run_dialog();
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    show_home();
    if (auto* home = game_ui_->screen_as<EventHomeScreen>()) {
        home->show_official_start_error(OFFICIAL_RUN_INTERRUPTED_ERROR);
    }
    refresh_online_home_later();
}

// Closing the dialog lifts its pause; the pause it reports finds no run left to repay.
void Main::close_end_run_dialog() {
    HudScreen* hud = game_ui_->screen_as<HudScreen>();
    engine::ConfirmationDialog* dialog = hud != nullptr ? hud->run_exit_dialog() : nullptr;
    if (dialog != nullptr && dialog->is_open()) {
        dialog->hide();
    }
}

void Main::on_run_exit_pressed() {
    if (!active_run_is_playing()) {
        return;
    }
    show_home();
    refresh_online_home_later();
}

void Main::on_run_exit_cancelled(int64_t pause_duration_ms) {
    compensate_run_pause(pause_duration_ms);
}

// Every event is told of every pause; only a playing run moves its clock.
void Main::compensate_run_pause(int64_t pause_duration_ms) {
    for (EventSession* session : sessions_) {
        session->compensate_pause(pause_duration_ms);
    }
}

}  // namespace zenvar
