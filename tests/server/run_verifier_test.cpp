// The game server's judgement of official runs: every run forged against the old server is
// refused with the reason of the rule it breaks, and the well-formed runs are accepted.
#include "server/run_verifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "server/event_run_checks.h"
#include "src/archery/archery_rules.h"
#include "src/data/archery_rank.h"
#include "src/ski_jump/ski_jump_rules.h"

namespace zenvar {
namespace {

using engine::Json;
using server::EventRunChecks;
using server::RunVerifier;

// The time is handed to verify() as an argument, so the time-limit cases give the same result
// whenever the tests run.
constexpr int64_t NOW_S = 1'800'000'000;
constexpr int64_t SEED = 4242;
constexpr int64_t WIND_SEED = 77;

// The server's record of a run when it was issued, which a submission is checked against. It is
// dated 60 seconds before NOW_S, well inside the limit that the four-hour case breaks. A start
// height of 0 means no quick start.
Json issued(const std::string& mode_code, int64_t start_height_m = 0) {
    return Json{
        {"modeCode", mode_code}, {"courseId", "course-1"},         {"seed", SEED},
        {"windSeed", WIND_SEED}, {"startHeightM", start_height_m}, {"issuedAt", NOW_S - 60}};
}

// Course and seed match what issued() holds, so an unchanged submission passes those checks and a
// case can break one rule at a time. The field heightM carries the claim of every event here,
// whatever its unit: metres, survival milliseconds, centimetres or an archery rank value.
Json submission(const std::string& mode_code, const char* profile, int64_t value,
                int64_t duration_ms, Json checkpoints, Json extensions = Json::object()) {
    return Json{{"modeCode", mode_code},
                {"courseId", "course-1"},
                {"seed", SEED},
                {"heightM", value},
                {"durationMs", duration_ms},
                {"clientBuild", "0.2.0"},
                {"physicsProfile", profile},
                {"telemetry",
                 {{"version", 3},
                  {"sampleIntervalMs", 500},
                  {"checkpoints", std::move(checkpoints)},
                  {"extensions", std::move(extensions)}}}};
}

// A climb at 25 m/s, a checkpoint every 500 ms, from `start_m`.
Json climb(int64_t start_m, int64_t duration_ms) {
    // Dividing milliseconds by 40 gives 25 m/s and drops fractions, so 500 ms is 12 m and 300,000
    // ms is 7,500 m. The claim equals the last checkpoint as long as the duration is a multiple of
    // 500; otherwise the two could differ.
    Json checkpoints = Json::array();
    for (int64_t t = 0; t <= duration_ms; t += 500) {
        checkpoints.push_back(Json{{"tMs", t}, {"heightM", start_m + t / 40}});
    }
    return submission("UP", "balance-v2", start_m + duration_ms / 40, duration_ms, checkpoints);
}

// A dodge whose craft hovers at its start with no missile in sight.
Json dodge(int64_t survival_ms) {
    // For a dodge the value of a checkpoint is its own time, so tMs and heightM are equal. The
    // position stays put while velocity and input are zero, which keeps the samples consistent
    // with one another.
    Json checkpoints = Json::array();
    for (int64_t t = 0; t <= survival_ms; t += 500) {
        checkpoints.push_back(Json{{"tMs", t},
                                   {"heightM", t},
                                   {"xQ", 360},
                                   {"yQ", 794},
                                   {"vxQ", 0},
                                   {"vyQ", 0},
                                   {"inputQ", 0},
                                   {"missileCount", 0}});
    }
    Json run = submission("DODGE", "dodge-v1", survival_ms, survival_ms, checkpoints);
    // The survival time is sent beside the claim and the duration, and all three must agree; the
    // survival cases below change one or all of them.
    run["survivalMs"] = survival_ms;
    return run;
}

// One ski-jump round locked at the given moments, with its distance as the rules give it.
Json ski_round(int64_t index, int64_t speed_ms, int64_t takeoff_ms, int64_t landing_ms) {
    Json round = {{"roundIndex", index},
                  {"roundSeed", SEED + index * ski_jump::BONUS_SEED_STEP},
                  {"speedTimestampMs", speed_ms},
                  {"takeoffTimestampMs", takeoff_ms},
                  {"landingTimestampMs", landing_ms},
                  {"automaticTakeoff", false},
                  {"automaticLanding", false},
                  {"flightStabilityQuality", 1.0}};
    // The three locks have to be worked out in this order: the quality of the speed lock sets the
    // length of the run-in that the takeoff is judged by, and both qualities set the length of the
    // flight that the landing is judged by.
    const ski_jump::TimingLock speed = ski_jump::speed_lock(speed_ms);
    const ski_jump::TimingLock takeoff = ski_jump::takeoff_lock(
        takeoff_ms, speed_ms, ski_jump::run_in_duration_s(speed.quality), false);
    const ski_jump::TimingLock landing = ski_jump::landing_lock(
        landing_ms, takeoff_ms, ski_jump::flight_duration_s(speed.quality, takeoff.quality), false);
    ski_jump::ScoreInputs inputs;
    inputs.speed_error_ms = speed.error_ms;
    inputs.takeoff_error_ms = takeoff.error_ms;
    inputs.landing_locked = true;
    inputs.landing_error_ms = landing.error_ms;
    // The distance is computed from the timing errors and not typed in, so a round stays valid
    // when the constants of the rules change.
    round["distanceCm"] = ski_jump::projected_distance_cm(inputs);
    return round;
}

Json ski_jump_run(Json rounds) {
    int64_t total = 0;
    for (const Json& round : rounds) {
        total += round["distanceCm"].get<int64_t>();
    }
    // The last checkpoint holds the sum of the round distances, the same number as the claim. At
    // 14,000 ms it comes after the landings used in this file, the latest of which is at 13,100.
    const Json checkpoints =
        Json::array({Json{{"tMs", 0}, {"heightM", 0}}, Json{{"tMs", 14000}, {"heightM", total}}});
    // The rounds are moved into the extensions here, so the sum must already have been taken.
    return submission("SKI_JUMP", "ski-jump-v5", total, 14000, checkpoints,
                      Json{{"rounds", std::move(rounds)}});
}

// An archery match of shots aimed `miss_q` beside the centre once wind and release are allowed for.
Json archery(const std::vector<int64_t>& misses) {
    // Each arrow is resolved by the shared rules and its result goes to two places, the shot
    // record and the checkpoint, which the verifier expects to agree. Cases forge a match by
    // changing one side.
    Json shots = Json::array();
    Json checkpoints = Json::array();
    int64_t score = 0;
    int64_t error = 0;
    for (size_t i = 0; i < misses.size(); ++i) {
        const auto index = static_cast<int64_t>(i);
        // Arrows are released at 2000, 3500, 5000 ms and so on. The moment matters, because the
        // release marker is read at that time.
        const int64_t at_ms = 2000 + index * 1500;
        const int64_t wind = ArcheryRules::wind_tenths(WIND_SEED, index);
        const int64_t release = ArcheryRules::marker_q(WIND_SEED, index, at_ms);
        // The push is the sideways shift from wind and release together. Adding 500 before
        // dividing by 1000 rounds a non-negative product to the nearest unit: 1499 gives 1 and
        // 1500 gives 2.
        const int64_t push = wind * ArcheryRules::WIND_SHIFT_Q_PER_TENTH +
                             (release * ArcheryRules::RELEASE_SHIFT_Q_MAX + 500) / 1000;
        // The push is taken off the aim in advance so that the shot comes to rest at the wanted
        // miss: for a miss of 120 and a push of 30 the aim is 90.
        const int64_t aim_x = misses[i] - push;
        const ArcheryRules::Shot shot = ArcheryRules::resolve_shot(aim_x, 0, wind, release);
        Json record = shot.to_json();
        record["arrowIndex"] = index;
        record["releaseElapsedMs"] = at_ms;
        record["shotTimestampMs"] = at_ms;
        shots.push_back(record);
        // An archery checkpoint holds the points of the arrow in heightM and its distance from the
        // centre in heightOffsetM; the claim is built from the sums of both.
        checkpoints.push_back(
            Json{{"tMs", at_ms}, {"heightM", shot.score_centi}, {"heightOffsetM", shot.error_q}});
        score += shot.score_centi;
        error += shot.error_q;
    }
    // The duration leaves 1500 ms after the last arrow: five arrows end at 8000 ms and the match
    // at 9500.
    return submission("ARCHERY", "archery-v2", encode_archery_rank_value(score, error),
                      2000 + static_cast<int64_t>(misses.size()) * 1500, checkpoints,
                      Json{{"shots", shots}, {"windSeed", WIND_SEED}});
}

// An empty reason stands for a run that must be accepted.
struct Case {
    const char* name;
    Json issued;
    Json run;
    const char* reason;
};

// The run is taken by value, so the shared five-minute climb stays as it was for the cases that
// follow.
Json with(Json run, const std::function<void(Json&)>& change) {
    change(run);
    return run;
}

TEST(RunVerifier, ForgedRunsAreRefusedWithTheRuleTheyBreakAndPlayableOnesAccepted) {
    const Json five_minutes = climb(0, 300000);
    // The locks of the first round are not perfect, so the second, although well formed in itself,
    // is a bonus round that was not earned.
    const Json two_rounds =
        Json::array({ski_round(0, 325, 2325, 13000), ski_round(1, 400, 2400, 13100)});
    // Forgeries stay close to a valid run so that the named rule is what answers. A claim of 7,501
    // m is one above the last checkpoint. The checkpoint set to 0 m stood at 62 m and follows one
    // at 50. The one moved to 10 ms follows one at 1,000. The climb from 5,000 m rises an ordinary
    // 1,500 m in its minute, but nothing in its issue allows that start.
    const Case cases[] = {
        {"a five-minute climb", issued("UP"), five_minutes, ""},
        {"a quick-started climb", issued("UP", 1500), climb(1500, 60000), ""},
        {"10^12 m at t=0", issued("UP"),
         submission("UP", "balance-v2", 1'000'000'000'000, 0,
                    Json::array({Json{{"tMs", 0}, {"heightM", 1'000'000'000'000}}})),
         "height_unreachable"},
        {"1,000,000 m in 1 ms", issued("UP"),
         submission("UP", "balance-v2", 1'000'000, 1,
                    Json::array({Json{{"tMs", 0}, {"heightM", 0}},
                                 Json{{"tMs", 1}, {"heightM", 1'000'000}}})),
         "height_unreachable"},
        {"starting at 5,000 m without a quick start", issued("UP"), climb(5000, 60000),
         "height_unreachable"},
        {"starting below the quick start", issued("UP", 1500), climb(0, 60000),
         "start_height_mismatch"},
        {"a climb that falls back", issued("UP"),
         with(five_minutes, [](Json& r) { r["telemetry"]["checkpoints"][5]["heightM"] = 0; }),
         "height_decreasing"},
        {"1 ms for ten minutes of telemetry", issued("UP"),
         with(climb(0, 600000), [](Json& r) { r["durationMs"] = 1; }), "duration_mismatch"},
        {"a run of 10^12 ms", issued("UP"),
         with(five_minutes, [](Json& r) { r["durationMs"] = 1'000'000'000'000; }),
         "duration_over_limit"},
        {"a duration as text", issued("UP"),
         with(five_minutes, [](Json& r) { r["durationMs"] = "300000"; }), "duration_invalid"},
        {"physics profile cheat-v9", issued("UP"),
         with(five_minutes, [](Json& r) { r["physicsProfile"] = "cheat-v9"; }),
         "physics_profile_mismatch"},
        {"client build 9.9.9", issued("UP"),
         with(five_minutes, [](Json& r) { r["clientBuild"] = "9.9.9"; }), "client_build_mismatch"},
        {"200,000 checkpoints", issued("UP"),
         with(five_minutes,
              [](Json& r) {
                  Json many = Json::array();
                  // Times run from 0 to 199,999 ms, in order and within the 300,000 ms duration,
                  // and the claim is lowered to match, so the number of checkpoints is what is
                  // left to refuse.
                  for (int64_t i = 0; i < 200000; ++i) {
                      many.push_back(Json{{"tMs", i}, {"heightM", 0}});
                  }
                  r["telemetry"]["checkpoints"] = std::move(many);
                  r["heightM"] = 0;
              }),
         "telemetry_too_long"},
        {"sent four hours after its issue",
         with(issued("UP"), [](Json& i) { i["issuedAt"] = NOW_S - 4 * 3600; }), five_minutes,
         "submitted_after_time_limit"},
        {"another event", issued("UP"),
         with(five_minutes, [](Json& r) { r["modeCode"] = "DODGE"; }), "mode_mismatch"},
        {"another course", issued("UP"), with(five_minutes, [](Json& r) { r["courseId"] = "c"; }),
         "course_mismatch"},
        {"a seed as text", issued("UP"), with(five_minutes, [](Json& r) { r["seed"] = "4242"; }),
         "seed_mismatch"},
        {"a negative claim", issued("UP"), with(five_minutes, [](Json& r) { r["heightM"] = -1; }),
         "claim_invalid"},
        {"a claim above the telemetry", issued("UP"),
         with(five_minutes, [](Json& r) { r["heightM"] = 7501; }), "claim_mismatch"},
        {"no telemetry", issued("UP"), with(five_minutes, [](Json& r) { r.erase("telemetry"); }),
         "telemetry_malformed"},
        {"a negative time", issued("UP"),
         with(five_minutes, [](Json& r) { r["telemetry"]["checkpoints"][0]["tMs"] = -5; }),
         "telemetry_malformed"},
        {"time running back", issued("UP"),
         with(five_minutes, [](Json& r) { r["telemetry"]["checkpoints"][3]["tMs"] = 10; }),
         "telemetry_out_of_order"},

        {"a two-minute dodge", issued("DODGE"), dodge(120000), ""},
        {"a dodge survival of 10^9 ms", issued("DODGE"),
         with(dodge(1000),
              [](Json& r) {
                  // Checkpoint, claim, survival and duration are all raised to the same number, so
                  // they agree with each other and just the limit on the duration can catch the
                  // run.
                  r["telemetry"]["checkpoints"].push_back(
                      Json{{"tMs", 1'000'000'000}, {"heightM", 1'000'000'000}});
                  r["heightM"] = r["survivalMs"] = r["durationMs"] = 1'000'000'000;
              }),
         "duration_over_limit"},
        {"a dodge survival beyond its duration", issued("DODGE"),
         with(dodge(120000), [](Json& r) { r["survivalMs"] = 1'000'000'000; }),
         "survival_mismatch"},
        {"a dodge value that is not its time", issued("DODGE"),
         with(dodge(120000), [](Json& r) { r["telemetry"]["checkpoints"][4]["heightM"] = 90000; }),
         "survival_mismatch"},

        {"a ski jump of one round", issued("SKI_JUMP"),
         ski_jump_run(Json::array({ski_round(0, 400, 2400, 13000)})), ""},
        {"a ski jump of 10^9 cm", issued("SKI_JUMP"),
         with(ski_jump_run(Json::array({ski_round(0, 400, 2400, 13000)})),
              [](Json& r) {
                  // Claim and checkpoint agree here, but the distance in the round is left alone,
                  // so the claim must be held against the rounds and not just against the
                  // telemetry.
                  r["heightM"] = 1'000'000'000;
                  r["telemetry"]["checkpoints"][1]["heightM"] = 1'000'000'000;
              }),
         "claim_mismatch"},
        {"a ski round longer than its locks allow", issued("SKI_JUMP"),
         with(ski_jump_run(Json::array({ski_round(0, 400, 2400, 13000)})),
              [](Json& r) {
                  // All three places that state the distance are raised together, so comparing
                  // them finds nothing; the forgery shows when the distance is worked out again
                  // from the lock times.
                  r["telemetry"]["extensions"]["rounds"][0]["distanceCm"] = 15260;
                  r["heightM"] = 15260;
                  r["telemetry"]["checkpoints"][1]["heightM"] = 15260;
              }),
         "ski_jump_round_mismatch"},
        {"a bonus round after an imperfect one", issued("SKI_JUMP"), ski_jump_run(two_rounds),
         "ski_jump_round_not_earned"},

        {"an archery match", issued("ARCHERY"), archery({0, 120, 800, 40, 2500}), ""},
        {"a bonus arrow after a perfect set", issued("ARCHERY"), archery({0, 0, 0, 0, 0, 0, 3000}),
         ""},
        {"a sixth arrow after an imperfect set", issued("ARCHERY"), archery({0, 0, 900, 0, 0, 0}),
         "archery_arrow_not_earned"},
        {"three shots of 1000.00 points", issued("ARCHERY"),
         with(archery({0, 0, 0}),
              [](Json& r) {
                  // Points are in hundredths, so 100,000 is 1000.00 points and three arrows make
                  // 300,000. The claim is rebuilt to fit, while the shot records keep their real
                  // scores and give the run away.
                  for (Json& c : r["telemetry"]["checkpoints"]) {
                      c["heightM"] = 100000;
                  }
                  r["heightM"] = RunVerifier::archery_rank_value(300000, 0);
              }),
         "archery_shot_mismatch"},
        {"shots whose rank value overflows", issued("ARCHERY"),
         with(archery({0, 0}),
              [](Json& r) {
                  // Two of these values still add up within int64_t, to INT64_MAX - 1, but turning
                  // the sum into a rank value multiplies it by 399,000 and would overflow. The
                  // verifier has to refuse the run without doing that arithmetic unchecked.
                  for (Json& c : r["telemetry"]["checkpoints"]) {
                      c["heightM"] = INT64_MAX / 2;
                  }
                  r["heightM"] = 5;
              }),
         "archery_shot_mismatch"},
        {"shots under another wind", issued("ARCHERY"),
         with(archery({0, 0, 0, 0, 0}),
              [](Json& r) { r["telemetry"]["extensions"]["shots"][2]["windTenths"] = 0; }),
         "archery_shot_mismatch"},

        {"a 0 ms sprint", issued("SPRINT"),
         submission("SPRINT", "sprint-v1", 0, 0, Json::array({Json{{"tMs", 0}, {"heightM", 0}}})),
         "event_unreleased"},
    };
    const RunVerifier verifier;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunVerifier::Verdict verdict = verifier.verify(c.issued, c.run, NOW_S);
        EXPECT_EQ(verdict.reason, c.reason);
        // Checks that the flag and the reason tell the same story: accepted exactly when no reason
        // is expected.
        EXPECT_EQ(verdict.accepted, std::string(c.reason).empty());
    }
}

TEST(RunVerifier, TheClimbsReachIsWhatBouncesAtTheJumpSpeedClimb) {
    const GameBalance balance;
    // A bounce climbs 880^2 / 3700 px = 25.1 m in 0.476 s at the top: 52.8 m/s at the very best.
    const int64_t minute = EventRunChecks::climb_reach_m(balance, 0, 60000);
    // At 52.8 m/s a minute gives about 3,168 m. The bounds of 3,120 and 3,420 m demand that the
    // limit is no lower than real play allows and has little slack above it.
    EXPECT_GT(minute, 52 * 60);
    EXPECT_LT(minute, 56 * 60 + 60);
    // The start height is simply added, so a quick start shifts the limit without widening it.
    EXPECT_EQ(EventRunChecks::climb_reach_m(balance, 1000, 60000), minute + 1000);
    // Even a run of no length is granted some metres at most, and fewer than 60.
    EXPECT_LT(EventRunChecks::climb_reach_m(balance, 0, 0), 60);
}

TEST(RunVerifier, ATelemetryValueThatOverflowsIsNoValue) {
    // Each value fits in int64_t by itself and their sum does not. The answer is -1, which no
    // claim can match, since a negative claim is refused as claim_invalid.
    const Json shots =
        Json::array({Json{{"tMs", 1}, {"heightM", INT64_MAX}, {"heightOffsetM", 0}},
                     Json{{"tMs", 2}, {"heightM", INT64_MAX}, {"heightOffsetM", 0}}});
    EXPECT_EQ(RunVerifier::telemetry_value("ARCHERY", shots), -1);
    EXPECT_EQ(RunVerifier::archery_rank_value(INT64_MAX / 2, 0), -1);
    // The score is multiplied by 399,000 to leave room below it for the error, which counts
    // backwards so that a smaller error ranks higher. Here 778,050,000 plus 398,849 is
    // 778,448,849. With errors from 0 to 398,999 that lower part stays under 399,000, so it cannot
    // outweigh one hundredth of a point.
    EXPECT_EQ(RunVerifier::archery_rank_value(1950, 150), 1950 * 399000 + (398999 - 150));
}

}  // namespace
}  // namespace zenvar
