#pragma once

#include <string>

#include "engine/records/json.h"

namespace zenvar {

// The difficulty of the course at one height: the ranges the next gap and width are drawn
// from and the chance that the next platform is special.
struct DifficultySample {
    double gap_min = 0.0;    // px
    double gap_max = 0.0;    // px
    double width_min = 0.0;  // px
    double width_max = 0.0;  // px
    double special_chance = 0.0;
    double difficulty = 0.0;  // eased 0..1 the ranges were interpolated by
};

// How platform gaps, widths and special platforms change with height (metres above the
// bottom of the tower). Loaded once from the packaged data record and shared.
struct DifficultyProfile {
    // Curve
    double easy_until_m = 80.0;
    double full_difficulty_at_m = 1500.0;
    // Platform gaps, px
    double easy_gap_min = 104.0;
    double easy_gap_max = 130.0;
    double hard_gap_min = 146.0;
    double hard_gap_max = 176.0;
    // Platform widths, px
    double easy_width_min = 140.0;
    double easy_width_max = 190.0;
    double hard_width_min = 72.0;
    double hard_width_max = 118.0;
    double small_platform_width = 58.0;
    // Special platforms
    double first_special_at_m = 90.0;
    double starting_special_chance = 0.0;
    double maximum_special_chance = 0.46;
    double moving_weight = 0.44;
    double breaking_weight = 0.38;  // the rest of the special platforms are small

    // Pure: the same height always gives the same sample. The gap and width ranges follow a
    // smoothstep from easy_until_m to full_difficulty_at_m; the special chance rises linearly
    // from first_special_at_m. A curve whose upper height is not above its lower one is a step
    // at the upper height (hardest at and above it) instead of a division by zero.
    DifficultySample sample(double height_m) const;

    // Missing or non-numeric keys keep their defaults; chances and weights are clamped to 0..1.
    static DifficultyProfile from_json(const engine::Json& record);
    engine::Json to_json() const;
};

struct DifficultyProfileLoad {
    bool ok = false;
    std::string error;
    DifficultyProfile profile;  // the defaults when the file could not be read
};

// Reads the packaged record (data/difficulty_profile.json).
DifficultyProfileLoad load_difficulty_profile(const std::string& path);

}  // namespace zenvar
