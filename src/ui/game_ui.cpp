/*
 * Assembles the interface tree and then steers it: which screen shows, which event and language
 * the screens present, and what a back request does. ready() runs the set-up in a fixed order:
 * preferences, tree and screens, texts, first screen, splash. Screens belong to the screen stack
 * as child nodes, while screens_ keeps a raw pointer to each under its ScreenId. The passes over
 * visibility, event and language go through that array and skip null entries, which stand for
 * empty places. input() takes back requests and touches on the end-run button and leaves other
 * events alone.
 */
#include "src/ui/game_ui.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/io/paths.h"
#include "engine/platform/platform_services.h"
#include "engine/render/texture_library.h"
#include "engine/ui/layout.h"
#include "engine/ui/window.h"
#include "src/services/localization_service.h"
#include "src/services/record_service.h"
#include "src/ui/dialogs/app_exit_dialog.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_access_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"
#include "src/ui/screens/rankings_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/settings_screen.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/screens/studio_splash.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/safe_area_container.h"

namespace zenvar {

namespace {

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

// The id doubles as an array index without a range check, so its number must be below
// SCREEN_COUNT.
size_t index_of(ScreenId id) {
    return static_cast<size_t>(id);
}

}  // namespace

// build_screens keeps its default of true, so an interface made from this configuration gets its
// full set of screens. The mixer and settings pointers are handed on as given, null included.
GameUI::Config GameUI::default_config(const engine::Paths& paths, engine::AudioMixer* mixer,
                                      engine::ProjectSettings* settings, bool has_display) {
    Config config;
    config.preferences_file = paths.user_path(USER_PREFERENCES_PATH);
    config.mixer = mixer;
    config.settings = settings;
    config.has_display = has_display;
    return config;
}

// config_ is declared before preferences_ in the class and is therefore initialised first.
// preferences_ must read from the member, because the parameter has been moved from by then;
// swapping the two declarations would make it read an unconstructed config_.
GameUI::GameUI(Config config)
    : engine::UiRoot(std::string(NODE_NAME)),
      config_(std::move(config)),
      preferences_(config_.preferences_file, config_.mixer, config_.settings) {
    set_pause_mode(PauseMode::Always);
}

GameUI::~GameUI() = default;

void GameUI::ready() {
    engine::UiRoot::ready();
    // Loaded before the screens are built, so a screen that reads preferences() during its
    // construction finds the loaded values.
    preferences_.load();
    build_ui();
    if (LocalizationService* texts = localization()) {
        texts->locale_changed.connect(this, &GameUI::on_locale_changed);
        // Needs the nodes that build_ui() has just made. The signal reports later changes only, so
        // the language already active is applied here once.
        apply_static_localization(this, *texts);
    }
    // With config_.build_screens false there is no hub yet; the fallback then walks an array of
    // nulls and changes nothing.
    if (auto* hub = screen_as<WorldHubScreen>()) {
        hub->show_world_hub();
    } else {
        show_only_screen(ScreenId::WorldHub);
    }
    // Comes last, so the splash is appended to the root panel after the safe area and the exit
    // dialog.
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

    // A sibling of the safe area and later in the child order, so it lies outside the safe area's
    // layout. add_dialog() uses its index as the upper bound for other dialogs.
    app_exit_dialog_ = root->make_child<AppExitDialog>();
    app_exit_dialog_->confirmed.connect(this, &GameUI::on_app_exit_confirmed);

    if (config_.build_screens) {
        build_screens();
    }
}

// The order of these calls does not decide the stacking: install_screen_node() sorts each screen
// into its place by ScreenId.
void GameUI::build_screens() {
    install_screen(std::make_unique<WorldHubScreen>(*this));
    install_screen(std::make_unique<EventHomeScreen>(*this));
    install_screen(std::make_unique<HudScreen>(*this));
    install_screen(std::make_unique<ResultCardScreen>(*this));
    install_screen(std::make_unique<ShopScreen>(*this));
    install_screen(std::make_unique<RankedAccessScreen>(*this));
    install_screen(std::make_unique<QuickStartScreen>(*this));
    install_screen(std::make_unique<RankedProfileScreen>(*this));
    install_screen(std::make_unique<RankingsScreen>(*this));
    install_screen(std::make_unique<PublicProfileScreen>(*this));
    install_screen(std::make_unique<SettingsScreen>(*this));
    install_screen(std::make_unique<LiveOpsScreen>(*this));
    // Every other place in the stack holds an empty screen, so showing, hiding and the back
    // request treat it like any other screen.
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        if (screens_[i] == nullptr) {
            install_screen(std::make_unique<UiScreen>(*this, static_cast<ScreenId>(i)));
        }
    }
}

// On refusal the screen is destroyed when the parameter goes out of scope, so a caller must not
// use an earlier raw pointer to it after false.
bool GameUI::install_screen_node(std::unique_ptr<UiScreen> screen) {
    if (!screen || screen_stack_ == nullptr || screens_[index_of(screen->screen_id())] != nullptr) {
        return false;
    }
    const size_t slot = index_of(screen->screen_id());
    // The child index is the number of installed screens with a smaller id. With places 0 and 2
    // filled, a screen for place 1 counts one below it and moves to index 1, between the two. This
    // holds only while the stack has no children other than screens.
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
    // Asks for visibility in the tree, so a screen whose own flag is on but whose parent is hidden
    // does not count as visible.
    return s != nullptr && s->is_visible_in_tree();
}

// When the place of `id` is empty, the others are still hidden and nothing shows.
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

void GameUI::hide_hub_and_primary_screens() {
    hide_all_primary_screens();
    if (UiScreen* hub = screen(ScreenId::WorldHub)) {
        hub->hide();
    }
}

engine::Window* GameUI::add_dialog(std::unique_ptr<engine::Window> dialog) {
    if (!dialog || root_panel_ == nullptr) {
        return nullptr;
    }
    engine::Window* raw = root_panel_->add_child(std::move(dialog));
    // The new dialog is appended last and then takes the exit dialog's index, pushing that one up.
    // With the safe area at 0 and the exit dialog at 1, it arrives at 2, moves to 1, and the exit
    // dialog ends at 2. A later dialog lands above earlier ones.
    root_panel_->move_child(raw, app_exit_dialog_->index_in_parent());
    return raw;
}

void GameUI::show_studio_splash() {
    if (!config_.has_display || root_panel_ == nullptr) {
        return;
    }
    // Stays null without a texture library; the splash is made and started all the same.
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
    if (is_mode_available(mode_code)) {
        set_run_mode(mode_code);
    }
}

void GameUI::set_run_mode(std::string_view mode_code) {
    const ModeDefinition* mode = find_mode_definition(mode_code);
    if (mode == nullptr) {
        return;
    }
    // on_locale_changed() passes active_mode_code_ itself, so mode_code may view the very string
    // being replaced. The temporary copies it first, and mode_code must not be read after this
    // line. The code is stored before the loop so that a screen asking for active_mode_code()
    // already gets the new one.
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
    // set_run_mode() rather than set_active_mode(), which would ignore the call during a run of an
    // event that is not available.
    set_run_mode(active_mode_code_);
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

// --- Back request and app exit ---

EndRunControl* GameUI::end_run_control() const {
    // Null when the place is empty and also when the screen there does not implement
    // EndRunControl.
    return dynamic_cast<EndRunControl*>(screen(ScreenId::Hud));
}

void GameUI::act_like_end_run_button() {
    EndRunControl* hud = end_run_control();
    // A second press while the dialog is open or its pause still runs does nothing, so the end-run
    // action is not started twice.
    if (hud == nullptr || hud->is_end_run_active()) {
        return;
    }
    hud->open_end_run();
}

void GameUI::handle_back_request() {
    // While the heads-up display shows, the request ends here even if the end-run action is
    // already active; the exit dialog does not open over a run.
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
    // The event position is in screen coordinates and has_point() wants the button's own. For an
    // unscaled button at (300, 20), a touch at (310, 25) becomes (10, 5). Using the inverse
    // transform keeps this right when a parent moves or scales the button.
    const engine::Vector2 local =
        button->get_screen_transform().affine_inverse().xform(event.position);
    if (button->has_point(local)) {
        // The touch is consumed even when the end-run action is already active and the call below
        // does nothing. A touch beside the button stays unhandled and travels on.
        event.set_handled();
        act_like_end_run_button();
    }
}

// --- Services ---

RecordService* GameUI::records() const {
    return service<RecordService>();
}

LocalizationService* GameUI::localization() const {
    return service<LocalizationService>();
}

}  // namespace zenvar
