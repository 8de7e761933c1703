// Ghost replay: where each kind of telemetry puts a ghost and what progress value it carries
// at a run time, the quick start's time offset, the identity label, and telemetry that is
// hostile or broken.

#include "src/ghost/ghost_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/widgets/country_flag.h"
#include "tests/ghost/ghost_test_support.h"

namespace zenvar {
namespace {

using engine::Json;
using engine::Vector2;
using test::ghost_record;

// The player's start in view pixels, handed to configure. Climb rows measure from its y, so a
// ghost with yQ -1000 and equal start heights sits at y 0. Its x of 360 is also what rows expect
// when their checkpoints carry no xQ.
constexpr Vector2 START{360.0, 1000.0};

// A ghost in a tree whose view is 720 x 1600, so normalised coordinates scale.
class GhostRunnerTest : public ::testing::Test {
  protected:
    // The viewport needs its size before a ghost is placed, because the normalised rows stretch a
    // 1280-high space to 1600, a factor of 1.25: y 960 becomes 1200. If the height check fails,
    // gtest skips the test body, so the ghost pointer is not used while still null.
    void SetUp() override {
        auto* view = tree.add_service(std::make_unique<engine::Viewport>());
        view->set_window_size({720.0, 1600.0});
        ASSERT_DOUBLE_EQ(view->size().y, 1600.0);
        ghost = tree.root()->make_child<GhostRunner>();
    }

    engine::ManualClock clock{1'000'000};
    // Must stay below the clock: members are initialised in the order they are declared, and the
    // tree is built from the clock.
    engine::SceneTree tree{clock};
    GhostRunner* ghost = nullptr;
};

// One row of the replay table. The record, the run's start height and the elapsed time go into
// configure; the other fields are compared with the ghost right after it, with no call to advance.
struct ReplayCase {
    const char* name;
    Json record;
    // Above 0 the player makes a quick start at that height. A climb ghost is then drawn lower by
    // the height divided by the scale, 500 / 0.12 = 4166.67 px, and may also skip ahead in its own
    // run.
    int64_t run_start_height_m;
    int64_t elapsed_ms;
    // View pixels, blended linearly between the neighbouring checkpoints. In the ski jump row 10
    // of 50 ms is a fifth of the way, so x is 720 / 5 = 144 and y is 1280 / 5 * 1.25 = 320.
    // Archery rows expect the origin although START is elsewhere.
    Vector2 position;
    // Compared with current_height_m, which carries the mode's own progress and not just metres.
    // Archery packs two sums into one number: heightM * 399000 + (398999 - heightOffsetM), the
    // second part never below 0. With 950 and 1200 that is 950 * 399000 + 397799.
    double value;
    // False in exactly the rows whose extensions carry a modeCode. The last archery row has the
    // archery metric but no modeCode, so its ghost is shown.
    bool shown;
    GhostRunner::ReplayKind kind;
};

// Two checkpoints keep the expected numbers easy to work out by hand: at 250 of 1000 ms the ghost
// is a quarter of the way, so x from 100 to 300 gives 150 and a value from 0 to 1000 gives 250.
Json two_points(Json a, Json b) {
    return Json::array({std::move(a), std::move(b)});
}

// Rows sit close to the edges of a rule. An archery shot counts from its own tMs on: at 3999 ms
// nothing counts, at 4000 the first shot does and the one at 8000 does not. In the row about the
// room, each error of 300000 would fit under 398999 but their sum of 600000 does not, which leaves
// 5 * 399000 alone.
std::vector<ReplayCase> replay_cases() {
    using Kind = GhostRunner::ReplayKind;
    const Json climb_scale = {{"metersPerPixel", 0.12}};
    Json quick_start = Json::array();
    // One checkpoint every 500 ms and 50 m, reaching 500 m at 5000 ms. Dividing by 0.12, the same
    // number as the climb scale, keeps the drawn place in step with the height.
    for (int64_t t = 0, h = 0; t <= 5000; t += 500, h += 50) {
        quick_start.push_back({{"tMs", t}, {"heightM", h}, {"segmentM", 0}, {"yQ", -h / 0.12}});
    }
    // Where a quick start at 500 m finds the ghost after 200 ms: it first reached 500 m at 5000
    // ms, and 5000 + 200 = 5200. The expected y is 1000 + 4166.67 - 4333 = 833.67.
    quick_start.push_back({{"tMs", 5200}, {"heightM", 520}, {"segmentM", 0}, {"yQ", -4333}});
    Json ghost_from_ground = ghost_record("RIVAL", 4, 520, "q", quick_start, 3, climb_scale);
    Json higher_ghost = ghost_from_ground;
    // A ghost that began at 600 m has no stretch below a player starting at 500 m, so nothing is
    // skipped. At 0 ms it is at its first checkpoint with value 0, while the shift of 4166.67 px
    // still applies.
    higher_ghost["startHeightM"] = 600;
    return {
        {"ClimbHalfwayBetweenCheckpoints",
         ghost_record(
             "RIVAL", 1, 120, "a",
             two_points(
                 {{"tMs", 0}, {"heightM", 0}, {"segmentM", 0}, {"xQ", 100}},
                 {{"tMs", 1000}, {"heightM", 120}, {"segmentM", 0}, {"xQ", 200}, {"yQ", -1000}}),
             3, climb_scale),
         0,
         500,
         {150.0, 500.0},
         60.0,
         true,
         Kind::CLIMB},
        {"ClimbQuickStartSkipsTheGhostsRunBelowThePlayersStart",
         ghost_from_ground,
         500,
         200,
         {360.0, 1000.0 + 500.0 / 0.12 - 4333.0},
         520.0,
         true,
         Kind::CLIMB},
        {"ClimbGhostThatStartedHigherHasNoTimeOffset",
         higher_ghost,
         500,
         0,
         {360.0, 1000.0 + 500.0 / 0.12},
         0.0,
         true,
         Kind::CLIMB},
        {"ClimbOtherVersionsUseTheStartHeightOffset",
         [] {
             Json r = ghost_record("RIVAL", 1, 50, "b",
                                   Json::array({{{"tMs", 0}, {"heightM", 100}, {"yQ", -50}}}), 2,
                                   {{"metersPerPixel", 0.1}});
             // In version 2 the difference of the start heights sets the shift: (0 - 100) / 0.1 =
             // -1000 px, and yQ adds -50, so y is 1000 - 1000 - 50 = -50. The key belongs to the
             // record itself, not to the extensions, so it is set after ghost_record returns.
             r["startHeightM"] = 100;
             return r;
         }(),
         0,
         400,
         {360.0, 1000.0 - 1000.0 - 50.0},
         100.0,
         true,
         Kind::CLIMB},
        {"DodgeSurvivalInScreenPixels",
         ghost_record("RIVAL", 1, 1000, "d",
                      two_points({{"tMs", 0}, {"heightM", 0}, {"xQ", 100}, {"yQ", 300}},
                                 {{"tMs", 1000}, {"heightM", 1000}, {"xQ", 300}, {"yQ", 500}}),
                      3, {{"metric", "survival_ms"}, {"modeCode", "DODGE"}}),
         0,
         250,
         {150.0, 350.0},
         250.0,
         false,
         Kind::DODGE},
        {"SprintOnTheNormalisedTrack",
         ghost_record("RIVAL", 1, 9000, "s",
                      two_points({{"tMs", 0}, {"progressQ", 0}, {"xQ", 360}, {"yQ", 640}},
                                 {{"tMs", 250}, {"progressQ", 300}, {"xQ", 360}, {"yQ", 1280}}),
                      3,
                      {{"metric", "completion_ms"},
                       {"coordinateSpace", "sprint-track-normalized-v1"},
                       {"modeCode", "SPRINT"}}),
         0,
         125,
         {360.0, 1200.0},
         150.0,
         false,
         Kind::SPRINT},
        {"SprintInScreenPixels",
         ghost_record("RIVAL", 1, 9000, "s",
                      two_points({{"tMs", 0}, {"progressQ", 0}, {"yQ", 640}},
                                 {{"tMs", 250}, {"progressQ", 300}, {"yQ", 1280}}),
                      3, {{"metric", "completion_ms"}, {"modeCode", "SPRINT"}}),
         0,
         125,
         {START.x, 960.0},
         150.0,
         false,
         Kind::SPRINT},
        {"SkiJumpCumulativeDistance",
         ghost_record("RIVAL", 1, 20000, "j",
                      two_points({{"tMs", 0}, {"progressQ", 1000}, {"xQ", 0}, {"yQ", 0}},
                                 {{"tMs", 50}, {"progressQ", 1100}, {"xQ", 720}, {"yQ", 1280}}),
                      8, {{"metric", "cumulative_distance_cm"}, {"modeCode", "SKI_JUMP"}}),
         0,
         10,
         {144.0, 320.0},
         1020.0,
         false,
         Kind::SKI_JUMP},
        {"ArcheryBeforeTheFirstShot",
         ghost_record("RIVAL", 1, 0, "r",
                      Json::array({{{"tMs", 4000}, {"heightM", 950}, {"heightOffsetM", 1200}}}), 8,
                      {{"metric", "archery_rank_key"}, {"modeCode", "ARCHERY"}}),
         0,
         3999,
         {0.0, 0.0},
         0.0,
         false,
         Kind::ARCHERY},
        {"ArcheryAfterAShot",
         ghost_record("RIVAL", 1, 0, "r",
                      Json::array({Json("skipped"),
                                   {{"tMs", 4000}, {"heightM", 950}, {"heightOffsetM", 1200}},
                                   {{"tMs", 8000}, {"heightM", 900}, {"heightOffsetM", 100}}}),
                      8, {{"metric", "archery_rank_key"}, {"modeCode", "ARCHERY"}}),
         0,
         4000,
         {0.0, 0.0},
         950.0 * 399000.0 + 397799.0,
         false,
         Kind::ARCHERY},
        {"ArcheryErrorBeyondTheRoomLeaves0",
         ghost_record("RIVAL", 1, 0, "r",
                      Json::array({{{"tMs", 0}, {"heightM", 2}, {"heightOffsetM", 300000}},
                                   {{"tMs", 1}, {"heightM", 3}, {"heightOffsetM", 300000}}}),
                      8, {{"metric", "archery_rank_key"}}),
         0,
         5,
         {0.0, 0.0},
         5.0 * 399000.0,
         true,
         Kind::ARCHERY},
        {"AfterTheLastCheckpointTheGhostStays",
         ghost_record("RIVAL", 1, 1000, "d",
                      two_points({{"tMs", 0}, {"heightM", 0}, {"xQ", 100}, {"yQ", 300}},
                                 {{"tMs", 1000}, {"heightM", 1000}, {"xQ", 300}, {"yQ", 500}}),
                      3, {{"metric", "survival_ms"}, {"modeCode", "DODGE"}}),
         0,
         99999,
         {300.0, 500.0},
         1000.0,
         false,
         Kind::DODGE},
    };
}

class GhostReplay : public GhostRunnerTest, public ::testing::WithParamInterface<ReplayCase> {};

// The elapsed time given to configure must place the ghost at once, as for a ghost that joins a
// run already under way. Every row gets a new tree and ghost from the fixture, so no row depends
// on an earlier one.
TEST_P(GhostReplay, PlacesTheGhostAndItsProgressAtTheRunTime) {
    const ReplayCase& c = GetParam();
    ASSERT_TRUE(ghost->configure(c.record, START, c.elapsed_ms, c.run_start_height_m));
    EXPECT_EQ(ghost->replay_kind(), c.kind);
    EXPECT_NEAR(ghost->position().x, c.position.x, 1e-6);
    EXPECT_NEAR(ghost->position().y, c.position.y, 1e-6);
    EXPECT_NEAR(ghost->current_height_m, c.value, 1e-6);
    EXPECT_EQ(ghost->is_shown(), c.shown);
    EXPECT_EQ(ghost->is_visible(), c.shown);
}

// The row's name becomes part of the test's name, so gtest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, GhostReplay, ::testing::ValuesIn(replay_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The list climbs 100 m a second, so 500 m is first reached at 5000 ms, and that becomes the
// offset added to every run time: 0 replays 5000 ms, and 2500 replays 7500 ms at 750 m.
TEST_F(GhostRunnerTest, AQuickStartJoinsTheGhostWhereItFirstReachedThePlayersHeight) {
    Json list = Json::array();
    for (int64_t t = 0; t <= 10000; t += 1000) {
        list.push_back({{"tMs", t}, {"heightM", t / 10}});
    }
    ASSERT_TRUE(ghost->configure(ghost_record("RIVAL", 1, 1000, "a", list), START, 0, 500));
    EXPECT_EQ(ghost->time_offset_ms(), 5000);
    EXPECT_DOUBLE_EQ(ghost->current_height_m, 500.0) << "at the player's height from the start";
    ghost->advance(2500);
    EXPECT_EQ(ghost->replay_time_ms(), 7500);
    EXPECT_DOUBLE_EQ(ghost->current_height_m, 750.0);
}

// A valid record goes in first, so that a refusal can be seen to leave it alone. This holds
// configure to checking the telemetry before it overwrites any identity: otherwise the last two
// checks would find the refused record's id and rank 1.
TEST_F(GhostRunnerTest, TelemetryThatCannotBeReplayedIsRefusedAndChangesNothing) {
    ASSERT_TRUE(
        ghost->configure(ghost_record("RIVAL", 3, 10, "kept", test::rising_climb(10, 100)), START));
    // An empty list, two values that are not lists, and a list without a single object in it. One
    // unusable entry is no ground for refusal: the ArcheryAfterAShot row drops a string and
    // replays the rest.
    const Json bad_lists[] = {Json::array(), Json("x"), Json::object(),
                              Json::array({Json(1), Json("y")})};
    for (const Json& list : bad_lists) {
        EXPECT_FALSE(ghost->configure(ghost_record("RIVAL", 1, 10, "bad", list), START));
    }
    // The checkpoints here are the same as in the accepted record, so the version alone causes the
    // refusal. Versions 2, 3 and 8 are accepted elsewhere in these tests.
    for (const int64_t version : {0, 1, 9}) {
        EXPECT_FALSE(ghost->configure(
            ghost_record("RIVAL", 1, 10, "bad", test::rising_climb(10, 100), version), START));
    }
    EXPECT_FALSE(ghost->configure(Json::object(), START));
    EXPECT_EQ(ghost->public_profile_id, "kept");
    EXPECT_EQ(ghost->target_rank, 3);
}

// Tries 3 lists with 6 scales and 4 metrics, 72 configurations, each at four run times. Such
// records must be accepted and their numbers tamed, not refused, and a position or value that is
// not finite fails at once in whichever mix produced it.
TEST_F(GhostRunnerTest, HostileTelemetryNeverGivesANaNOrACrash) {
    constexpr int64_t BIG = std::numeric_limits<int64_t>::max();
    constexpr int64_t SMALL = std::numeric_limits<int64_t>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first list spans the whole int64 range, so a plain int64 difference of its times or
    // heights would overflow. The second mixes text with numbers near the limit of a double. In
    // the third both checkpoints share one time, where elapsed over duration would be 0 / 0.
    const Json lists[] = {
        Json::array({{{"tMs", SMALL}, {"heightM", BIG}, {"xQ", nan}, {"yQ", inf}},
                     {{"tMs", BIG}, {"heightM", SMALL}, {"xQ", -inf}, {"segmentM", nan}}}),
        Json::array({{{"tMs", 500}, {"heightM", "high"}, {"xQ", "left"}},
                     {{"tMs", 100}, {"heightM", 9}},  // out of order: left out
                     {{"tMs", 900}, {"heightM", 1e308}, {"yQ", -1e308}}}),
        Json::array({{{"tMs", 0}, {"heightM", 0}}, {{"tMs", 0}, {"heightM", 10}}}),
    };
    // Heights are divided by the scale, so 0 and NaN cannot be used as they are, and even the
    // positive 1e-300 turns a height of 9.2e18 into infinity.
    const Json scales[] = {Json(0.0),    Json(-5.0),  Json(nan),
                           Json(1e-300), Json(1e300), Json("wide")};
    for (const Json& list : lists) {
        for (const Json& scale : scales) {
            for (const char* metric : {"", "survival_ms", "completion_ms", "distance_dm"}) {
                Json record = ghost_record("RIVAL", 1, 10, "h", list, 3,
                                           {{"metersPerPixel", scale}, {"metric", metric}});
                // Together with the smallest int64 as the run's start height below, this makes a
                // difference that does not fit into int64.
                record["startHeightM"] = BIG;
                ASSERT_TRUE(ghost->configure(record, START, SMALL, SMALL));
                // Catches a NaN scale as well, since a comparison with NaN is false.
                EXPECT_GE(ghost->meters_per_pixel(), GhostRunner::MIN_METERS_PER_PIXEL);
                // 700 lies between the 500 and 900 ms of the second list, so that list is really
                // blended. The extreme times fall on or beyond the ends of the lists and would
                // overflow if an offset were added without care.
                for (const int64_t t : {SMALL, int64_t{0}, int64_t{700}, BIG}) {
                    ghost->advance(t);
                    EXPECT_TRUE(std::isfinite(ghost->position().x)) << metric;
                    EXPECT_TRUE(std::isfinite(ghost->position().y)) << metric;
                    EXPECT_TRUE(std::isfinite(ghost->current_height_m)) << metric;
                }
            }
        }
    }
    // The ghost still holds the third list here. Both of its checkpoints were kept, so an equal
    // time is in order and only an earlier one is left out.
    EXPECT_EQ(ghost->checkpoint_count(), 2u);
}

// Both the multiplication by 399000 and the sum over two shots exceed int64. A wrapped result
// could change its sign and turn the best score into the worst. The limits are written as -BIG
// because that can be negated again, which the smallest int64 cannot.
TEST_F(GhostRunnerTest, TheArcherySumSaturatesInsteadOfWrapping) {
    constexpr int64_t BIG = std::numeric_limits<int64_t>::max();
    const Json shots = Json::array({{{"tMs", 1}, {"heightM", BIG}, {"heightOffsetM", -BIG}},
                                    {{"tMs", 2}, {"heightM", BIG}, {"heightOffsetM", -BIG}}});
    ASSERT_TRUE(ghost->configure(
        ghost_record("RIVAL", 1, 0, "r", shots, 8, {{"metric", "archery_rank_key"}}), {}, 10));
    // A double cannot hold this int64 exactly, but both sides round to the same 2^63, so exact
    // equality works.
    EXPECT_EQ(ghost->current_height_m, static_cast<double>(BIG));
    const Json negative = Json::array({{{"tMs", 1}, {"heightM", -BIG}, {"heightOffsetM", BIG}},
                                       {{"tMs", 2}, {"heightM", -BIG}, {"heightOffsetM", BIG}}});
    ASSERT_TRUE(ghost->configure(
        ghost_record("RIVAL", 1, 0, "r", negative, 8, {{"metric", "archery_rank_key"}}), {}, 10));
    EXPECT_LT(ghost->current_height_m, 0.0);
    EXPECT_TRUE(std::isfinite(ghost->current_height_m));
}

// Height equals time in this list, so the final value tells which checkpoint was read last: index
// MAX_CHECKPOINTS - 1. The run time of 1'000'000 ms lies beyond it, so the ghost stays there, and
// the five extra entries must have no effect.
TEST_F(GhostRunnerTest, AtMostAHundredThousandCheckpointsAreRead) {
    Json list = Json::array();
    for (int64_t t = 0; t < static_cast<int64_t>(GhostRunner::MAX_CHECKPOINTS) + 5; ++t) {
        list.push_back({{"tMs", t}, {"heightM", t}});
    }
    ASSERT_TRUE(ghost->configure(ghost_record("RIVAL", 1, 1, "big", list), START));
    EXPECT_EQ(ghost->checkpoint_count(), GhostRunner::MAX_CHECKPOINTS);
    ghost->advance(1'000'000);
    EXPECT_DOUBLE_EQ(ghost->current_height_m,
                     static_cast<double>(GhostRunner::MAX_CHECKPOINTS - 1));
}

// One ghost is configured twice, so the second record must replace all that the first one set:
// text, places, colour and opacity. Label and flag both move by 132 px between above and below,
// which keeps the flag 36 px left of the label and 5 px lower.
TEST_F(GhostRunnerTest, TheLabelNamesTheNumberOneInGoldAboveAndARivalInBlueBelow) {
    Json king = ghost_record("ZENVAR", 1, 900, "k", test::rising_climb(900, 9000));
    king["nickname"] = "Ace";
    king["countryCode"] = "KR";
    ASSERT_TRUE(ghost->configure(king, START));
    EXPECT_EQ(ghost->label()->text(), "KR \u00b7 Ace  ZENVAR");
    EXPECT_EQ(ghost->label()->position(), Vector2(-68.0, -103.0));
    EXPECT_EQ(ghost->flag()->position(), Vector2(-104.0, -98.0));
    EXPECT_EQ(ghost->flag()->country_code(), "KR");
    EXPECT_EQ(ghost->label()->text_style().color, rgb_hex(0xffe061, 0.96f));
    EXPECT_FLOAT_EQ(ghost->modulate().a, 0.66f);

    Json rival = ghost_record("RIVAL", 12, 800, "r", test::rising_climb(800, 9000));
    rival["nickname"] = "<b>Rin</b>";
    // Lower case on purpose: the label must show the code as JP.
    rival["countryCode"] = "jp";
    ASSERT_TRUE(ghost->configure(rival, START));
    EXPECT_EQ(ghost->label()->text(), "JP \u00b7 <b>Rin</b>  #12") << "nicknames stay plain text";
    EXPECT_EQ(ghost->label()->position(), Vector2(-68.0, 29.0));
    EXPECT_EQ(ghost->flag()->position(), Vector2(-104.0, 34.0));
    EXPECT_EQ(ghost->label()->text_style().color, rgb_hex(0xb2f5ff, 0.92f));
    EXPECT_FLOAT_EQ(ghost->modulate().a, 0.56f);
}

// A colour that is not in hex form falls back to the default by itself and leaves its neighbours
// alone: the body gets 0x7ee9ff while the accent is still read. The one styleA entry fills both
// accessory and module, and crownColor tints the goggles named by crown. With no trail given,
// trail_end is a default too.
TEST_F(GhostRunnerTest, LooksComeFromTheCharacterWithDefaultsForWhatCannotBeRead) {
    Json record = ghost_record("RIVAL", 2, 10, "l", test::rising_climb(10, 100));
    record["character"] = {{"bodyColor", "crimson"},
                           {"accentColor", "#123456"},
                           {"styleA", "up_accessory_winglets"},
                           {"crown", "ski_jump_goggles_blue"},
                           {"crownColor", "#00FF00"}};
    ASSERT_TRUE(ghost->configure(record, START));
    const GhostRunner::Looks& looks = ghost->looks();
    EXPECT_EQ(looks.body, rgb_hex(0x7ee9ff));
    EXPECT_EQ(looks.accent, rgb_hex(0x123456));
    EXPECT_EQ(looks.accessory, "up_accessory_winglets");
    EXPECT_EQ(looks.module, "up_accessory_winglets");
    EXPECT_EQ(looks.goggles, rgb_hex(0x00ff00));
    EXPECT_EQ(looks.trail_end, rgba_hex(0x7de8ffb8));
}

// Fifteen advances are more than the afterimage holds, so the oldest places must drop out. The
// newest is at the front, equal to the ghost's position, and the oldest at the back.
TEST_F(GhostRunnerTest, TheAfterimageKeepsTheLastTenPlacesAndMovesWithTheWorld) {
    ASSERT_TRUE(ghost->configure(
        ghost_record("RIVAL", 2, 1000, "a", test::rising_climb(1000, 20000)), START));
    for (int64_t t = 100; t <= 1500; t += 100) {
        ghost->advance(t);
    }
    ASSERT_EQ(ghost->afterimage_points().size(), GhostRunner::MAX_AFTERIMAGE_POINTS);
    EXPECT_EQ(ghost->afterimage_points().front(), ghost->position());
    const double newest_y = ghost->position().y;
    const double oldest_y = ghost->afterimage_points().back().y;
    ghost->rebase_origin(4000.0);
    EXPECT_DOUBLE_EQ(ghost->position().y, newest_y + 4000.0);
    EXPECT_DOUBLE_EQ(ghost->afterimage_points().back().y, oldest_y + 4000.0);
    // Advancing to the same run time computes the place afresh from the start. Had the rebase
    // moved just the node and its afterimage, the ghost would jump back by 4000 px here.
    ghost->advance(1500);
    EXPECT_DOUBLE_EQ(ghost->position().y, newest_y + 4000.0) << "the start moved too";
}

}  // namespace
}  // namespace zenvar
