/*
 * Turns the runner's speed into an animated trail that hangs below the node's origin. The setters
 * store state, process advances one phase angle, and draw reads them all to paint one style picked
 * from the trail id. The id is matched by substring in a fixed order, so an id holding the words
 * of two styles takes the earlier branch. The world king changes the colour and forces the
 * sparkles but not the style. While inactive, process leaves the phase where it was.
 */
#include "src/sprint/sprint_speed_trail.h"

#include <array>
#include <cmath>

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::TAU;
using engine::Vector2;

namespace {

constexpr Color KING_GOLD = rgb_hex(0xffd45e);

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(opacity));
}

}  // namespace

SprintSpeedTrail::SprintSpeedTrail(std::string name) : Node2D(std::move(name)) {}

void SprintSpeedTrail::set_active(bool active) {
    active_ = active;
    queue_redraw();
}

// Asks for no redraw itself, since process queues one on each update while the trail is active.
void SprintSpeedTrail::set_speed(double next_speed) {
    speed_ = next_speed;
}

void SprintSpeedTrail::apply_cosmetics(const engine::Json& cosmetics, bool king_active) {
    // Anything but a JSON object is replaced by an empty one, so the lookups below work with their
    // defaults.
    const engine::Json& loadout = cosmetics.is_object() ? cosmetics : engine::Json::object();
    trail_id_ = engine::get_string(loadout, "trail", std::string(DEFAULT_TRAIL));
    color_ = read_cosmetic_color(loadout, "trailEndColor", DEFAULT_COLOR);
    world_king_ = king_active;
    queue_redraw();
}

Color SprintSpeedTrail::drawn_color() const {
    return world_king_ ? KING_GOLD : color_;
}

double SprintSpeedTrail::length() const {
    return 22.0 + 1.7 * speed_;
}

bool SprintSpeedTrail::draws_sparkles() const {
    return world_king_ || contains(trail_id_, "neon") || contains(trail_id_, "nova");
}

void SprintSpeedTrail::process(double delta) {
    if (!active_) {
        return;
    }
    // Faster running also animates faster: at speed 20 the phase advances 15 radians per second.
    // fmod keeps it below one turn.
    phase_ = std::fmod(phase_ + delta * (8.0 + 0.35 * speed_), TAU);
    queue_redraw();
}

void SprintSpeedTrail::draw(Canvas& canvas) {
    if (!active_) {
        return;
    }
    const Color color = drawn_color();
    const double len = length();
    const std::string_view id = trail_id_;
    if (contains(id, "afterimage") || contains(id, "quantum")) {
        for (double x : {-14.0, 0.0, 14.0}) {
            canvas.draw_line({x, 28.0}, {x, 28.0 + len}, at(color, 0.3), 6.0);
        }
    } else if (contains(id, "blaze") || contains(id, "solar")) {
        for (double x : {-8.0, 8.0}) {
            // Adding x offsets the two tongues, so they don't flicker in step; the tip sways by at
            // most 1.4 px.
            const double flicker = 7.0 * std::sin(phase_ + x);
            const std::array<Vector2, 3> tongue = {Vector2{x - 5.0, 27.0}, Vector2{x + 5.0, 27.0},
                                                   Vector2{x + 0.2 * flicker, 27.0 + len}};
            canvas.draw_polygon(tongue, at(color, 0.48));
        }
    } else if (contains(id, "void") || contains(id, "eclipse")) {
        for (int i = 0; i < 5; ++i) {
            canvas.draw_circle({11.0 * std::sin(phase_ + i), 34.0 + i * len / 5.0}, 6.0 - 0.7 * i,
                               at(color, 0.22));
        }
    } else {
        for (double x : {-9.0, 9.0}) {
            canvas.draw_line({x, 28.0}, {x + 3.0 * std::sin(phase_ + x), 28.0 + len},
                             at(color, 0.38), 4.0);
        }
    }
    // Stands outside the style chain, so sparkles are added on top of whichever style was drawn.
    if (draws_sparkles()) {
        for (int i = 0; i < 4; ++i) {
            canvas.draw_circle({15.0 * std::cos(1.7 * phase_ + i), 38.0 + i * len / 5.0}, 2.8,
                               at(color, 0.65));
        }
    }
}

}  // namespace zenvar
