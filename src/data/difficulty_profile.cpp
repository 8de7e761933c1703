/*
 * Turns a height into the ranges and the chance that shape the course there, and moves the
 * settings behind them to and from JSON. Loading reads the tuning file, then takes each setting
 * from the record with its own fallback, so one bad value does not spoil the rest. Sampling
 * reduces the height to two progress values between 0 and 1 and blends the easy and hard settings
 * by them.
 */
#include "src/data/difficulty_profile.h"

#include <algorithm>
#include <cmath>

#include "src/data/tuning_file.h"

namespace zenvar {

namespace {

// The default serves twice: for a key the lookup cannot read, and for a number that is infinite or
// NaN, which would otherwise spread through every blend that uses it.
double finite_or(const engine::Json& record, const char* key, double def) {
    const double v = engine::get_double(record, key, def);
    return std::isfinite(v) ? v : def;
}

// The finite check runs before the clamp because std::clamp lets NaN through; a stored 1.5 becomes
// 1.
double chance_or(const engine::Json& record, const char* key, double def) {
    return std::clamp(finite_or(record, key, def), 0.0, 1.0);
}

// Progress of h from `from` to `to`, clamped to 0..1; a step at `to` when the span is empty.
double progress(double h, double from, double to) {
    // Negated so that a NaN bound takes this branch too. Reversed bounds also end here: from 200
    // to 100 is a step at 100.
    if (!(to > from)) {
        return h >= to ? 1.0 : 0.0;
    }
    return std::clamp((h - from) / (to - from), 0.0, 1.0);
}

double lerp(double a, double b, double weight) {
    return a + (b - a) * weight;
}

}  // namespace

DifficultySample DifficultyProfile::sample(double height_m) const {
    double t = progress(height_m, easy_until_m, full_difficulty_at_m);
    // Smoothstep keeps 0 and 1 in place and flattens the curve near both. With the default
    // profile, 435 m is a quarter of the way, which eases to 0.15625 and gives a gap_min of about
    // 110.6 px.
    t = t * t * (3.0 - 2.0 * t);
    // The special chance has its own starting height and is not eased: by default 795 m is
    // halfway, for a chance of 0.23.
    const double s = progress(height_m, first_special_at_m, full_difficulty_at_m);
    DifficultySample out;
    out.gap_min = lerp(easy_gap_min, hard_gap_min, t);
    out.gap_max = lerp(easy_gap_max, hard_gap_max, t);
    out.width_min = lerp(easy_width_min, hard_width_min, t);
    out.width_max = lerp(easy_width_max, hard_width_max, t);
    out.special_chance = lerp(starting_special_chance, maximum_special_chance, s);
    out.difficulty = t;
    return out;
}

DifficultyProfile DifficultyProfile::from_json(const engine::Json& record) {
    // An untouched profile supplies the fallbacks, so the defaults are written only in the struct.
    const DifficultyProfile d;
    DifficultyProfile p;
    p.easy_until_m = finite_or(record, "easy_until_m", d.easy_until_m);
    p.full_difficulty_at_m = finite_or(record, "full_difficulty_at_m", d.full_difficulty_at_m);
    p.easy_gap_min = finite_or(record, "easy_gap_min", d.easy_gap_min);
    p.easy_gap_max = finite_or(record, "easy_gap_max", d.easy_gap_max);
    p.hard_gap_min = finite_or(record, "hard_gap_min", d.hard_gap_min);
    p.hard_gap_max = finite_or(record, "hard_gap_max", d.hard_gap_max);
    p.easy_width_min = finite_or(record, "easy_width_min", d.easy_width_min);
    p.easy_width_max = finite_or(record, "easy_width_max", d.easy_width_max);
    p.hard_width_min = finite_or(record, "hard_width_min", d.hard_width_min);
    p.hard_width_max = finite_or(record, "hard_width_max", d.hard_width_max);
    p.small_platform_width = finite_or(record, "small_platform_width", d.small_platform_width);
    p.first_special_at_m = finite_or(record, "first_special_at_m", d.first_special_at_m);
    p.starting_special_chance =
        chance_or(record, "starting_special_chance", d.starting_special_chance);
    p.maximum_special_chance =
        chance_or(record, "maximum_special_chance", d.maximum_special_chance);
    p.moving_weight = chance_or(record, "moving_weight", d.moving_weight);
    p.breaking_weight = chance_or(record, "breaking_weight", d.breaking_weight);
    return p;
}

// Writes the same keys that from_json reads; a new setting has to be added to both, or it is lost
// on a round trip.
engine::Json DifficultyProfile::to_json() const {
    engine::Json j = engine::Json::object();
    j["easy_until_m"] = easy_until_m;
    j["full_difficulty_at_m"] = full_difficulty_at_m;
    j["easy_gap_min"] = easy_gap_min;
    j["easy_gap_max"] = easy_gap_max;
    j["hard_gap_min"] = hard_gap_min;
    j["hard_gap_max"] = hard_gap_max;
    j["easy_width_min"] = easy_width_min;
    j["easy_width_max"] = easy_width_max;
    j["hard_width_min"] = hard_width_min;
    j["hard_width_max"] = hard_width_max;
    j["small_platform_width"] = small_platform_width;
    j["first_special_at_m"] = first_special_at_m;
    j["starting_special_chance"] = starting_special_chance;
    j["maximum_special_chance"] = maximum_special_chance;
    j["moving_weight"] = moving_weight;
    j["breaking_weight"] = breaking_weight;
    return j;
}

DifficultyProfileLoad load_difficulty_profile(const std::string& path) {
    DifficultyProfileLoad out;
    const TuningFileRead read = read_tuning_file(path);
    out.ok = read.ok;
    out.error = read.error;
    // On a failed read the profile stays as constructed, so the caller still has usable defaults
    // beside the error.
    if (read.ok) {
        out.profile = DifficultyProfile::from_json(read.record);
    }
    return out;
}

}  // namespace zenvar
