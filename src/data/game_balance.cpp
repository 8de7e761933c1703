/*
 * Turns a tuning record into movement, camera and platform settings, and back into JSON. Loading
 * goes through read_tuning_file and then from_json, which checks each number on its own, so one
 * bad value falls back or is clamped without discarding the rest of the record.
 */
#include "src/data/game_balance.h"

#include <algorithm>
#include <cmath>

#include "src/data/tuning_file.h"

namespace zenvar {

namespace {

// Zero, negative, infinite and NaN values all give the default, so the result is above zero as
// long as def is.
double positive_or(const engine::Json& record, const char* key, double def) {
    const double v = engine::get_double(record, key, def);
    return std::isfinite(v) && v > 0.0 ? v : def;
}

double finite_or(const engine::Json& record, const char* key, double def) {
    const double v = engine::get_double(record, key, def);
    return std::isfinite(v) ? v : def;
}

// The finite check has to come first: std::clamp would let NaN through, and an infinity would land
// on a bound instead of the default.
double clamped(const engine::Json& record, const char* key, double def, double lo, double hi) {
    return std::clamp(finite_or(record, key, def), lo, hi);
}

}  // namespace

double GameBalance::highest_bounce_px() const {
    // With the defaults, 880 * 880 / (2 * 1850) is about 209 px. Gravity must not be zero, which
    // from_json ensures.
    return jump_velocity * jump_velocity / (2.0 * gravity);
}

GameBalance GameBalance::from_json(const engine::Json& record) {
    // An untouched instance supplies the fallbacks, so the default numbers are written only in the
    // struct.
    const GameBalance d;
    GameBalance b;
    b.horizontal_acceleration =
        positive_or(record, "horizontal_acceleration", d.horizontal_acceleration);
    b.horizontal_max_speed = positive_or(record, "horizontal_max_speed", d.horizontal_max_speed);
    b.horizontal_deceleration =
        positive_or(record, "horizontal_deceleration", d.horizontal_deceleration);
    b.jump_velocity = positive_or(record, "jump_velocity", d.jump_velocity);
    b.gravity = positive_or(record, "gravity", d.gravity);
    b.terminal_velocity = positive_or(record, "terminal_velocity", d.terminal_velocity);
    b.camera_follow_screen_ratio =
        clamped(record, "camera_follow_screen_ratio", d.camera_follow_screen_ratio, 0.20, 0.48);
    b.camera_smoothing = positive_or(record, "camera_smoothing", d.camera_smoothing);
    // Only finiteness is checked here, so zero and negative margins are kept as given.
    b.death_margin = finite_or(record, "death_margin", d.death_margin);
    b.meters_per_pixel = positive_or(record, "meters_per_pixel", d.meters_per_pixel);
    b.spawn_buffer = finite_or(record, "spawn_buffer", d.spawn_buffer);
    b.cleanup_margin = finite_or(record, "cleanup_margin", d.cleanup_margin);
    // A negative margin becomes 0 rather than the default.
    b.side_margin = std::max(0.0, finite_or(record, "side_margin", d.side_margin));
    b.reachability_safety =
        clamped(record, "reachability_safety", d.reachability_safety, 0.50, 0.95);
    return b;
}

// The keys must match those from_json reads; a misspelt one would silently load as its default.
engine::Json GameBalance::to_json() const {
    engine::Json j = engine::Json::object();
    j["horizontal_acceleration"] = horizontal_acceleration;
    j["horizontal_max_speed"] = horizontal_max_speed;
    j["horizontal_deceleration"] = horizontal_deceleration;
    j["jump_velocity"] = jump_velocity;
    j["gravity"] = gravity;
    j["terminal_velocity"] = terminal_velocity;
    j["camera_follow_screen_ratio"] = camera_follow_screen_ratio;
    j["camera_smoothing"] = camera_smoothing;
    j["death_margin"] = death_margin;
    j["meters_per_pixel"] = meters_per_pixel;
    j["spawn_buffer"] = spawn_buffer;
    j["cleanup_margin"] = cleanup_margin;
    j["side_margin"] = side_margin;
    j["reachability_safety"] = reachability_safety;
    return j;
}

GameBalanceLoad load_game_balance(const std::string& path) {
    GameBalanceLoad out;
    const TuningFileRead read = read_tuning_file(path);
    out.ok = read.ok;
    out.error = read.error;
    // On failure the balance keeps its defaults, so it is usable even when ok is false.
    if (read.ok) {
        out.balance = GameBalance::from_json(read.record);
    }
    return out;
}

}  // namespace zenvar
