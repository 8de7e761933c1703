#include "src/dodge/dodge_field_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "src/gameplay/run_math.h"

namespace zenvar {

namespace {

// The last seconds of every cycle are a breather with longer intervals.
constexpr double BREATHER_CYCLE_SECONDS = 22.0;
constexpr double BREATHER_START_SECONDS = 18.0;
constexpr double BREATHER_STRETCH = 1.42;
// A fan of four from this difficulty on (about 62.8 s of field time).
constexpr double FAN_OF_FOUR_DIFFICULTY = 0.72;

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Makes the draws a wave's pattern places its missiles with, in the arena's order.
void skip_placement_draws(const DodgeFieldRules::WavePlan& plan, engine::Rng& rng) {
    switch (plan.pattern) {
        case DodgeWavePattern::Aimed:
            rng.randi_range(0, 3);
            for (int i = 0; i < 3 * plan.count; ++i) {
                rng.randf();
            }
            return;
        case DodgeWavePattern::Crossfire:
            for (int i = 0; i < 1 + plan.count; ++i) {
                rng.randf();
            }
            return;
        case DodgeWavePattern::Fan:
        case DodgeWavePattern::Pincer:
            rng.randi_range(0, 3);
            rng.randf();
            return;
    }
}

}  // namespace

double DodgeFieldRules::difficulty_at(double field_seconds) {
    const double linear = std::clamp(field_seconds / DIFFICULTY_CAP_SECONDS, 0.0, 1.0);
    return std::clamp(linear + std::sin(linear * std::numbers::pi) * MIDGAME_DIFFICULTY_BOOST, 0.0,
                      1.0);
}

int DodgeFieldRules::missile_limit_at(double difficulty) {
    const double limit =
        BASE_ACTIVE_MISSILES + (MAX_ACTIVE_MISSILES - BASE_ACTIVE_MISSILES) * difficulty;
    return static_cast<int>(
        std::min<int64_t>(run_math::round_half_away(limit), MAX_ACTIVE_MISSILES));
}

double DodgeFieldRules::spawn_interval_s(double field_seconds, double draw) {
    double interval = mix(BASE_SPAWN_INTERVAL, MIN_SPAWN_INTERVAL, difficulty_at(field_seconds));
    if (std::fmod(field_seconds, BREATHER_CYCLE_SECONDS) > BREATHER_START_SECONDS) {
        interval *= BREATHER_STRETCH;
    }
    return interval * draw;
}

double DodgeFieldRules::draw_spawn_interval_s(double field_seconds, engine::Rng& rng) {
    return spawn_interval_s(field_seconds, rng.randf_range(0.84, 1.18));
}

DodgeFieldRules::WavePlan DodgeFieldRules::wave_plan(double field_seconds, double roll,
                                                     double difficulty) {
    using P = DodgeWavePattern;
    if (field_seconds < 8.0) {
        return {P::Aimed, 1, 42.0};
    }
    if (field_seconds < 21.0) {
        return roll < 0.64 ? WavePlan{P::Aimed, 1, 55.0} : WavePlan{P::Crossfire, 2};
    }
    if (field_seconds < 43.0) {
        if (roll < 0.36) {
            return {P::Crossfire, 2};
        }
        return roll < 0.76 ? WavePlan{P::Fan, 3} : WavePlan{P::Aimed, 2, 76.0};
    }
    if (roll < 0.26) {
        return {P::Crossfire, 3};
    }
    if (roll < 0.52) {
        return {P::Fan, difficulty > FAN_OF_FOUR_DIFFICULTY ? 4 : 3};
    }
    return roll < 0.76 ? WavePlan{P::Pincer, 2} : WavePlan{P::Aimed, 2, 92.0};
}

int DodgeFieldRules::Opening::launched_by(double field_s) const {
    int launched = 0;
    for (const OpeningWave& wave : waves) {
        if (wave.field_s <= field_s) {
            launched += wave.missiles;
        }
    }
    return launched;
}

DodgeFieldRules::Opening DodgeFieldRules::opening(int64_t seed) {
    // As the arena steps: the field time and the cooldown move by the fixed physics step.
    constexpr double STEP_S = engine::SceneTree::PHYSICS_STEP_S;
    engine::Rng rng(seed);
    Opening opening;
    double field_s = 0.0;
    double cooldown_s = FIRST_WAVE_SECONDS;
    int launched = 0;
    while (true) {
        field_s += STEP_S;
        cooldown_s -= STEP_S;
        if (cooldown_s > 0.0) {
            continue;
        }
        // The live missiles are at most those launched: while a wave cannot reach the limit
        // with all of them still flying, nothing is refused and the draws stay the seed's.
        const double d = difficulty_at(field_s);
        const int limit = missile_limit_at(d);
        const WavePlan plan = launched < limit ? wave_plan(field_s, rng.randf(), d) : WavePlan{};
        if (launched >= limit || launched + plan.count > limit) {
            opening.known_until_s = field_s - STEP_S;
            return opening;
        }
        skip_placement_draws(plan, rng);
        for (int i = 0; i < LAUNCH_DRAWS * plan.count; ++i) {
            rng.randf();
        }
        launched += plan.count;
        opening.waves.push_back({field_s, plan.count});
        cooldown_s = draw_spawn_interval_s(field_s, rng);
    }
}

}  // namespace zenvar
