// What every event's run shares: the run's identity from its context, the cap by the event's
// rule, and the rest handler told how a run came to rest.
#include "src/gameplay/run_lifecycle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/clock.h"

namespace zenvar {
namespace {

using engine::Json;

TEST(RunLifecycleTest, TheCourseIdIsTextOrAWholeNumberWrittenOut) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json{{"courseId", "c-7"}}, "c-7"},
        {Json{{"courseId", 42}}, "42"},
        {Json{{"courseId", 4.5}}, ""},
        {Json{{"courseId", true}}, ""},
        {Json{{"courseId", nullptr}}, ""},
        {Json::object(), ""},
        {Json::array(), ""},
    };
    for (const auto& [context, expected] : cases) {
        EXPECT_EQ(RunLifecycle::course_id_of(context), expected) << context.dump();
    }
}

// The cap of an official run ends it; a practice run's clock stops at the cap only under the
// rule that caps every run, and never reaches the limit.
TEST(RunLifecycleTest, TheCapRuleHoldsThePlayingClockAndOnlyOfficialRunsReachTheLimit) {
    const EventFacts& event = event_or_climb(DODGE_EVENT_CODE);
    const int64_t cap = event.official_max_duration_ms;
    for (const auto rule :
         {RunLifecycle::CapRule::OFFICIAL_RUNS, RunLifecycle::CapRule::EVERY_RUN}) {
        engine::ManualClock clock;
        RunLifecycle run(event, rule);
        run.set_clock(&clock);
        run.start(1, "", "");
        clock.advance_ms(cap + 500);
        EXPECT_EQ(run.get_elapsed_ms(), rule == RunLifecycle::CapRule::EVERY_RUN ? cap : cap + 500);
        EXPECT_FALSE(run.has_reached_official_time_limit());

        run.start(2, "run-1", "c");
        clock.advance_ms(cap - 1);
        EXPECT_FALSE(run.has_reached_official_time_limit());
        clock.advance_ms(1);
        EXPECT_TRUE(run.has_reached_official_time_limit());
        clock.advance_ms(500);
        EXPECT_EQ(run.get_elapsed_ms(), cap);
        run.finish(cap);
        EXPECT_FALSE(run.has_reached_official_time_limit()) << "a finished run is past asking";
        EXPECT_EQ(run.get_elapsed_ms(), cap);
    }
}

TEST(RunLifecycleTest, AbandoningForgetsAPlayingRunAndReadyKeepsItsIdentity) {
    engine::ManualClock clock;
    RunLifecycle run(event_or_climb(SPRINT_EVENT_CODE), RunLifecycle::CapRule::EVERY_RUN);
    run.set_clock(&clock);
    std::vector<RunLifecycle::Rest> rests;
    run.set_rest_handler([&rests](RunLifecycle::Rest rest) { rests.push_back(rest); });

    run.abandon_run();
    EXPECT_TRUE(rests.empty()) << "nothing plays: nothing to abandon";
    run.start(3, "run-2", "c-2");
    run.sampler().offer(0, true, [] { return Json::object(); });
    clock.advance_ms(1000);
    run.compensate_pause(400);
    EXPECT_EQ(run.get_elapsed_ms(), 600);
    run.abandon_run();
    EXPECT_EQ(run.state(), RunState::READY);
    EXPECT_EQ(run.current_run_id(), "");
    EXPECT_EQ(run.current_course_id(), "");
    EXPECT_TRUE(run.checkpoints().empty());
    EXPECT_EQ(run.get_elapsed_ms(), 0);

    run.start(4, "run-3", "c-3");
    run.finish(700);
    run.compensate_pause(100);
    EXPECT_EQ(run.get_elapsed_ms(), 700);
    run.abandon_run();
    EXPECT_EQ(run.current_run_id(), "run-3") << "a finished run is not abandoned";
    run.enter_ready();
    EXPECT_EQ(run.state(), RunState::READY);
    EXPECT_EQ(run.current_run_id(), "run-3");
    EXPECT_EQ(run.current_seed(), 4);
    EXPECT_EQ(run.get_elapsed_ms(), 0);
    EXPECT_EQ(rests, (std::vector{RunLifecycle::Rest::ABANDONED, RunLifecycle::Rest::READY}));
}

}  // namespace
}  // namespace zenvar
