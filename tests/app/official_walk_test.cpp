// The official road through the program itself. A scripted walk against the game server
// program: hub, the event home with the server's king, the ranked profile, an official climb,
// a fall, "verifying" and then the verdict with the world rank, in English and Japanese. And a
// program killed while its submission is on the way, or at any write after its run ended: the
// next start over the same user data sends the run (again) and it is settled.
//
// The program runs with --wait-network, so every reply lands on the frame after its request
// and the script's frames mean the same screens on every machine.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/records/json.h"
#include "engine/ui/accept_dialog.h"
#include "server/game_store.h"
#include "src/services/online_service.h"
#include "src/services/record_service.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/headless_game.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar {
namespace {

using engine::Json;
using std::chrono::seconds;

constexpr const char* ARTIFACTS = ZENVAR_TEST_ARTIFACTS;

// The frames of the walk. The splash is over by the hub frame; every reply lands one frame
// after its request, so the gaps only leave room for the screens' own animations.
// The server's urgent announcement greets a new player; its OK closes it once the splash is
// over.
constexpr int64_t NOTICE_TAP = 200;
constexpr int64_t HUB_FRAME = 205;
constexpr int64_t CARD_TAP = 210;
constexpr int64_t HOME_FRAME = 260;
constexpr int64_t OFFICIAL_TAP = 270;
constexpr int64_t FORM_FRAME = 320;
constexpr int64_t SAVE_TAP = 330;
constexpr int64_t QUICK_START_FRAME = 380;
constexpr int64_t GROUND_TAP = 390;
constexpr int64_t CLIMB_FRAME = 440;
// Holding left drives the climber off its platforms; it has fallen well before the release.
constexpr int64_t HOLD_LEFT_DOWN = 460;
constexpr int64_t HOLD_LEFT_UP = 960;
// The server decides after three polls, three seconds apart: nine seconds of "verifying".
constexpr int VERIFY_POLLS = 3;
constexpr int64_t VERIFYING_FRAME = 1000;
constexpr int64_t VERDICT_FRAME = 1700;

// Where the walk taps, measured on the same screens of a game in this process.
struct WalkTaps {
    engine::Vector2 notice_ok, card, official, save, ground;
};

std::string xy(engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OfficialWalkTest : public test::OnlineFlowTest {
  protected:
    // The program beside this test is built with it: a production build talks only to its
    // HTTPS production server (the transport's tests cover that refusal), never to this one.
    void SetUp() override {
        if (!ENGINE_TEST_BUILD) {
            GTEST_SKIP() << "a production build of the program speaks only to its production "
                            "server; the walk needs a test build";
        }
        test::OnlineFlowTest::SetUp();
    }

    // Plays the road up to the quick start in this process and notes each control's centre.
    WalkTaps measure_taps() {
        start_game();
        GameUI* ui = main->game_ui();
        WalkTaps taps;
        EXPECT_TRUE(run_until([&] { return home_requests().size() == 4; }));
        auto* news = ui->screen_as<LiveOpsScreen>();
        EXPECT_TRUE(run_until([&] { return news->urgent_notice()->is_open(); }));
        taps.notice_ok = test::control_centre(ui, news->urgent_notice()->ok_button());
        news->urgent_notice()->confirm();
        taps.card = test::control_centre(ui, ui->screen_as<WorldHubScreen>()->card("UP"));
        ui->mode_selected.emit("UP");
        EXPECT_TRUE(run_until([&] { return !home_screen().last_home_state().is_null(); }));
        taps.official = test::control_centre(ui, home_screen().climb_button());
        home_screen().climb_button()->pressed.emit();
        auto* form = ui->screen_as<RankedProfileScreen>();
        EXPECT_TRUE(run_until([&] { return form->is_visible(); }));
        taps.save = test::control_centre(ui, form->save_button());
        form->save_button()->pressed.emit();
        auto* quick = ui->screen_as<QuickStartScreen>();
        EXPECT_TRUE(run_until([&] { return quick->is_visible(); }));
        taps.ground = test::control_centre(ui, quick->zero_button());
        return taps;
    }

    // The walk's script: every tap of the road, the fall, and a screenshot of each stage under
    // `prefix` in the artefacts folder (none when `prefix` is empty).
    static std::string walk_script(const WalkTaps& at, const std::string& prefix) {
        std::ostringstream script;
        const auto tap = [&](int64_t frame, engine::Vector2 p) {
            script << frame << " touch_down 0 " << xy(p) << "\n"
                   << frame + 2 << " touch_up 0 " << xy(p) << "\n";
        };
        const auto shot = [&](int64_t frame, const std::string& stage) {
            if (!prefix.empty()) {
                script << frame << " screenshot " << ARTIFACTS << "/" << prefix << stage
                       << ".png\n";
            }
        };
        tap(NOTICE_TAP, at.notice_ok);
        shot(HUB_FRAME, "hub");
        tap(CARD_TAP, at.card);
        shot(HOME_FRAME, "home");
        tap(OFFICIAL_TAP, at.official);
        shot(FORM_FRAME, "profile_form");
        tap(SAVE_TAP, at.save);
        shot(QUICK_START_FRAME, "quick_start");
        tap(GROUND_TAP, at.ground);
        shot(CLIMB_FRAME, "climb");
        script << HOLD_LEFT_DOWN << " touch_down 1 40 1200\n"
               << HOLD_LEFT_UP << " touch_up 1 40 1200\n";
        shot(VERIFYING_FRAME, "verifying");
        shot(VERDICT_FRAME, "verified");
        script << VERDICT_FRAME + 1 << " quit\n";
        return script.str();
    }

    // The program's settings: the given server, and the country a newcomer is given.
    std::string settings_file(const std::string& base_url) const {
        const Json overrides{{"online/server_base_url", base_url},
                             {"online/development_country_code", "KR"}};
        return dir.write("settings.json", overrides.dump());
    }

    std::vector<std::string> game_args(const std::string& settings,
                                       const std::string& user_data) const {
        return {ZENVAR_GAME_PROGRAM, "--headless", "--wait-network", "--settings", settings,
                "--user-data",       user_data};
    }

    engine::test::TempDir dir;
};

// The files renamed into one folder (each the end of an atomic write), in their order, as the
// system reports them.
class FolderRenames {
  public:
    explicit FolderRenames(const std::string& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) {
            inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
        }
    }
    ~FolderRenames() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FolderRenames(const FolderRenames&) = delete;
    FolderRenames& operator=(const FolderRenames&) = delete;

    // The name of the next file renamed into the folder; empty when none came within `limit`.
    std::string next(std::chrono::milliseconds limit) {
        if (names_.empty()) {
            pollfd ready{fd_, POLLIN, 0};
            if (fd_ < 0 || poll(&ready, 1, static_cast<int>(limit.count())) <= 0) {
                return "";
            }
            read_events();
        }
        if (names_.empty()) {
            return "";
        }
        std::string name = std::move(names_.front());
        names_.pop_front();
        return name;
    }

  private:
    void read_events() {
        alignas(inotify_event) char buffer[4096];
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) {
                names_.emplace_back(event->name);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }

    int fd_;
    std::deque<std::string> names_;
};

// The run the server holds for the only player who is not one of its synthetic ones.
Json player_run(const Json& state) {
    for (const auto& [id, run] : state["runs"].items()) {
        if (engine::get_string(run, "owner").rfind("user-", 0) == 0) {
            return run;
        }
    }
    return nullptr;
}

class OfficialWalkInLanguage : public OfficialWalkTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(OfficialWalkInLanguage, FromTheHubToTheVerifiedRank) {
    const WalkTaps taps = measure_taps();
    const std::string language = GetParam();

    const std::string state_path = dir.file("server-state.db");
    test::ChildProcess server(
        {ZENVAR_SERVER_PROGRAM, "--port", "0", "--database", state_path, "--data",
         ZENVAR_SOURCE_DIR, "--verify-polls", std::to_string(VERIFY_POLLS)},
        dir.file("server.log"));
    ASSERT_TRUE(server.started());
    std::string base_url;
    ASSERT_TRUE(test::wait_for(
        [&] {
            const std::string log = server.log();
            const size_t at = log.find("serving http://");
            if (at == std::string::npos || log.find(' ', at + 8) == std::string::npos) {
                return false;
            }
            const size_t begin = at + 8;
            base_url = log.substr(begin, log.find_first_of(" \n", begin) - begin);
            return true;
        },
        seconds(10)))
        << server.log();

    const std::string prefix = "official_walk_" + language + "_";
    const std::string script = dir.write("walk.txt", walk_script(taps, prefix));
    std::vector<std::string> args = game_args(settings_file(base_url), dir.file("user"));
    args.insert(args.end(), {"--script", script});
    const std::string locale = language == "ja" ? "ja_JP.UTF-8" : "en_US.UTF-8";
    test::ChildProcess game(args, dir.file("game.log"),
                            {"LANG=" + locale, "LC_ALL=" + locale, "LANGUAGE=" + language});
    ASSERT_EQ(game.wait_exit(seconds(120)), 0) << game.log();
    server.stop();

    server::GameStore stored;
    ASSERT_TRUE(stored.open(state_path).ok);
    const Json run = player_run(stored.load_document());
    ASSERT_TRUE(run.is_object()) << "no official run reached the server";
    EXPECT_EQ(engine::get_string(run["verdict"], "status"), "VERIFIED");
    EXPECT_GT(engine::get_int(run["verdict"], "worldRank"), 0);
    EXPECT_GT(engine::get_int(run["submitted"], "heightM"), 0);
    for (const char* stage :
         {"hub", "home", "profile_form", "quick_start", "climb", "verifying", "verified"}) {
        EXPECT_TRUE(std::filesystem::exists(std::string(ARTIFACTS) + "/" + prefix + stage + ".png"))
            << stage;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OfficialWalkInLanguage, ::testing::Values("en", "ja"));

TEST_F(OfficialWalkTest, AProgramKilledBeforeItsSubmissionIsAnsweredSendsTheRunAtItsNextStart) {
    const WalkTaps taps = measure_taps();
    game.set_polls_until_verified(0);
    game.hold_submission_replies(true);
    const std::string settings = settings_file(server.base_url());
    const std::string user_data = dir.file("user");

    std::vector<std::string> first_args = game_args(settings, user_data);
    first_args.insert(first_args.end(), {"--script", dir.write("walk.txt", walk_script(taps, ""))});
    test::ChildProcess first(first_args, dir.file("first.log"));
    std::string run_id;
    ASSERT_TRUE(test::wait_for(
        [&] {
            for (const auto& request : server.requests()) {
                if (request.method == "POST" && request.path.ends_with("/submit")) {
                    run_id = request.params.at("id");
                    return true;
                }
            }
            return false;
        },
        seconds(60)))
        << first.log();
    // The server has taken the run; its answer never reaches the program.
    first.kill_now();
    const std::string queue =
        user_data + "/" + std::string(OnlineService::PENDING_OFFICIAL_RUNS_FILE);
    EXPECT_NE(read_file(queue).find(run_id), std::string::npos)
        << "the run was not kept on the device before it was sent";
    game.hold_submission_replies(false);
    server.release_held();

    std::vector<std::string> second_args = game_args(settings, user_data);
    second_args.insert(second_args.end(), {"--frames", "300"});
    test::ChildProcess second(second_args, dir.file("second.log"));
    ASSERT_EQ(second.wait_exit(seconds(60)), 0) << second.log();

    // The second start sent the run again, learnt that the server already has it, and asked
    // for its verdict; nothing is left waiting on the device.
    EXPECT_EQ(server.requests_to("POST", "/v1/runs/" + run_id + "/submit").size(), 2u);
    EXPECT_FALSE(server.requests_to("GET", "/v1/runs/" + run_id + "/status").empty());
    EXPECT_EQ(read_file(queue).find(run_id), std::string::npos) << read_file(queue);
}

// The instants after an official run ends at which a program is killed: as each of the files
// it writes from then on is in place, from the first one of the finished run (its pending
// submission or its records, whichever comes first) on, up to the run's verdict.
constexpr int KILL_POINTS = 6;

TEST_F(OfficialWalkTest, AProgramKilledAnywhereAfterItsRunEndsSendsTheRunAtItsNextStart) {
    const WalkTaps taps = measure_taps();
    game.set_polls_until_verified(0);
    const std::string settings = settings_file(server.base_url());
    const std::string script = dir.write("walk.txt", walk_script(taps, ""));
    const std::string queue_name(OnlineService::PENDING_OFFICIAL_RUNS_FILE);
    const std::string records_name(RecordService::RECORDS_FILE);
    // The runs of the earlier kills.
    std::set<std::string> sent;

    for (int point = 1; point <= KILL_POINTS; ++point) {
        const std::string at = std::to_string(point);
        SCOPED_TRACE("killed as write " + at + " of the finished run is in place");
        // A new device each time: a new account, a new run.
        const std::string user_data = dir.file("user-" + at);
        const int64_t issued = game.runs_issued();
        std::vector<std::string> first_args = game_args(settings, user_data);
        first_args.insert(first_args.end(), {"--script", script});
        test::ChildProcess first(first_args, dir.file("first-" + at + ".log"));
        ASSERT_TRUE(test::wait_for([&] { return game.runs_issued() > issued; }, seconds(60)))
            << first.log();
        FolderRenames renames(user_data);
        int written = 0;
        while (written < point && !first.has_ended()) {
            const std::string name = renames.next(std::chrono::milliseconds(100));
            if (written > 0 || name == queue_name || name == records_name) {
                written += name.empty() ? 0 : 1;
            }
        }
        first.kill_now();

        std::vector<std::string> second_args = game_args(settings, user_data);
        second_args.insert(second_args.end(), {"--frames", "300"});
        test::ChildProcess second(second_args, dir.file("second-" + at + ".log"));
        ASSERT_EQ(second.wait_exit(seconds(60)), 0) << second.log();

        const Json runs = game.state()["runs"];
        ASSERT_EQ(runs.size(), static_cast<size_t>(game.runs_issued()));
        for (const auto& [run_id, run] : runs.items()) {
            if (sent.insert(run_id).second) {
                EXPECT_FALSE(run["submitted"].is_null()) << "run " << run_id << " was never sent";
            }
        }
        EXPECT_EQ(read_file(user_data + "/" + queue_name).find("runId"), std::string::npos)
            << read_file(user_data + "/" + queue_name);
    }
}

}  // namespace
}  // namespace zenvar
