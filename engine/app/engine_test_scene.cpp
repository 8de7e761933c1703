/*
 * Draws a fixed set of shapes, text, a moving ball and a touch ring, all from a few fields that
 * the callbacks update. The view size comes from the viewport service, the step counter from the
 * physics callback and the touch position from input; each change asks for a redraw, and drawing
 * only reads those fields.
 */
#include "engine/app/engine_test_scene.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/viewport.h"
#include "engine/render/canvas.h"

namespace engine {

namespace {

constexpr double BALL_PERIOD_S = 2.0;
constexpr double BALL_RADIUS_PX = 40.0;

}  // namespace

EngineTestScene::EngineTestScene(std::string name) : Node2D(std::move(name)) {}

void EngineTestScene::ready() {
    // Without a viewport service the scene keeps the default logical size.
    if (auto* viewport = tree()->service<Viewport>()) {
        view_size_ = viewport->size();
        viewport->size_changed.connect(this, [this, viewport] {
            view_size_ = viewport->size();
            queue_redraw();
        });
    }
}

// The delta is ignored: counting steps makes the picture depend only on how many steps ran, so the
// same step count gives the same ball position.
void EngineTestScene::physics_process(double) {
    ++physics_steps_;
    queue_redraw();
}

void EngineTestScene::unhandled_input(InputEvent& event) {
    if (event.is_press()) {
        last_touch_ = event.position;
        ++touches_;
        event.set_handled();
        queue_redraw();
    }
}

void EngineTestScene::draw(Canvas& canvas) {
    const double w = view_size_.x;
    const double h = view_size_.y;
    // Corners run clockwise from the top left, matching the colours: the first two tint the top
    // edge, the last two the bottom.
    const std::array<Vector2, 4> sky{Vector2{0, 0}, Vector2{w, 0}, Vector2{w, h}, Vector2{0, h}};
    const std::array<Color, 4> sky_colors{Color(0.16f, 0.22f, 0.45f), Color(0.16f, 0.22f, 0.45f),
                                          Color(0.55f, 0.35f, 0.55f), Color(0.55f, 0.35f, 0.55f)};
    canvas.draw_polygon_colors(sky, sky_colors);

    BoxStyle panel;
    panel.bg_color = Color(1.0f, 1.0f, 1.0f, 0.9f);
    panel.set_corner_radius_all(24.0);
    panel.border_width = 4.0;
    panel.border_color = Color(0.95f, 0.6f, 0.2f);
    panel.shadow_color = Color(0.0f, 0.0f, 0.0f, 0.35f);
    panel.shadow_size = 12.0;
    panel.shadow_offset = {0.0, 6.0};
    canvas.draw_box({60.0, 120.0, w - 120.0, 200.0}, panel);

    TextStyle title;
    title.size = 44;
    title.bold = true;
    title.color = Color(0.15f, 0.15f, 0.25f);
    canvas.draw_text_box({60.0, 120.0, w - 120.0, 200.0}, "Engine test scene", title,
                         TextBoxLayout{HAlign::Center, VAlign::Center});

    // Platforms of a little tower.
    for (int i = 0; i < 5; ++i) {
        // Platforms climb from the bottom in 170 px steps and alternate sides: i = 0 sits at x 80,
        // y h - 160, and i = 1 at x 380, y h - 330.
        const double y = h - 160.0 - i * 170.0;
        const double x = 80.0 + (i % 2) * 300.0;
        canvas.draw_rect({x, y, 260.0, 28.0}, Color(0.3f, 0.85f, 0.55f));
    }

    // Sixty steps count as one second. After 30 steps the phase is 0.25, the sine is 1 and the
    // ball is at its rightmost point, 0.8 w.
    const double phase = std::fmod(physics_steps_ / 60.0, BALL_PERIOD_S) / BALL_PERIOD_S;
    const Vector2 ball{w * 0.5 + std::sin(phase * 2.0 * std::numbers::pi) * (w * 0.3), h * 0.45};
    canvas.draw_circle(ball, BALL_RADIUS_PX, Color(1.0f, 0.85f, 0.2f));
    canvas.draw_arc(ball, BALL_RADIUS_PX + 10.0, 0.0, std::numbers::pi * 1.5, Color::WHITE, 6.0, 0,
                    LineCap::Round);

    const std::array<Vector2, 4> zigzag{Vector2{80, h * 0.6}, Vector2{240, h * 0.55},
                                        Vector2{400, h * 0.62}, Vector2{640, h * 0.56}};
    canvas.draw_polyline(zigzag, Color(0.9f, 0.3f, 0.35f), 8.0);

    // The position starts at (-1, -1), so the ring waits for a first press.
    if (touches_ > 0) {
        canvas.draw_ring(last_touch_, 26.0, 34.0, Color::WHITE);
    }
}

}  // namespace engine
