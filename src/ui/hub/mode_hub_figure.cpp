/*
 * Draws the animated figure of an event card in three separate layers, one per control. Each draw
 * reads the clock and hands layer, look and time to a static function that holds no state, so the
 * same inputs give the same call sequence. That function lays down the glow, then asks the event's
 * own looks for a figure, and falls back to a small table of built-in ones.
 */
#include "src/ui/hub/mode_hub_figure.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/scene_tree.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/event_looks.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;
using Layer = ModeHubFigure::Layer;

namespace {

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
    // The orb rises 18 units a second from y = 30 towards -48, then jumps back after 78 units,
    // about 4.3 s. At t = 5, 90 wraps to 12 and the orb is at y = 18.
    const Vector2 orb{0.0, 30.0 - std::fmod(18.0 * t, 78.0)};
    pen.disc(orb, 14.0, at_opacity(accent, 0.55f));
    pen.disc(orb, 6.0, Color(Color::WHITE, 0.6f));
}

void draw_fall(const PortraitPen& pen, Layer layer, const Color& accent, double t) {
    if (layer == Layer::Moving) {
        for (double x : {-48.0, -20.0, 22.0, 50.0}) {
            // Each streak slides down 40 units and wraps, about every 1.1 s. Its |x| staggers the
            // start: at t = 0, x = -48 gives y = -50 and x = 22 gives y = -36. The absolute value
            // matters because fmod keeps the sign of its argument.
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
    // Torso and head follow the limbs so that they cover the joints.
    pen.line({0.0, -18.0}, {0.0, 16.0}, 13.0, at_opacity(accent, 0.5f));
    pen.disc({0.0, -31.0}, 12.0, at_opacity(accent, 0.52f));
}

// The figures of the cards of events still to come.
struct ComingFigure {
    std::string_view visual_type;
    void (*draw)(const PortraitPen& pen, Layer layer, const Color& accent, double t);
};
constexpr std::array<ComingFigure, 2> COMING_FIGURES = {{
    {"LAUNCH", draw_launch},
    {"FALL", draw_fall},
}};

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
    // The still layers skip this and are redrawn through set_look instead.
    if (layer_ == Layer::Moving && is_visible_in_tree()) {
        queue_redraw();
    }
}

void ModeHubFigure::draw(engine::Canvas& canvas) {
    // Outside a tree there is no clock to read, so the figure is drawn at time zero.
    const double t =
        tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) / 1000.0 : 0.0;
    draw_layer(canvas, layer_, look_, t);
}

void ModeHubFigure::draw_layer(engine::Canvas& canvas, Layer layer, const Look& look, double t) {
    const PortraitPen pen(canvas, look.center, look.scale);
    const Color& accent = look.accent;
    if (layer == Layer::Back) {
        // The discs overlap from largest to smallest, so the glow builds up towards the centre.
        // Only the back layer draws them; otherwise they would be painted once per layer.
        for (double radius : {76.0, 55.0, 36.0}) {
            pen.disc({}, radius, at_opacity(accent, static_cast<float>(0.025 + 0.00042 * radius)));
        }
    }
    // An event's own figure wins, and the return keeps a table entry of the same name from being
    // drawn over it.
    if (const EventLooks* event = find_event_looks(look.visual_type)) {
        event->hub_figure(pen, layer, accent, look.secondary, t);
        return;
    }
    for (const ComingFigure& coming : COMING_FIGURES) {
        if (coming.visual_type == look.visual_type) {
            coming.draw(pen, layer, accent, t);
        }
    }
}

}  // namespace zenvar
