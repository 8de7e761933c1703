// The game server's judgement of dodge runs against the field's rules: the runs the game's own
// pilot flies are accepted on every seed and view, and runs whose craft leaves the playfield,
// flies faster than it can or counts more missiles than the seed's waves launched are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "server/run_verifier.h"
#include "src/dodge/dodge_run_manager.h"
#include "tests/dodge/dodge_test_support.h"

namespace zenvar {
namespace {

using engine::Json;
using engine::Vector2;
using server::RunVerifier;

constexpr int64_t NOW_S = 1'800'000'000;

Json issued(int64_t seed) {
    return Json{{"modeCode", "DODGE"},
                {"courseId", "course-1"},
                {"seed", seed},
                {"startHeightM", 0},
                {"issuedAt", NOW_S - 60}};
}

// A pilot that looks ahead: of a few places around the craft it steers for the one that keeps
// farthest from every missile over the next half second, each missile taken to fly straight on.
void steer_ahead(DodgeArena& arena) {
    constexpr int DIRECTIONS = 16;
    constexpr double LOOK_AHEAD_S = 0.6;
    constexpr double LOOK_STEP_S = 0.1;
    DodgePlayer& craft = *arena.player();
    const Vector2 from = craft.position();
    Vector2 best_target = from;
    double best_score = -1.0;
    for (int k = -1; k < 2 * DIRECTIONS; ++k) {
        const double reach = k < DIRECTIONS ? 140.0 : 280.0;
        const double angle = engine::TAU * (k % DIRECTIONS) / DIRECTIONS;
        const Vector2 target = craft.clamp_to_field(
            k < 0 ? from : from + Vector2(std::cos(angle), std::sin(angle)) * reach);
        const Vector2 heading = target - from;
        const double length = heading.length();
        double closest = 1e9;
        for (double t = LOOK_STEP_S; t <= LOOK_AHEAD_S; t += LOOK_STEP_S) {
            const double flown = std::min(length, DodgePlayer::MAX_SPEED * 0.8 * t);
            const Vector2 at = length > 0.0 ? from + heading * (flown / length) : from;
            for (const DodgeMissile* m : arena.missiles()) {
                closest = std::min(closest, at.distance_to(m->position() + m->velocity() * t));
            }
        }
        // Away from the walls, where missiles come from.
        const Vector2 middle{360.0, 0.55 * arena.viewport_size().y};
        const double score = std::min(closest, 240.0) - 0.02 * target.distance_to(middle);
        if (score > best_score) {
            best_score = score;
            best_target = target;
        }
    }
    craft.set_target_position(best_target);
}

// An official dodge flown by the scripted pilot, sampled by the game's run manager as the
// session feeds it, until the hit or `limit_s` of field time.
class DodgePilot : public test::ArenaFixture {
  protected:
    Json fly(int64_t seed, Vector2 viewport, double limit_s) {
        auto* run = tree.root()->make_child<DodgeRunManager>();
        arena->start_run(seed, viewport);
        run->start_run(seed, "run-1", Json{{"courseId", "course-1"}});
        // A sample at the start, before the first step has moved the craft.
        feed(*run);
        for (int64_t tick_index = 0; arena->active() && arena->elapsed_seconds() < limit_s;
             ++tick_index) {
            if (tick_index % 2 == 0) {
                steer_ahead(*arena);
            }
            tick();
            feed(*run);
        }
        const DodgePlayer& craft = *arena->player();
        const std::optional<RunResult> result =
            run->finish_run(craft.position(), craft.velocity(), craft.dragging(),
                            arena->get_active_missile_count());
        run->queue_free();
        return result.has_value() ? result->submission : Json::object();
    }

  private:
    void feed(DodgeRunManager& run) const {
        const DodgePlayer& craft = *arena->player();
        run.update_run(craft.position(), craft.velocity(), craft.dragging(),
                       arena->get_active_missile_count());
    }
};

TEST_F(DodgePilot, EveryRunThePilotFliesIsAcceptedOnEverySeedAndView) {
    const RunVerifier verifier;
    // A phone, a taller phone, and a wide window whose view is too low for the playfield's top.
    for (const Vector2 viewport :
         {Vector2{720.0, 1280.0}, Vector2{720.0, 1560.0}, Vector2{720.0, 200.0}}) {
        for (const int64_t seed : {int64_t{20}, int64_t{60}, int64_t{8191}, int64_t{424242}}) {
            SCOPED_TRACE(std::to_string(seed) + " in a view " +
                         std::to_string(static_cast<int>(viewport.y)) + " tall");
            const Json submission = fly(seed, viewport, 150.0);
            const RunVerifier::Verdict verdict = verifier.verify(issued(seed), submission, NOW_S);
            EXPECT_TRUE(verdict.accepted)
                << verdict.reason << " after " << submission["durationMs"] << " ms";
        }
    }
}

struct Forgery {
    const char* name;
    std::function<void(Json& checkpoints)> change;
    const char* reason;
};

TEST_F(DodgePilot, ForgedCraftSamplesAreRefusedWithTheRuleTheyBreak) {
    constexpr int64_t SEED = 60;
    const Json real = fly(SEED, test::VIEWPORT, 40.0);
    const Json& samples = real["telemetry"]["checkpoints"];
    ASSERT_GT(samples.size(), 20u);
    // The sample nearest `t_ms`.
    const auto at = [&](int64_t t_ms) {
        size_t index = 0;
        while (index + 1 < samples.size() && samples[index + 1]["tMs"].get<int64_t>() <= t_ms) {
            ++index;
        }
        return index;
    };
    const Forgery forgeries[] = {
        {"the run as flown", [](Json&) {}, ""},
        {"a craft left of the playfield", [&](Json& c) { c[at(5000)]["xQ"] = 20; },
         "dodge_outside_field"},
        {"a craft above the playfield", [&](Json& c) { c[at(5000)]["yQ"] = 100; },
         "dodge_outside_field"},
        {"a craft below a view as tall as its start allows",
         [&](Json& c) { c[at(5000)]["yQ"] = 1500; }, "dodge_outside_field"},
        {"a jump of 300 px in 40 ms",
         [&](Json& c) {
             const Json& before = c[at(5000) - 1];
             Json& s = c[at(5000)];
             s["tMs"] = s["heightM"] = before["tMs"].get<int64_t>() + 40;
             const int64_t x = before["xQ"];
             s["xQ"] = x > 360 ? x - 300 : x + 300;
         },
         "dodge_speed_impossible"},
        {"a velocity of 2,000 px/s", [&](Json& c) { c[at(5000)]["vxQ"] = 2000; },
         "dodge_speed_impossible"},
        {"a start at the edge of the field", [](Json& c) { c[0]["xQ"] = 660; },
         "dodge_speed_impossible"},
        {"missiles before the first wave", [](Json& c) { c[1]["missileCount"] = 1; },
         "dodge_missile_count_impossible"},
        {"more missiles than the seed's opening launched",
         [&](Json& c) { c[at(6000)]["missileCount"] = 6; }, "dodge_missile_count_impossible"},
        {"more missiles than the limit at 30 s",
         [&](Json& c) { c[at(30000)]["missileCount"] = 28; }, "dodge_missile_count_impossible"},
        {"a sample without its position", [](Json& c) { c[3].erase("yQ"); }, "telemetry_malformed"},
        {"a touch that is neither down nor up", [](Json& c) { c[3]["inputQ"] = 2; },
         "telemetry_malformed"},
    };
    const RunVerifier verifier;
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.name);
        Json run = real;
        f.change(run["telemetry"]["checkpoints"]);
        const RunVerifier::Verdict verdict = verifier.verify(issued(SEED), run, NOW_S);
        EXPECT_EQ(verdict.reason, f.reason);
    }
}

}  // namespace
}  // namespace zenvar
