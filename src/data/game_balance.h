#pragma once

#include <string>

#include "engine/records/json.h"

namespace zenvar {

// Every tuning value of the climb's movement, camera, height scale and tower life cycle.
// Loaded once from the packaged data record and shared, never changed while the game runs.
// Units: logical pixels, seconds; y grows downward.
struct GameBalance {
    // Horizontal movement
    double horizontal_acceleration = 2700.0;  // px/s^2 toward the steering speed
    double horizontal_max_speed = 330.0;      // px/s at full steering
    double horizontal_deceleration = 3400.0;  // px/s^2 back to 0 with no steering
    // Jump
    double jump_velocity = 880.0;       // px/s upward at every bounce
    double gravity = 1850.0;            // px/s^2
    double terminal_velocity = 1150.0;  // px/s, fastest fall
    // Camera and score
    double camera_follow_screen_ratio = 0.37;  // follow line below the top, share of the height
    double camera_smoothing = 7.5;             // 1/s
    double death_margin = 110.0;               // px below the lower edge before the climb ends
    double meters_per_pixel = 0.12;            // m/px
    // Tower lifecycle
    double spawn_buffer = 360.0;        // px above the top of the screen kept generated
    double cleanup_margin = 300.0;      // px below the bottom before a platform is removed
    double side_margin = 34.0;          // px free at each side of the playfield
    double reachability_safety = 0.72;  // share of a full-speed jump's sideways travel asked for

    // Highest point of a bounce above the platform: jump_velocity^2 / (2 gravity).
    double highest_bounce_px() const;

    // Keys missing from the record, or holding something other than a number, keep their
    // defaults; values outside their allowed range are clamped into it, and a scale, speed or
    // gravity that is not positive takes its default (it would divide by zero).
    static GameBalance from_json(const engine::Json& record);
    engine::Json to_json() const;
};

struct GameBalanceLoad {
    bool ok = false;
    std::string error;
    GameBalance balance;  // the defaults when the file could not be read
};

// Reads the packaged record (data/game_balance.json).
GameBalanceLoad load_game_balance(const std::string& path);

}  // namespace zenvar
