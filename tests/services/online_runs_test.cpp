/*
 * Drives the run side of OnlineService frame by frame against a scripted game server: issuing an
 * official run, submitting its result and asking for the verdict. Two JSON files in the user
 * folder are the state most tests turn on, one for runs waiting to be submitted and one for runs
 * waiting for verification. A retry pass reads a queue, sends its requests and writes back what is
 * still open, and a submission pass can hand a run on to the verification queue. Tests either
 * plant those files directly or fill them through the service, then compare results, requests,
 * logs and files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/records/json.h"
#include "src/services/online_service.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::Json;
using test::GameServerFixture;
using test::OnlineHarness;

// The mode is DODGE, while a freshly started service has UP active, so a result or queue entry
// showing DODGE must have taken it from the submission itself.
Json submission(const std::string& run_id) {
    return Json{{"runId", run_id},
                {"modeCode", "DODGE"},
                {"courseId", "c-1"},
                {"seed", 42},
                {"heightM", 1234},
                {"durationMs", 5000},
                {"clientBuild", "0.2.0"},
                {"physicsProfile", "dodge-v1"},
                {"telemetry", {{"version", 1}, {"checkpoints", Json::array()}}}};
}

// The flag is true for the exact text VERIFIED alone; "VERIFYING", "ISSUED" or a lower-case
// "verifying" give false.
Json verdict(const std::string& status) {
    return Json{{"status", status}, {"verified", status == "VERIFIED"}};
}

class OnlineRunsTest : public ::testing::Test {
  protected:
    // The identity route has to stand before a test makes its first call, because the service
    // registers on demand ahead of that call. Starting by itself sends nothing, which is why a run
    // refused locally can leave the request count at 0.
    void SetUp() override {
        h.route_identity();
        online = &h.start();
    }
    // Reads the file on disk and not the service's view, so it shows what was really persisted, in
    // file order. Text that does not parse yields an empty vector, just as an empty list does; a
    // test that must tell the two apart compares the raw text with "[]".
    std::vector<std::string> queued_ids(std::string_view file) {
        std::vector<std::string> ids;
        for (const Json& entry : engine::parse_json(h.read_text(file)).value_or(Json::array())) {
            ids.push_back(engine::get_string(entry, "runId"));
        }
        return ids;
    }

    OnlineHarness h;
    // Points at the service started by SetUp. After a restart a test has to use the reference the
    // harness returns, or point this at it.
    OnlineService* online = nullptr;
};

TEST_F(OnlineRunsTest, IssuesARunWithTheEventsBodyAndRetriesATemporaryFailureOnce) {
    online->set_active_mode("ARCHERY");
    // The first send loses its connection and the second gets the grant, so one call to
    // request_official_run must produce two requests.
    h.server.route_sequence(
        "POST", "/v1/runs",
        {GameServerFixture::close_without_reply(),
         GameServerFixture::json_value(200, {{"runId", "run-9"}, {"seed", 7}})});
    const Response grant = h.run(online->runs().request_official_run("ad-1", "COIN", "", "COIN"));
    EXPECT_TRUE(grant.ok);
    EXPECT_EQ(engine::get_string(grant.data, "runId"), "run-9");
    const auto sent = h.requests_to("POST", "/v1/runs");
    ASSERT_EQ(sent.size(), 2u);
    // The retry repeats the body byte for byte, clientRequestId included, so both sends stand for
    // the same attempt.
    EXPECT_EQ(sent[0].body, sent[1].body);
    const std::string request_id = engine::get_string(sent[0].body_json(), "clientRequestId");
    EXPECT_TRUE(std::regex_match(request_id, std::regex("[0-9a-f]{32}")));
    // Compared as text, so field order counts too. The empty third argument leaves no field
    // behind, and the physics profile follows from the active mode ARCHERY.
    EXPECT_EQ(
        sent[1].body,
        R"({"modeCode":"ARCHERY","clientBuild":"0.2.0","physicsProfile":"archery-v2",)"
        R"("rankedAttemptMethod":"COIN","adRewardSessionId":"ad-1","quickStartMethod":"COIN",)"
        R"("clientRequestId":")" +
            request_id + R"("})");

    // A new request is a new attempt with an id of its own.
    ASSERT_TRUE(h.run(online->runs().request_official_run()).ok);
    // Three requests in total mean that this second call was answered on its first send.
    const auto again = h.requests_to("POST", "/v1/runs");
    ASSERT_EQ(again.size(), 3u);
    EXPECT_NE(again[2].body_json()["clientRequestId"], request_id);
}

TEST_F(OnlineRunsTest, WaitsAtLeastTheRetryDelayBeforeTheSecondIssue) {
    h.server.route("POST", "/v1/runs", GameServerFixture::error(503, "busy"));
    // Taken before the task is spawned, so the span also covers the registration and the first
    // send. That is why the check below is a lower bound and not an exact delay.
    const double before = h.tree->elapsed_seconds();
    std::optional<Response> reply;
    h.tree->spawn(engine::task_from(
        [&]() -> engine::Task<void> { reply = co_await online->runs().request_official_run(); }));
    // Pumping stops in the frame where the second request is seen, and the clock is read right
    // then. Waiting for the reply first would add its travel time and could hide a delay that is
    // too short.
    ASSERT_TRUE(test::pump_until([&] { h.frame(); },
                                 [&] { return h.requests_to("POST", "/v1/runs").size() == 2; }));
    EXPECT_GE(h.tree->elapsed_seconds() - before, RunsClient::OFFICIAL_RUN_RETRY_DELAY_S);
    ASSERT_TRUE(test::pump_until([&] { h.frame(); }, [&] { return reply.has_value(); }));
    // The second 503 ends the call: its error reaches the caller and no third request follows.
    EXPECT_EQ(reply->error, "busy");
    EXPECT_EQ(h.requests_to("POST", "/v1/runs").size(), 2u);
}

// A 409 is an answer and not an outage, so it goes to the caller after a single send, unlike the
// dropped connection and the 503 above. The same request also shows the defaults of a call without
// arguments: mode UP, method AUTO, quick start NONE, and no ad session fields at all rather than
// empty ones.
TEST_F(OnlineRunsTest, ARefusedIssueIsNotRetried) {
    h.server.route("POST", "/v1/runs", GameServerFixture::error(409, "ranked_attempts_exhausted"));
    const Response reply = h.run(online->runs().request_official_run());
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.error, "ranked_attempts_exhausted");
    const auto issued = h.requests_to("POST", "/v1/runs");
    ASSERT_EQ(issued.size(), 1u);
    const Json body = issued[0].body_json();
    EXPECT_EQ(body["modeCode"], "UP");
    EXPECT_EQ(body["physicsProfile"], "balance-v2");
    EXPECT_EQ(body["rankedAttemptMethod"], "AUTO");
    EXPECT_EQ(body["quickStartMethod"], "NONE");
    EXPECT_FALSE(body.contains("adRewardSessionId"));
    EXPECT_FALSE(body.contains("quickStartAdSessionId"));
}

// Each apply changes the switches it names and leaves the others as they were, so the steps build
// on each other. For ads, a required update outranks maintenance, and maintenance outranks the ads
// switch.
TEST_F(OnlineRunsTest, RuntimeSwitchesCloseRunsAndAdsInTheirOrder) {
    online->runtime_controls().apply({{"officialRunsEnabled", false}});
    const Response paused = h.run(online->runs().request_official_run());
    EXPECT_EQ(paused.status, 503);
    EXPECT_EQ(paused.error, "official_runs_paused");
    EXPECT_FALSE(paused.has_data());
    // Not even the registration went out: the switch is checked before any traffic.
    EXPECT_EQ(h.server.request_count(), 0u);
    EXPECT_EQ(online->get_runtime_operation_error("ads"), "");
    EXPECT_EQ(online->runs().can_start_official_run().error, "official_runs_paused");
    // The check made in advance carries the same error as the refused request but status 0, where
    // the request itself reports 503.
    EXPECT_EQ(online->runs().can_start_official_run().status, 0);

    // Both switches are on now and the update wins. Turning it off in the next step uncovers
    // maintenance, which was still set underneath.
    online->runtime_controls().apply({{"maintenanceMode", true}, {"updateRequired", true}});
    EXPECT_EQ(online->get_runtime_operation_error("ads"), "client_update_required");
    online->runtime_controls().apply({{"updateRequired", false}, {"adsEnabled", false}});
    EXPECT_EQ(online->get_runtime_operation_error("ads"), "maintenance_mode");
    online->runtime_controls().apply({{"maintenanceMode", false}, {"officialRunsEnabled", true}});
    // Ads were switched off two steps earlier and stay off, while runs may start again: the two
    // switches do not affect each other.
    EXPECT_EQ(online->get_runtime_operation_error("ads"), "ads_paused");
    EXPECT_TRUE(online->runs().can_start_official_run().ok);
    // A payload that is not an object is ignored and resets nothing, so ads remain paused.
    online->runtime_controls().apply(Json::array({1}));
    EXPECT_EQ(online->get_runtime_operation_error("ads"), "ads_paused");
}

TEST_F(OnlineRunsTest, SubmitsTheRunWithoutItsIdAndRefusesAnEmptyId) {
    h.server.route("POST", "/v1/runs/{id}/submit",
                   GameServerFixture::json_value(200, verdict("VERIFIED")));
    const Response reply = h.run(online->runs().submit_official_run(submission("r-1")));
    EXPECT_TRUE(reply.ok);
    const auto sent = h.requests_to("POST", "/v1/runs/r-1/submit");
    ASSERT_EQ(sent.size(), 1u);
    // The id travels in the path, so the body must equal the submission with runId taken out and
    // everything else untouched.
    Json expected = submission("r-1");
    expected.erase("runId");
    EXPECT_EQ(sent[0].body_json(), expected);

    // All three calls put the id into a path, and each turns down an empty one locally with status
    // 0. The request count below confirms that nothing was sent for them.
    for (Response missing : {h.run(online->runs().submit_official_run(submission(""))),
                             h.run(online->runs().fetch_official_run_status("")),
                             h.run(online->runs().fetch_run_competition(""))}) {
        EXPECT_EQ(missing.status, 0);
        EXPECT_EQ(missing.error, "missing_run_id");
    }
    EXPECT_EQ(h.server.request_count(), 2u);  // the registration and the one submission
}

// Queueing the same id twice leaves one entry, and an empty id is not queued. Of the three
// submissions one remains, and of the four verifications v-1 and v-2 remain.
TEST_F(OnlineRunsTest, QueuesKeepOneEntryPerRunAndSurviveARestart) {
    online->queue_official_submission(submission("r-1"));
    online->queue_official_submission(submission("r-1"));
    online->queue_official_submission(submission(""));
    online->queue_official_verification("v-1", "UP");
    online->queue_official_verification("v-1", "UP");
    online->queue_official_verification("", "UP");
    online->queue_official_verification("v-2", "SKI_JUMP");
    EXPECT_EQ(online->get_pending_submission_count(), 1u);
    EXPECT_EQ(online->get_pending_verification_count(), 2u);

    OnlineService& again = h.restart();
    EXPECT_EQ(again.get_pending_submission_count(), 1u);
    const Json stored =
        engine::parse_json(h.read_text(OnlineService::PENDING_OFFICIAL_RUNS_FILE)).value_or(Json());
    ASSERT_TRUE(stored.is_array() && stored.size() == 1u) << stored;
    // The whole payload is stored, not just the id, because a later pass has to send it again.
    EXPECT_EQ(stored[0], submission("r-1"));
    again.clear_pending_official_verification("v-1");
    // Clearing an empty id matches nothing, so v-2 is still there afterwards.
    again.clear_pending_official_verification("");
    EXPECT_EQ(queued_ids(OnlineService::PENDING_VERIFICATIONS_FILE),
              std::vector<std::string>{"v-2"});
}

// The service is already running when the files are damaged, so the damage is met on a later read.
// Counting reports 0 and the first write moves on with a fresh list, but the old text has to
// survive beside it under the .corrupt name.
TEST_F(OnlineRunsTest, ACorruptQueueReadsEmptyAndIsKeptAsideBeforeTheNextWrite) {
    const std::string unterminated = R"([{"runId":"lost-1","modeCode":"UP"},{"runId":)";
    const std::string not_a_list = R"({"runId":"lost-2"})";
    h.write_text(OnlineService::PENDING_OFFICIAL_RUNS_FILE, unterminated);
    h.write_text(OnlineService::PENDING_VERIFICATIONS_FILE, not_a_list);
    EXPECT_EQ(online->get_pending_submission_count(), 0u);
    EXPECT_EQ(online->get_pending_verification_count(), 0u);

    online->queue_official_submission(submission("r-1"));
    // The second write finds a good file and must add to it. Setting the file aside again would
    // replace the kept text with the list holding r-1.
    online->queue_official_submission(submission("r-2"));
    h.run(online->runs().retry_pending_official_verifications());  // its end writes the file
    EXPECT_EQ(queued_ids(OnlineService::PENDING_OFFICIAL_RUNS_FILE),
              (std::vector<std::string>{"r-1", "r-2"}));
    // Raw text is compared because queued_ids would also give an empty vector for a file that is
    // still damaged.
    EXPECT_EQ(h.read_text(OnlineService::PENDING_VERIFICATIONS_FILE), "[]");

    struct Case {
        std::string_view file;
        // Refers to the strings declared at the top of the test, which outlive the loop.
        const std::string& original;
    };
    for (const Case& c : {Case{OnlineService::PENDING_OFFICIAL_RUNS_FILE, unterminated},
                          Case{OnlineService::PENDING_VERIFICATIONS_FILE, not_a_list}}) {
        const std::string aside = std::string(c.file) + ".corrupt";
        EXPECT_EQ(h.read_text(aside), c.original) << c.file;
        EXPECT_TRUE(h.logged("kept the unreadable queue file as " + h.user_file(aside)));
    }
    // One line per damaged file gives two. The write for r-2 and the reads before it must not add
    // more.
    size_t set_aside_lines = 0;
    for (const std::string& line : h.logs) {
        set_aside_lines += line.find("kept the unreadable queue file") != std::string::npos;
    }
    EXPECT_EQ(set_aside_lines, 2u);
}

// Damage found at start is told at once, one line per file, and loses no run: an unreadable
// file is kept aside whole, a list with entries that are no runs keeps its runs.
TEST_F(OnlineRunsTest, AQueueDamagedBeforeTheStartIsToldAndKeptAsideAtTheStart) {
    const std::string good = engine::dump_json(submission("r-1"));
    // Both queues get the same text, as an entry with a usable runId counts in either. In the last
    // row the number 5, the object without an id and the one with an empty id drop out, which
    // leaves 1. The NUL row passes its length of 4 because a plain literal would end at the first
    // NUL and become just "[".
    const struct {
        const char* name;
        std::string text;
        size_t runs_left;
    } cases[] = {
        {"cut off", R"([{"runId":"lost-1","modeCode":"UP"},{"runId":)", 0},
        {"not a list", R"({"runId":"lost-2"})", 0},
        {"NULs", std::string("[\0\0]", 4), 0},
        {"entries that are no runs", "[" + good + R"(, 5, {"modeCode":"UP"}, {"runId":""}])", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The service has to be down while the files are written, so that the next start is what
        // finds the damage.
        h.stop();
        for (const std::string_view file : {OnlineService::PENDING_OFFICIAL_RUNS_FILE,
                                            OnlineService::PENDING_VERIFICATIONS_FILE}) {
            h.write_text(file, c.text);
            // A copy left by the previous row would otherwise be there already. Removing a file
            // that does not exist is no error, which covers the first row.
            std::filesystem::remove(h.user_file(std::string(file) + ".corrupt"));
        }
        // Cleared before the start, so the count of one line below belongs to this row alone.
        h.logs.clear();
        OnlineService& again = h.start();
        EXPECT_EQ(again.get_pending_submission_count(), c.runs_left);
        EXPECT_EQ(again.get_pending_verification_count(), c.runs_left);
        for (const std::string_view file : {OnlineService::PENDING_OFFICIAL_RUNS_FILE,
                                            OnlineService::PENDING_VERIFICATIONS_FILE}) {
            // The copy holds the complete original text even when part of the list was usable, so
            // the dropped entries can still be looked up.
            EXPECT_EQ(h.read_text(std::string(file) + ".corrupt"), c.text) << file;
            EXPECT_EQ(h.logs_naming("queue file " + h.user_file(file)), 1u) << file;
        }
    }
}

TEST_F(OnlineRunsTest, AQueueThatCannotBeWrittenIsLoggedAndLeftAsItWas) {
    // A directory in the place of the queue file makes the write fail without depending on file
    // permissions.
    ASSERT_TRUE(engine::make_dirs(h.user_file(OnlineService::PENDING_VERIFICATIONS_FILE)).ok);
    online->queue_official_verification("v-1", "UP");
    EXPECT_TRUE(h.logged("OnlineService could not persist pending official verifications."));
    // The count follows what is stored: an entry that could not be written is not reported as
    // pending.
    EXPECT_EQ(online->get_pending_verification_count(), 0u);
}

// A run leaves the queue when the submit reply or the status asked for afterwards shows that the
// server has it. An error on submit alone does not decide this: "decided" gets 409 and is settled
// by its status VERIFIED, while "refused" gets 422, its status is still ISSUED, and it stays.
TEST_F(OnlineRunsTest, ASubmissionPassSettlesOnlyRunsTheServerHasTaken) {
    h.write_text(
        OnlineService::PENDING_OFFICIAL_RUNS_FILE,
        engine::dump_json(Json::array({submission("accepted"), 17, submission("decided"),
                                       submission("unreachable"), submission("refused")})));
    h.server.route("POST", "/v1/runs/accepted/submit",
                   GameServerFixture::json_value(200, verdict("verifying")));
    h.server.route("POST", "/v1/runs/decided/submit",
                   GameServerFixture::error(409, "run_already_submitted"));
    h.server.route("GET", "/v1/runs/decided/status",
                   GameServerFixture::json_value(200, verdict("VERIFIED")));
    h.server.route("POST", "/v1/runs/unreachable/submit", GameServerFixture::close_without_reply());
    h.server.route("GET", "/v1/runs/unreachable/status", GameServerFixture::error(502, "down"));
    h.server.route("POST", "/v1/runs/refused/submit", GameServerFixture::error(422, "bad_run"));
    h.server.route("GET", "/v1/runs/refused/status",
                   GameServerFixture::json_value(200, verdict("ISSUED")));

    const auto results = h.run(online->runs().retry_pending_official_submissions());
    // The bare 17 is skipped without a result, so five entries give four results, in queue order.
    ASSERT_EQ(results.size(), 4u);
    struct Want {
        const char* run_id;
        bool still_pending;
        int status;
    };
    // The status column tells which reply is handed back. A run settled by the status lookup
    // reports that lookup, 200 for "decided". A run that stays reports its submit failure: 0 for
    // the dropped connection and not the 502 of the lookup, and 422 for "refused".
    const Want wants[] = {{"accepted", false, 200},
                          {"decided", false, 200},
                          {"unreachable", true, 0},
                          {"refused", true, 422}};
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].run_id, wants[i].run_id);
        EXPECT_EQ(results[i].mode_code, "DODGE");
        EXPECT_EQ(results[i].still_pending, wants[i].still_pending) << wants[i].run_id;
        EXPECT_EQ(results[i].response.status, wants[i].status) << wants[i].run_id;
    }
    EXPECT_EQ(engine::get_string(results[1].response.data, "status"), "VERIFIED");
    EXPECT_EQ(queued_ids(OnlineService::PENDING_OFFICIAL_RUNS_FILE),
              (std::vector<std::string>{"unreachable", "refused"}));
    // "accepted" was answered with "verifying" in lower case and still moves on to verification,
    // so the case of the status does not matter. "decided" already has its final verdict and is
    // not queued again.
    EXPECT_EQ(queued_ids(OnlineService::PENDING_VERIFICATIONS_FILE),
              std::vector<std::string>{"accepted"});
}

// A 2xx that is no run verdict (a proxy's page, an empty body, a shape the game does not know)
// never takes a run out of either queue: the run stays for the next pass.
TEST_F(OnlineRunsTest, OnlyARunVerdictTakesARunOutOfTheQueues) {
    struct Case {
        const char* name;
        GameServerFixture::Reply reply;
    };
    // The array row holds a proper verdict one level too deep, and the PENDING row has the right
    // shape with a status the game does not know. Neither may count.
    const Case cases[] = {
        {"html page", GameServerFixture::not_json(200)},
        {"empty 204", GameServerFixture::empty(204)},
        {"empty object", GameServerFixture::ok_json("{}")},
        {"array", GameServerFixture::ok_json(R"([{"status":"VERIFIED"}])")},
        {"unknown status", GameServerFixture::json_value(200, verdict("PENDING"))},
        {"status not text", GameServerFixture::ok_json(R"({"status":7})")},
    };
    for (const Case& c : cases) {
        h.write_text(OnlineService::PENDING_OFFICIAL_RUNS_FILE,
                     engine::dump_json(Json::array({submission("r-1")})));
        h.write_text(OnlineService::PENDING_VERIFICATIONS_FILE,
                     R"([{"runId":"v-1","modeCode":"UP"}])");
        OnlineService& again = h.restart();
        online = &again;
        // Submit and status lookup give the same reply, so neither of the two can settle the run.
        h.server.route("POST", "/v1/runs/r-1/submit", c.reply);
        h.server.route("GET", "/v1/runs/r-1/status", c.reply);
        h.server.route("GET", "/v1/runs/v-1/status", c.reply);

        const auto submitted = h.run(again.runs().retry_pending_official_submissions());
        ASSERT_EQ(submitted.size(), 1u) << c.name;
        EXPECT_TRUE(submitted[0].still_pending) << c.name;
        // A 2xx without a verdict is treated like an outage, although the HTTP status alone would
        // say success.
        EXPECT_TRUE(submitted[0].response.is_temporary_failure()) << c.name;
        EXPECT_EQ(queued_ids(OnlineService::PENDING_OFFICIAL_RUNS_FILE),
                  std::vector<std::string>{"r-1"})
            << c.name;

        h.run(again.runs().retry_pending_official_verifications());
        EXPECT_EQ(queued_ids(OnlineService::PENDING_VERIFICATIONS_FILE),
                  std::vector<std::string>{"v-1"})
            << c.name;
    }
}

// The submit fails with 500, yet the status shows that the server took the run. It must change
// queues: leaving it would submit it again, and dropping it would lose track of the verdict.
TEST_F(OnlineRunsTest, AStatusShowingVerificationTakesTheRunIntoThePendingVerifications) {
    online->queue_official_submission(submission("r-1"));
    h.server.route("POST", "/v1/runs/r-1/submit", GameServerFixture::error(500, "oops"));
    h.server.route("GET", "/v1/runs/r-1/status",
                   GameServerFixture::json_value(200, verdict("VERIFYING")));
    const auto results = h.run(online->runs().retry_pending_official_submissions());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].still_pending);
    EXPECT_TRUE(results[0].response.ok);
    EXPECT_EQ(online->get_pending_submission_count(), 0u);
    const Json verifications =
        engine::parse_json(h.read_text(OnlineService::PENDING_VERIFICATIONS_FILE)).value();
    // The status reply carries no mode, so DODGE comes from the queued submission. The rest of the
    // payload is not copied over.
    EXPECT_EQ(verifications, Json::array({{{"runId", "r-1"}, {"modeCode", "DODGE"}}}));
}

// Both passes are held in the middle while the queues change under them. A pass that wrote back
// the list it started with would lose "new" and "v-new" and bring "v-cleared" back, so results
// have to be applied to the queue as it stands at the end.
TEST_F(OnlineRunsTest, EntriesQueuedOrClearedDuringAPassKeepTheirState) {
    online->queue_official_submission(submission("old"));
    online->queue_official_verification("v-old", "UP");
    online->queue_official_verification("v-cleared", "UP");
    h.server.route(
        "POST", "/v1/runs/old/submit",
        GameServerFixture::hold(GameServerFixture::json_value(200, verdict("VERIFIED"))));
    h.server.route(
        "GET", "/v1/runs/{id}/status",
        GameServerFixture::hold(GameServerFixture::json_value(200, verdict("VERIFYING"))));
    std::optional<std::vector<SubmissionRetryResult>> submissions;
    std::optional<std::vector<VerificationRetryResult>> verifications;
    h.tree->spawn(engine::task_from([&]() -> engine::Task<void> {
        submissions = co_await online->runs().retry_pending_official_submissions();
    }));
    h.tree->spawn(engine::task_from([&]() -> engine::Task<void> {
        verifications = co_await online->runs().retry_pending_official_verifications();
    }));
    // The registration is among the three requests, and the run replies are held, so the changes
    // below happen while the passes are still waiting.
    ASSERT_TRUE(
        test::pump_until([&] { h.frame(); }, [&] { return h.server.request_count() >= 3; }));
    online->queue_official_submission(submission("new"));
    online->queue_official_verification("v-new", "UP");
    online->clear_pending_official_verification("v-cleared");
    h.server.release_held();
    ASSERT_TRUE(test::pump_until([&] { h.frame(); }, [&] { return submissions && verifications; }));
    EXPECT_EQ(queued_ids(OnlineService::PENDING_OFFICIAL_RUNS_FILE),
              std::vector<std::string>{"new"});
    // VERIFYING is no final answer, so v-old stays. The same reply must not restore v-cleared,
    // which was removed in the meantime.
    EXPECT_EQ(queued_ids(OnlineService::PENDING_VERIFICATIONS_FILE),
              (std::vector<std::string>{"v-old", "v-new"}));
}

// The number and the object without an id give no result and are gone from the file afterwards.
// "rejected" is final, also in lower case, so r-2 leaves, while r-1 is still being verified and
// stays.
TEST_F(OnlineRunsTest, AVerificationPassDropsMalformedEntriesAndKeepsUndecidedRuns) {
    h.write_text(OnlineService::PENDING_VERIFICATIONS_FILE,
                 R"([5,{"modeCode":"UP"},{"runId":"r-1"},{"runId":"r-2","modeCode":"SPRINT"}])");
    h.server.route("GET", "/v1/runs/r-1/status",
                   GameServerFixture::json_value(200, verdict("VERIFYING")));
    h.server.route("GET", "/v1/runs/r-2/status",
                   GameServerFixture::json_value(200, verdict("rejected")));
    const auto results = h.run(online->runs().retry_pending_official_verifications());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].run_id, "r-1");
    // The entry has no mode and is reported as UP. That fallback is not written into the file, as
    // the comparison at the end shows.
    EXPECT_EQ(results[0].mode_code, "UP");
    EXPECT_EQ(results[1].mode_code, "SPRINT");
    EXPECT_EQ(h.read_text(OnlineService::PENDING_VERIFICATIONS_FILE), R"([{"runId":"r-1"}])");
}

// An unknown code such as LAUNCH changes neither the mode nor the home state. A real change of
// mode empties the home state, since it belonged to the event before.
TEST_F(OnlineRunsTest, TakesOnlyTheFiveEventsAsTheActiveMode) {
    online->set_last_home_state({{"modeCode", "UP"}});
    online->set_active_mode("LAUNCH");
    EXPECT_EQ(online->active_mode_code(), "UP");
    EXPECT_FALSE(online->last_home_state().empty());
    online->set_active_mode("SKI_JUMP");
    EXPECT_EQ(online->active_mode_code(), "SKI_JUMP");
    EXPECT_TRUE(online->last_home_state().empty());
    EXPECT_EQ(RunsClient::physics_profile_for("SKI_JUMP"), "ski-jump-v4");
}

}  // namespace
}  // namespace zenvar
