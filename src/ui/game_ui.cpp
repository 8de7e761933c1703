#include "src/ui/game_ui.h"

#include <cmath>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/io/paths.h"
#include "engine/platform/platform_services.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/window.h"
#include "src/services/localization_service.h"
#include "src/services/record_service.h"
#include "src/ui/app_exit_dialog.h"
#include "src/ui/event_home_screen.h"
#include "src/ui/hud_screen.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/result_card_screen.h"
#include "src/ui/safe_area_container.h"
#include "src/ui/studio_splash.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/world_hub_screen.h"

namespace zenvar {

namespace {

constexpr std::string_view REIGN_KEY = "REIGN";
constexpr std::string_view PREMIUM_SUPPORTER_PRIORITY = "PREMIUM_SUPPORTER";
constexpr engine::Color SHIMMER_TO_COLOR = rgb_hex(0xe9b8ff);
constexpr double SHIMMER_RADIANS_PER_MS = 0.004;

// The screens hide_all_primary_screens hides: all but the world hub and the quick start
// overlay.
constexpr std::array<ScreenId, 10> PRIMARY_SCREENS = {
    ScreenId::Home,         ScreenId::Hud,      ScreenId::GameOver,      ScreenId::Shop,
    ScreenId::Settings,     ScreenId::Rankings, ScreenId::RankedProfile, ScreenId::PublicProfile,
    ScreenId::RankedAccess, ScreenId::LiveOps};

// After a language change the screens are presented again in this order: the event home
// from its home state first, then the shop, settings, rankings, public profile and ranked
// profile form, then the rest.
constexpr std::array<ScreenId, SCREEN_COUNT> LOCALE_REFRESH_ORDER = {
    ScreenId::Home,          ScreenId::Shop,          ScreenId::Settings,     ScreenId::Rankings,
    ScreenId::PublicProfile, ScreenId::RankedProfile, ScreenId::WorldHub,     ScreenId::Hud,
    ScreenId::GameOver,      ScreenId::LiveOps,       ScreenId::RankedAccess, ScreenId::QuickStart};

size_t index_of(ScreenId id) {
    return static_cast<size_t>(id);
}

}  // namespace

GameUI::Config GameUI::default_config(const engine::Paths& paths, engine::AudioMixer* mixer,
                                      engine::ProjectSettings* settings, bool has_display) {
    Config config;
    config.preferences_file = paths.user_path(USER_PREFERENCES_PATH);
    config.mixer = mixer;
    config.settings = settings;
    config.has_display = has_display;
    return config;
}

GameUI::GameUI(Config config)
    : engine::UiRoot(std::string(NODE_NAME)),
      config_(std::move(config)),
      preferences_(config_.preferences_file, config_.mixer, config_.settings) {
    set_pause_mode(PauseMode::Always);
}

GameUI::~GameUI() = default;

void GameUI::ready() {
    engine::UiRoot::ready();
    preferences_.load();
    build_ui();
    if (LocalizationService* texts = localization()) {
        texts->locale_changed.connect(this, &GameUI::on_locale_changed);
        apply_static_localization(this, *texts);
    }
    refresh_preference_buttons();
    show_world_hub();
    show_studio_splash();
}

void GameUI::build_ui() {
    auto* root = make_child<engine::Control>("RootPanel");
    root->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    root->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    root_panel_ = root;

    auto* safe_area = root->make_child<SafeAreaContainer>("SafeArea");
    safe_area->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    safe_area->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    safe_area_ = safe_area;

    auto* stack = safe_area->make_child<engine::Control>("ScreenStack");
    stack->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    screen_stack_ = stack;

    app_exit_dialog_ = root->make_child<AppExitDialog>();
    app_exit_dialog_->confirmed.connect(this, &GameUI::on_app_exit_confirmed);

    if (config_.build_screens) {
        build_screens();
    }
}

void GameUI::build_screens() {
    world_hub_screen_ = install_screen(std::make_unique<WorldHubScreen>(*this));
    event_home_screen_ = install_screen(std::make_unique<EventHomeScreen>(*this));
    hud_screen_ = install_screen(std::make_unique<HudScreen>(*this));
    result_card_screen_ = install_screen(std::make_unique<ResultCardScreen>(*this));
    // Every other place in the stack holds an empty screen, so showing, hiding and the back
    // request treat it like any other screen.
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        if (screens_[i] == nullptr) {
            install_screen(std::make_unique<UiScreen>(*this, static_cast<ScreenId>(i)));
        }
    }
}

bool GameUI::install_screen_node(std::unique_ptr<UiScreen> screen) {
    if (!screen || screen_stack_ == nullptr || screens_[index_of(screen->screen_id())] != nullptr) {
        return false;
    }
    const size_t slot = index_of(screen->screen_id());
    size_t below = 0;
    for (size_t i = 0; i < slot; ++i) {
        below += screens_[i] != nullptr ? 1 : 0;
    }
    UiScreen* raw = screen_stack_->add_child(std::move(screen));
    screen_stack_->move_child(raw, below);
    screens_[slot] = raw;
    return true;
}

UiScreen* GameUI::screen(ScreenId id) const {
    return screens_[index_of(id)];
}

bool GameUI::is_screen_visible(ScreenId id) const {
    const UiScreen* s = screen(id);
    return s != nullptr && s->is_visible_in_tree();
}

void GameUI::show_only_screen(ScreenId id) {
    for (UiScreen* s : screens_) {
        if (s != nullptr) {
            s->set_visible(s->screen_id() == id);
        }
    }
}

void GameUI::hide_all_primary_screens() {
    for (ScreenId id : PRIMARY_SCREENS) {
        if (UiScreen* s = screen(id)) {
            s->hide();
        }
    }
}

engine::Window* GameUI::add_dialog(std::unique_ptr<engine::Window> dialog) {
    if (!dialog || root_panel_ == nullptr) {
        return nullptr;
    }
    engine::Window* raw = root_panel_->add_child(std::move(dialog));
    root_panel_->move_child(raw, app_exit_dialog_->index_in_parent());
    return raw;
}

void GameUI::show_studio_splash() {
    if (!config_.has_display || root_panel_ == nullptr) {
        return;
    }
    std::shared_ptr<engine::Texture> logo;
    if (auto* textures = tree()->service<engine::TextureLibrary>()) {
        logo = textures->get(StudioSplash::LOGO_PATH);
    }
    auto* splash = root_panel_->make_child<StudioSplash>(std::move(logo));
    studio_splash_ = splash;
    splash->start();
}

// --- Active event ---

void GameUI::set_active_mode(std::string_view mode_code) {
    if (!is_mode_available(mode_code)) {
        return;
    }
    const ModeDefinition* mode = find_mode_definition(mode_code);
    active_mode_code_ = std::string(mode_code);
    for (UiScreen* s : screens_) {
        if (s != nullptr) {
            s->apply_active_mode(*mode);
        }
    }
}

std::string GameUI::format_record(int64_t value) const {
    return format_mode_record(active_mode_code_, value);
}

// --- World hub ---

void GameUI::hide_event_toasts() {
    if (hud_screen_ != nullptr) {
        hud_screen_->hide_toasts();
    }
}

void GameUI::show_world_hub() {
    if (world_hub_screen_ != nullptr) {
        world_hub_screen_->open();
    } else {
        show_only_screen(ScreenId::WorldHub);
    }
    hide_event_toasts();
}

void GameUI::set_mode_hub_local_bests(int64_t up_best_m, int64_t dodge_best_ms,
                                      int64_t sprint_best_ms, int64_t ski_jump_best_cm,
                                      int64_t archery_best_rank) {
    if (world_hub_screen_ != nullptr) {
        world_hub_screen_->set_local_bests(up_best_m, dodge_best_ms, sprint_best_ms,
                                           ski_jump_best_cm, archery_best_rank);
    }
}

void GameUI::set_mode_hub_summary(std::string_view mode_code, const engine::Json& home_state) {
    if (world_hub_screen_ != nullptr) {
        world_hub_screen_->set_summary(mode_code, home_state);
    }
}

// --- Event home ---

void GameUI::set_last_home_state(engine::Json home_state) {
    last_home_state_ = home_state.is_object() ? std::move(home_state) : engine::Json::object();
}

void GameUI::show_home(int64_t personal_best_m) {
    if (event_home_screen_ != nullptr) {
        event_home_screen_->show_home(personal_best_m);
    } else {
        show_only_screen(ScreenId::Home);
    }
    hide_event_toasts();
}

void GameUI::show_online_home(const engine::Json& home_state) {
    set_last_home_state(home_state);
    if (result_card_screen_ != nullptr) {
        result_card_screen_->cache_owner_share_link(
            engine::get_object(last_home_state_, "profile"));
    }
    set_mode_hub_summary(engine::get_string(last_home_state_, "modeCode", active_mode_code_),
                         last_home_state_);
    if (event_home_screen_ != nullptr) {
        event_home_screen_->show_online_home(last_home_state_);
    }
}

void GameUI::show_online_unavailable() {
    if (event_home_screen_ != nullptr) {
        event_home_screen_->show_online_unavailable();
    }
}

void GameUI::set_start_pending(bool pending) {
    if (event_home_screen_ != nullptr) {
        event_home_screen_->set_start_pending(pending);
    }
}

void GameUI::show_official_start_error(std::string_view error_code) {
    if (event_home_screen_ != nullptr) {
        event_home_screen_->show_official_start_error(error_code);
    }
    hide_event_toasts();
}

// --- Heads-up display ---

void GameUI::show_playing(int64_t current_height_m, int64_t personal_best_m, bool official) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_playing(current_height_m, personal_best_m, official);
    } else {
        show_only_screen(ScreenId::Hud);
    }
}

void GameUI::update_height(int64_t current_height_m, int64_t personal_best_m) {
    if (hud_screen_ != nullptr) {
        hud_screen_->update_height(current_height_m, personal_best_m);
    }
}

void GameUI::update_dodge_status(int64_t current_ms, int64_t personal_best_ms,
                                 int64_t /*near_misses*/, int64_t /*combo*/) {
    if (hud_screen_ != nullptr) {
        hud_screen_->update_dodge_status(current_ms, personal_best_ms);
    }
}

void GameUI::show_near_miss(int64_t total, int64_t combo) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_near_miss(total, combo);
    }
}

void GameUI::show_sprint_hit(int64_t total) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_sprint_hit(total);
    }
}

void GameUI::show_sprint_perfect_boost(int64_t total) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_sprint_perfect_boost(total);
    }
}

void GameUI::update_competition(const engine::Json& summary) {
    if (hud_screen_ != nullptr) {
        hud_screen_->update_competition(summary);
    }
}

void GameUI::show_overtake(const engine::Json& target) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_overtake(target);
    }
}

void GameUI::show_altitude_region(std::string_view region_name) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_altitude_region(region_name);
    }
}

void GameUI::show_dodge_zone(std::string_view zone_name) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_dodge_zone(zone_name);
    }
}

void GameUI::show_sprint_zone(std::string_view zone_name) {
    if (hud_screen_ != nullptr) {
        hud_screen_->show_sprint_zone(zone_name);
    }
}

// --- Result card and verification ---

void GameUI::show_game_over(const engine::Json& result) {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->show_game_over(result);
    } else {
        show_only_screen(ScreenId::GameOver);
    }
}

void GameUI::show_practice_result() {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->show_practice_result();
    }
}

void GameUI::show_verification_pending() {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->show_verification_pending();
    }
}

void GameUI::show_verification_deferred() {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->show_verification_deferred();
    }
}

void GameUI::show_submission_error(std::string_view error_code, bool saved_for_retry) {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->show_submission_error(error_code, saved_for_retry);
    }
}

void GameUI::apply_verified_result(const engine::Json& server_result) {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->apply_verified_result(server_result);
    }
}

void GameUI::show_reward_pending() {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->show_reward_pending();
    }
}

void GameUI::show_reward_result(bool success, std::string_view error_code) {
    if (result_card_screen_ != nullptr) {
        result_card_screen_->show_reward_result(success, error_code);
    }
}

void GameUI::show_official_queue_status(int64_t submission_count, int64_t verification_count) {
    if (result_card_screen_ == nullptr || event_home_screen_ == nullptr ||
        !event_home_screen_->runtime_operation_error("official_runs").empty()) {
        return;
    }
    std::string message =
        result_card_screen_->official_queue_status(submission_count, verification_count);
    if (!message.empty()) {
        event_home_screen_->show_status(std::move(message));
    }
}

void GameUI::show_official_submission_retry_result(int64_t accepted_count, int64_t rejected_count,
                                                   int64_t remaining_count,
                                                   std::string_view rejection_reason) {
    if (result_card_screen_ == nullptr || event_home_screen_ == nullptr) {
        return;
    }
    std::string message = result_card_screen_->official_submission_retry_result(
        accepted_count, rejected_count, remaining_count, rejection_reason);
    if (!message.empty()) {
        event_home_screen_->show_status(std::move(message));
    }
}

void GameUI::show_official_verification_updated() {
    if (event_home_screen_ != nullptr) {
        event_home_screen_->show_status(t("OFFICIAL_VERIFICATIONS_UPDATED"));
    }
}

// --- Texts ---

std::string GameUI::t(std::string_view key, const std::vector<engine::FormatValue>& values) const {
    if (const LocalizationService* texts = localization()) {
        return texts->text(key, values);
    }
    return std::string(key);
}

std::string GameUI::error_text(std::string_view error_code) const {
    if (const LocalizationService* texts = localization()) {
        return texts->error_text(error_code);
    }
    return std::string(error_code);
}

void GameUI::on_locale_changed(const std::string& /*locale_code*/) {
    if (const LocalizationService* texts = localization()) {
        apply_static_localization(this, *texts);
    }
    refresh_preference_buttons();
    set_active_mode(active_mode_code_);
    for (ScreenId id : LOCALE_REFRESH_ORDER) {
        if (UiScreen* s = screen(id)) {
            s->refresh_after_locale_change();
        }
    }
    // News and rewards come from the server in the player's language: load them again.
    if (is_screen_visible(ScreenId::LiveOps)) {
        live_ops_pressed.emit();
    }
}

// --- Preferences ---

void GameUI::set_preference_buttons(engine::Button* sound, engine::Button* haptics) {
    sound_button_ = sound;
    haptics_button_ = haptics;
    refresh_preference_buttons();
}

void GameUI::refresh_preference_buttons() {
    if (engine::Button* sound = sound_button_.get()) {
        sound->set_text(t(preferences_.sound_button_key()));
    }
    if (engine::Button* haptics = haptics_button_.get()) {
        haptics->set_text(t(preferences_.haptics_button_key()));
    }
}

void GameUI::on_sound_toggle_pressed() {
    preferences_.toggle_sound();
    refresh_preference_buttons();
}

void GameUI::on_haptics_toggle_pressed() {
    preferences_.toggle_haptics();
    refresh_preference_buttons();
}

// --- Back request and app exit ---

EndRunControl* GameUI::end_run_control() const {
    return dynamic_cast<EndRunControl*>(screen(ScreenId::Hud));
}

void GameUI::act_like_end_run_button() {
    EndRunControl* hud = end_run_control();
    if (hud == nullptr || hud->is_end_run_active()) {
        return;
    }
    hud->open_end_run();
}

void GameUI::handle_back_request() {
    if (is_screen_visible(ScreenId::Hud)) {
        act_like_end_run_button();
        return;
    }
    show_app_exit_dialog();
}

void GameUI::show_app_exit_dialog() {
    if (app_exit_dialog_ != nullptr) {
        app_exit_dialog_->toggle();
    }
}

void GameUI::on_app_exit_confirmed() {
    if (auto* platform = tree()->service<engine::PlatformServices>()) {
        platform->device().quit(0);
    } else {
        tree()->quit(0);
    }
}

void GameUI::input(engine::InputEvent& event) {
    if (event.type == engine::InputEvent::Type::Back) {
        event.set_handled();
        handle_back_request();
        return;
    }
    // A touch on the end-run button is taken before anything beneath (the climb's touch
    // steering) can see it; a mouse click reaches the button itself.
    if (event.type != engine::InputEvent::Type::ScreenTouch || !event.pressed ||
        !is_screen_visible(ScreenId::Hud)) {
        return;
    }
    const EndRunControl* hud = end_run_control();
    engine::Control* button = hud != nullptr ? hud->end_run_button() : nullptr;
    if (button == nullptr || !button->is_visible_in_tree()) {
        return;
    }
    const engine::Vector2 local =
        button->get_screen_transform().affine_inverse().xform(event.position);
    if (button->has_point(local)) {
        event.set_handled();
        act_like_end_run_button();
    }
}

// --- Per-frame duties ---

int64_t GameUI::now_ms() const {
    return is_inside_tree() ? tree()->clock().monotonic_ms() : 0;
}

void GameUI::process(double delta) {
    engine::UiRoot::process(delta);
    const int64_t now = now_ms();
    expire_toasts(now);
    update_supporter_shimmer(now);
    update_reign_clock(now);
}

void GameUI::set_toast_deadline(TimedToast which, engine::CanvasItem* toast, int64_t until_ms) {
    toasts_[static_cast<size_t>(which)] = {toast, until_ms};
}

int64_t GameUI::toast_deadline_ms(TimedToast which) const {
    return toasts_[static_cast<size_t>(which)].until_ms;
}

void GameUI::expire_toasts(int64_t now) {
    for (const ToastSlot& slot : toasts_) {
        engine::CanvasItem* toast = slot.toast.get();
        if (toast != nullptr && toast->is_visible() && now >= slot.until_ms) {
            toast->hide();
        }
    }
}

void GameUI::set_current_public_profile(engine::Json profile) {
    current_public_profile_ = std::move(profile);
}

void GameUI::set_supporter_name_label(engine::Label* label) {
    supporter_name_label_ = label;
}

bool GameUI::is_premium_supporter(const engine::Json& profile) {
    const engine::Json supporter = engine::get_object(profile, "premiumSupporter");
    return engine::get_string(supporter, "presentationPriority") == PREMIUM_SUPPORTER_PRIORITY;
}

engine::Color GameUI::supporter_shimmer_color(int64_t t_ms) {
    const double s = (std::sin(SHIMMER_RADIANS_PER_MS * static_cast<double>(t_ms)) + 1.0) / 2.0;
    return TITLE_COLOR.lerp(SHIMMER_TO_COLOR, static_cast<float>(s));
}

void GameUI::update_supporter_shimmer(int64_t now) {
    engine::Label* name = supporter_name_label_.get();
    if (name == nullptr || !is_screen_visible(ScreenId::PublicProfile) ||
        !is_premium_supporter(current_public_profile_)) {
        return;
    }
    name->add_theme_color_override("font_color", supporter_shimmer_color(now));
    name->queue_redraw();
}

void GameUI::set_king_reign(int64_t base_seconds) {
    king_reign_base_seconds_ = base_seconds < 0 ? -1 : base_seconds;
    king_reign_received_ticks_ = now_ms();
}

int64_t GameUI::king_reign_seconds() const {
    return king_reign_seconds_at(now_ms());
}

int64_t GameUI::king_reign_seconds_at(int64_t now) const {
    if (king_reign_base_seconds_ < 0) {
        return -1;
    }
    return king_reign_base_seconds_ + (now - king_reign_received_ticks_) / 1000;
}

void GameUI::set_reign_label(engine::Label* label) {
    reign_label_ = label;
}

void GameUI::update_reign_clock(int64_t now) {
    engine::Label* label = reign_label_.get();
    const int64_t shown = king_reign_seconds_at(now);
    if (shown < 0 || label == nullptr || shown == last_reign_display_second_) {
        return;
    }
    label->set_text(t(REIGN_KEY, {format_duration(shown)}));
    last_reign_display_second_ = shown;
}

// --- Services ---

RecordService* GameUI::records() const {
    return service<RecordService>();
}

LocalizationService* GameUI::localization() const {
    return service<LocalizationService>();
}

}  // namespace zenvar
