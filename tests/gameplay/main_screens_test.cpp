// The main controller's resting screens, event switching and the result card's buttons.
#include "tests/gameplay/main_test_support.h"

#include "engine/ui/control.h"
#include "src/input/mobile_input.h"
#include "src/services/online_service.h"
#include "src/tower/tower_generator.h"

namespace zenvar::test {
namespace {

// Every test starts in the world hub with one frame already run. The helpers judge a screen by its
// visible backdrop and by what a run has left behind.
class MainScreensTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        start_game();
        // Tests that count home refreshes take their first reading after this frame, so one
        // belonging to the start is not counted.
        frame();
    }

    OnlineService* online() const { return tree.service<OnlineService>(); }
    // The name of the backdrop the controller reports as shown, or an empty string when it reports
    // none.
    std::string backdrop() const {
        const engine::CanvasItem* shown = main->visible_backdrop();
        return shown != nullptr ? shown->name() : "";
    }
    // Counts on the layer itself instead of asking the controller, so a second backdrop left
    // visible under the right one is noticed. Children that are no canvas items count as nothing.
    int visible_backdrops() const {
        int count = 0;
        for (const auto& child : main->get_node(Main::BACKGROUND_LAYER_NODE)->children()) {
            auto* item = dynamic_cast<engine::CanvasItem*>(child.get());
            count += item != nullptr && item->is_visible() ? 1 : 0;
        }
        return count;
    }
    // A resting screen has nothing of a run left on it.
    void expect_at_rest() const {
        EXPECT_FALSE(climb()->is_playing());
        // Not playing would also be true of a finished run, so the result state is ruled out
        // separately.
        EXPECT_NE(climb()->state(), RunState::GAME_OVER);
        EXPECT_TRUE(climb()->tower()->platforms().empty());
        EXPECT_FALSE(climb()->player()->is_visible());
        EXPECT_FALSE(main->mobile_input()->enabled());
        // A climb moves the camera upwards; at rest it is back in the middle, which is (360, 640)
        // on a 720 x 1280 view.
        EXPECT_EQ(main->camera()->position(),
                  engine::Vector2(main->viewport_size().x / 2.0, main->viewport_size().y / 2.0));
        EXPECT_EQ(visible_backdrops(), 1);
    }
    // Climbs about `metres` by holding the climber up there for a frame, then drops it.
    void climb_and_fall(double metres) {
        // Metres become pixels and are subtracted, since up is the smaller y. At 0.05 metres per
        // pixel, for example, 60 metres would be 1200 pixels.
        const double y = climb()->player()->position().y - metres / balance.meters_per_pixel;
        hold_climber_at({360.0, y});
        // The climber must stay up for one frame so that the height is counted; dropping it at
        // once would end the run without the climb.
        frame();
        // The fall line is asked for only now, after the climb's frame, and one pixel below it is
        // enough to end the run.
        hold_climber_at({360.0, fall_line_y() + 1.0});
        frame();
    }
};

TEST_F(MainScreensTest, RefusedEventsChangeNothing) {
    // Besides unknown names the list has an empty code and a lower-case "up", so codes are matched
    // by their exact letters.
    for (const char* code : {"SPRINT", "LAUNCH", "FALL", "", "up"}) {
        main->game_ui()->mode_selected.emit(code);
        EXPECT_EQ(main->active_mode_code(), "UP") << code;
        EXPECT_EQ(main->top_screen(), ScreenId::WorldHub) << code;
        EXPECT_EQ(backdrop(), Main::HUB_BACKGROUND_NODE) << code;
    }
    const int refreshes = home_refreshes;
    // A refused choice must not leave a refresh waiting, which would only show on the next frame.
    frame();
    EXPECT_EQ(home_refreshes, refreshes);
}

TEST_F(MainScreensTest, SelectingTheClimbShowsItsHomeUnderTheSkyAndBackToTheHub) {
    main->game_ui()->mode_selected.emit("UP");
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_FALSE(main->in_world_hub());
    EXPECT_EQ(backdrop(), Main::CLIMB_BACKGROUND_NODE);
    expect_at_rest();
    int refreshes = home_refreshes;
    frame();
    // The increment carries the expected count along: starting from 3, this check wants 4 and the
    // one after the hub wants 5.
    EXPECT_EQ(home_refreshes, ++refreshes);

    main->game_ui()->world_hub_pressed.emit();
    EXPECT_EQ(main->top_screen(), ScreenId::WorldHub);
    EXPECT_TRUE(main->in_world_hub());
    EXPECT_EQ(backdrop(), Main::HUB_BACKGROUND_NODE);
    // Going back to the hub keeps the chosen event; only the screen and the backdrop change.
    EXPECT_EQ(main->active_mode_code(), "UP");
    expect_at_rest();
    frame();
    EXPECT_EQ(home_refreshes, ++refreshes);
}

// The further events' homes show their own backdrop once the scene has it; until then the
// climb sky stands in, so the background is never left empty.
TEST_F(MainScreensTest, EveryEventsHomeShowsExactlyOneBackdrop) {
    engine::Node* layer = main->get_node(Main::BACKGROUND_LAYER_NODE);
    // Works out the expected backdrop from the nodes the layer has at the time of the call,
    // falling back to the climb sky, so it follows a node added later in the test.
    const auto own_backdrop = [&](std::string_view code) -> std::string {
        const std::string node(event_or_climb(code).backdrop_node);
        return layer->find_child(node, false) != nullptr ? node
                                                         : std::string(Main::CLIMB_BACKGROUND_NODE);
    };
    std::string missing;
    // The events are chosen one after another without a stop at the hub, so each switch also has
    // to hide the previous event's backdrop.
    for (const char* code : {"DODGE", "SKI_JUMP", "ARCHERY", "UP"}) {
        main->game_ui()->mode_selected.emit(code);
        EXPECT_EQ(main->active_mode_code(), code);
        // The online service has to follow the switch too, or it would go on working with the
        // previous event's code.
        EXPECT_EQ(online()->active_mode_code(), code);
        EXPECT_EQ(main->top_screen(), ScreenId::Home) << code;
        EXPECT_EQ(backdrop(), own_backdrop(code)) << code;
        EXPECT_EQ(visible_backdrops(), 1) << code;
        expect_at_rest();
        if (own_backdrop(code) == Main::CLIMB_BACKGROUND_NODE && std::string_view(code) != "UP") {
            missing = code;
        }
    }
    EXPECT_EQ(own_backdrop("DODGE"), "DodgeBackground");
    EXPECT_EQ(own_backdrop("SKI_JUMP"), "SkiJumpBackground");
    EXPECT_EQ(own_backdrop("ARCHERY"), "ArcheryBackground");
    if (!missing.empty()) {
        // A backdrop that arrives later is shown from then on.
        const std::string node(event_or_climb(missing).backdrop_node);
        // Choosing the same event again must look the node up afresh; a fallback remembered from
        // the first visit would keep the sky up.
        layer->make_child<engine::Control>(node);
        main->game_ui()->mode_selected.emit(missing);
        EXPECT_EQ(backdrop(), node);
        EXPECT_EQ(visible_backdrops(), 1);
    }
    main->game_ui()->world_hub_pressed.emit();
    EXPECT_EQ(backdrop(), Main::HUB_BACKGROUND_NODE);
    EXPECT_EQ(visible_backdrops(), 1);
}

TEST_F(MainScreensTest, PracticeStartsAClimbOnTheHeadsUpDisplay) {
    main->game_ui()->mode_selected.emit("UP");
    main->game_ui()->practice_pressed.emit();
    EXPECT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_TRUE(climb()->is_playing());
    // The empty run id is what marks a practice climb.
    EXPECT_TRUE(climb()->current_run_id().empty());
    EXPECT_TRUE(climb()->player()->is_visible());
    EXPECT_TRUE(main->mobile_input()->enabled());
    EXPECT_FALSE(climb()->tower()->platforms().empty());
    EXPECT_EQ(backdrop(), Main::CLIMB_BACKGROUND_NODE);
    EXPECT_EQ(visible_backdrops(), 1);
    // The game picks the seed itself here, so the test can only require that it is not negative.
    EXPECT_GE(climb()->current_seed(), 0);
}

TEST_F(MainScreensTest, AFallShowsTheResultCardRetryPlaysAgainAndHomeShowsTheNewBest) {
    main->game_ui()->mode_selected.emit("UP");
    main->game_ui()->practice_pressed.emit();
    // Goes up 60 metres and then falls, all within two frames.
    climb_and_fall(60.0);
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    EXPECT_EQ(climb()->state(), RunState::GAME_OVER);
    EXPECT_FALSE(main->mobile_input()->enabled());
    const int64_t best = main->tree()->service<RecordService>()->get_personal_best("UP");
    // The stored best is a whole number of metres while the climb is measured in pixels, hence the
    // tolerance of one metre.
    EXPECT_NEAR(static_cast<double>(best), 60.0, 1.0);
    EXPECT_TRUE(verified.empty()) << "a practice result is not verified";

    main->game_ui()->retry_pressed.emit();
    EXPECT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_TRUE(climb()->is_playing());
    // A lower second climb, to see that a retried run ends on the result card just as the first
    // did.
    climb_and_fall(10.0);
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);

    main->game_ui()->home_pressed.emit();
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    expect_at_rest();
    // Stricter than the resting check, which only rules out GAME_OVER: leaving the card has to
    // make the climb ready for a new run.
    EXPECT_EQ(climb()->state(), RunState::READY);
}

TEST_F(MainScreensTest, RetryAfterAnOfficialRunTakesTheOfficialRoadAgain) {
    start_official();
    // No climb is needed first, as an official run ended at its start is also handed over for
    // verification.
    hold_climber_at({360.0, fall_line_y() + 1.0});
    frame();
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_TRUE(engine::get_bool(verified[0], "official", false));
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    main->game_ui()->retry_pressed.emit();
    // Retry asks for an official start and does not replay the tower as practice; the count shows
    // that it asks once.
    EXPECT_EQ(official_starts, 1);
    EXPECT_FALSE(climb()->is_playing()) << "the road decides whether a run starts";
}

TEST_F(MainScreensTest, LooksAndRewardFlagsReachTheClimber) {
    // Sets looks and flags together, then compares whole objects, so a key lost or added on the
    // way to the climber would show.
    const engine::Json looks = {{"skin", "skin_ember"}, {"trailStartColor", "#ff8800"}};
    main->apply_player_profile(looks, {{"worldKingActive", true}});
    EXPECT_EQ(climb()->player()->equipped_cosmetics(), looks);
    EXPECT_EQ(climb()->player()->reward_flags(), engine::Json({{"worldKingActive", true}}));
    // Rewards can be updated alone: the flags are replaced while the looks set earlier stay as
    // they were.
    main->apply_player_rewards({{"worldKingActive", false}});
    EXPECT_EQ(climb()->player()->equipped_cosmetics(), looks);
    EXPECT_EQ(climb()->player()->reward_flags(), engine::Json({{"worldKingActive", false}}));
}

}  // namespace
}  // namespace zenvar::test
