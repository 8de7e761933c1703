// The main controller drives events only through their sessions: the active event's alone,
// with the seed, the time limit, the pauses, the resting screens and the result handled the
// same way for every event.
#include <string>
#include <vector>

#include "src/gameplay/event_session.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/hud_screen.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

// An event's session that plays no arena: it records what the main controller asks of it,
// and its run lives in a lifecycle of the event on a clock the test moves.
class RecordingSession : public EventSession {
  public:
    explicit RecordingSession(std::string_view code)
        : EventSession(std::string(code) + "RecordingSession"),
          run_(event_or_climb(code), RunLifecycle::CapRule::OFFICIAL_RUNS) {
        // The clock is declared before run_, so it is built earlier and destroyed later than the
        // lifecycle that is given its address.
        run_.set_clock(&clock);
        // READY counts as a return to rest; every other kind of rest counts as an abandoned run.
        run_.set_rest_handler([this](RunLifecycle::Rest rest) {
            ++(rest == RunLifecycle::Rest::READY ? readies : abandons);
        });
    }

    void set_viewport_size(engine::Vector2 size) override { viewport = size; }
    // Notes the arguments as they came before starting the lifecycle, so the tests can check
    // exactly what the controller passed.
    void start_run(int64_t seed, const std::string& run_id, const engine::Json& context) override {
        starts.push_back({seed, run_id, context});
        run_.start(seed, run_id, "");
        progress_changed.emit(0, 0);
    }
    void step(double) override { ++steps; }
    // Ends the run through the lifecycle: the result is taken first, then handed back with the
    // elapsed time and two callbacks. The first builds the submission, here just the run's id,
    // which the submission test below compares.
    void finish_run() override {
        ++finishes;
        RunResult result = run_.begin_result();
        run_.finish(
            result, run_.get_elapsed_ms(),
            [this] {
                return engine::Json{{"runId", run_.current_run_id()}};
            },
            [] { return engine::Json::object(); });
    }
    void clear() override { ++clears; }
    int64_t ghost_progress() const override { return progress; }
    engine::Vector2 figure_position() const override { return {}; }
    // Records the pause and still runs the base class's handling, so recording does not replace
    // it.
    void compensate_pause(int64_t duration_ms) override {
        pauses.push_back(duration_ms);
        EventSession::compensate_pause(duration_ms);
    }
    void apply_online_profile(const engine::Json& cosmetics, const engine::Json&) override {
        profiles.push_back(cosmetics);
    }
    void apply_online_rewards(const engine::Json&) override {}

    struct Start {
        int64_t seed;
        std::string run_id;
        engine::Json context;
    };
    engine::ManualClock clock;
    std::vector<Start> starts;
    std::vector<int64_t> pauses;
    std::vector<engine::Json> profiles;
    engine::Vector2 viewport;
    int64_t progress = 0;
    int steps = 0, finishes = 0, abandons = 0, readies = 0, clears = 0;

  protected:
    RunLifecycle& lifecycle() const override { return run_; }
    bool on_attach() override { return true; }

  private:
    // Mutable because lifecycle() is const yet hands out a reference through which the run can be
    // changed.
    mutable RunLifecycle run_;
};

class EventSessionTest : public MainTest {
  protected:
    // The sessions are put in place before start_game(), so that they are there when the
    // controller starts up. Ownership moves to extra_sessions, while sessions keeps plain pointers
    // taken before the move.
    void SetUp() override {
        MainTest::SetUp();
        for (std::string_view code : {"DODGE", "SKI_JUMP", "SPRINT"}) {
            auto session = std::make_unique<RecordingSession>(code);
            sessions.push_back(session.get());
            extra_sessions.push_back(std::move(session));
        }
        start_game();
    }
    // The indices follow the order of the codes in SetUp(); a change to that list has to be
    // matched in these accessors.
    RecordingSession* dodge() const { return sessions[0]; }
    RecordingSession* ski_jump() const { return sessions[1]; }
    RecordingSession* sprint() const { return sessions[2]; }

    std::vector<RecordingSession*> sessions;
};

TEST_F(EventSessionTest, OnlyTheActiveEventsSessionStartsAndStepsAndTheTimeLimitEndsIt) {
    EXPECT_EQ(main->session_of("DODGE"), dodge());
    EXPECT_EQ(dodge()->viewport, main->viewport_size()) << "every session learns the view";
    main->game_ui()->mode_selected.emit("DODGE");
    main->game_ui()->practice_pressed.emit();
    ASSERT_EQ(dodge()->starts.size(), 1u);
    EXPECT_GE(dodge()->starts[0].seed, 0) << "a practice dodge takes a seed of the moment";
    EXPECT_TRUE(dodge()->starts[0].run_id.empty());
    EXPECT_EQ(engine::get_string(dodge()->starts[0].context, "modeCode"), "DODGE");
    EXPECT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_FALSE(climb()->is_playing());

    // The full limit passes on the session's own clock during practice, and the five frames still
    // give five steps and no finish.
    const int64_t cap_ms = dodge()->event().official_max_duration_ms;
    dodge()->clock.advance_ms(cap_ms);
    frames(5);
    EXPECT_EQ(dodge()->steps, 5);
    EXPECT_EQ(ski_jump()->steps, 0);
    EXPECT_EQ(dodge()->finishes, 0) << "a practice run has no time limit";

    // The run id makes this run official, and its time counts from this start. One frame brings
    // the steps to six; then exactly the limit passes, so reaching it is enough to end the run and
    // a seventh step is not taken.
    main->start_run(7, "run-1", {{"modeCode", "DODGE"}});
    frame();
    EXPECT_EQ(dodge()->steps, 6);
    dodge()->clock.advance_ms(cap_ms);
    frame();
    EXPECT_EQ(dodge()->steps, 6) << "the limit is asked before the step";
    EXPECT_EQ(dodge()->finishes, 1);
    frames(3);
    EXPECT_EQ(dodge()->finishes, 1) << "a finished run is not driven";
}

// A seed of -1 stands for none given: the ski jump then gets 271828 and the sprint 314159. The
// given seed 42 passes unchanged.
TEST_F(EventSessionTest, APracticeRunTakesTheEventsFixedCourseSeedAndAGivenSeedStays) {
    main->start_run(-1, "", {{"modeCode", "SKI_JUMP"}});
    main->start_run(-1, "", {{"modeCode", "SPRINT"}});
    main->start_run(42, "run-9", {{"modeCode", "SKI_JUMP"}});
    ASSERT_EQ(ski_jump()->starts.size(), 2u);
    EXPECT_EQ(ski_jump()->starts[0].seed, 271828);
    EXPECT_EQ(sprint()->starts.at(0).seed, 314159);
    EXPECT_EQ(ski_jump()->starts[1].seed, 42);
    EXPECT_EQ(ski_jump()->starts[1].run_id, "run-9");
    EXPECT_TRUE(main->last_run_was_official());
}

TEST_F(EventSessionTest, RestingScreensPausesAndLooksReachEverySession) {
    // Start-up may already have rested the sessions, so the counts are compared with a baseline;
    // the two screens shown add exactly two.
    const int readies_before = dodge()->readies;
    const int clears_before = sprint()->clears;
    main->show_home();
    main->show_world_hub();
    EXPECT_EQ(dodge()->readies, readies_before + 2);
    EXPECT_EQ(sprint()->clears, clears_before + 2);

    // No run has been started, yet each session gets the 1500 ms exactly once, the active event's
    // or not.
    main->game_ui()->run_exit_cancelled.emit(1500);
    for (RecordingSession* session : sessions) {
        EXPECT_EQ(session->pauses, std::vector<int64_t>{1500}) << session->event().code;
    }
    main->apply_player_profile({{"skin", "x"}});
    for (RecordingSession* session : sessions) {
        ASSERT_EQ(session->profiles.size(), 1u) << session->event().code;
    }
}

// Going to the background ends the official run at once: one abandonment, the home screen on top
// and the tree not paused, with no frame run in between.
TEST_F(EventSessionTest, AnOfficialRunOfTheActiveEventIsAbandonedInTheBackground) {
    main->game_ui()->mode_selected.emit("DODGE");
    main->start_run(7, "run-1", {{"modeCode", "DODGE"}});
    device->notify_background();
    EXPECT_EQ(dodge()->abandons, 1);
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_FALSE(tree.is_paused());
}

// Whatever the event, its session passes on the submission its run lifecycle hands over as an
// official run ends, and a practice run hands over none.
TEST_F(EventSessionTest, EverySessionPassesOnTheSubmissionOfItsOfficialRun) {
    for (RecordingSession* session : sessions) {
        std::vector<engine::Json> submissions;
        engine::Connection passed_on = session->submission_ready.connect(
            [&submissions](const engine::Json& s) { submissions.push_back(s); });
        const std::string code(session->event().code);
        // The run without an id comes first and must add nothing, so the single expected entry can
        // come only from the second run.
        main->start_run(7, "", {{"modeCode", code}});
        session->finish_run();
        main->start_run(8, "run-" + code, {{"modeCode", code}});
        session->finish_run();
        // The callback refers to the local vector, so it is disconnected before the vector goes
        // out of scope.
        passed_on.disconnect();
        const std::vector<engine::Json> expected = {{{"runId", "run-" + code}}};
        EXPECT_EQ(submissions, expected) << code;
    }
}

// A run that can end without completing its course is never submitted; any other official
// result is, whichever event it comes from.
TEST_F(EventSessionTest, OfficialResultsGoToVerificationUnlessTheRunCouldNotComplete) {
    struct Case {
        RecordingSession* session;
        bool official;
        bool completed;
        bool verified;
    };
    const std::vector<Case> cases = {
        {sprint(), true, false, false},
        {sprint(), true, true, true},
        {dodge(), true, true, true},
        {dodge(), false, true, false},
    };
    for (const Case& c : cases) {
        // The list of results sent to verification outlives the loop's rounds, so it is emptied
        // before each case.
        verified.clear();
        RunResult result;
        result.mode_code = c.session->event().code;
        result.official = c.official;
        result.completed = c.completed;
        result.record = {{"mode_code", result.mode_code}, {"completed", c.completed}};
        // The result is emitted straight from the session without a run being started, so the
        // outcome follows from the result's own fields: a sprint not completed is not sent, while
        // the same sprint completed is.
        c.session->run_finished.emit(result);
        const std::string label = result.to_json().dump();
        EXPECT_EQ(main->top_screen(), ScreenId::GameOver) << label;
        EXPECT_EQ(verified.size(), c.verified ? 1u : 0u) << label;
        if (c.verified) {
            EXPECT_EQ(verified[0].count("competition"), 1u) << "the ghost race's summary joins";
        }
    }
}

}  // namespace
}  // namespace zenvar::test
