// What every event's run shares: the run's identity from its context, the cap by the event's
// rule, and the rest handler told how a run came to rest.
#include "src/gameplay/run_lifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"

namespace zenvar {
namespace {

using engine::Json;

// Ends the playing run with no submission or record of its own.
void finish_at(RunLifecycle& run, int64_t final_elapsed_ms) {
    RunResult result = run.begin_result();
    run.finish(
        result, final_elapsed_ms, [] { return Json::object(); }, [] { return Json::object(); });
}

// The id comes back as text whether the context holds a string or an integer. Everything else
// gives the empty string: a fraction, a boolean, null, a missing key, or a context that is an
// array and so has no keys.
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
        // An empty run id makes this a practice run. At cap + 500 its clock reads cap under
        // EVERY_RUN and cap + 500 under OFFICIAL_RUNS.
        run.start(1, "", "");
        clock.advance_ms(cap + 500);
        EXPECT_EQ(run.get_elapsed_ms(), rule == RunLifecycle::CapRule::EVERY_RUN ? cap : cap + 500);
        EXPECT_FALSE(run.has_reached_official_time_limit());

        // A run id makes the run official. It starts while the practice run is still playing, and
        // its time must count from zero: the manual clock is already past the cap, yet cap - 1
        // more is still short of the limit.
        run.start(2, "run-1", "c");
        clock.advance_ms(cap - 1);
        EXPECT_FALSE(run.has_reached_official_time_limit());
        // The limit is inclusive: elapsed time equal to the cap reaches it.
        clock.advance_ms(1);
        EXPECT_TRUE(run.has_reached_official_time_limit());
        clock.advance_ms(500);
        EXPECT_EQ(run.get_elapsed_ms(), cap);
        finish_at(run, cap);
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
    // The forced sample puts something in the checkpoints, so finding them empty after the abandon
    // proves they were cleared.
    run.sampler().offer(0, true, [] { return Json::object(); });
    clock.advance_ms(1000);
    // The pause comes off the run's time: 1000 - 400 leaves 600.
    run.compensate_pause(400);
    EXPECT_EQ(run.get_elapsed_ms(), 600);
    run.abandon_run();
    EXPECT_EQ(run.state(), RunState::READY);
    EXPECT_EQ(run.current_run_id(), "");
    EXPECT_EQ(run.current_course_id(), "");
    EXPECT_TRUE(run.checkpoints().empty());
    EXPECT_EQ(run.get_elapsed_ms(), 0);

    run.start(4, "run-3", "c-3");
    // The clock has not moved since the start, so the 700 read below can only be the duration
    // given to finish. The pause reported afterwards takes nothing off it.
    finish_at(run, 700);
    run.compensate_pause(100);
    EXPECT_EQ(run.get_elapsed_ms(), 700);
    run.abandon_run();
    EXPECT_EQ(run.current_run_id(), "run-3") << "a finished run is not abandoned";
    run.enter_ready();
    EXPECT_EQ(run.state(), RunState::READY);
    EXPECT_EQ(run.current_run_id(), "run-3");
    EXPECT_EQ(run.current_seed(), 4);
    EXPECT_EQ(run.get_elapsed_ms(), 0);
    // Two rests for the whole test: the abandon of run-2 and the enter_ready after run-3.
    // Starting, finishing, and abandoning an idle or finished run tell the handler nothing.
    EXPECT_EQ(rests, (std::vector{RunLifecycle::Rest::ABANDONED, RunLifecycle::Rest::READY}));
}

// Whatever the event, an official run that completed its course hands its submission on before
// its record is written (a process ending in between must not lose it); any other run is
// only written.
TEST(RunLifecycleTest, AnOfficialCompletedRunHandsOnItsSubmissionBeforeItsRecordIsWritten) {
    struct Case {
        std::string run_id;
        bool completed;
        std::vector<std::string> steps;
    };
    // Handing on needs both a run id and a completed course; if either is missing, the submission
    // builder is not even called.
    const std::vector<Case> cases = {
        {"run-1", true, {"build", "handed on", "record"}},
        {"run-1", false, {"record"}},
        {"", true, {"record"}},
    };
    for (const Case& c : cases) {
        engine::ManualClock clock;
        RunLifecycle run(event_or_climb(SPRINT_EVENT_CODE), RunLifecycle::CapRule::EVERY_RUN);
        run.set_clock(&clock);
        std::vector<std::string> steps;
        // Starts as JSON null, which differs from the empty object a result keeps when nothing was
        // submitted, so the check below can tell a signal that never fired from one that carried
        // an empty submission.
        Json handed_on;
        run.submission_ready.connect([&](const Json& submission) {
            steps.push_back("handed on");
            handed_on = submission;
        });
        run.start(5, c.run_id, "c-5");
        RunResult result = run.begin_result();
        result.completed = c.completed;
        run.finish(
            result, 900,
            [&] {
                steps.push_back("build");
                return Json{{"runId", c.run_id}};
            },
            [&] {
                steps.push_back("record");
                return Json{{"survival_ms", 900}};
            });
        EXPECT_EQ(steps, c.steps) << "run id '" << c.run_id << "' completed " << c.completed;
        EXPECT_EQ(result.record, Json({{"survival_ms", 900}}));
        EXPECT_EQ(result.submission,
                  c.steps.size() > 1 ? Json({{"runId", "run-1"}}) : Json::object());
        EXPECT_EQ(handed_on, c.steps.size() > 1 ? result.submission : Json());
        EXPECT_EQ(run.state(), RunState::GAME_OVER);
        EXPECT_EQ(run.get_elapsed_ms(), 900);

        // The state is already GAME_OVER, so neither callback may run again and no second
        // submission may be handed on; any of these would add to the steps.
        run.finish(
            result, 1000, [&] { return Json::object(); },
            [&] {
                steps.push_back("written again");
                return Json::object();
            });
        EXPECT_EQ(steps, c.steps) << "a finished run is not finished again";
    }
}

}  // namespace
}  // namespace zenvar
