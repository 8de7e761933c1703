#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rng.h"

namespace zenvar {

enum class DodgeWavePattern { Aimed, Crossfire, Fan, Pincer };

// The dodge's rules without drawing: the difficulty curve, the live-missile limit, the wave
// schedule and patterns, and the craft's speed and playfield. The arena plays the field by
// them, and the game server replays a seed's opening waves by them, so the two cannot drift
// apart.
class DodgeFieldRules {
  public:
    static constexpr double DIFFICULTY_CAP_SECONDS = 92.0;
    static constexpr double MIDGAME_DIFFICULTY_BOOST = 0.045;
    static constexpr int BASE_ACTIVE_MISSILES = 6;
    static constexpr int MAX_ACTIVE_MISSILES = 28;
    static constexpr double FIRST_WAVE_SECONDS = 1.12;
    static constexpr double BASE_SPAWN_INTERVAL = 1.46;
    static constexpr double MIN_SPAWN_INTERVAL = 0.42;
    // Draws a launch makes once accepted: its speed, turn and homing factors.
    static constexpr int LAUNCH_DRAWS = 3;

    // The craft: it never flies faster than this, and stays in the playfield of its viewport
    // (x from 38 to w - 38, y from 145 to h - 62), which is always 720 px wide. It starts at
    // rest at (w / 2, 0.62 h).
    static constexpr double CRAFT_MAX_SPEED_PX_S = 920.0;
    static constexpr double FIELD_SIDE_MARGIN_PX = 38.0;
    static constexpr double FIELD_TOP_PX = 145.0;
    static constexpr double FIELD_BOTTOM_MARGIN_PX = 62.0;
    static constexpr double SPAWN_X_SHARE = 0.5;
    static constexpr double SPAWN_Y_SHARE = 0.62;

    // The pattern of a wave and the missiles it asks for.
    struct WavePlan {
        DodgeWavePattern pattern = DodgeWavePattern::Aimed;
        int count = 1;
        // Aimed waves: how far from the craft each aim may fall, px.
        double spread = 0.0;
    };

    // A wave of a seed's opening, as the field launches it.
    struct OpeningWave {
        double field_s = 0.0;
        int missiles = 0;
    };
    // The waves a seed launches while the field cannot refuse a missile, whatever the craft
    // does: until then the draws, and so the schedule, follow from the seed alone.
    struct Opening {
        std::vector<OpeningWave> waves;
        // Field time up to which the list is the whole schedule.
        double known_until_s = 0.0;
        // Missiles launched at or before a field time within the known part.
        int launched_by(double field_s) const;
    };

    static double difficulty_at(double field_seconds);
    static int missile_limit_at(double difficulty);
    // The wave after a launch (or a skipped one) `field_seconds` into the field, for one
    // `randf_range(0.84, 1.18)` draw.
    static double spawn_interval_s(double field_seconds, double draw);
    static double draw_spawn_interval_s(double field_seconds, engine::Rng& rng);
    // The wave a `roll` picks at a field time and difficulty.
    static WavePlan wave_plan(double field_seconds, double roll, double difficulty);
    // The opening of a seed, replayed in the arena's fixed physics steps. It ends within
    // about a minute of field time, when the limit could first refuse a missile.
    static Opening opening(int64_t seed);
};

}  // namespace zenvar
