#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"
#include "src/gameplay/event_session.h"
#include "src/gameplay/flows/online_flow.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Camera2D;
class CanvasItem;
class CanvasLayer;
class Device;
class Node2D;
class Viewport;
}  // namespace engine

namespace zenvar {

class GameUI;
class GameplayFeedbackAudio;
class GhostRace;
class MobileInput;
class OfficialStartFlow;
class OnlineService;
class RecordService;
class RewardedAdFlow;

// The root of the main scene and the game's only coordinator. It finds the shared nodes below
// it once at start-up and hands them to every event's session, answers the interface's
// intents, and each frame drives the active event's session alone. It carries every run from
// its start to its result, pauses a practice run in the background and repays the pause, and
// switches between the world hub and the event home with their backdrops. Which event a
// thing belongs to it reads from the event table; what an event does is its session's.
// Nothing calls into it; it reaches the global services by name.
class Main : public engine::Node {
  public:
    static constexpr std::string_view NODE_NAME = "Main";
    static constexpr std::string_view OFFICIAL_RUN_INTERRUPTED_ERROR = "official_run_interrupted";

    // Node names of the scene below the main controller.
    static constexpr std::string_view WORLD_NODE = "World";
    static constexpr std::string_view CAMERA_NODE = "Camera";
    static constexpr std::string_view GHOST_MANAGER_NODE = "GhostManager";
    static constexpr std::string_view BACKGROUND_LAYER_NODE = "BackgroundLayer";
    static constexpr std::string_view HUB_BACKGROUND_NODE = "WorldHubBackground";
    // The climb sky, which also stands in for an event whose own backdrop is not built.
    static constexpr std::string_view CLIMB_BACKGROUND_NODE =
        event_or_climb(CLIMB_EVENT_CODE).backdrop_node;

    Main();
    ~Main() override;

    // Adds an event's session below the main controller, before start-up. Sessions are kept
    // in the order added: the scene set-up adds them in hub order. One event has one session:
    // a session for an event that has one already takes its place (and its position).
    EventSession* add_session(std::unique_ptr<EventSession> session);

    // Adds an online road's flow below the main controller, before start-up; a road that is
    // not built has no flow, and what would start it does nothing. A flow added for a road
    // that has one (the same node name) takes its place.
    OnlineFlow* add_flow(std::unique_ptr<OnlineFlow> flow);
    // The flow of type T, or null while its road is not built.
    template <class T>
    T* flow() const {
        for (OnlineFlow* candidate : flows_) {
            if (auto* typed = dynamic_cast<T*>(candidate)) {
                return typed;
            }
        }
        return nullptr;
    }

    // --- Runs. ---
    // Starts a run of the context's event (the active one when it names none). A negative
    // seed takes the event's practice seed, or a local seed where it has none; an empty run
    // id is a practice run.
    void start_run(int64_t seed_value = -1, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    // Ends the active event's run with its result.
    void finish_run();
    // Hands the equipped looks (a cosmetic loadout) and the reward flags to every event;
    // each figure reads its own keys.
    void apply_player_profile(const engine::Json& cosmetics,
                              const engine::Json& rewards = engine::Json::object());
    // New reward flags only: every figure keeps its looks.
    void apply_player_rewards(const engine::Json& rewards);

    // --- Resting screens. ---
    void show_home();
    void show_world_hub();

    // --- Read-only state. ---
    // A bitwise mix of the wall clock and the monotonic clock: a non-negative 31-bit seed.
    static int64_t create_local_seed(int64_t unix_ms, int64_t monotonic_ms);
    // The size the events work with for a measured viewport size.
    static engine::Vector2 usable_viewport_size(engine::Vector2 measured);

    bool is_started() const { return started_; }
    const std::string& active_mode_code() const { return active_mode_code_; }
    bool in_world_hub() const { return in_world_hub_; }
    bool last_run_was_official() const { return last_run_was_official_; }
    const engine::Vector2& viewport_size() const { return viewport_size_; }
    bool background_pause_running() const { return background_practice_pause_started_ms_ >= 0; }

    // The session of an event's code, or null while the event is not built.
    EventSession* session_of(std::string_view mode_code) const;
    // The active event's session, or null.
    EventSession* active_session() const;
    // The first session of type T, or null.
    template <class T>
    T* session_as() const {
        for (EventSession* session : sessions_) {
            if (auto* typed = dynamic_cast<T*>(session)) {
                return typed;
            }
        }
        return nullptr;
    }

    engine::Camera2D* camera() const { return camera_; }
    MobileInput* mobile_input() const { return mobile_input_; }
    GameplayFeedbackAudio* feedback_audio() const { return feedback_audio_; }
    GameUI* game_ui() const { return game_ui_; }
    // The one backdrop shown; null before start-up.
    engine::CanvasItem* visible_backdrop() const;
    // The topmost screen of the interface that shows; none while every screen is hidden.
    std::optional<ScreenId> top_screen() const;

    void ready() override;
    void process(double delta) override;

  private:
    // Start-up and services.
    bool find_scene_nodes();
    void connect_interface();
    void attach_sessions();
    void connect_session(EventSession& session);
    void connect_ghost_race();
    void connect_flows();
    void connect_profile_hand_offs();
    void connect_run_hand_offs();
    void connect_flow_returns();
    void connect_settings_hand_offs();
    void connect_rewarded_ads();
    void connect_official_rewards(RewardedAdFlow& rewarded, OfficialStartFlow& official);
    // Every screen offers its rewarded-ad choice exactly while the road is built and ads are
    // available.
    void offer_rewarded_ads();
    void show_account_deleted();
    void connect_lifecycle();
    engine::Device* device() const;
    int64_t now_ms() const;
    // Starts the online home refresh at the end of this frame, when its road is built.
    void refresh_online_home_later();
    int64_t personal_best(std::string_view mode_code) const;

    // The frame loop and the viewport.
    void on_viewport_size_changed();
    void centre_camera();
    void size_backdrops();

    // Starting, finishing, pausing and abandoning runs.
    int64_t choose_seed(const EventFacts& event, int64_t seed_value) const;
    void start_up_run(EventSession& session, int64_t seed_value, const std::string& official_run_id,
                      const engine::Json& run_context);
    void on_run_finished(const RunResult& result);
    void on_competition_loaded(const std::string& mode_code, const engine::Json& snapshot,
                               engine::Vector2 start_position, int64_t elapsed_ms);
    void handle_application_backgrounded();
    void resume_backgrounded_practice();
    bool active_run_is_playing() const;
    bool active_run_is_official() const;
    void abandon_backgrounded_official_run();
    void close_end_run_dialog();
    void on_run_exit_pressed();
    void on_run_exit_cancelled(int64_t pause_duration_ms);
    void compensate_run_pause(int64_t pause_duration_ms);

    // Resting screens and switching events.
    void clear_gameplay();
    void show_only_backdrop(std::string_view node_name);
    void show_event_backdrop();
    void put_sessions_ready();
    void hand_local_bests();
    void make_event_active(std::string_view mode_code);
    void on_mode_selected(const std::string& mode_code);
    void on_world_hub_pressed();
    void on_practice_pressed();
    void on_retry_pressed();
    void on_home_pressed();

    // The online roads' flows; they are children of this node.
    std::vector<OnlineFlow*> flows_;
    // The events' sessions in hub order; they are children of this node.
    std::vector<EventSession*> sessions_;

    engine::Node2D* world_ = nullptr;
    engine::Camera2D* camera_ = nullptr;
    GhostRace* ghost_race_ = nullptr;
    engine::CanvasLayer* background_layer_ = nullptr;
    MobileInput* mobile_input_ = nullptr;
    GameplayFeedbackAudio* feedback_audio_ = nullptr;
    GameUI* game_ui_ = nullptr;

    bool started_ = false;
    engine::Vector2 viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    std::string active_mode_code_{CLIMB_EVENT_CODE};
    bool in_world_hub_ = true;
    bool last_run_was_official_ = true;
    int64_t background_practice_pause_started_ms_ = -1;
    bool background_practice_owns_tree_pause_ = false;
};

}  // namespace zenvar
