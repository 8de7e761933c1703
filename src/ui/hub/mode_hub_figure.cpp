#include "src/ui/hub/mode_hub_figure.h"

#include <cmath>
#include <utility>

#include "engine/core/scene_tree.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;
using Layer = ModeHubFigure::Layer;

namespace {

constexpr Color CLIMBER_BALL = rgb_hex(0xdffbff);
constexpr Color GOLD_ARROW = rgb_hex(0xffe286);
constexpr Color CANOPY = rgb_hex(0xfff3a6);
constexpr Color EXHAUST = rgb_hex(0x67e8ff);
constexpr Color MISSILE_TAIL = rgb_hex(0xff718f);
constexpr Color MISSILE_TIP = rgb_hex(0xfff0a1);
constexpr Color RUNNER_HEAD = rgb_hex(0xe9fff6);
constexpr Color SKIS = rgb_hex(0xeaf6ff);

// An arrow pointing up from `base`, `length` long with a head `head_width` wide.
void up_arrow(const PortraitPen& pen, Vector2 base, double length, double head_width,
              double stem_width, const Color& color) {
    const double head_height = 0.8 * head_width;
    const Vector2 tip = base - Vector2{0.0, length};
    pen.line(base, tip + Vector2{0.0, head_height * 0.8}, stem_width, color);
    pen.polygon({tip, tip + Vector2{0.5 * head_width, head_height},
                 tip + Vector2{-0.5 * head_width, head_height}},
                color);
}

// Each figure draws the shapes of one layer: what moves with the clock on the Moving layer,
// the still shapes drawn before it on Back and those drawn over it on Front.
void draw_climb(const PortraitPen& pen, Layer layer, const Color& accent, double t) {
    if (layer == Layer::Back) {
        for (int i = 0; i < 5; ++i) {
            const double y = 58.0 - 29.0 * i;
            const double half = 0.5 * (82.0 - 7.0 * i);
            const double shift = 19.0 * std::sin(2.1 * i);
            pen.line({shift - half, y}, {shift + half, y}, 7.0,
                     at_opacity(accent, static_cast<float>(0.34 + 0.1 * i)));
        }
    } else if (layer == Layer::Moving) {
        const Vector2 ball{-6.0, 44.0 - std::fmod(20.0 * t, 55.0)};
        pen.disc(ball, 14.0, accent);
        pen.disc(ball, 12.0, CLIMBER_BALL);
    } else {
        up_arrow(pen, {56.0, 47.0}, 94.0, 26.0, 8.0, GOLD_ARROW);
    }
}

// The missiles, drawn after the craft, never reach it, so they move on the layer below it with
// the exhaust.
void draw_dodge(const PortraitPen& pen, Layer layer, const Color& accent, double t) {
    if (layer == Layer::Back) {
        pen.arc({}, 60.0, -2.0, 2.0, 4.0, at_opacity(accent, 0.18f));
        pen.arc({}, 42.0, -2.0, 2.0, 3.0, at_opacity(accent, 0.18f));
        return;
    }
    if (layer == Layer::Moving) {
        const double flame = 16.0 + 7.0 * std::sin(12.0 * t);
        for (double x : {-9.0, 9.0}) {
            pen.line({x, 36.0}, {x, 36.0 + flame}, 6.0, EXHAUST);
        }
        for (double side : {-1.0, 1.0}) {
            const Vector2 m{91.0 * side, 34.0 * std::sin(2.0 * t + side)};
            pen.line(m + Vector2{0.0, 12.0}, m + Vector2{0.0, 34.0}, 6.0,
                     at_opacity(MISSILE_TAIL, 0.48f));
            pen.line(m + Vector2{0.0, 12.0}, m + Vector2{0.0, -8.0}, 8.0, accent);
            pen.disc(m + Vector2{0.0, -10.0}, 5.0, MISSILE_TIP);
        }
        return;
    }
    pen.polygon({{0.0, -55.0},
                 {13.0, -14.0},
                 {55.0, 22.0},
                 {52.0, 34.0},
                 {14.0, 24.0},
                 {0.0, 40.0},
                 {-14.0, 24.0},
                 {-52.0, 34.0},
                 {-55.0, 22.0},
                 {-13.0, -14.0}},
                at_opacity(accent, 0.92f));
    pen.disc({0.0, -16.0}, 8.0, CANOPY);
}

void draw_sprint(const PortraitPen& pen, Layer layer, const Color& accent, const Color& secondary,
                 double t) {
    if (layer == Layer::Back) {
        pen.polygon({{-25.0, -70.0}, {25.0, -70.0}, {74.0, 70.0}, {-74.0, 70.0}},
                    at_opacity(secondary, 0.32f));
        for (double side : {-1.0, 1.0}) {
            pen.line({side * 8.0, -70.0}, {side * 25.0, 70.0}, 3.0, at_opacity(accent, 0.42f));
        }
        return;
    }
    if (layer == Layer::Moving) {
        for (int k = 0; k < 4; ++k) {
            const double y = 66.0 - std::fmod(32.0 * t + 38.0 * k, 135.0);
            const double x = -84.0 - 6.0 * (k % 2);
            pen.line({x, y}, {x + 8.0, y - 26.0}, 4.0, at_opacity(accent, 0.28f));
        }
        return;
    }
    const Color far_arm = darken(accent, 0.12f);
    const Color far_leg = darken(accent, 0.14f);
    pen.polyline({{0.0, -16.0}, {-18.0, -4.0}, {-14.0, 12.0}}, 8.0, far_arm);
    pen.polyline({{-4.0, 10.0}, {-22.0, 26.0}, {-32.0, 46.0}}, 10.0, far_leg);
    pen.line({2.0, -22.0}, {-4.0, 10.0}, 14.0, accent);
    pen.polyline({{-4.0, 10.0}, {14.0, 24.0}, {8.0, 46.0}}, 10.0, accent);
    pen.polyline({{2.0, -16.0}, {20.0, -8.0}, {30.0, -24.0}}, 8.0, accent);
    pen.disc({7.0, -38.0}, 11.0, RUNNER_HEAD);
}

void draw_ski_jump(const PortraitPen& pen, Layer layer, const Color& accent) {
    if (layer != Layer::Back) {
        return;
    }
    pen.line({-72.0, -42.0}, {72.0, 52.0}, 5.0, at_opacity(accent, 0.42f));
    pen.line({-34.0, -6.0}, {32.0, 37.0}, 5.0, at_opacity(SKIS, 0.48f));
    pen.polyline({{-6.0, 10.0}, {6.0, -14.0}, {20.0, -32.0}}, 12.0, at_opacity(accent, 0.55f));
    pen.disc({27.0, -42.0}, 11.0, at_opacity(accent, 0.5f));
}

void draw_launch(const PortraitPen& pen, Layer layer, const Color& accent, double t) {
    if (layer == Layer::Back) {
        for (const Vector2 from :
             {Vector2{-62.0, -70.0}, Vector2{0.0, -84.0}, Vector2{62.0, -70.0}}) {
            pen.line(from, {0.0, 16.0}, 3.0, at_opacity(accent, 0.16f));
        }
        pen.arc({0.0, 42.0}, 45.0, PI, 2.0 * PI, 7.0, at_opacity(accent, 0.38f));
        return;
    }
    if (layer != Layer::Moving) {
        return;
    }
    const Vector2 orb{0.0, 30.0 - std::fmod(18.0 * t, 78.0)};
    pen.disc(orb, 14.0, at_opacity(accent, 0.55f));
    pen.disc(orb, 6.0, Color(Color::WHITE, 0.6f));
}

void draw_fall(const PortraitPen& pen, Layer layer, const Color& accent, double t) {
    if (layer == Layer::Moving) {
        for (double x : {-48.0, -20.0, 22.0, 50.0}) {
            const double y = -58.0 + std::fmod(35.0 * t + std::fabs(x), 40.0);
            pen.line({x, y}, {x, y + 26.0}, 4.0, at_opacity(accent, 0.18f));
        }
        return;
    }
    if (layer != Layer::Front) {
        return;
    }
    pen.line({0.0, -16.0}, {-36.0, -32.0}, 8.0, at_opacity(accent, 0.47f));
    pen.line({0.0, -16.0}, {36.0, -32.0}, 8.0, at_opacity(accent, 0.47f));
    pen.line({0.0, 16.0}, {-26.0, 42.0}, 9.0, at_opacity(accent, 0.45f));
    pen.line({0.0, 16.0}, {26.0, 42.0}, 9.0, at_opacity(accent, 0.45f));
    pen.line({0.0, -18.0}, {0.0, 16.0}, 13.0, at_opacity(accent, 0.5f));
    pen.disc({0.0, -31.0}, 12.0, at_opacity(accent, 0.52f));
}

}  // namespace

ModeHubFigure::ModeHubFigure(Layer layer, std::string name)
    : Control(std::move(name)), layer_(layer) {
    set_mouse_filter(MouseFilter::Ignore);
}

void ModeHubFigure::set_look(Look look) {
    if (look != look_) {
        look_ = std::move(look);
        queue_redraw();
    }
}

void ModeHubFigure::process(double delta) {
    (void)delta;
    if (layer_ == Layer::Moving && is_visible_in_tree()) {
        queue_redraw();
    }
}

void ModeHubFigure::draw(engine::Canvas& canvas) {
    const double t =
        tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) / 1000.0 : 0.0;
    draw_layer(canvas, layer_, look_, t);
}

void ModeHubFigure::draw_layer(engine::Canvas& canvas, Layer layer, const Look& look, double t) {
    const PortraitPen pen(canvas, look.center, look.scale);
    const Color& accent = look.accent;
    if (layer == Layer::Back) {
        for (double radius : {76.0, 55.0, 36.0}) {
            pen.disc({}, radius, at_opacity(accent, static_cast<float>(0.025 + 0.00042 * radius)));
        }
    }
    const std::string_view visual_type = look.visual_type;
    if (visual_type == "UP") {
        draw_climb(pen, layer, accent, t);
    } else if (visual_type == "DODGE") {
        draw_dodge(pen, layer, accent, t);
    } else if (visual_type == "SPRINT") {
        draw_sprint(pen, layer, accent, look.secondary, t);
    } else if (visual_type == "SKI_JUMP") {
        draw_ski_jump(pen, layer, accent);
    } else if (visual_type == "LAUNCH") {
        draw_launch(pen, layer, accent, t);
    } else if (visual_type == "FALL") {
        draw_fall(pen, layer, accent, t);
    }
}

}  // namespace zenvar
