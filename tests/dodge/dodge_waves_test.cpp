/*
 * Checks that a run's missile waves are a pure function of its seed. Each test subscribes to the
 * arena's wave signal, starts a seeded run and advances it one physics step at a time, steering
 * the craft before each step where the script flies it. What the signal delivers is then held
 * against four references: the replayed opening, a hand-written copy of the draw order, recorded
 * text files and a digest. An added or reordered random draw shifts the values after it, so such a
 * change in the arena needs the same change here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "engine/core/rng.h"
#include "tests/dodge/dodge_test_support.h"

namespace zenvar::test {
namespace {

using engine::Vector2;

const char* pattern_name(DodgeWavePattern p) {
    switch (p) {
        case DodgeWavePattern::Aimed:
            return "aimed";
        case DodgeWavePattern::Crossfire:
            return "crossfire";
        case DodgeWavePattern::Fan:
            return "fan";
        case DodgeWavePattern::Pincer:
            return "pincer";
    }
    // Reached only by a value outside the four enumerators; the text then still has a name in that
    // column.
    return "?";
}

// Builds one text line per wave, and these lines are the format of the recorded lists. Changing a
// label, a column or a number of decimals makes each recorded file differ. Rounding hides tiny
// drifts: speeds of 250.0001 and 250.0002 both print as v250.000, which the digest test would
// still tell apart.
std::string describe(const DodgeWave& wave) {
    // The buffer is reused for the header and then for each launch; snprintf cuts a longer piece
    // at 159 characters instead of overrunning it.
    char line[160];
    std::snprintf(line, sizeof line, "%.4f #%lld %s %d:", wave.field_time,
                  static_cast<long long>(wave.wave_index), pattern_name(wave.pattern),
                  wave.requested);
    std::string out = line;
    for (const DodgeLaunch& l : wave.launches) {
        std::snprintf(line, sizeof line, " (%.2f,%.2f s%d v%.3f %s)", l.launch_point.x,
                      l.launch_point.y, l.style, l.speed, l.weak_homing ? "weak" : "homing");
        out += line;
    }
    return out + "\n";
}

// A file that cannot be opened reads as empty text, so a missing recording shows up as a failed
// comparison and not as a separate error.
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DodgeWaves : public ArenaFixture {
  protected:
    // The waves of a run flown by the scripted pilot until the hit (or 80 s).
    std::string fly(int64_t seed) {
        std::string log;
        // Connected before the run starts so that no wave can be missed.
        auto c = arena->wave_launched.connect([&](const DodgeWave& w) { log += describe(w); });
        arena->start_run(seed, VIEWPORT);
        // At 60 steps a second this is at most 4800 steps; a hit ends it sooner because the arena
        // stops being active.
        for (int t = 0; t < 80 * 60 && arena->active(); ++t) {
            // The pilot steers on the state left by the previous step. Swapping the two calls
            // would change the flight and with it the length of the log.
            steer_evasively(*arena);
            tick();
        }
        // The slot writes to a local string, so it must be gone before this function returns.
        c.disconnect();
        return log;
    }
};

// The game server replays a seed's opening from the field's rules alone: every wave the arena
// launches in it comes at the same field time with as many missiles, whatever the pilot does.
TEST_F(DodgeWaves, TheOpeningTheServerReplaysIsTheArenasWhateverThePilotDoes) {
    // The last seed needs more than 32 bits, so a seed narrowed on one side only would show up
    // here.
    for (int64_t seed :
         {int64_t{1}, int64_t{20}, int64_t{60}, int64_t{424242}, int64_t{4503599627370493}}) {
        const DodgeFieldRules::Opening opening = DodgeFieldRules::opening(seed);
        EXPECT_GT(opening.known_until_s, 8.0) << seed;
        // One run dodges and the other never steers; both must match the same opening, which shows
        // that the pilot's moves do not feed into the wave times or counts.
        for (const bool evasive : {true, false}) {
            SCOPED_TRACE(std::to_string(seed) + (evasive ? " evasive" : " still"));
            std::vector<DodgeFieldRules::OpeningWave> flown;
            auto c = arena->wave_launched.connect([&](const DodgeWave& w) {
                flown.push_back({w.field_time, static_cast<int>(w.launches.size())});
            });
            arena->start_run(seed, VIEWPORT);
            // The test is made before the step, so the last step can pass the known limit and
            // launch a wave the opening does not list. A hit can also end the run early.
            while (arena->active() && arena->elapsed_seconds() <= opening.known_until_s) {
                if (evasive) {
                    steer_evasively(*arena);
                }
                tick();
            }
            c.disconnect();
            // Only the common prefix is compared, since either list may be the longer one.
            const size_t compared = std::min(flown.size(), opening.waves.size());
            // A craft that is still flying has passed the whole known span, so it must have met
            // each listed wave. After an early hit a shorter list is fine.
            if (arena->active()) {
                EXPECT_GE(flown.size(), opening.waves.size());
            }
            for (size_t i = 0; i < compared; ++i) {
                // Times are compared exactly, without a tolerance: both sides must do the same
                // floating-point arithmetic.
                EXPECT_EQ(flown[i].field_s, opening.waves[i].field_s) << i;
                EXPECT_EQ(flown[i].missiles, opening.waves[i].missiles) << i;
            }
        }
    }
}

// The first and second waves replayed straight from the generator: roll, edge, lane, aim angle
// and distance, the three launch factors, then the interval; the second wave follows.
TEST_F(DodgeWaves, TheFirstWavesDrawInTheFixedOrder) {
    constexpr int64_t SEED = 424242;
    std::vector<DodgeWave> waves;
    arena->wave_launched.connect([&](const DodgeWave& w) { waves.push_back(w); });
    arena->start_run(SEED, VIEWPORT);

    const double dt = engine::SceneTree::PHYSICS_STEP_S;
    // Rises from 0 to 1 over 92 s with a small bulge in the middle. At 46 s the linear part is 0.5
    // and the sine adds 0.045, giving 0.545; from 92 s on it stays at 1.
    const auto difficulty = [](double t) {
        const double linear = std::clamp(t / 92.0, 0.0, 1.0);
        return std::clamp(linear + std::sin(linear * std::numbers::pi) * 0.045, 0.0, 1.0);
    };
    // One generator serves both replays, so the calls must follow wave order, once per wave, with
    // no draw in between.
    engine::Rng rng(SEED);
    struct Expected {
        Vector2 point;
        Vector2 target;
        double speed, turn, homing;
        double cooldown;
    };
    const auto replay_aimed = [&](double t, int64_t wave_index) {
        const double d = difficulty(t);
        (void)rng.randf();  // roll: the first band has one pattern
        const int64_t edge = rng.randi_range(0, 3);
        const double lane = rng.randf_range(0.12, 0.88);
        const double angle = rng.randf_range(0.0, 2.0 * std::numbers::pi);
        const double distance = rng.randf_range(0.0, 42.0);
        // Each draw is a statement of its own because C++ leaves the evaluation order of function
        // arguments open.
        const double sf = rng.randf_range(0.91, 1.08);
        const double tf = rng.randf_range(0.74, 1.16);
        const double hf = rng.randf_range(0.74, 1.14);
        Expected e;
        // Both coordinates are worked out from the same lane, and the edge picks one. A lane of
        // 0.5 gives 682.5 down a side or 360 across.
        const double side_y = 155.0 + (1280.0 - 70.0 - 155.0) * lane;
        const double across_x = 34.0 + (720.0 - 68.0) * lane;
        // Edges 0 to 3 are left, right, top and bottom, each 52 units outside the 720 by 1280
        // field.
        e.point = edge == 0   ? Vector2(-52.0, side_y)
                  : edge == 1 ? Vector2(772.0, side_y)
                  : edge == 2 ? Vector2(across_x, -52.0)
                              : Vector2(across_x, 1332.0);
        e.target = SPAWN + Vector2(std::cos(angle), std::sin(angle)) * distance;
        e.speed = (235.0 + 275.0 * d) * sf;
        e.turn = (0.62 + 1.83 * d) * tf;
        e.homing = (1.05 + 2.2 * d) * hf;
        // Waves 0, 5, 10 and so on home weakly. The turn rate is scaled but the homing time is
        // replaced, so its factor was drawn without being used.
        if (wave_index % 5 == 0) {
            e.turn *= 0.22;
            e.homing = 0.45;
        }
        // The interval is drawn last. At difficulty 0 it lies between about 1.23 and 1.72 s.
        e.cooldown = (1.46 - 1.04 * d) * rng.randf_range(0.84, 1.18);
        return e;
    };

    // 67 steps reach about 1.117 s and the 68th about 1.133 s, so the first wave falls on the
    // 68th.
    ticks(67);
    EXPECT_TRUE(waves.empty()) << "no wave before 1.12 s";
    tick();
    ASSERT_EQ(waves.size(), 1u);
    const double t1 = arena->elapsed_seconds();
    EXPECT_NEAR(t1, 68 * dt, 1e-12);
    const Expected first = replay_aimed(t1, 0);
    ASSERT_EQ(waves[0].launches.size(), 1u);
    const DodgeLaunch& l = waves[0].launches[0];
    EXPECT_EQ(waves[0].pattern, DodgeWavePattern::Aimed);
    EXPECT_DOUBLE_EQ(l.launch_point.x, first.point.x);
    EXPECT_DOUBLE_EQ(l.launch_point.y, first.point.y);
    // The target may differ by 1e-9; the other values must agree to the few last bits that
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_NEAR(l.target.x, first.target.x, 1e-9);
    EXPECT_NEAR(l.target.y, first.target.y, 1e-9);
    EXPECT_DOUBLE_EQ(l.speed, first.speed);
    EXPECT_DOUBLE_EQ(l.turn_rate, first.turn);
    EXPECT_DOUBLE_EQ(l.homing_duration, first.homing);
    EXPECT_TRUE(l.weak_homing);
    // Read in the launching step itself, before the countdown has taken anything off.
    EXPECT_DOUBLE_EQ(arena->spawn_cooldown(), first.cooldown);

    while (waves.size() < 2 && arena->active()) {
        tick();
    }
    ASSERT_EQ(waves.size(), 2u);
    const Expected second = replay_aimed(arena->elapsed_seconds(), 1);
    ASSERT_EQ(waves[1].launches.size(), 1u);
    EXPECT_DOUBLE_EQ(waves[1].launches[0].launch_point.x, second.point.x);
    EXPECT_DOUBLE_EQ(waves[1].launches[0].launch_point.y, second.point.y);
    EXPECT_DOUBLE_EQ(waves[1].launches[0].speed, second.speed);
    EXPECT_FALSE(waves[1].launches[0].weak_homing);
    EXPECT_DOUBLE_EQ(arena->spawn_cooldown(), second.cooldown);
}

// Two whole runs, flown by the same script, give the same waves as the day they were
// recorded: times, patterns, launch points, styles, speeds and homing.
TEST_F(DodgeWaves, TwoSeedsGiveTheirRecordedWaveLists) {
    for (int64_t seed : {20, 60}) {
        const std::string actual = fly(seed);
        const std::string name = "dodge_waves_seed_" + std::to_string(seed) + ".txt";
        // Written before the comparison, so a failing run leaves its list behind to be compared
        // with the recorded one.
        std::ofstream(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + name) << actual;
        EXPECT_EQ(actual, read_text(std::string(ZENVAR_SOURCE_DIR) + "/tests/dodge/" + name))
            << "seed " << seed << ": see test-artifacts/" << name;
    }
}

// 120 s of simulated field, over as many runs as the script survives, folded into one digest
// of every missile's exact position and every wave: the same in every build type.
TEST_F(DodgeWaves, TwoMinutesOfFieldHaveOneDigestInEveryBuild) {
    uint64_t digest = 1469598103934665603ull;
    // Folds raw bytes, so a change in the last bit of a double changes the digest. The product
    // wraps modulo 2^64, which is well defined for unsigned integers, and the order of the folds
    // matters.
    const auto fold = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            digest = (digest ^ bytes[i]) * 1099511628211ull;
        }
    };
    arena->wave_launched.connect([&](const DodgeWave& w) {
        fold(&w.field_time, sizeof w.field_time);
        for (const DodgeLaunch& l : w.launches) {
            fold(&l.speed, sizeof l.speed);
            fold(&l.turn_rate, sizeof l.turn_rate);
            fold(&l.homing_duration, sizeof l.homing_duration);
        }
    });
    int64_t seed = 1000;
    int runs = 0;
    for (int t = 0; t < 120 * 60; ++t) {
        // Starts the first run too, as no run is active yet. Each later run takes the next seed:
        // 1000, 1001 and so on.
        if (!arena->active()) {
            arena->start_run(seed++, VIEWPORT);
            ++runs;
        }
        steer_evasively(*arena);
        tick();
        // Positions are folded in list order, so keeping the missiles in another order changes the
        // digest even if none of them moves differently.
        for (const DodgeMissile* m : arena->missiles()) {
            const Vector2 p = m->position();
            fold(&p.x, sizeof p.x);
            fold(&p.y, sizeof p.y);
        }
        const Vector2 craft = arena->player()->position();
        fold(&craft.x, sizeof craft.x);
        fold(&craft.y, sizeof craft.y);
    }
    EXPECT_GE(runs, 2) << "the script should be hit at least once in two minutes";
    EXPECT_EQ(digest, 0x2f44fe1486fe382aull) << std::hex << digest;
}

}  // namespace
}  // namespace zenvar::test
