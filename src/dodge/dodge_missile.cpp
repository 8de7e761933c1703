/*
 * Steers a homing missile and draws it. A launch starts with configure, which sets the heading and
 * speed; each advance then turns the velocity by a limited angle and moves the node along it. The
 * previous and current positions are the two ends of the latest step. Drawing works in local
 * coordinates with the nose along +x, and the node's rotation, kept equal to the velocity's angle,
 * points it the right way.
 */
#include "src/dodge/dodge_missile.h"

#include <algorithm>
#include <cmath>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::LineCap;
using engine::TAU;
using engine::Vector2;

// One row per style, in the order body, accent, flame, indicator. A new style needs both a row
// here and a higher STYLE_COUNT, as the wrapping of style numbers relies on that count.
constexpr std::array<DodgeMissile::Look, DodgeMissile::STYLE_COUNT> LOOKS = {{
    {rgb_hex(0xFF5B66), rgb_hex(0xFFF0A1), rgb_hex(0xFFBD59), rgb_hex(0xFF5B66)},
    {rgb_hex(0x3AAED8), rgb_hex(0xD9FBFF), rgb_hex(0x72EAFF), rgb_hex(0x63DFFF)},
    {rgb_hex(0x9864D8), rgb_hex(0xF1DDFF), rgb_hex(0xD99AFF), rgb_hex(0xB988FF)},
    {rgb_hex(0xD76842), rgb_hex(0xFFE0A1), rgb_hex(0xFF8F47), rgb_hex(0xFF9B55)},
    {rgb_hex(0x2AA887), rgb_hex(0xCAFFEF), rgb_hex(0x65F0C2), rgb_hex(0x65F0C2)},
}};

// The hull, nose along +x: tail 13 px behind the centre, 14 px tall, nose 21 px ahead.
constexpr double TAIL_X = -13.0;
constexpr double NOSE_X = 21.0;
constexpr double HALF_HEIGHT = 7.0;

Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

// The remainder of a negative number is negative in C++, so the count is added before the second
// one. Style -1 gives -1, then 4; style 7 gives 2. The result is always a valid index.
int style_index(int style) {
    return ((style % DodgeMissile::STYLE_COUNT) + DodgeMissile::STYLE_COUNT) %
           DodgeMissile::STYLE_COUNT;
}

}  // namespace

const DodgeMissile::Look& DodgeMissile::look_of(int style) {
    return LOOKS[static_cast<size_t>(style_index(style))];
}

DodgeMissile::DodgeMissile(std::string name) : Node2D(std::move(name)) {}

// Restarts the flight: the age returns to zero and the aim is taken once. The stored target stays
// the launch aim, since advance steers by its own argument.
void DodgeMissile::configure(const Vector2& launch_point, const Vector2& target_point, double speed,
                             double turn_rate, double homing_duration, int style) {
    launch_point_ = launch_point;
    target_point_ = target_point;
    speed_ = speed;
    turn_rate_ = turn_rate;
    homing_duration_ = homing_duration;
    style_ = style;
    age_ = 0.0;
    set_position(launch_point);
    // Both ends of the step start at the launch point, so no path from an older position is left
    // over.
    previous_position_ = launch_point;
    const Vector2 heading = target_point - launch_point;
    // The limit equals a distance of 0.1 px. Below it the points nearly coincide and give no
    // dependable direction.
    const Vector2 direction =
        heading.length_squared() < MIN_HEADING_SQUARED ? Vector2(0.0, 1.0) : heading.normalized();
    velocity_ = direction * speed_;
    set_rotation(velocity_.angle());
    queue_redraw();
}

void DodgeMissile::advance(double delta, const Vector2& target_point) {
    // Must come before the move, or the step would have no length.
    previous_position_ = position();
    // The age grows first, so the step that passes the homing time already flies straight: with
    // 1.0 s of homing, an age of 0.99 and a step of 0.02 give 1.01 and no turn.
    age_ += delta;
    if (age_ <= homing_duration_ && turn_rate_ > 0.0) {
        const double wanted = (target_point - position()).angle();
        // Brings the difference into -pi to pi, so the missile turns the short way. From a heading
        // of -3.0 to a wanted 3.0 the raw 6.0 becomes about -0.28.
        const double turn = std::remainder(wanted - velocity_.angle(), TAU);
        const double limit = turn_rate_ * delta;
        const double heading = velocity_.angle() + std::clamp(turn, -limit, limit);
        // Rebuilding the velocity from the angle keeps its length at the set speed, with no
        // rounding error building up over many turns.
        velocity_ = Vector2(std::cos(heading), std::sin(heading)) * speed_;
    }
    set_position(position() + velocity_ * delta);
    set_rotation(velocity_.angle());
    queue_redraw();
}

// The indicator is the one colour of the look that draw leaves unused.
Color DodgeMissile::get_signal_color() const {
    return look_of(style_).indicator;
}

// The comparisons are strict, so a missile exactly on the margin is still inside. With a width of
// 720 and a margin of 180, x may run from -180 to 900.
bool DodgeMissile::is_far_outside(const Vector2& viewport_size, double margin) const {
    const Vector2& p = position();
    return p.x < -margin || p.y < -margin || p.x > viewport_size.x + margin ||
           p.y > viewport_size.y + margin;
}

void DodgeMissile::draw(Canvas& canvas) {
    const Look& look = look_of(style_);
    // The wrapped number drives the markings as well as the colours, so style 7 matches style 2 in
    // both.
    const int style = style_index(style_);
    // Swings between 0.66 and 0.98, and the style shifts its phase. The flame's tip therefore
    // moves between about 20.5 and 30.4 px behind the centre, always beyond the tail.
    const double pulse = 0.82 + 0.16 * std::sin(24.0 * age_ + style);

    canvas.draw_circle({TAIL_X - 4.0, 0.0}, 13.0, at(look.flame, 0.08 * pulse));
    canvas.draw_circle({TAIL_X - 2.0, 0.0}, 7.0, at(look.flame, 0.18 * pulse));
    const std::array<Vector2, 3> flame = {{{TAIL_X, -4.5}, {-31.0 * pulse, 0.0}, {TAIL_X, 4.5}}};
    canvas.draw_polygon(flame, at(look.flame, 0.9));

    const Color fin = darken(look.body, 0.25f);
    for (double side : {-1.0, 1.0}) {
        const std::array<Vector2, 4> swept = {{{-2.0, HALF_HEIGHT * side},
                                               {-14.0, 12.0 * side},
                                               {-16.0, 10.0 * side},
                                               {-11.0, HALF_HEIGHT * side}}};
        canvas.draw_polygon(swept, fin);
    }

    const std::array<Vector2, 5> hull = {{{TAIL_X, -HALF_HEIGHT},
                                          {9.0, -HALF_HEIGHT},
                                          {NOSE_X, 0.0},
                                          {9.0, HALF_HEIGHT},
                                          {TAIL_X, HALF_HEIGHT}}};
    canvas.draw_polygon(hull, look.body);
    // The light and dark edges turn with the missile: flying left, the light one is at the bottom.
    canvas.draw_line({TAIL_X + 2.0, -4.6}, {9.0, -4.6}, at(Color::WHITE, 0.42), 1.6);
    canvas.draw_line({TAIL_X + 2.0, 4.6}, {9.0, 4.6}, darken(look.body, 0.35f), 1.6);

    const Vector2 eye{8.0, 0.0};
    canvas.draw_circle(eye, 4.2, at(look.accent, 0.24));
    canvas.draw_circle(eye, 2.5, look.accent);
    canvas.draw_circle(eye + Vector2(0.6, -0.7), 0.9, Color::WHITE);

    // Styles 0 and 1 have no marking and differ by colour alone.
    switch (style) {
        case 2:
            canvas.draw_arc({}, 13.0, -1.2, 1.2, look.accent, 1.8);
            break;
        case 3:
            canvas.draw_line({-8.0, -HALF_HEIGHT + 1.2}, {11.0, -1.2}, look.accent, 1.8,
                             LineCap::Round);
            break;
        case 4: {
            // The lower rear side is left open.
            const std::array<Vector2, 4> sides = {
                {{-5.0, 0.0}, {0.0, -5.0}, {5.0, 0.0}, {0.0, 5.0}}};
            canvas.draw_polyline(sides, look.accent, 1.6);
            break;
        }
        default:
            break;
    }
}

}  // namespace zenvar
