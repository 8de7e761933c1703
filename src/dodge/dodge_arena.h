#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "src/dodge/dodge_field_rules.h"

namespace engine {
class ProjectSettings;
}

namespace zenvar {

class DodgeArenaFrame;
class DodgeFeedbackAudio;
class DodgeMissile;
class DodgePlayer;

// One missile as the field launched it.
struct DodgeLaunch {
    engine::Vector2 launch_point;
    engine::Vector2 target;
    double speed = 0.0;
    double turn_rate = 0.0;
    double homing_duration = 0.0;
    int style = 0;
    bool weak_homing = false;
};

// One wave as the field launched it (refused missiles are not listed).
struct DodgeWave {
    double field_time = 0.0;
    int64_t wave_index = 0;
    DodgeWavePattern pattern = DodgeWavePattern::Aimed;
    int requested = 0;
    std::vector<DodgeLaunch> launches;
};

// The dodge field: homing missiles launched from the four screen edges in seeded waves that
// grow denser, faster and more agile with field time, the swept hit test against the craft,
// near misses and their combo, missiles destroying each other, and the short-lived effects it
// draws itself (launch indicators, explosions, near-miss rings, the hit flash). It advances
// in the fixed physics step only, so a slow device replays the same field from the seed; the
// number and order of its draws are a contract with the server (docs/determinism.md). The
// picture stays as it was after stop() until clear_arena().
class DodgeArena : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "DodgeArena";
    static constexpr std::string_view HAPTICS_SETTING = "zenvar/user_haptics_enabled";

    static constexpr double NEAR_MISS_RADIUS = 68.0;
    static constexpr double NEAR_MISS_EXIT_RADIUS = 82.0;
    static constexpr double PLAYER_HIT_RADIUS = 32.0;
    static constexpr double MISSILE_COLLISION_RADIUS = 22.36;
    static constexpr double DIFFICULTY_CAP_SECONDS = DodgeFieldRules::DIFFICULTY_CAP_SECONDS;
    static constexpr double BASE_MISSILE_SPEED = 235.0;
    static constexpr double MAX_MISSILE_SPEED = 510.0;
    static constexpr double BASE_TURN_RATE = 0.62;
    static constexpr double MAX_TURN_RATE = 2.45;
    static constexpr double BASE_SPAWN_INTERVAL = DodgeFieldRules::BASE_SPAWN_INTERVAL;
    static constexpr double MIN_SPAWN_INTERVAL = DodgeFieldRules::MIN_SPAWN_INTERVAL;
    static constexpr int MAX_ACTIVE_MISSILES = DodgeFieldRules::MAX_ACTIVE_MISSILES;
    static constexpr int MAX_LAUNCH_INDICATORS = 4;
    static constexpr double LAUNCH_INDICATOR_MERGE_DISTANCE = 104.0;

    static constexpr double FIRST_WAVE_SECONDS = DodgeFieldRules::FIRST_WAVE_SECONDS;
    static constexpr double NEAR_MISS_COMBO_WINDOW_SECONDS = 2.6;
    // A missile that came this close scored no near miss (hit radius plus a margin).
    static constexpr double NEAR_MISS_EXCLUSION_RADIUS = 34.0;
    static constexpr double REMOVAL_MIN_AGE_SECONDS = 0.8;
    static constexpr double REMOVAL_MARGIN = 180.0;
    static constexpr double LAUNCH_OUTSIDE_MARGIN = 52.0;
    static constexpr double LAUNCH_INDICATOR_LIFETIME = 0.38;
    static constexpr double NEAR_MISS_RING_LIFETIME = 0.42;
    static constexpr double EXPLOSION_LIFETIME = 0.48;
    static constexpr double HIT_FLASH_SECONDS = 0.32;
    static constexpr double MIN_HOMING_SECONDS = 1.05;
    static constexpr double MAX_HOMING_SECONDS = 3.25;
    static constexpr double WEAK_HOMING_TURN_SHARE = 0.22;
    static constexpr double WEAK_HOMING_SECONDS = 0.45;
    static constexpr int HIT_VIBRATION_MS = 80;
    static constexpr int COLLISION_VIBRATION_MS = 18;
    // Two missiles whose velocities' dot product is at least this share of the product of
    // their speeds fly side by side and pass through each other.
    static constexpr double COLLISION_MAX_ALIGNMENT = 0.72;

    struct Explosion {
        engine::Vector2 position;
        double age = 0.0;
        engine::Color color;
        double scale = 1.0;
    };
    struct NearMissRing {
        engine::Vector2 position;
        double age = 0.0;
    };
    struct LaunchIndicator {
        engine::Vector2 position;
        engine::Vector2 direction;
        double age = 0.0;
        engine::Color color;
        int count = 1;
    };

    explicit DodgeArena(std::string name = std::string(NODE_NAME));
    ~DodgeArena() override;

    // The run-time settings the haptics switch lives in; without them haptics count as on.
    void set_settings(const engine::ProjectSettings* settings) { settings_ = settings; }

    void start_run(int64_t seed_value, const engine::Vector2& viewport_size);
    void stop();
    void clear_arena();
    void apply_online_profile(const engine::Json& cosmetics,
                              const engine::Json& rewards = engine::Json::object());
    int get_active_missile_count() const { return static_cast<int>(missiles_.size()); }
    // One launch of the field (the patterns make theirs through it): refused at the live-missile
    // limit without a draw; otherwise draws the speed, turn and homing factors, creates the
    // missile with style k mod 5 (weak homing when the wave index plus k is a multiple of 5)
    // and registers its launch indicator. Returns the missile, or null when refused.
    DodgeMissile* launch_missile(const engine::Vector2& point, const engine::Vector2& target,
                                 int style);
    // "normalized", "speed", "turnRate", "spawnInterval", "maxMissiles", "capped".
    engine::Json get_difficulty_snapshot() const;

    // A lane (0..1) of an edge (0 left, 1 right, 2 top, 3 bottom) as a launch point.
    static engine::Vector2 edge_point(int edge, double lane, const engine::Vector2& viewport);

    bool active() const { return active_; }
    DodgePlayer* player() const { return player_; }
    DodgeFeedbackAudio* feedback_audio() const { return feedback_audio_; }
    double elapsed_seconds() const { return elapsed_seconds_; }
    int64_t near_miss_total() const { return near_miss_total_; }
    int64_t near_miss_combo() const { return near_miss_combo_; }
    int64_t best_near_miss_combo() const { return best_near_miss_combo_; }
    int64_t wave_index() const { return wave_index_; }
    double spawn_cooldown() const { return spawn_cooldown_; }
    double hit_flash() const { return hit_flash_; }
    const engine::Vector2& viewport_size() const { return viewport_size_; }
    const std::vector<DodgeMissile*>& missiles() const { return missiles_; }
    const std::vector<Explosion>& explosions() const { return explosions_; }
    const std::vector<NearMissRing>& near_miss_rings() const { return near_miss_rings_; }
    const std::vector<LaunchIndicator>& launch_indicators() const { return indicators_; }

    engine::Signal<> player_hit;
    // (near-miss total, current combo)
    engine::Signal<int64_t, int64_t> near_miss;
    // Each wave the field launched, refused missiles left out.
    engine::Signal<const DodgeWave&> wave_launched;

    void physics_process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    double difficulty() const { return DodgeFieldRules::difficulty_at(elapsed_seconds_); }
    double next_spawn_interval();
    void launch_wave();
    void launch_aimed(DodgeWave& wave, int count, double spread);
    void launch_crossfire(DodgeWave& wave, int count);
    void launch_fan(DodgeWave& wave, int count);
    void launch_pincer(DodgeWave& wave);
    void register_indicator(const engine::Vector2& launch_point, const engine::Vector2& target,
                            const engine::Color& color);
    // Advances every missile and judges it; false when the craft was hit.
    bool walk_missiles(double delta);
    void judge_near_miss(DodgeMissile& missile);
    void check_missile_collisions();
    void remove_missile(DodgeMissile* missile);
    void age_effects(double delta);
    void vibrate(int duration_ms) const;
    engine::Vector2 craft_position() const;

    void draw_explosions(engine::Canvas& canvas) const;
    void draw_indicators(engine::Canvas& canvas) const;
    void draw_rings(engine::Canvas& canvas) const;

    DodgeArenaFrame* frame_ = nullptr;  // child, below the effects
    DodgePlayer* player_ = nullptr;
    DodgeFeedbackAudio* feedback_audio_ = nullptr;
    const engine::ProjectSettings* settings_ = nullptr;
    engine::Rng rng_;

    bool active_ = false;
    double elapsed_seconds_ = 0.0;
    int64_t near_miss_total_ = 0;
    int64_t near_miss_combo_ = 0;
    int64_t best_near_miss_combo_ = 0;
    engine::Vector2 viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    std::vector<DodgeMissile*> missiles_;
    // The wave whose launches are being made, if any.
    DodgeWave* wave_in_progress_ = nullptr;
    double spawn_cooldown_ = FIRST_WAVE_SECONDS;
    int64_t wave_index_ = 0;
    double last_near_miss_time_ = -10.0;
    std::vector<Explosion> explosions_;
    std::vector<NearMissRing> near_miss_rings_;
    std::vector<LaunchIndicator> indicators_;
    double hit_flash_ = 0.0;
};

}  // namespace zenvar
