// A practice ski jump through the whole game, headless, by an input script: the hub's SKI JUMP
// card, the event home, practice, a match whose three taps are timed from the rules and land
// a telemark, and the result card with the distance and the personal best. Every phase is
// saved as a screenshot, in English and in Korean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/net/http_client.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "src/app/main_scene.h"
#include "src/data/product_names.h"
#include "src/gameplay/main.h"
#include "src/services/localization_service.h"
#include "src/ski_jump/ski_jump_arena.h"
#include "src/ski_jump/ski_jump_rules.h"
#include "src/ski_jump/ski_jump_session.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/ui_format.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar::test {
namespace {

namespace rules = ski_jump;

const std::string ARTIFACTS = ZENVAR_TEST_ARTIFACTS;
// The round clock's step for each frame. A tap can only fall on a frame, so it misses its moment
// by up to half of this, about 8.3 ms.
constexpr double FRAME_S = 1.0 / 60.0;

// Frame numbers of the menu route, in the order they happen: open the card, take the home picture,
// press practice, accept the guide. The probe and the real match share them, which makes a frame
// time measured in one hold for the other.
constexpr int64_t CARD_TAP = 140;
constexpr int64_t HOME_SHOT = 165;
constexpr int64_t PRACTICE_TAP = 170;
constexpr int64_t GUIDE_OK_TAP = 190;
constexpr int64_t PROBE_END = 260;

// Each run is given its own user directory, so no saved best distance carries over from one to the
// next.
engine::AppOptions headless_options(const std::string& user_dir) {
    engine::AppOptions options;
    options.headless = true;
    options.user_data_dir = user_dir;
    return options;
}

// The game as the program builds it, in the given language.
engine::AppRunner::SceneFactory game_factory(engine::HttpClient& http, Main** main_out,
                                             std::string language) {
    // The client and the output pointer are captured by reference or address and have to outlive
    // the factory. The language is copied.
    return [&http, main_out, language](engine::AppContext& context) {
        // The services come first because the language is set on one of them, and it is set before
        // the scene is built so that the screens start in it.
        add_global_services(context, http);
        context.tree.service<LocalizationService>()->set_language(language);
        // The plain pointer is taken before ownership moves to the caller, and it is good only
        // while the runner keeps the scene.
        std::unique_ptr<Main> main = make_main_scene(context);
        *main_out = main.get();
        return std::unique_ptr<engine::Node>(std::move(main));
    };
}

// Points on the screen found from the real layout, so the scripts hold no hand-written button
// positions.
struct TapTargets {
    engine::Vector2 ski_jump_card;
    engine::Vector2 practice;
    engine::Vector2 practice_guide_ok;
};

// The layout is brought up to date before the rectangle is read, as a screen just opened may not
// have been placed yet.
engine::Vector2 centre_of(GameUI* ui, const engine::Control* control) {
    ui->update_layout();
    return control->global_rect().get_center();
}

// Runs the program for one frame, then opens the screens by emitting their signals instead of
// touching them, and measures each button once its screen is up. The points are returned by value
// because the runner and its scene end with this function. They are measured in English and used
// for both languages.
TapTargets find_tap_targets(const std::string& user_dir) {
    engine::HttpClient http;
    engine::AppOptions options = headless_options(user_dir);
    options.frames = 1;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    Main* main = nullptr;
    runner.set_scene_factory(game_factory(http, &main, "en"));
    EXPECT_EQ(runner.run(), 0);
    GameUI* ui = main->game_ui();
    TapTargets t;
    t.ski_jump_card = centre_of(ui, ui->screen_as<WorldHubScreen>()->card("SKI_JUMP"));
    ui->mode_selected.emit("SKI_JUMP");
    EventHomeScreen* home = ui->screen_as<EventHomeScreen>();
    t.practice = centre_of(ui, home->practice_button());
    home->practice_button()->pressed.emit();
    t.practice_guide_ok = centre_of(ui, home->practice_guide_dialog()->ok_button());
    return t;
}

// Builds the input script the runner reads, one command a line with its frame number first. The
// calls return the script itself so that they can be chained.
class Script {
  public:
    // A tap at frame 140 gives touch_down at 140 and touch_up at 142, so its named frame is that
    // of the press.
    Script& tap(int64_t frame, engine::Vector2 at) {
        return press(frame, at).release(frame + 2, at);
    }
    Script& press(int64_t frame, engine::Vector2 at) {
        return line(frame, "touch_down 0 " + xy(at));
    }
    Script& release(int64_t frame, engine::Vector2 at) {
        return line(frame, "touch_up 0 " + xy(at));
    }
    Script& screenshot(int64_t frame, const std::string& name) {
        return line(frame, "screenshot " + ARTIFACTS + "/" + name + ".png");
    }
    Script& line(int64_t frame, const std::string& command) {
        lines_.emplace(frame, std::to_string(frame) + " " + command);
        return *this;
    }
    std::string text() const {
        std::ostringstream out;
        for (const auto& [frame, l] : lines_) {
            out << l << "\n";
        }
        return out.str();
    }

  private:
    static std::string xy(engine::Vector2 p) {
        // The cast drops the fraction, so 360.7 is written as 360; this is harmless for points at
        // the centre of a button.
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    // Sorted by frame, so commands may be added in any order and still come out in time order.
    // Those of the same frame keep the order in which they were added.
    std::multimap<int64_t, std::string> lines_;
};

// What one scripted run saw.
struct Played {
    int code = -1;
    Main* main = nullptr;
    std::unique_ptr<engine::AppRunner> runner;
    // The round-clock time, in seconds, a touch in each frame is taken at.
    std::map<int64_t, double> touch_time_s;
    std::vector<engine::Json> results;
    std::vector<std::string> errors;
};

// Runs the game once with the script and gathers what it saw. The record is on the heap because
// the callbacks below hold its address, which has to stay the same when the record is returned.
std::unique_ptr<Played> play(const std::string& user_dir, const std::string& language,
                             const Script& script, engine::HttpClient& http) {
    auto played = std::make_unique<Played>();
    engine::test::TempDir dir;
    const std::string script_path = dir.file("play.txt");
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the runner opens it.
    std::ofstream(script_path) << script.text();
    engine::AppOptions options = headless_options(user_dir);
    options.script_path = script_path;
    played->runner = std::make_unique<engine::AppRunner>(options, PRODUCT_NAMES);
    Played* p = played.get();
    // Only errors are collected. The sink is removed after the run because it points into this
    // record and the logger outlives it.
    engine::Logger::instance().set_sink([p](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) {
            p->errors.emplace_back(m);
        }
    });
    auto factory = game_factory(http, &played->main, language);
    played->runner->set_scene_factory([p, factory](engine::AppContext& context) {
        std::unique_ptr<engine::Node> scene = factory(context);
        engine::SceneTree* tree = &context.tree;
        // Shared, because the callbacks go on using these after the factory has returned. -1 means
        // the match has not begun.
        auto origin_us = std::make_shared<int64_t>(-1);
        auto connected = std::make_shared<bool>(false);
        // After the frame's input, before its physics step: where a touch now would fall. The
        // session builds its arena at start-up, so it is reached from the first frame on.
        tree->frame_started.connect([tree, origin_us, connected, p] {
            auto* session = p->main->session_as<SkiJumpSession>();
            // The signal comes in each frame, so the flag keeps the arena and session from being
            // connected more than once.
            if (!*connected) {
                *connected = true;
                session->arena()->phase_changed.connect(
                    [tree, origin_us](const std::string& phase) {
                        // The round clock's zero is the first entry into SPEED; later entries do
                        // not move it.
                        if (phase == "SPEED" && *origin_us < 0) {
                            *origin_us = tree->clock().monotonic_us();
                        }
                    });
                session->run_finished.connect(
                    [p](const RunResult& r) { p->results.push_back(r.to_json()); });
            }
            // Times are noted only while the match is running, so the first key in the map is the
            // first frame in which a touch counts for the jump.
            if (*origin_us >= 0 && session->arena()->active()) {
                const double precise = (tree->clock().monotonic_us() - *origin_us) / 1.0e6;
                // The frame count is one ahead of the script's numbering at this point, hence the
                // minus one. The larger of the two times is kept, so a touch is never placed
                // before the round clock's current step.
                p->touch_time_s[static_cast<int64_t>(tree->frame_count()) - 1] =
                    std::max(precise, session->arena()->round().elapsed_s);
            }
        });
        return scene;
    });
    played->code = played->runner->run();
    engine::Logger::instance().set_sink({});
    return played;
}

// The frame whose touch falls nearest a round-clock moment, from a frame seen in the probe:
// the round clock moves a sixtieth of a second a frame.
int64_t frame_at(int64_t moment_ms, int64_t ref_frame, double ref_s) {
    return ref_frame + std::llround((moment_ms / 1000.0 - ref_s) / FRAME_S);
}

// The way back from a frame to its time: frame 212 in the same example gives 325 ms. It tells what
// a tap on a whole frame really scores, as opposed to the moment aimed at.
int64_t ms_at(int64_t frame, int64_t ref_frame, double ref_s) {
    return rules::to_ms(ref_s + (frame - ref_frame) * FRAME_S);
}

class SkiJumpMatchHeadlessTest : public ::testing::TestWithParam<const char*> {};

// Plays twice. A short probe follows the menus and records when touches fall on the round clock;
// from that the tap frames are worked out, and the second run plays the match with them.
TEST_P(SkiJumpMatchHeadlessTest, FromTheHubToTheResultCardLandingATelemark) {
    const std::string language = GetParam();
    const std::string shot = "ski_jump_e2e_" + language + "_";
    engine::test::TempDir dir;
    const TapTargets at = find_tap_targets(dir.file("probe"));
    // A point in the open field, used for the taps during the match.
    const engine::Vector2 field{360.0, 760.0};

    Script route;
    route.tap(CARD_TAP, at.ski_jump_card)
        .tap(PRACTICE_TAP, at.practice)
        .tap(GUIDE_OK_TAP, at.practice_guide_ok)
        .line(PROBE_END, "quit");
    engine::HttpClient http;
    const std::unique_ptr<Played> probe = play(dir.file("probe_run"), language, route, http);
    ASSERT_EQ(probe->code, 0);
    ASSERT_FALSE(probe->touch_time_s.empty()) << "the match began";
    // The map is in frame order, so this is ten frames after the match began. Any recorded frame
    // would serve as a reference, since the clock moves evenly from there.
    const int64_t ref_frame = probe->touch_time_s.begin()->first + 10;
    ASSERT_TRUE(probe->touch_time_s.count(ref_frame));
    const double ref_s = probe->touch_time_s.at(ref_frame);

    // The three taps, each on the frame nearest its perfect moment.
    const int64_t speed_frame = frame_at(rules::SPEED_PERFECT_MS, ref_frame, ref_s);
    const rules::TimingLock speed = rules::speed_lock(ms_at(speed_frame, ref_frame, ref_s));
    const double run_in = rules::run_in_duration_s(speed.quality);
    const int64_t takeoff_frame =
        frame_at(rules::perfect_takeoff_ms(speed.timestamp_ms, run_in), ref_frame, ref_s);
    const rules::TimingLock takeoff = rules::takeoff_lock(ms_at(takeoff_frame, ref_frame, ref_s),
                                                          speed.timestamp_ms, run_in, false);
    const double flight = rules::flight_duration_s(speed.quality, takeoff.quality);
    const int64_t landing_frame =
        frame_at(rules::perfect_landing_ms(takeoff.timestamp_ms, flight), ref_frame, ref_s);
    // The flight starts 500 ms after the take-off, which is 30 frames. A 10.7 s flight then takes
    // about 642 more, and two are added for the rounding.
    const int64_t flight_frame = takeoff_frame + 30;
    const int64_t match_end = flight_frame + static_cast<int64_t>(flight * 60.0) + 2;

    Script script;
    // Pictures are set a few frames before the tap that ends their stage. The landing is written
    // as a press and a release because it is the release that has to fall on the planned frame; a
    // plain tap there would release two frames, or 33 ms, late and miss the telemark.
    script.screenshot(130, shot + "1_hub")
        .tap(CARD_TAP, at.ski_jump_card)
        .screenshot(HOME_SHOT, shot + "2_home")
        .tap(PRACTICE_TAP, at.practice)
        .tap(GUIDE_OK_TAP, at.practice_guide_ok)
        .screenshot(speed_frame - 6, shot + "3_speed")
        .tap(speed_frame, field)
        .screenshot(takeoff_frame - 3, shot + "4_run_in")
        .tap(takeoff_frame, field)
        .screenshot(flight_frame + 200, shot + "5_balance")
        .screenshot(landing_frame - 20, shot + "6_landing_approach")
        .press(landing_frame - 2, field)
        .release(landing_frame, field)
        .screenshot(landing_frame + 20, shot + "7_landing")
        .screenshot(match_end + 40, shot + "8_result_card");
    const std::unique_ptr<Played> match = play(dir.file("user"), language, script, http);
    ASSERT_EQ(match->code, 0) << match->runner->error();
    // The message is evaluated only when the check fails, which is when the list has a first
    // element to show.
    EXPECT_TRUE(match->errors.empty()) << match->errors.front();
    EXPECT_EQ(match->runner->screenshots_written().size(), 8u);

    // One finished run has to be reported exactly once, and the index below depends on it.
    ASSERT_EQ(match->results.size(), 1u);
    const engine::Json& result = match->results[0];
    EXPECT_EQ(result["mode_code"], "SKI_JUMP");
    EXPECT_EQ(result["seed"], 271828) << "practice takes the fixed course";
    EXPECT_EQ(result["landing_quality"], "TELEMARK");
    // Half a frame is 8.3 ms, so 9 is the most a correctly planned tap can be off in whole
    // milliseconds.
    EXPECT_LE(std::abs(result["speed_offset_ms"].get<int64_t>()), 9);
    EXPECT_LE(std::abs(result["takeoff_offset_ms"].get<int64_t>()), 9);
    EXPECT_LE(std::abs(result["landing_offset_ms"].get<int64_t>()), 9);
    EXPECT_FALSE(result["official"].get<bool>());
    // The user directory is new, so there is no earlier best and the first distance is a record.
    // For the same reason the result and the best label below show the same number.
    EXPECT_TRUE(result["is_new_record"].get<bool>());
    const int64_t distance = result["distance_cm"].get<int64_t>();
    // More than 140 m, out of a greatest possible 15260 cm, so three well-timed taps are rewarded
    // with a long jump.
    EXPECT_GT(distance, 14000);

    Main* main = match->main;
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    ResultCardScreen* card = main->game_ui()->screen_as<ResultCardScreen>();
    const std::string shown = format_ski_jump_distance(distance);
    EXPECT_NE(card->height_label()->text().find(shown), std::string::npos)
        << card->height_label()->text();
    EXPECT_NE(card->best_label()->text().find(shown), std::string::npos)
        << card->best_label()->text();
    // The session has to have ended too, as the card could be showing while the run was still
    // open.
    EXPECT_EQ(main->session_as<SkiJumpSession>()->state(), RunState::GAME_OVER);
}

// The language is used as the test's suffix, and it also goes into the picture names, so the two
// runs do not overwrite each other's files.
INSTANTIATE_TEST_SUITE_P(Languages, SkiJumpMatchHeadlessTest, ::testing::Values("en", "ko"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zenvar::test
