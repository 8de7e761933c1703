/*
 * Draws a trail behind the parent node. While active, process adds the parent's foot position to a
 * list of world points, oldest first, and drops the oldest beyond the maximum. draw turns that
 * list into a graded line, a faint halo and sparkles, using the colours, width and tier that
 * apply_cosmetics has set. Because the points are world positions, get_transform cancels the
 * parent's own transform.
 */
#include "src/cosmetics/basic_trail.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_loadout.h"
#include "src/cosmetics/cosmetic_shapes.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Json;
using engine::Vector2;

constexpr std::string_view DEFAULT_TRAIL_ID = "trail_basic";
constexpr std::string_view QUANTUM_TRAIL_ID = "trail_premium_quantum";
constexpr std::string_view SOLAR_TRAIL_ID = "trail_premium_solar";
constexpr std::string_view PREMIUM_TRAIL_PREFIX = "trail_premium_";
constexpr std::string_view EMBER_TRAIL_ID = "trail_ember";

constexpr Color DEFAULT_START_COLOR = rgba_hex(0x7352f200);
constexpr Color DEFAULT_END_COLOR = rgba_hex(0x7de8ffb8);
constexpr Color KING_START_COLOR = rgb_hex(0xa652ff, 0.0f);
constexpr Color KING_END_COLOR = rgb_hex(0xffc93d, 0.9f);
constexpr Color KING_GLOW_COLOR = rgb_hex(0xffd45e);
constexpr Color QUANTUM_CORE_COLOR = rgb_hex(0xe5fffb);
constexpr Color EMBER_COLOR = rgb_hex(0xffb04d);

constexpr float HALO_OPACITY = 0.08f;
// A star spark's short points lie this fraction of its size out on the diagonals.
constexpr double STAR_INNER_FRACTION = 0.3;

void star_spark(Canvas& canvas, const Vector2& at, double size, const Color& color) {
    draw_star(canvas, at, size, STAR_INNER_FRACTION * size, color);
}

}  // namespace

BasicTrail::BasicTrail(std::string name) : Node2D(std::move(name)) {
    // An empty loadout selects the defaults, so the trail has colours and a width before a real
    // one arrives.
    apply_cosmetics(Json::object());
}

void BasicTrail::set_maximum_points(int count) {
    maximum_points_ = std::clamp(count, MIN_MAXIMUM_POINTS, MAX_MAXIMUM_POINTS);
    // Trimmed at once, so a lower limit does not wait for the next point.
    trim_to_maximum();
    queue_redraw();
}

void BasicTrail::reset_trail() {
    points_.clear();
    queue_redraw();
}

void BasicTrail::rebase_origin(double shift_y) {
    for (Vector2& p : points_) {
        // The points are world positions, so a move of the world's origin has to be applied to
        // them too. Shifting them all equally keeps their distances and thus the gradient.
        p.y += shift_y;
    }
    queue_redraw();
}

void BasicTrail::apply_cosmetics(const Json& cosmetics, bool king_active) {
    // Anything but an object becomes an empty one, so the reads below fall back to their defaults.
    cosmetics_ = cosmetics.is_object() ? cosmetics : Json::object();
    trail_id_ = engine::get_string(cosmetics_, "trail", std::string(DEFAULT_TRAIL_ID));
    fx_tier_ = read_fx_tier(cosmetics_, "styleBFxTier");
    king_active_ = king_active;
    // The king look replaces colours and width but leaves trail_id_ and the tier as the loadout
    // gave them, and draw and draw_sparkle still use those.
    if (king_active_) {
        start_color_ = KING_START_COLOR;
        end_color_ = KING_END_COLOR;
        glow_color_ = KING_GLOW_COLOR;
        width_ = KING_WIDTH_PX;
    } else {
        start_color_ = read_cosmetic_color(cosmetics_, "trailStartColor", DEFAULT_START_COLOR);
        end_color_ = read_cosmetic_color(cosmetics_, "trailEndColor", DEFAULT_END_COLOR);
        glow_color_ = end_color_;
        const double width = engine::get_double(cosmetics_, "trailWidth", DEFAULT_WIDTH_PX);
        // Finiteness is tested before the clamp because NaN would pass through it unchanged.
        width_ =
            std::clamp(std::isfinite(width) ? width : DEFAULT_WIDTH_PX, MIN_WIDTH_PX, MAX_WIDTH_PX);
    }
    queue_redraw();
}

engine::Transform2D BasicTrail::get_transform() const {
    const auto* holder = dynamic_cast<const engine::CanvasItem*>(parent());
    // Combined with the parent's transform this gives the identity: a parent at (100, 50) yields a
    // shift of (-100, -50). Without it the stored points would move along with the parent. With no
    // canvas item above, the identity is right as it is.
    return holder != nullptr ? holder->get_global_transform().affine_inverse()
                             : engine::Transform2D{};
}

void BasicTrail::process(double delta) {
    (void)delta;
    if (active_) {
        follow_target();
    }
}

void BasicTrail::follow_target() {
    const auto* target = dynamic_cast<const engine::Node2D*>(parent());
    if (target == nullptr) {
        return;
    }
    const Vector2 next = target->global_position() + Vector2(0.0, FEET_OFFSET_PX);
    // The first point is always taken, later ones only after enough movement, so standing still
    // does not push the older trail out.
    if (points_.empty() || (next - points_.back()).length() >= minimum_point_distance_) {
        points_.push_back(next);
        trim_to_maximum();
    }
    queue_redraw();
}

void BasicTrail::trim_to_maximum() {
    if (points_.size() > static_cast<size_t>(maximum_points_)) {
        // With 23 points and a maximum of 20, the first three go; the newest stay in order.
        points_.erase(points_.begin(), points_.end() - maximum_points_);
    }
}

void BasicTrail::draw(Canvas& canvas) {
    const size_t n = points_.size();
    // A line needs two points, and the division by n - 1 below relies on this too.
    if (n < 2) {
        return;
    }
    // The gradient runs along the line's length from the oldest point to the newest.
    double total = 0.0;
    for (size_t i = 1; i < n; ++i) {
        total += (points_[i] - points_[i - 1]).length();
    }
    // The buffer is a member, so its memory is kept from one draw to the next.
    colors_scratch_.resize(n);
    double along = 0.0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            along += (points_[i] - points_[i - 1]).length();
        }
        // Points at 0, 10 and 40 px along the line get 0, 0.25 and 1, so uneven spacing does not
        // distort the gradient. If all points coincide the total is 0 and the index is used
        // instead.
        const double t = total > 0.0 ? along / total : static_cast<double>(i) / (n - 1);
        colors_scratch_[i] = start_color_.lerp(end_color_, static_cast<float>(t));
    }
    const engine::StrokeStyle round{.cap = engine::LineCap::Round,
                                    .joint = engine::LineJoint::Round};
    canvas.draw_polyline_colors(points_, colors_scratch_, width_, round);
    // Uses the same points as the line but wider and in one colour, and lies over it.
    canvas.draw_polyline(points_, at_opacity(glow_color_, HALO_OPACITY),
                         width_ + HALO_EXTRA_WIDTH_PX, round);

    // A higher tier packs sparkles closer: every fifth point at tier 0, every fourth at 1, and
    // every second from tier 3 up.
    const size_t step = static_cast<size_t>(std::max(2, 5 - fx_tier_));
    for (size_t i = 1; i < n; i += step) {
        draw_sparkle(canvas, points_[i], 1.0 - static_cast<double>(i) / n);
    }
}

void BasicTrail::draw_sparkle(Canvas& canvas, const Vector2& at, double fade) const {
    const auto opacity = [fade](double base) { return static_cast<float>(base * fade); };
    // The order of tests matters. The quantum and solar ids also begin with the premium prefix, so
    // they come before it, and a quantum trail keeps its own sparkle even with the king look.
    // Tiers count only for the remaining trails, where tier 0 draws nothing.
    if (trail_id_ == QUANTUM_TRAIL_ID) {
        canvas.draw_circle(at, 4.5, at_opacity(glow_color_, opacity(0.12)));
        canvas.draw_circle(at, 1.7, at_opacity(QUANTUM_CORE_COLOR, opacity(0.8)));
    } else if (trail_id_ == SOLAR_TRAIL_ID || king_active_) {
        star_spark(canvas, at, 3.8, at_opacity(glow_color_, opacity(0.72)));
    } else if (trail_id_.starts_with(PREMIUM_TRAIL_PREFIX)) {
        star_spark(canvas, at, 3.0, at_opacity(glow_color_, opacity(0.58)));
    } else if (trail_id_ == EMBER_TRAIL_ID) {
        canvas.draw_circle(at, 2.2, at_opacity(EMBER_COLOR, opacity(0.55)));
    } else if (fx_tier_ >= 2) {
        // Tier 2 gives a size of 3.1 and a base opacity of 0.48, tier 3 gives 3.65 and 0.58.
        star_spark(canvas, at, 2.0 + 0.55 * fx_tier_,
                   at_opacity(lighten(glow_color_, 0.25f), opacity(0.28 + 0.1 * fx_tier_)));
    } else if (fx_tier_ == 1) {
        canvas.draw_circle(at, 1.7, at_opacity(lighten(glow_color_, 0.2f), opacity(0.38)));
    }
}

}  // namespace zenvar
