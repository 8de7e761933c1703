/*
 * Drives one player craft in a scene tree of its own and checks how it steers, how far and how
 * fast it may go, and which looks it takes from a loadout. Input changes the target, and the
 * craft's position then follows it over physics ticks. A drag moves the target at once, while a
 * held key moves it on the next tick, so key and motion tests must call ticks() before they read a
 * result. A profile applied to the craft reaches both its figure and its engine trail without a
 * tick.
 */
#include "src/dodge/dodge_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "src/dodge/dodge_craft_visual.h"
#include "src/dodge/dodge_engine_trail.h"

namespace zenvar {
namespace {

using engine::InputEvent;
using engine::Json;
using engine::Vector2;

constexpr Vector2 VIEWPORT{720.0, 1280.0};
// The height is 0.62 of the viewport's 1280 px.
constexpr Vector2 START{360.0, 793.6};

class DodgePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The map is filled before the craft gets its address, and tests later press actions on
        // this same object to reach the craft.
        map = engine::InputMap::with_default_actions();
        craft = tree.root()->make_child<DodgePlayer>();
        craft->set_input_map(&map);
        craft->reset_player(START, VIEWPORT);
    }
    // The craft marks this local copy of the event as handled, so the return value tells whether
    // it consumed the event.
    bool send(InputEvent e) {
        craft->unhandled_input(e);
        return e.is_handled();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves along with each step; 16667 µs is a sixtieth of a second, rounded
            // up.
            clock.advance_us(16667);
            tree.step(engine::SceneTree::PHYSICS_STEP_S);
        }
    }

    // Must stay above the tree, which is constructed from it.
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    engine::InputMap map;
    DodgePlayer* craft = nullptr;
};

// The control is relative: the finger's displacement, scaled by 1.08, from where the craft
// was when it went down; a second finger neither steers nor takes over.
TEST_F(DodgePlayerTest, AOneFingerDragMovesTheTargetByItsScaledDisplacement) {
    EXPECT_TRUE(send(InputEvent::touch(0, {100.0, 300.0}, true)));
    EXPECT_TRUE(craft->dragging());
    EXPECT_EQ(craft->target_position(), START) << "touching down moves nothing";
    // 100 px of finger travel times 1.08 gives 108 px, so the target goes from x 360 to 468
    // although no tick has run.
    EXPECT_TRUE(send(InputEvent::drag(0, {200.0, 300.0}, {100.0, 0.0})));
    EXPECT_NEAR(craft->target_position().x, START.x + 108.0, 1e-9);
    EXPECT_NEAR(craft->target_position().y, START.y, 1e-9);

    EXPECT_TRUE(send(InputEvent::touch(1, {600.0, 600.0}, true))) << "consumed, not steering";
    EXPECT_FALSE(send(InputEvent::drag(1, {10.0, 10.0}, {-590.0, -590.0})));
    EXPECT_NEAR(craft->target_position().x, START.x + 108.0, 1e-9);
    // Finger 1 is still down here, and its later drag must stay unconsumed: steering needs a new
    // touch, as finger 2 shows below.
    send(InputEvent::touch(0, {200.0, 300.0}, false));
    EXPECT_FALSE(craft->dragging());
    EXPECT_FALSE(send(InputEvent::drag(1, {0.0, 0.0}, {-10.0, -10.0})))
        << "a finger already down does not take over";

    // A long drag is clamped to the playfield.
    send(InputEvent::touch(2, {0.0, 0.0}, true));
    // Scaled, this asks for 2160 px up and left of the start, far outside the viewport; the target
    // ends at the playfield's top-left limit instead.
    send(InputEvent::drag(2, {-2000.0, -2000.0}, {-2000.0, -2000.0}));
    EXPECT_EQ(craft->target_position(), Vector2(38.0, 145.0));
}

TEST_F(DodgePlayerTest, TheCraftFollowsBelowTopSpeedAndStopsAgainstTheEdge) {
    // The target is 322 px to the left at the same height, and the loop below gives the craft 40
    // ticks, two thirds of a second, to get there.
    craft->set_target_position({38.0, START.y});
    double top = 0.0;
    for (int i = 0; i < 40; ++i) {
        ticks(1);
        // The speed is sampled after each tick because the peak lies in mid-flight and is gone
        // once the craft arrives.
        top = std::max(top, craft->velocity().length());
    }
    EXPECT_LE(top, DodgePlayer::MAX_SPEED + 1e-9);
    // The lower bound shows that the craft really got up to speed; without it a slow craft would
    // pass the speed limit check too.
    EXPECT_GT(top, 800.0);
    EXPECT_NEAR(craft->position().x, 38.0, 0.5);
    // Pulled further left against the edge: no speed across it.
    send(InputEvent::touch(0, {300.0, 300.0}, true));
    // The drag asks for 324 px further left, which the clamp turns back into 38. The craft must
    // now sit on the edge exactly, where half a pixel of tolerance was allowed before.
    send(InputEvent::drag(0, {0.0, 300.0}, {-300.0, 0.0}));
    ticks(5);
    EXPECT_EQ(craft->position().x, 38.0);
    EXPECT_EQ(craft->velocity().x, 0.0);
}

TEST_F(DodgePlayerTest, KeysMoveTheTargetAndClearTheDragFlag) {
    send(InputEvent::touch(0, {300.0, 300.0}, true));
    // The touch above has set the drag flag, so a cleared flag after this tick comes from the key.
    map.action_press("move_right");
    ticks(1);
    EXPECT_FALSE(craft->dragging());
    // One tick at 920 px/s is about 15.33 px.
    EXPECT_NEAR(craft->target_position().x, START.x + 920.0 / 60.0, 1e-6);
    map.action_release("move_right");
    // The right key is released first so that it does not oppose the left one. Left and up
    // together must still move the target 15.33 px; adding two full steps would give about 21.7.
    map.action_press("move_left");
    map.action_press("ui_up");
    const Vector2 before = craft->target_position();
    ticks(1);
    const Vector2 moved = craft->target_position() - before;
    EXPECT_NEAR(moved.length(), 920.0 / 60.0, 1e-6) << "diagonals are not faster";
}

TEST_F(DodgePlayerTest, StopLeavesTheCraftVisibleWithoutPlumesAndIgnoresInput) {
    craft->apply_online_profile(Json{{"trail", "dodge_trail_ion"}});
    // Plumes must be drawn before the stop, or their absence afterwards would prove nothing.
    EXPECT_TRUE(craft->engine_trail()->draws_plumes());
    craft->stop();
    EXPECT_FALSE(craft->engine_trail()->draws_plumes());
    EXPECT_TRUE(craft->is_visible());
    EXPECT_FALSE(send(InputEvent::touch(0, {1.0, 1.0}, true)));
    const Vector2 at = craft->position();
    ticks(3);
    EXPECT_EQ(craft->position(), at);
}

TEST_F(DodgePlayerTest, TheFigureTurnsOnlyAboveFortyPxPerSecond) {
    DodgeCraftVisual* v = craft->visual();
    const double up = v->motion_angle();
    // Just under the threshold: the figure keeps its angle although the motion points sideways.
    v->set_motion({39.0, 0.0});
    EXPECT_EQ(v->motion_angle(), up);
    v->set_motion({400.0, 0.0});
    // Motion to the right has angle 0, so going 18 % of the way there leaves 82 % of the old
    // angle; an angle of -90 degrees, for example, would become -73.8.
    EXPECT_NEAR(v->motion_angle(), up * 0.82, 1e-9) << "18 % of the way toward the motion";
    EXPECT_NEAR(v->speed_ratio(), 400.0 / 920.0, 1e-12);
}

// The looks read from a loadout and the reward flags, with their fallbacks and precedences.
TEST_F(DodgePlayerTest, LoadoutsAndRewardFlagsGiveTheFigureAndThePlumesTheirLooks) {
    DodgeCraftVisual* v = craft->visual();
    DodgeEngineTrail* t = craft->engine_trail();
    // The standard skin lets the loadout's own body colour through, and the module id is read from
    // "styleA".
    craft->apply_online_profile(Json{{"skin", "dodge_skin_standard"},
                                     {"bodyColor", "#ff0000"},
                                     {"styleA", "dodge_module_reactor"}});
    EXPECT_EQ(v->body_color(), engine::Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(v->module_id(), "dodge_module_reactor");
    // The gold skin's fixed colour wins over "bodyColor", an unreadable accent colour does no harm
    // to the rest, and a tier of 9 is cut to 3.
    craft->apply_online_profile(Json{{"skin", "dodge_skin_gold"},
                                     {"bodyColor", "#ff0000"},
                                     {"accentColor", "nonsense"},
                                     {"skinFxTier", 9}});
    EXPECT_EQ(v->body_color(), engine::Color::from_rgba8(0xD7, 0x9B, 0x32));
    EXPECT_EQ(v->skin_fx_tier(), 3);

    // Wearing the king's crown makes the figure a world king but leaves the plumes in the ion
    // trail's own colour.
    craft->apply_online_profile(
        Json{{"crown", "dodge_crown_world_king"}, {"trail", "dodge_trail_ion"}});
    EXPECT_TRUE(v->world_king_active());
    EXPECT_EQ(t->finish_color(), engine::Color::from_rgba8(0x64, 0xFF, 0xF0))
        << "plumes: flag only";
    // The trail is the same as before, so the new plume colour comes from the reward flag in the
    // second argument.
    craft->apply_online_profile(Json{{"trail", "dodge_trail_ion"}},
                                Json{{"worldKingActive", true}});
    EXPECT_EQ(t->finish_color(), engine::Color::from_rgba8(0xFF, 0xD4, 0x5E));

    // With both rank flags set the better rank, 2, wins. The flags alone put no crown on the
    // figure, since the loadout names none.
    craft->apply_online_profile(Json::object(), Json{{"worldRank2Active", true},
                                                     {"worldRank3Active", true},
                                                     {"countryChampionActive", true}});
    EXPECT_EQ(v->world_rank(), 2);
    EXPECT_EQ(v->country_rank(), 1);
    EXPECT_FALSE(v->shows_crown());
    // An effect tier does not bring plumes back when the trail is the empty one.
    craft->apply_online_profile(Json{{"trail", "dodge_trail_none"}, {"styleBFxTier", 3}});
    EXPECT_FALSE(t->draws_plumes());
    craft->apply_online_profile(Json{{"trail", "trail_premium_comet"}});
    EXPECT_EQ(t->nozzle_count(), 3);
}

// The crown shapes answer to their own ids and to the catalog's rank items of the event.
TEST_F(DodgePlayerTest, CrownShapesMatchTheirIdsAndTheCatalogsRankItems) {
    using Shape = DodgeCraftVisual::CrownShape;
    // The last row shows that ids are matched whole: "crown_silverish" begins like a silver crown
    // but falls back to Beacon.
    const std::pair<const char*, Shape> rows[] = {
        {"crown_crystal", Shape::Diamond},
        {"crown_silver", Shape::Shield},
        {"crown_bronze", Shape::Shield},
        {"dodge_crown_world_silver", Shape::Shield},
        {"dodge_crown_world_bronze", Shape::Shield},
        {"dodge_crown_world_king", Shape::Beacon},
        {"dodge_crown_country_champion", Shape::Beacon},
        {"crown_world_king", Shape::Beacon},
        {"crown_silverish", Shape::Beacon},
    };
    for (const auto& [id, shape] : rows) {
        EXPECT_EQ(DodgeCraftVisual::crown_shape_of(id), shape) << id;
    }
}

TEST_F(DodgePlayerTest, ThePlumesPointDownTheScreenBelowFifteenPxPerSecond) {
    DodgeEngineTrail* t = craft->engine_trail();
    // At rest the craft counts as flying up the screen, where y is negative, so the plumes point
    // down.
    EXPECT_EQ(t->flight_direction(), Vector2(0.0, -1.0));
    // Only x changes, so after three ticks the flight direction is purely to the right.
    craft->set_target_position(START + Vector2(300.0, 0.0));
    ticks(3);
    EXPECT_NEAR(t->flight_direction().x, 1.0, 1e-6);
}

}  // namespace
}  // namespace zenvar
