// A practice archery match through the program's runner and an input script: the world hub,
// the archery card, the event home, the practice guide, five arrows drawn and shot by touch,
// and the result card with the match's score and the personal best. Screenshots of the aim,
// the flight and the hit marker go to the test artifacts.
#include <gtest/gtest.h>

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
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/net/http_client.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "src/app/main_scene.h"
#include "src/archery/archery_arena.h"
#include "src/archery/archery_run_manager.h"
#include "src/archery/archery_session.h"
#include "src/data/archery_rank.h"
#include "src/data/product_names.h"
#include "src/gameplay/main.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/headless_game.h"

namespace zenvar::test {
namespace {

const std::string ARTIFACTS = ZENVAR_TEST_ARTIFACTS;

// The caller picks the user directory, which keeps the position probe and the played match apart:
// they get "probe" and "user" under the same temporary directory.
engine::AppOptions headless_options(const std::string& user_dir) {
    engine::AppOptions options;
    options.headless = true;
    options.user_data_dir = user_dir;
    return options;
}

// Collects timed commands and writes them out as script text. Calls may come in any frame order,
// since the lines are sorted by frame: the test adds its screenshots after all the touches, yet
// the one for frame 225 comes out between the touches of frames 224 and 228.
class Script {
  public:
    // The lift follows two frames after the press, so a tap at 140 ends at 142 and the next
    // command for the same finger must come later.
    Script& tap(int64_t frame, engine::Vector2 at) {
        return touch(frame, "touch_down", at).touch(frame + 2, "touch_up", at);
    }
    // Coordinates lose their fraction here, so a position of 360.9 is written as 360.
    Script& touch(int64_t frame, const char* what, engine::Vector2 at) {
        return line(frame, std::string(what) + " 0 " + std::to_string(static_cast<int>(at.x)) +
                               " " + std::to_string(static_cast<int>(at.y)));
    }
    Script& screenshot(int64_t frame, const std::string& name) {
        return line(frame, "screenshot " + ARTIFACTS + "/" + name);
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
    // A multimap keeps several commands for one frame, in the order they were added; a plain map
    // would drop all but the first.
    std::multimap<int64_t, std::string> lines_;
};

constexpr int64_t HUB_FRAME = 130;
constexpr int64_t CARD_TAP = 140;
constexpr int64_t HOME_FRAME = 165;
constexpr int64_t PRACTICE_TAP = 170;
constexpr int64_t GUIDE_OK_TAP = 190;
constexpr int64_t FIRST_ARROW = 220;
// An arrow's draw takes 8 frames; its flight (520 ms) and result (850 ms) some 83 more.
constexpr int64_t FRAMES_PER_ARROW = 110;
// Frame 225, one after the slide at 224 and three before the lift at 228, so the bow is still
// drawn.
constexpr int64_t AIM_SHOT = FIRST_ARROW + 5;
// Sixteen frames after the lift, about 267 ms at 60 frames a second: roughly halfway through the
// 520 ms flight.
constexpr int64_t FLIGHT_SHOT = FIRST_ARROW + 8 + 16;
// Forty-five frames after the lift, about 750 ms: past the flight's 520 ms but well before the
// result ends at 1370 ms.
constexpr int64_t HIT_SHOT = FIRST_ARROW + 8 + 45;
// Frame 790. The fifth arrow is pressed at 660 and lifted at 668, and its result ends near 751,
// which leaves some 39 frames for the card to appear.
constexpr int64_t RESULT_FRAME = FIRST_ARROW + 5 * FRAMES_PER_ARROW + 20;

TEST(ArcheryHeadless, APracticeMatchFromTheHubToTheResultCardThroughTheScript) {
    engine::test::TempDir dir;
    const EventPracticeTaps at =
        find_event_practice_taps(headless_options(dir.file("probe")), "ARCHERY");

    Script script;
    script.screenshot(HUB_FRAME, "archery_e2e_hub.png")
        .tap(CARD_TAP, at.card)
        .screenshot(HOME_FRAME, "archery_e2e_home.png")
        .tap(PRACTICE_TAP, at.practice)
        .tap(GUIDE_OK_TAP, at.guide_ok);
    // Each arrow: press, pull 110 px down, slide right and up a little, lift.
    const engine::Vector2 press{360.0, 930.0};
    for (int64_t arrow = 0; arrow < 5; ++arrow) {
        const int64_t f = FIRST_ARROW + arrow * FRAMES_PER_ARROW;
        // The pull ends at y 1040 and the aim at y 1030, so each slide goes 10 px up and 12 px
        // further right per arrow: arrow 3 lifts at (396, 1030), 36 px right of its press.
        const engine::Vector2 aimed = press + engine::Vector2{12.0 * arrow, 100.0};
        script.touch(f, "touch_down", press)
            .touch(f + 2, "touch_move", press + engine::Vector2{0.0, 110.0})
            .touch(f + 4, "touch_move", aimed)
            .touch(f + 8, "touch_up", aimed);
    }
    script.screenshot(AIM_SHOT, "archery_e2e_aim.png")
        .screenshot(FLIGHT_SHOT, "archery_e2e_flight.png")
        .screenshot(HIT_SHOT, "archery_e2e_hit.png")
        .screenshot(RESULT_FRAME, "archery_e2e_result.png");
    const std::string script_path = dir.file("play.txt");
    // The unnamed stream closes at the end of this statement, so the script is completely written
    // before the runner starts.
    std::ofstream(script_path) << script.text();

    const std::string user_dir = dir.file("user");
    engine::AppOptions options = headless_options(user_dir);
    options.script_path = script_path;
    // Declared before the runner, so it is destroyed after it.
    engine::HttpClient http;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    Main* main = nullptr;
    std::map<int64_t, std::optional<ScreenId>> screens;
    std::map<int64_t, ArcheryArena::Phase> phases;
    std::vector<engine::Json> results;
    auto factory = headless_game_factory(http, &main);
    // Wraps the game's factory to attach the recorders as soon as the scene exists, before its
    // frames run. Ownership of the scene passes on with the return value; `main` only borrows it.
    runner.set_scene_factory([&](engine::AppContext& context) -> std::unique_ptr<engine::Node> {
        std::unique_ptr<engine::Node> scene = factory(context);
        engine::SceneTree* tree = &context.tree;
        auto* archery = static_cast<Main*>(scene.get())->session_as<ArcherySession>();
        tree->frame_started.connect([tree, &main, &screens, &phases, archery] {
            // Shifts the tree's counter to the script's numbering, so that the constants above
            // work as keys: a count of 227 is stored as 225, AIM_SHOT.
            const int64_t frame = static_cast<int64_t>(tree->frame_count()) - 2;
            screens[frame] = main->top_screen();
            // There may be no arena in a frame, and such a frame gets no phase entry.
            if (archery->arena() != nullptr) {
                phases[frame] = archery->arena()->phase();
            }
        });
        archery->run_manager()->run_finished.connect(
            [&results](const RunResult& result) { results.push_back(result.to_json()); });
        return scene;
    });
    ASSERT_EQ(runner.run(), 0) << runner.error();
    ASSERT_NE(main, nullptr);

    // A frame that was never recorded yields an empty optional, which equals no screen, so the
    // check fails instead of passing by chance.
    EXPECT_EQ(screens[HUB_FRAME], ScreenId::WorldHub);
    EXPECT_EQ(screens[HOME_FRAME], ScreenId::Home);
    EXPECT_EQ(screens[AIM_SHOT], ScreenId::Hud);
    EXPECT_EQ(phases[AIM_SHOT], ArcheryArena::Phase::AIMING);
    EXPECT_EQ(phases[FLIGHT_SHOT], ArcheryArena::Phase::ARROW_FLIGHT);
    EXPECT_EQ(phases[HIT_SHOT], ArcheryArena::Phase::SHOT_RESULT);
    EXPECT_EQ(screens[RESULT_FRAME - 1], ScreenId::GameOver);

    // Exactly one finished run is expected; the assertion also guards the access to the first
    // element.
    ASSERT_EQ(results.size(), 1u);
    const engine::Json& result = results[0];
    EXPECT_EQ(result["mode_code"], "ARCHERY");
    EXPECT_EQ(result["official"], false);
    EXPECT_EQ(result["bonus_arrow_count"], 0);
    const int64_t rank = engine::get_int(result, "rank_value");
    EXPECT_GT(rank, 0);
    ResultCardScreen* card = main->game_ui()->screen_as<ResultCardScreen>();
    // The expected text is decoded from the run's own rank value, so the check holds for whatever
    // score the five shots make.
    EXPECT_EQ(card->height_label()->text(),
              ArcheryArena::format_score(decode_archery_score_centi(rank)));
    EXPECT_NE(card->best_label()->text().find(card->height_label()->text()), std::string::npos)
        << card->best_label()->text();

    // The records file keeps the match as the archery best.
    RecordService stored(engine::Paths(user_dir, engine::Paths::default_data_dir()));
    // A separate service on the run's user directory sees only what was stored there, not the
    // state held by the game. The best is compared as the encoded rank, not as the decoded score.
    stored.start();
    EXPECT_EQ(stored.get_personal_best("ARCHERY"), rank);
}

}  // namespace
}  // namespace zenvar::test
