/*
 * Puts single platforms into a small scene tree with a physics world and steps it frame by frame,
 * to check their collision, their movement and how they end. The scene's add sets position and
 * width first and only then enters the platform into the tree, because the collision rectangle
 * takes its size at that moment. Landings are reported by calling on_player_landed directly, which
 * starts the delay of a breaking platform.
 */
#include "src/tower/tower_platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/render/canvas.h"
#include "src/tower/breaking_tower_platform.h"
#include "src/tower/moving_tower_platform.h"

namespace zenvar {
namespace {

constexpr double FRAME_S = 1.0 / 60.0;

struct PlatformScene {
    PlatformScene() { world = tree.add_service(std::make_unique<engine::PhysicsWorld>()); }
    template <class T>
    T* add(std::unique_ptr<T> platform, engine::Vector2 at, double width) {
        platform->set_position(at);
        platform->set_platform_width(width);
        return tree.root()->add_child(std::move(platform));
    }
    engine::ManualClock clock;
    // Built from the clock, so it has to be declared after it; members are built in this order and
    // destroyed in reverse.
    engine::SceneTree tree{clock};
    engine::PhysicsWorld* world = nullptr;
};

TEST(TowerPlatform, CollisionIsAOneWayRectangleSizedOnEntering) {
    PlatformScene scene;
    TowerPlatform* p = scene.add(TowerPlatform::create(PlatformKind::NORMAL), {300, 500}, 150);
    // The position is the centre: 300 - 150 / 2 = 225 and 500 - 20 / 2 = 490.
    EXPECT_EQ(p->collider().rect(), (engine::Rect2{225, 490, 150, 20}));
    EXPECT_TRUE(p->collider().is_one_way());
    EXPECT_EQ(p->collider().one_way_margin(), 10.0);
    EXPECT_EQ(p->collider().space(), &scene.world->space());
    p->set_platform_width(400);  // too late: the rectangle keeps its width
    p->rebase_origin(100);
    EXPECT_EQ(p->collider().rect(), (engine::Rect2{225, 590, 150, 20}));
    // Holding the removed node keeps it alive, so the empty space shows that leaving the tree is
    // enough to take the collider out.
    std::unique_ptr<engine::Node> removed = scene.tree.root()->remove_child(p);
    EXPECT_TRUE(scene.world->space().colliders().empty());
}

TEST(TowerPlatform, KindsAndTheirColours) {
    PlatformScene scene;
    auto* normal = scene.add(TowerPlatform::create(PlatformKind::NORMAL), {0, 0}, 100);
    auto* moving = scene.add(TowerPlatform::create(PlatformKind::MOVING), {0, 0}, 100);
    auto* breaking = scene.add(TowerPlatform::create(PlatformKind::BREAKING), {0, 0}, 100);
    auto* small = scene.add(TowerPlatform::create(PlatformKind::SMALL), {0, 0}, 58);
    EXPECT_EQ(normal->platform_color(), rgb_hex(0x6c5ce7));
    EXPECT_EQ(normal->edge_color(), rgb_hex(0xa8efff));
    EXPECT_EQ(moving->platform_color(), rgb_hex(0x3867d6));
    EXPECT_EQ(moving->edge_color(), rgb_hex(0x7ee9ff));
    EXPECT_EQ(breaking->platform_color(), rgb_hex(0xb04a78));
    EXPECT_EQ(breaking->edge_color(), rgb_hex(0xffd0e1));
    EXPECT_EQ(small->kind(), PlatformKind::SMALL);
    EXPECT_NE(dynamic_cast<MovingTowerPlatform*>(moving), nullptr);
    EXPECT_NE(dynamic_cast<BreakingTowerPlatform*>(breaking), nullptr);
    // Every kind draws something.
    for (TowerPlatform* p : {normal, moving, breaking, small}) {
        engine::Canvas canvas;
        p->draw(canvas);
        EXPECT_FALSE(canvas.empty());
    }
}

TEST(MovingTowerPlatform, SwingsAroundItsStartXWithMatchingSurfaceVelocity) {
    PlatformScene scene;
    auto moving = std::make_unique<MovingTowerPlatform>();
    moving->configure_motion(72.0, 1.0);
    MovingTowerPlatform* p = scene.add(std::move(moving), {300, 400}, 120);
    double max_offset = 0.0;
    double max_speed = 0.0;
    // 400 frames are 6.67 s, more than two swings of 2.7 s, so both ends are reached.
    for (int i = 0; i < 400; ++i) {
        const double before = p->position().x;
        scene.tree.step(FRAME_S);
        const double x = p->position().x;
        max_offset = std::max(max_offset, std::fabs(x - 300.0));
        EXPECT_LE(std::fabs(x - 300.0), 72.0 + 1e-9);
        // The reported velocity has to match the real movement over the frame, or a player carried
        // by it would drift off the platform.
        EXPECT_NEAR(p->collider().surface_velocity().x, (x - before) / FRAME_S, 1e-6);
        EXPECT_EQ(p->collider().rect().get_center().x, x);
        // The first step may also carry the platform from its placed x onto the swing, which would
        // spoil the peak speed.
        if (i > 0) {
            max_speed = std::max(max_speed, std::fabs(p->collider().surface_velocity().x));
        }
    }
    EXPECT_GT(max_offset, 71.0);
    EXPECT_NEAR(max_speed, 72.0 * 2.0 * std::numbers::pi / 2.7, 1.0);  // about 167.6 px/s
    EXPECT_EQ(p->swing_center_x(), 300.0);
}

TEST(BreakingTowerPlatform, BreaksOnceAfterTheDelayThenFadesAndFreesItself) {
    PlatformScene scene;
    BreakingTowerPlatform* p =
        scene.add(std::make_unique<BreakingTowerPlatform>(), {300, 400}, 120);
    engine::NodeRef<BreakingTowerPlatform> ref(p);
    scene.tree.step(FRAME_S);
    EXPECT_EQ(p->stage(), BreakingTowerPlatform::Stage::WHOLE);

    p->on_player_landed(nullptr);
    int frames = 0;
    while (p->collider().is_enabled()) {
        if (frames == 5) {
            p->on_player_landed(nullptr);  // a second landing does not restart the delay
        }
        scene.tree.step(FRAME_S);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    // Fourteen frames are only 0.233 s, fifteen are 0.25 s. A delay restarted at frame 5 would
    // have taken 20.
    EXPECT_EQ(frames, 15);  // the first frame at or past 0.24 s
    EXPECT_EQ(p->stage(), BreakingTowerPlatform::Stage::FALLING);

    int fade_frames = 0;
    while (ref) {
        scene.tree.step(FRAME_S);
        ++fade_frames;
        ASSERT_LT(fade_frames, 100);
        // The step may have freed the platform, so the reference is tested again before use.
        if (ref) {
            EXPECT_LT(ref->modulate().a, 1.0f);
            EXPECT_GT(ref->position().y, 400.0);
            EXPECT_LE(ref->position().y, 434.0);
        }
    }
    // Nineteen frames would be 0.317 s, just short of the end.
    EXPECT_EQ(fade_frames, 20);  // 0.32 s
    EXPECT_TRUE(scene.world->space().colliders().empty());
}

TEST(BreakingTowerPlatform, RebaseDuringTheFadeFreesItAtOnce) {
    PlatformScene scene;
    BreakingTowerPlatform* p =
        scene.add(std::make_unique<BreakingTowerPlatform>(), {300, 400}, 120);
    engine::NodeRef<BreakingTowerPlatform> ref(p);
    p->on_player_landed(nullptr);
    // Past the break at frame 15 and three frames into a fade of 20.
    for (int i = 0; i < 18; ++i) {
        scene.tree.step(FRAME_S);
    }
    ASSERT_EQ(p->stage(), BreakingTowerPlatform::Stage::FALLING);
    p->rebase_origin(40000.0);
    // Greater, not equal: the shift adds to the distance already fallen. The node is hidden now
    // but stays valid until the next step frees it.
    EXPECT_GT(p->position().y, 40400.0);
    EXPECT_FALSE(p->is_visible());
    scene.tree.step(FRAME_S);
    EXPECT_FALSE(ref);

    // A rebase before the break only moves it.
    BreakingTowerPlatform* q =
        scene.add(std::make_unique<BreakingTowerPlatform>(), {300, 400}, 120);
    q->on_player_landed(nullptr);
    q->rebase_origin(40000.0);
    EXPECT_EQ(q->position().y, 40400.0);
    EXPECT_EQ(q->stage(), BreakingTowerPlatform::Stage::BREAKING);
}

}  // namespace
}  // namespace zenvar
