/*
 * Puts the running game together in three steps, which the program's scene factory calls in order:
 * choose the HTTP client's options, register the global services, build the scene. The order
 * matters because the scene looks services up in the tree while it is being built, and the
 * presence of OnlineService decides which flows it gets. That service is itself added only when
 * the tree has platform services. The finished scene is handed back to the caller, and its
 * start-up still lies ahead.
 */
#include "src/app/main_scene.h"

#include <string>
#include <utility>

#include "engine/app/app_runner.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/render/text_server.h"
#include "engine/render/texture_library.h"
#include "src/archery/archery_session.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/data/difficulty_profile.h"
#include "src/data/game_balance.h"
#include "src/dodge/dodge_session.h"
#include "src/gameplay/climb_session.h"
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
#include "src/gameplay/main.h"
#include "src/ghost/ghost_manager.h"
#include "src/input/mobile_input.h"
#include "src/services/google_identity_service.h"
#include "src/services/localization_service.h"
#include "src/services/monetization_service.h"
#include "src/services/online_service.h"
#include "src/services/record_service.h"
#include "src/services/server_transport.h"
#include "src/ski_jump/ski_jump_session.h"
#include "src/sprint/sprint_session.h"
#include "src/ui/game_ui.h"
#include "src/ui/hub/world_hub_background.h"

namespace zenvar {

namespace {

// Drawn behind the world layer.
constexpr int BACKGROUND_LAYER = -10;
// The studio's web host, printed on every record card.
constexpr std::string_view STUDIO_HOST_SETTING = "zenvar/policy_host";

// Null when the tree holds no platform services; the callers below test for that and carry on with
// less.
engine::PlatformServices* platform_of(const engine::AppContext& context) {
    return context.tree.service<engine::PlatformServices>();
}

// A failed load does not stop the game: it is logged, and the balance that came back with the
// error is used. The result is const because it is shared, so no holder can change the tuning
// under another.
std::shared_ptr<const GameBalance> load_balance(const engine::Paths& paths) {
    GameBalanceLoad loaded = load_game_balance(paths.data_path(std::string(GAME_BALANCE_PATH)));
    if (!loaded.ok) {
        engine::log_warn("game balance: " + loaded.error + "; the defaults apply");
    }
    return std::make_shared<const GameBalance>(loaded.balance);
}

// Handles a failed load as load_balance does: a warning, then the profile that came with the
// error.
std::shared_ptr<const DifficultyProfile> load_profile(const engine::Paths& paths) {
    DifficultyProfileLoad loaded =
        load_difficulty_profile(paths.data_path(std::string(DIFFICULTY_PROFILE_PATH)));
    if (!loaded.ok) {
        engine::log_warn("difficulty profile: " + loaded.error + "; the defaults apply");
    }
    return std::make_shared<const DifficultyProfile>(loaded.profile);
}

}  // namespace

engine::HttpClientOptions game_server_http_options(const engine::AppContext& context) {
    engine::HttpClientOptions options;
    // Without platform services there is no system to choose a server address for, so the client
    // keeps its default options.
    if (const engine::PlatformServices* platform = platform_of(context)) {
        options.allow_plain_http_to_loopback =
            ServerAddress::choose(context.settings, platform->os()).uses_plain_http();
    }
    return options;
}

void add_global_services(engine::AppContext& context, engine::HttpClient& http) {
    engine::SceneTree& tree = context.tree;
    tree.add_service(std::make_unique<engine::PhysicsWorld>());
    tree.add_service(std::make_unique<engine::TextureLibrary>(context.paths.data_dir()));
    // The record service gets the tree's own clock, so it goes by the same time as the rest of the
    // scene, including when the program runs on a driven clock.
    tree.add_service(std::make_unique<RecordService>(context.paths, &tree.clock()));

    // Looked up once and used for the rest of the function. When it is null the texts start from
    // "en" and the server client is left out.
    engine::PlatformServices* platform = platform_of(context);
    LocalizationService::Config texts = LocalizationService::default_config(
        context.paths, platform != nullptr ? platform->os().system_locale : std::string("en"));
    // At start and at every change: the server client sends the interface language as the
    // platform locale, and the text server draws Han characters, CJK punctuation and the
    // ellipsis in that language's forms.
    auto* text_server = tree.service<engine::TextServer>();
    // The callback is kept by the localization service and runs long after this function returns.
    // It therefore captures the two plain pointers by value, and both services must still exist
    // whenever the language changes.
    texts.apply_platform_locale = [platform, text_server](const std::string& code) {
        if (platform != nullptr) {
            platform->os().locale = code;
        }
        if (text_server != nullptr) {
            text_server->set_language(code);
        }
    };
    // The config is moved away here, so the callback has to be set before this line.
    tree.add_service(std::make_unique<LocalizationService>(std::move(texts)));

    tree.add_service(std::make_unique<MonetizationService>(context.settings, platform));
    if (platform != nullptr) {
        // The client joins the tree before the online service that sends through it is made.
        http.attach(tree);
        auto* online = tree.add_service(
            std::make_unique<OnlineService>(context.paths, context.settings, *platform, http));
        // Sign-in holds on to the online service made just above, so it can't be added before it
        // or without it.
        tree.add_service(std::make_unique<GoogleIdentityService>(*platform, *online));
    }
}

// The tree must already hold the global services: the audio server and the online service are
// looked up below. Nodes made with make_child belong to their parent; the plain pointers here
// serve only to add children.
std::unique_ptr<Main> make_main_scene(engine::AppContext& context) {
    auto main = std::make_unique<Main>();

    auto* world = main->make_child<engine::Node2D>(std::string(Main::WORLD_NODE));
    world->make_child<engine::Camera2D>(std::string(Main::CAMERA_NODE));
    world->make_child<GhostManager>(std::string(Main::GHOST_MANAGER_NODE));

    // The negative layer number puts the hub's backdrop behind the world, although it is added
    // after it.
    auto* backgrounds = main->make_child<engine::CanvasLayer>(
        std::string(Main::BACKGROUND_LAYER_NODE), BACKGROUND_LAYER);
    backgrounds->make_child<WorldHubBackground>(std::string(Main::HUB_BACKGROUND_NODE));

    // The events, in hub order; each builds its own nodes at start-up.
    main->add_session(
        std::make_unique<ClimbSession>(load_balance(context.paths), load_profile(context.paths)));
    main->add_session(std::make_unique<DodgeSession>(&context.settings));
    main->add_session(std::make_unique<SkiJumpSession>());
    main->add_session(std::make_unique<ArcherySession>());
    main->add_session(std::make_unique<SprintSession>());

    main->make_child<MobileInput>();
    main->make_child<GameplayFeedbackAudio>();

    // The interface can do without an audio server; it is then given no mixer.
    auto* audio = context.tree.service<engine::AudioServer>();
    main->make_child<GameUI>(GameUI::default_config(
        context.paths, audio != nullptr ? &audio->mixer() : nullptr, &context.settings, true));
    // These five flows are added whether or not there is a server client, so starting a run and
    // sharing a record do not depend on one being registered.
    main->add_flow(std::make_unique<HomeRefreshFlow>());
    main->add_flow(std::make_unique<OfficialStartFlow>());
    main->add_flow(std::make_unique<RunVerificationFlow>());
    main->add_flow(std::make_unique<RunCompetitionFlow>());
    main->add_flow(std::make_unique<RecordShareFlow>(
        context.paths.user_data_dir(), context.settings.get_string(STUDIO_HOST_SETTING)));
    // The roads below need the server client.
    if (context.tree.service<OnlineService>() != nullptr) {
        // A flow that uses OnlineService belongs inside this block, since the service is absent
        // when the tree has no platform services.
        main->add_flow(std::make_unique<ShopFlow>());
        main->add_flow(std::make_unique<RankingsFlow>(&context.settings));
        main->add_flow(std::make_unique<PublicProfileFlow>());
        main->add_flow(std::make_unique<RewardedAdFlow>());
        main->add_flow(std::make_unique<SettingsFlow>(
            context.settings.get_string(SettingsFlow::POLICY_HOST_SETTING)));
        main->add_flow(std::make_unique<AccountDeletionFlow>());
        main->add_flow(std::make_unique<SupportReportFlow>());
        main->add_flow(std::make_unique<NewsFlow>());
    }
    return main;
}

}  // namespace zenvar
