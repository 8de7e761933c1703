// The game server as a server: its credentials, clock, limits, port and database.
#include "server/local_game_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/io/file_io.h"
#include "engine/net/http_client.h"
#include "server/game_store.h"
#include "server/loopback_http_server.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/game_server_fixture.h"

namespace zenvar {
namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Json;
using server::LocalGameServer;
using server::LoopbackHttpServer;

// A server over its own loopback port, spoken to with plain HTTP requests.
class GameServerTest : public ::testing::Test {
  protected:
    // The client answers through a callback, so the lambda stores the reply in a local and the
    // client is polled until that local is filled. The checks are EXPECT, because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    HttpResponse send(HttpMethod method, const std::string& path, const Json& body = nullptr,
                      const std::string& token = "") {
        HttpRequest request;
        request.method = method;
        request.url = http_.base_url() + path;
        // A null body, the default, sends no content and no Content-Type; an empty JSON object is
        // not null and would be sent as "{}".
        if (!body.is_null()) {
            request.body = body.dump();
            request.headers.emplace_back("Content-Type", "application/json");
        }
        if (!token.empty()) {
            request.headers.emplace_back("Authorization", "Bearer " + token);
        }
        std::optional<HttpResponse> reply;
        const auto started =
            client_.send(std::move(request), [&](HttpResponse r) { reply = std::move(r); });
        EXPECT_TRUE(started.ok()) << started.error;
        EXPECT_TRUE(test::pump_until([&] { client_.poll(10); }, [&] { return reply.has_value(); }));
        // When no reply came, a default response is returned, so the caller's own status check
        // runs after the failure recorded above.
        return reply.value_or(HttpResponse{});
    }

    // Signs in over the same HTTP route a client uses and returns the parsed identity, from which
    // tests read accessToken, deviceSecret and profile. A test that needs several players passes a
    // different installation for each.
    Json signed_in(const std::string& installation = "device-1") {
        const HttpResponse reply = send(
            HttpMethod::Post, "/v1/auth/anonymous",
            Json{{"installationId", installation}, {"nickname", "Ann"}, {"countryCode", "JP"}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return engine::parse_json(reply.body).value_or(Json::object());
    }

    // Reads the code out of {"error": {"code": ...}}. A body that does not parse is replaced by an
    // empty object, so the comparison in the test fails instead of the parsing.
    static std::string error_code(const HttpResponse& reply) {
        const Json body = engine::parse_json(reply.body).value_or(Json::object());
        return engine::get_string(engine::get_object(body, "error"), "code");
    }

    // The order of these members matters: the game server is built on the HTTP server, so http_
    // must be constructed first, and reverse destruction takes game_ down before http_. gtest
    // builds a new fixture for each test, so no state or clock carries over from one test to the
    // next.
    LoopbackHttpServer http_{LoopbackHttpServer::Options{}};
    LocalGameServer game_{http_};
    HttpClient client_{plain_loopback()};

  private:
    // The options are passed to the client's constructor, so the permission for plain HTTP has to
    // be set here, before client_ exists.
    static engine::HttpClientOptions plain_loopback() {
        engine::HttpClientOptions options;
        options.allow_plain_http_to_loopback = true;
        return options;
    }
};

TEST_F(GameServerTest, CredentialsAreRandomAndATokenLastsAnHourUntilItIsRefreshed) {
    const Json first = signed_in("device-1");
    const Json second = signed_in("device-2");
    // At four bits a digit, 128 bits take 32 hex digits, so 32 is a floor that holds whatever the
    // length of the prefix.
    for (const Json* identity : {&first, &second}) {
        // A prefix and 128 bits in hex.
        EXPECT_GE(engine::get_string(*identity, "accessToken").size(), 32u);
        EXPECT_GE(engine::get_string(*identity, "deviceSecret").size(), 32u);
    }
    EXPECT_NE(first["accessToken"], second["accessToken"]);
    EXPECT_NE(first["deviceSecret"], second["deviceSecret"]);
    // Neither is kept in the clear.
    const std::string state = game_.state().dump();
    // Searching the whole serialized state finds a credential under any key, so the check keeps
    // working if the layout of the state changes.
    EXPECT_EQ(state.find(engine::get_string(first, "accessToken")), std::string::npos);
    EXPECT_EQ(state.find(engine::get_string(first, "deviceSecret")), std::string::npos);

    const std::string token = first["accessToken"];
    // The token must work first; otherwise the 401 below could have a cause other than its age.
    EXPECT_EQ(send(HttpMethod::Get, "/v1/home?mode=UP", nullptr, token).status, 200);
    // An hour is 3600 seconds, so 3601 lands just past it. Moving the server's clock avoids a real
    // wait.
    game_.advance_clock(3601);
    const HttpResponse expired = send(HttpMethod::Get, "/v1/home?mode=UP", nullptr, token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(error_code(expired), "unauthorized");
    // The refresh carries no bearer token, as the old one has expired by now; the installation and
    // its device secret stand in for it.
    const HttpResponse renewed =
        send(HttpMethod::Post, "/v1/auth/refresh",
             Json{{"installationId", "device-1"}, {"deviceSecret", first["deviceSecret"]}});
    ASSERT_EQ(renewed.status, 200);
    const Json identity = engine::parse_json(renewed.body).value_or(Json::object());
    // The clock is still 3601 seconds ahead here, so the new token's life has to be counted from
    // the refresh and not from the first sign-in.
    EXPECT_EQ(send(HttpMethod::Get, "/v1/home?mode=UP", nullptr,
                   engine::get_string(identity, "accessToken"))
                  .status,
              200);
    // The installation is a known one and just the secret is wrong, so knowing an installation's
    // id is not enough to get a token.
    EXPECT_EQ(send(HttpMethod::Post, "/v1/auth/refresh",
                   Json{{"installationId", "device-1"}, {"deviceSecret", "secret-1"}})
                  .status,
              401);
}

TEST_F(GameServerTest, RunsAreIssuedWithRandomSeedsAndTheUnreleasedSprintIsRefused) {
    const std::string token = signed_in()["accessToken"];
    const auto issue = [&](const char* mode) {
        return send(HttpMethod::Post, "/v1/runs",
                    Json{{"modeCode", mode}, {"rankedAttemptMethod", "AUTO"}}, token);
    };
    // The same player asks twice for the same mode, so a seed derived from the player or the mode
    // alone would come out equal and fail.
    const Json a = engine::parse_json(issue("UP").body).value_or(Json::object());
    const Json b = engine::parse_json(issue("UP").body).value_or(Json::object());
    EXPECT_NE(a["seed"], b["seed"]);
    EXPECT_GT(engine::get_int(a, "seed"), 0);
    // Integers below 2^52 are exact in a double, so a JSON reader that holds numbers as doubles
    // still gets the very same seed.
    EXPECT_LT(engine::get_int(a, "seed"), int64_t{1} << 52);
    EXPECT_GE(engine::get_string(a, "runId").size(), 32u);
    // Before its submission a run has no verdict to show.
    const HttpResponse status = send(
        HttpMethod::Get, "/v1/runs/" + engine::get_string(a, "runId") + "/status", nullptr, token);
    EXPECT_EQ(status.status, 409);
    EXPECT_EQ(error_code(status), "run_not_submitted");
    // The refusal comes when the run is asked for. The verifier's tests have the same event
    // refused again at submission, as event_unreleased.
    const HttpResponse sprint = issue("SPRINT");
    EXPECT_EQ(sprint.status, 400);
    EXPECT_EQ(error_code(sprint), "mode_unreleased");
}

// A player is registered in the country the client sends, the region of its platform locale;
// without two letters there, in the documented default.
TEST_F(GameServerTest, APlayerIsRegisteredInTheCountryItsClientSends) {
    // The country is a Json and not a string so that the table can also hold a number, and null
    // for a field that is left out.
    struct Case {
        const char* name;
        Json country;
        const char* registered;
    };
    // Two letters are accepted in either case and stored in upper case, so "br" becomes "BR".
    // Nothing is cut out of a longer text: "fr-CA" becomes neither "FR" nor "CA" but falls back to
    // "KR", as does the number 49. A bad country does not fail the sign-in, which answers 200 in
    // these cases too.
    const Case cases[] = {
        {"upper case", "DE", "DE"}, {"lower case", "br", "BR"},  {"absent", nullptr, "KR"},
        {"empty", "", "KR"},        {"a name", "Korea", "KR"},   {"digits", "12", "KR"},
        {"a number", 49, "KR"},     {"a locale", "fr-CA", "KR"},
    };
    int installation = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new installation id for each case makes each sign-in register its own player, so no
        // country from an earlier case can show through.
        Json body = {{"installationId", "device-" + std::to_string(++installation)},
                     {"nickname", "Ann"}};
        if (!c.country.is_null()) {
            body["countryCode"] = c.country;
        }
        const HttpResponse reply = send(HttpMethod::Post, "/v1/auth/anonymous", body);
        ASSERT_EQ(reply.status, 200) << reply.body;
        const Json identity = engine::parse_json(reply.body).value_or(Json::object());
        EXPECT_EQ(identity["profile"]["countryCode"], c.registered);
        // The profile is fetched in a second request to show that the country was stored, not just
        // echoed in the sign-in reply.
        const HttpResponse profile =
            send(HttpMethod::Get, "/v1/profile", nullptr, identity["accessToken"]);
        EXPECT_EQ(engine::parse_json(profile.body).value_or(Json::object())["countryCode"],
                  c.registered);
    }
}

TEST_F(GameServerTest, TheDateFollowsTheClockUnlessATestFixesIt) {
    // A new player each time: a day later the first one's token has long expired.
    int players = 0;
    // Signs in a new player on each call and reads attendance.serverDate from the live-ops answer,
    // so the date is the one a client would see.
    const auto server_date = [&] {
        const std::string token = signed_in("device-" + std::to_string(++players))["accessToken"];
        const Json ops =
            engine::parse_json(send(HttpMethod::Get, "/v1/live-ops", nullptr, token).body)
                .value_or(Json::object());
        return engine::get_string(engine::get_object(ops, "attendance"), "serverDate");
    };
    const std::string today = server_date();
    // Ten characters is the length of YYYY-MM-DD. In that form text order is date order,
    // "2026-12-31" before "2027-01-01", which the string comparison below relies on.
    ASSERT_EQ(today.size(), 10u);
    game_.advance_clock(24 * 3600);
    EXPECT_GT(server_date(), today);
    // The clock is a day ahead at this point; the fixed date has to win over it.
    game_.set_server_date("2027-01-04");
    EXPECT_EQ(server_date(), "2027-01-04");
}

TEST_F(GameServerTest, AnswersKeepTheDocumentedShape) {
    const std::string token = signed_in()["accessToken"];
    const Json home =
        engine::parse_json(send(HttpMethod::Get, "/v1/home?mode=UP", nullptr, token).body)
            .value_or(Json::object());
    // The check is for presence alone: a key whose value is null passes, while a key left out
    // fails.
    for (const char* key :
         {"minimumBuild", "minimumAndroidBuild", "minimumIosBuild", "updatedAt"}) {
        EXPECT_TRUE(home["operations"].contains(key)) << key;
    }
    const Json ops = engine::parse_json(send(HttpMethod::Get, "/v1/live-ops", nullptr, token).body)
                         .value_or(Json::object());
    const Json& days = ops["attendance"]["days"];
    // This has to stop the test when the list is empty, because back() on an empty array is
    // undefined.
    ASSERT_FALSE(days.empty());
    // The last day is left out of the loop because it is the one that carries a decoration.
    // Writing i + 1 < size() avoids size() - 1, which would wrap around for an unsigned zero.
    for (size_t i = 0; i + 1 < days.size(); ++i) {
        EXPECT_TRUE(days[i]["profileDecoration"].is_null()) << i;
    }
    EXPECT_FALSE(days.back()["profileDecoration"].is_null());
}

TEST_F(GameServerTest, OversizedRequestsAreRefusedWithTheErrorShape) {
    const std::string token = signed_in()["accessToken"];
    // The message alone is 5,242,880 bytes, so the size of the whole request is what gets refused,
    // with a code of its own. The two reports below are far smaller and reach the checks on their
    // content.
    const HttpResponse huge = send(HttpMethod::Post, "/v1/support/reports",
                                   Json{{"message", std::string(5 * 1024 * 1024, 'a')}}, token);
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(error_code(huge), "payload_too_large");
    const HttpResponse long_message = send(HttpMethod::Post, "/v1/support/reports",
                                           Json{{"message", std::string(1001, 'a')}}, token);
    EXPECT_EQ(long_message.status, 400);
    EXPECT_EQ(error_code(long_message), "support_message_too_long");
    // The message is short here, so the 100,000 characters of diagnostics are what make the report
    // too large. The status is 413 as for the huge request, and just the code tells the two apart.
    const HttpResponse large_report = send(
        HttpMethod::Post, "/v1/support/reports",
        Json{{"message", "help"}, {"diagnostics", {{"log", std::string(100000, 'x')}}}}, token);
    EXPECT_EQ(large_report.status, 413);
    EXPECT_EQ(error_code(large_report), "support_report_too_large");
    // None of the three refused reports may leave a trace in the state.
    EXPECT_TRUE(game_.state()["supportReports"].empty());
}

TEST(LoopbackHttpServer, ASecondServerOnATakenPortSaysSoInsteadOfSharingIt) {
    LoopbackHttpServer first{LoopbackHttpServer::Options{}};
    ASSERT_TRUE(first.ok()) << first.start_error();
    LoopbackHttpServer::Options same;
    // The first server's actual port is asked for, and that server stays alive to the end of the
    // test, so the port is surely taken when the second one starts.
    same.port = first.port();
    LoopbackHttpServer second{same};
    EXPECT_FALSE(second.ok());
    // The message has to name both the port and the cause, so that whoever starts a second server
    // can tell what to stop.
    EXPECT_NE(second.start_error().find(std::to_string(first.port())), std::string::npos);
    EXPECT_NE(second.start_error().find("another server"), std::string::npos);
}

TEST_F(GameServerTest, ReadsLeaveTheDatabaseAsItWasAndAChangeReachesItBeforeItsReply) {
    engine::test::TempDir dir;
    const std::string path = dir.file("state.db");
    // The database is attached before the sign-in, so the account created next is written to it.
    ASSERT_TRUE(game_.use_database(path).ok);
    const std::string token = signed_in()["accessToken"];
    // In write-ahead mode SQLite appends commits to the "-wal" file, so comparing its bytes before
    // and after the reads reveals a write. The copy is taken after the sign-in, whose own write
    // must not count.
    const std::string log = engine::read_file(path + "-wal").bytes;
    for (const char* read : {"/v1/home?mode=UP", "/v1/profile", "/v1/ranked-access?mode=UP",
                             "/v1/rankings/world?mode=UP", "/v1/shop?mode=UP"}) {
        EXPECT_EQ(send(HttpMethod::Get, read, nullptr, token).status, 200) << read;
    }
    EXPECT_EQ(engine::read_file(path + "-wal").bytes, log) << "a read wrote to the database";

    const HttpResponse renamed = send(HttpMethod::Put, "/v1/profile/ranked",
                                      Json{{"nickname", "Bo"}, {"countryCode", "KR"}}, token);
    ASSERT_EQ(renamed.status, 200) << renamed.body;
    // A second store opens the same file while the game server still has it open, so it sees what
    // was committed by the time the reply arrived and not what the server merely holds in memory.
    server::GameStore stored;
    ASSERT_TRUE(stored.open(path).ok);
    const Json accounts = stored.load_document()["accounts"];
    ASSERT_EQ(accounts.size(), 1u);
    // There was one sign-in, so the first entry is that player, and the test does not need to know
    // the user id.
    EXPECT_EQ(accounts.begin()->at("nickname"), "Bo");
}

// An earlier server's JSON state, with a crash's leftover beside it.
class GameServerImport : public ::testing::Test {
  protected:
    // Builds the state with a real server that has no database and writes it out as JSON. That
    // server is gone when SetUp returns, so a test meets nothing but the file. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        LoopbackHttpServer http{LoopbackHttpServer::Options{}};
        LocalGameServer game(http);
        ASSERT_TRUE(
            game.seed_world(std::string(ZENVAR_SOURCE_DIR) + "/data/cosmetic_catalog.json").ok);
        game.add_crowd(3);
        game.set_ranked_attempts(5);
        good = game.state();
        ASSERT_TRUE(engine::atomic_write(json_path, good.dump(), 0600).ok);
    }

    // The directory must stay declared before the two paths, since members are initialised in
    // declaration order and both paths call dir.file().
    engine::test::TempDir dir;
    const std::string json_path = dir.file("state.json");
    const std::string db_path = dir.file("state.db");
    Json good;
};

TEST_F(GameServerImport, ImportsTheJsonStateOnceAndKeepsTheFileBeside) {
    const std::string leftover = json_path + ".tmp-0123456789ab";
    ASSERT_TRUE(engine::atomic_write(leftover, "half a state").ok);
    {
        // The inner scope ends the first server, and with it its hold on the database, before the
        // second server opens the same file.
        LoopbackHttpServer http{LoopbackHttpServer::Options{}};
        LocalGameServer game(http);
        ASSERT_TRUE(game.use_database(db_path).ok);
        ASSERT_TRUE(game.import_state_file(json_path).ok);
        EXPECT_FALSE(std::filesystem::exists(leftover)) << "a crash's leftover is removed";
        EXPECT_EQ(game.state()["accounts"], good["accounts"]);
        EXPECT_EQ(game.ranked_attempts_left("crowd-1"), 5);
        // The file says 5 and the database now says 7, which lets the check at the end tell which
        // of them the second server used.
        game.set_ranked_attempts(7);
    }
    EXPECT_FALSE(std::filesystem::exists(json_path));
    ASSERT_TRUE(std::filesystem::exists(json_path + ".imported"));

    // The kept file put back by hand is not imported again over what changed since.
    std::filesystem::copy_file(json_path + ".imported", json_path);
    LoopbackHttpServer http{LoopbackHttpServer::Options{}};
    LocalGameServer game(http);
    ASSERT_TRUE(game.use_database(db_path).ok);
    // The call reports success although it takes nothing from the file: a database that has had
    // its import is not an error.
    ASSERT_TRUE(game.import_state_file(json_path).ok);
    EXPECT_EQ(game.ranked_attempts_left("crowd-1"), 7);
    EXPECT_EQ(game.state()["accounts"].size(), good["accounts"].size());
}

TEST_F(GameServerImport, ADamagedJsonStateIsRefusedAndLeftAlone) {
    // The lambda changes a copy of the good state, so each damaged text has one defect and the
    // cases do not add up.
    const auto damaged = [&](const std::function<void(Json&)>& harm) {
        Json state = good;
        harm(state);
        return state.dump();
    };
    // The first four texts are valid JSON with one value of the wrong kind or range: an account
    // that is a number, a best value that is text, a negative serial, a run that is text. The last
    // does not parse at all.
    const std::string cases[] = {
        damaged([](Json& s) { s["accounts"]["user-1"] = 5; }),
        damaged([](Json& s) {
            s["accounts"]["user-1"] = {{"userId", "user-1"},
                                       {"bests", {{"UP", {{"value", "high"}}}}}};
        }),
        damaged([](Json& s) { s["serial"] = -5; }),
        damaged([](Json& s) {
            s["runs"] = {{"run-1", "x"}};
        }),
        "{ not json",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        ASSERT_TRUE(engine::atomic_write(json_path, text).ok);
        // The database is removed between cases so that each import starts without one; remove()
        // does no harm on the first pass, when there is no file yet.
        std::filesystem::remove(db_path);
        LoopbackHttpServer http{LoopbackHttpServer::Options{}};
        LocalGameServer game(http);
        ASSERT_TRUE(game.use_database(db_path).ok);
        const LocalGameServer::LoadResult loaded = game.import_state_file(json_path);
        EXPECT_FALSE(loaded.ok);
        EXPECT_NE(loaded.error.find(json_path), std::string::npos) << loaded.error;
        EXPECT_EQ(engine::read_file(json_path).bytes, text) << "the file is left as it was";
        // A file with one bad entry is refused as a whole: the crowd's sound accounts are not
        // taken over either.
        EXPECT_TRUE(game.state()["accounts"].empty());
    }
}

TEST(GameServerDatabase, IsPrivateAndADamagedOneIsRefusedAndLeftAlone) {
    engine::test::TempDir dir;
    const std::string path = dir.file("state.db");
    {
        LoopbackHttpServer http{LoopbackHttpServer::Options{}};
        LocalGameServer game(http);
        ASSERT_TRUE(game.use_database(path).ok);
        game.set_ranked_attempts(5);
        // The files are checked while the server is still open, because SQLite normally deletes
        // "-wal" and "-shm" when the last connection closes.
        for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
            // The mask 0777 drops the file type bits from st_mode and leaves the permissions; 0600
            // is read and write for the owner and nothing for others.
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        }
    }
    const std::string sound = engine::read_file(path).bytes;
    // The overwriting below starts at offset 4096, so a shorter file would put that iterator past
    // the end.
    ASSERT_GT(sound.size(), 4096u);
    std::string torn = sound;
    // Every page after the first overwritten: the header still says SQLite.
    std::fill(torn.begin() + 4096, torn.end(), '\x5a');
    // The first text has no SQLite header at all, while the second has a sound first page, so a
    // check of the header alone would let it through.
    const std::string cases[] = {"not a database at all, just text", torn};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 16));
        const std::string damaged = dir.file("damaged.db");
        ASSERT_TRUE(engine::atomic_write(damaged, bytes, 0600).ok);
        LoopbackHttpServer http{LoopbackHttpServer::Options{}};
        LocalGameServer game(http);
        const LocalGameServer::LoadResult used = game.use_database(damaged);
        EXPECT_FALSE(used.ok);
        EXPECT_NE(used.error.find(damaged), std::string::npos) << used.error;
        // A change made after the refusal must not reach the refused file, which the byte
        // comparison below would show.
        game.set_ranked_attempts(9);
        EXPECT_EQ(engine::read_file(damaged).bytes, bytes) << "the file is left as it was";
        EXPECT_FALSE(std::filesystem::exists(damaged + "-wal"));
    }
}

}  // namespace
}  // namespace zenvar
