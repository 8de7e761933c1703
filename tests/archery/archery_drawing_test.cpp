// The arena's draw pass and the backdrop, rendered and checked at chosen pixels. The
// screenshots land in the test artefacts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "src/archery/archery_arena.h"
#include "src/archery/archery_background.h"
#include "src/archery/archery_target.h"
#include "src/cosmetics/cosmetic_color.h"
#include "tests/archery/archery_arena_test_support.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Vector2;
using Phase = ArcheryArena::Phase;

int distance(const Color& a, const Color& b) {
    return std::max(
        {std::abs(a.r8() - b.r8()), std::abs(a.g8() - b.g8()), std::abs(a.b8() - b.b8())});
}

class ArcheryDrawingTest : public test::ArcheryArenaTest {
  protected:
    void SetUp() override {
        ArcheryArenaTest::SetUp();
        renderer = engine::Renderer::create_software(720, 1280, text);
        ASSERT_NE(renderer, nullptr);
    }

    std::shared_ptr<engine::Texture> render(const std::string& name) {
        renderer->draw_tree(tree);
        auto image = renderer->read_pixels();
        EXPECT_NE(image, nullptr);
        if (image != nullptr && !name.empty()) {
            image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + name + ".png");
        }
        return image;
    }

    Color pixel(const std::shared_ptr<engine::Texture>& image, Vector2 at) const {
        return image->get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(ArcheryDrawingTest, AimingShowsTheRingsTheLockedSightTheGaugeAndTheBow) {
    start();
    touch_down(PRESS_AT);
    const Vector2 pulled = PRESS_AT + Vector2{0.0, 120.0};
    drag(pulled, {0.0, 120.0});
    drag(pulled + Vector2{-60.0, -30.0}, {-60.0, -30.0});  // aim 49.2 px left, 24.6 px up
    step();
    auto image = render("archery_aim");
    const Vector2 centre = arena->target_centre();
    // Ring colours by pairs from the centre, straight left of it.
    const struct {
        double radius;
        Color colour;
    } rings[] = {{33, rgb_hex(0xFFD84F)},
                 {77, rgb_hex(0xEF535F)},
                 {121, rgb_hex(0x4DA9E9)},
                 {165, rgb_hex(0x20283B)},
                 {209, rgb_hex(0xF7F7F2)}};
    for (const auto& ring : rings) {
        EXPECT_LE(distance(pixel(image, centre - Vector2{ring.radius, 0.0}), ring.colour), 6)
            << ring.radius;
    }
    // The locked sight is green at the aim point, 15 px out on its ring.
    const Vector2 sight = centre + arena->aim_offset();
    EXPECT_LE(distance(pixel(image, sight + Vector2{0.0, -15.0}), rgb_hex(0x65F0C2)), 10);
    // The live marker stands in the gauge where the release marker says.
    const engine::Rect2 gauge = arena->gauge_rect();
    const double marker_x = gauge.get_center().x + static_cast<double>(arena->get_marker_q()) /
                                                       1000.0 * gauge.size.x / 2.0;
    EXPECT_LE(distance(pixel(image, {marker_x, gauge.end().y + 6.0}), rgb_hex(0xFFF09A)), 10);
    // The nocked arrow stands up from the nocking point, drawn 0.32 x 120 px below the bow
    // centre (the arc itself lies under the arrow-count panel).
    const Vector2 nock = arena->bow_centre() + Vector2{0.0, 0.32 * 120.0};
    EXPECT_LE(distance(pixel(image, nock - Vector2{0.0, 40.0}), rgb_hex(0xFFF09A)), 12);
    const Vector2 string_middle = (arena->bow_centre() + Vector2{-45.0, -70.0} + nock) / 2.0;
    EXPECT_LE(distance(pixel(image, string_middle), Color::WHITE), 40)
        << "halfway up the string's left half";
}

TEST_F(ArcheryDrawingTest, TheFlightDrawsTheArrowAndATrailOnlyWithAWidth) {
    arena->apply_online_profile({{"trailWidth", 12},
                                 {"styleBFxTier", 2},
                                 {"trailEndColor", "#ff40c0"},
                                 {"trailStartColor", "#ffffff00"}});
    start();
    draw_and_release({180.0, 0.0});
    ASSERT_EQ(arena->phase(), Phase::ARROW_FLIGHT);
    step(ArcheryArena::FLIGHT_MS / 2);
    auto image = render("archery_flight");
    const Vector2 head = arena->arrow_position();
    EXPECT_LE(distance(pixel(image, head), lighten(rgb_hex(0xFFF09A), 0.28f)), 10);
    EXPECT_LE(distance(pixel(image, head + Vector2{0.0, 40.0}), rgb_hex(0xFFF09A)), 12);
    // Beside the trail's inner line, on its outer one: the end colour shows.
    const Vector2 launch = arena->launch_point();
    // The trail covers the last 0.18 of the path's straight line behind the arrow: at half
    // time, the part of the launch-to-head line from 0.64 on.
    const Vector2 on_trail = launch + (head - launch) * 0.8;
    const Vector2 across =
        Vector2{-(head - launch).y, (head - launch).x} / (head - launch).length();
    // #ff40c0 at 58 % over the black clear colour.
    const Color outer = pixel(image, on_trail + across * 4.0);
    EXPECT_LE(distance(outer, Color{0.58f, 0.145f, 0.436f}), 12);

    // With no width the flight draws no trail and none of its sparks, whatever the tier: the
    // draw pass is the same as with no sparks at all.
    const auto canvas_of = [&](const engine::Json& looks) {
        arena->apply_online_profile(looks);
        engine::Canvas canvas;
        arena->draw(canvas);
        return canvas.vertices().size();
    };
    EXPECT_EQ(canvas_of({{"trailWidth", 0}, {"styleBFxTier", 3}}),
              canvas_of({{"trailWidth", 0}, {"styleBFxTier", 0}}));
    EXPECT_NE(canvas_of({{"trailWidth", 8}, {"styleBFxTier", 0}}),
              canvas_of({{"trailWidth", 0}, {"styleBFxTier", 0}}));
    EXPECT_NE(canvas_of({{"trailWidth", 8}, {"styleBFxTier", 3}}),
              canvas_of({{"trailWidth", 8}, {"styleBFxTier", 0}}));
    arena->apply_online_profile({{"trailWidth", 0}});
    auto bare = render("");
    EXPECT_GT(distance(pixel(bare, on_trail + across * 4.0), outer), 60);
}

TEST_F(ArcheryDrawingTest, TheHitMarkerStandsAtTheHitAndTheOrbitSparksTurn) {
    arena->apply_online_profile({{"styleAFxTier", 3}, {"hitEffectColor", "#ffa000"}});
    start();
    shoot_with_error(4000);  // 40 px right of the centre
    step(ArcheryArena::FLIGHT_MS);
    ASSERT_EQ(arena->phase(), Phase::SHOT_RESULT);
    auto image = render("archery_hit");
    const Vector2 hit = arena->target_centre() + Vector2{40.0, 0.0};
    EXPECT_LE(distance(pixel(image, hit + Vector2{10.0, 0.0}), rgb_hex(0xFFA000)), 16);
    EXPECT_LE(distance(pixel(image, hit + Vector2{0.0, 40.0}), rgb_hex(0xFFF09A)), 12);
    // Three sparks of the outer orbit, a third of a turn apart, each crossed by a white
    // stroke; their angle grows by 0.00105 rad per ms.
    const double now = static_cast<double>(clock.monotonic_ms());
    const Vector2 orbit = arena->bow_centre() + Vector2{-18.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        const double angle = now * 0.00105 + 2.2 + k * 6.283185307179586 / 3.0;
        const Vector2 spark = orbit + Vector2{std::cos(angle), std::sin(angle)} * 82.0;
        if (arena->label(ArcheryArena::LabelRole::ARROW_COUNT)->global_rect().has_point(spark)) {
            continue;  // under the arrow-count panel
        }
        int brightest = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            const Color at = pixel(image, spark + Vector2{static_cast<double>(dx), 2.0});
            brightest = std::max<int>(brightest, std::min({at.r8(), at.g8(), at.b8()}));
        }
        EXPECT_GT(brightest, 150) << k;
    }
}

// The target is drawn once a match, so that every frame copies its kept picture: aiming, the
// flight and the shown score leave it as drawn. A match on a shorter view moves it with the
// target centre.
TEST_F(ArcheryDrawingTest, TheTargetIsDrawnOnceAMatchAndStandsAtTheTargetCentre) {
    start();
    render("");
    const uint64_t drawn = arena->target()->drawing_serial();
    draw_and_release({40.0, 0.0});
    for (int frame = 0; frame < 60; ++frame) {
        step();
        render("");
    }
    EXPECT_EQ(arena->phase(), Phase::SHOT_RESULT);
    EXPECT_EQ(arena->target()->drawing_serial(), drawn);

    arena->start_run(77, 314159, {720.0, 900.0});
    step();
    auto image = render("archery_short_view");
    const Vector2 centre = arena->target_centre();
    ASSERT_NEAR(centre.y, 0.43 * 900.0, 1e-9);
    EXPECT_LE(distance(pixel(image, centre + Vector2{0.0, 33.0}), rgb_hex(0xFFD84F)), 6);
    EXPECT_LE(distance(pixel(image, centre + Vector2{0.0, -209.0}), rgb_hex(0xF7F7F2)), 6);
}

// Aiming over the kept target comes out as the same frame drawn item by item, within the
// rounding of blends.
TEST_F(ArcheryDrawingTest, TheKeptTargetMatchesDrawingItemByItem) {
    auto plain = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(plain, nullptr);
    plain->set_retained_drawing(false);
    start();
    touch_down(PRESS_AT);
    drag(PRESS_AT + Vector2{0.0, 120.0}, {0.0, 120.0});
    step();
    for (int i = 0; i < 3; ++i) {
        renderer->draw_tree(tree);
    }
    EXPECT_GT(renderer->last_retained_copies(), 0u);
    auto kept = render("archery_kept_aim");
    plain->draw_tree(tree);
    auto drawn = plain->read_pixels();
    int largest = 0;
    for (int y = 0; y < 1280; ++y) {
        for (int x = 0; x < 720; ++x) {
            largest = std::max(largest, distance(kept->get_pixel(x, y), drawn->get_pixel(x, y)));
        }
    }
    EXPECT_LE(largest, 3);
}

TEST_F(ArcheryDrawingTest, TheBackdropVeilsTheScreenLighterDuringAMatch) {
    arena->clear_arena();
    auto* backdrop = ui->make_child<ArcheryBackground>();
    layout();
    EXPECT_FALSE(backdrop->is_gameplay_look());
    auto idle = render("archery_background_idle");
    backdrop->begin_run();
    auto playing = render("archery_background_gameplay");
    // Over the cleared (black) screen the veil is near-black blue: its blue grows with its
    // opacity, and the border rings darken the edge a little.
    const Color idle_centre = pixel(idle, {360, 640});
    const Color playing_centre = pixel(playing, {360, 640});
    EXPECT_NEAR(idle_centre.b8(), std::lround(0.08 * 0.43 * 255), 2);
    EXPECT_NEAR(playing_centre.b8(), std::lround(0.08 * 0.2 * 255), 2);
    backdrop->reset_archery();
    EXPECT_FALSE(backdrop->is_gameplay_look());
    EXPECT_EQ(backdrop->mouse_filter(), engine::Control::MouseFilter::Ignore);
}

}  // namespace
}  // namespace zenvar
