#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/rng.h"
#include "engine/render/node2d.h"
#include "src/tower/platform_kind.h"

namespace zenvar {

struct DifficultyProfile;
struct GameBalance;
class TowerPlatform;

// One platform of the course as the generator made it (spawned or not).
struct GeneratedPlatform {
    engine::Vector2 position;  // for a moving platform, the centre of its swing
    double width = 0.0;
    double phase = 0.0;  // motion phase of a moving platform, radians; 0 for the rest
    PlatformKind kind = PlatformKind::NORMAL;
    double gap = 0.0;                 // px above the previous platform
    double generated_height_m = 0.0;  // height above the start platform after this one
};

// The climb's course: an endless column of platforms, each a gap above the previous one,
// drawn from a generator seeded with the run's seed, spawned ahead of the camera and removed
// below it. The same seed, tuning and playfield width always give the same course. Random
// draws happen in a fixed order and no draw depends on y, so a run that starts higher up (a
// quick start) can generate the platforms below its start without spawning them and continue
// with exactly the course a climb from the ground has there. Platforms are its children.
class TowerGenerator : public engine::Node2D {
  public:
    static constexpr double START_PLATFORM_WIDTH_PX = 280.0;
    static constexpr double QUICK_START_MIN_WIDTH_PX = 220.0;
    static constexpr double GAP_CAP_SHARE_OF_BOUNCE = 0.78;
    static constexpr double MIN_REACH_PX = 72.0;
    static constexpr double MOVING_TRAVEL_PX = 72.0;
    static constexpr double OVERLAP_DEDUCTION_PX = 24.0;
    static constexpr double MOVING_REACH_PENALTY_PX = 76.0;
    static constexpr double X_PULL_TO_PREVIOUS = 0.06;
    static constexpr int MAX_PLATFORMS_PER_MAINTAIN = 40;
    static constexpr int64_t FAST_FORWARD_EXTRA_PLATFORMS = 1024;
    // Bounds the work of a fast-forward to an absurd start height (about 150 km of course).
    static constexpr int64_t FAST_FORWARD_MAX_PLATFORMS = 1000000;
    // The climb world's origin is moved once a y is above this (the camera's while climbing,
    // the highest platform's while fast-forwarding to a start height).
    static constexpr double ORIGIN_REBASE_TRIGGER_Y_PX = -48000.0;
    // Added to every y of the climb world at a rebase.
    static constexpr double ORIGIN_REBASE_SHIFT_Y_PX = 40000.0;
    static constexpr const char* FAST_FORWARD_LIMIT_ERROR =
        "Tower fast-forward safety limit reached before QUICK START height.";

    explicit TowerGenerator(std::string name = "TowerGenerator");
    ~TowerGenerator() override;

    // The shared tuning records (either may be null: then only the start platform is made).
    void configure(std::shared_ptr<const GameBalance> balance,
                   std::shared_ptr<const DifficultyProfile> difficulty_profile,
                   double playfield_width);

    // Clears, re-seeds and starts a course; returns where the climber's platform stands.
    engine::Vector2 start_run(int64_t seed, engine::Vector2 start_position,
                              int64_t start_height_m = 0);
    // Spawns up to MAX_PLATFORMS_PER_MAINTAIN platforms until the column reaches spawn_buffer
    // above the top of the screen, then frees those more than cleanup_margin below it.
    void maintain(double camera_y, double viewport_height);
    void clear_tower();
    void rebase_origin(double shift_y);

    // Makes the next platform of the course, spawning it or not. start_run and maintain call
    // it; benchmarks and tests read the course with it. Without both tuning records nothing
    // is made and an empty record is returned.
    GeneratedPlatform generate_next_platform(bool spawn);

    // Live platforms, oldest first (entries of freed platforms read null).
    std::vector<TowerPlatform*> platforms() const;
    size_t platform_entry_count() const { return platforms_.size(); }

    bool is_running() const { return running_; }
    double highest_platform_y() const { return highest_platform_y_; }
    double last_platform_x() const { return last_platform_x_; }
    double last_platform_width() const { return last_platform_width_; }
    double generated_height_m() const { return generated_height_m_; }
    int64_t generated_platform_count() const { return generated_platform_count_; }
    double playfield_width() const { return playfield_width_; }
    const engine::Rng& rng() const { return rng_; }

  private:
    double reachable_x(double gap, double width, bool moving);
    TowerPlatform* spawn(PlatformKind kind, engine::Vector2 position, double width, double phase);
    void free_platform(TowerPlatform* platform);

    std::shared_ptr<const GameBalance> balance_;
    std::shared_ptr<const DifficultyProfile> difficulty_profile_;
    engine::Rng rng_;
    std::vector<engine::NodeRef<TowerPlatform>> platforms_;
    double highest_platform_y_ = 0.0;
    double last_platform_x_ = 0.0;
    double last_platform_width_ = START_PLATFORM_WIDTH_PX;
    double generated_height_m_ = 0.0;
    int64_t generated_platform_count_ = 0;
    double playfield_width_ = engine::LOGICAL_WIDTH_PX;
    bool running_ = false;
};

}  // namespace zenvar
