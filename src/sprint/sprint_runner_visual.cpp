/*
 * Draws the sprint runner from a small set of stored values. apply_cosmetics settles colours,
 * crown and ranks, set_motion advances stride, lean and fading effects, and flash_stumble starts a
 * stumble; each of them asks for a redraw. draw then only reads that state and paints from back to
 * front in local coordinates, where y grows downwards, the feet are at 34 and the head is at -29.
 */
#include "src/sprint/sprint_runner_visual.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::PI;
using engine::TAU;
using engine::Vector2;

namespace {

constexpr Color SHADOW(0.0f, 0.02f, 0.06f, 0.38f);
constexpr Color GOLD = rgb_hex(0xffd45e);
constexpr Color SILVER = rgb_hex(0xd7e7ff);
constexpr Color BRONZE = rgb_hex(0xd98e57);
constexpr Color COUNTRY_GREEN = rgb_hex(0x65f0c2);
constexpr Color SKIN_TONE = rgb_hex(0xf2c7a5);
constexpr Color FLASH_RED = rgb_hex(0xff596f);
constexpr Color SPARK = rgb_hex(0xffe286);
// Radians of stride per unit of distance covered: a full cycle takes about 7.7 units, whatever the
// frame rate.
constexpr double STRIDE_RATE = 0.82;
// A stumble of strength 1 wobbles for about 0.36 s; the flash below is gone after about 0.29 s.
constexpr double STUMBLE_DECAY_PER_S = 2.8;
constexpr double FLASH_DECAY_PER_S = 3.5;
// Lateral speed is divided by this to give the lean in radians. MAX_LEAN of 0.22 is therefore
// reached at a speed of 242.
constexpr double LEAN_SPEED = 1100.0;
// Radians per millisecond, so one wobble lasts about 180 ms.
constexpr double WOBBLE_RATE_PER_MS = 0.035;

// A skin whose two colours are set here and not by the loadout.
struct FixedSkin {
    std::string_view id;
    Color body;
    Color accent;
};

constexpr std::array<FixedSkin, 6> FIXED_SKINS = {{
    {"sprint_skin_velocity", rgb_hex(0x146b79), rgb_hex(0x66fff1)},
    {"sprint_skin_neon", rgb_hex(0x7a48f2), rgb_hex(0xff73e7)},
    {"sprint_skin_gold", rgb_hex(0xd49a32), rgb_hex(0xfff1a1)},
    {"sprint_skin_void", rgb_hex(0x211641), rgb_hex(0xb58aff)},
    {"sprint_skin_relay", rgb_hex(0xef5f7a), rgb_hex(0xf8fdff)},
    {"sprint_skin_blaze", rgb_hex(0xc8472f), rgb_hex(0xffd06a)},
}};

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The clamp lets callers pass a fading value directly without leaving the range 0 to 1.
Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

// With y pointing down, the angles from PI to TAU run over the top of the circle.
void upper_half_ring(Canvas& canvas, Vector2 centre, double radius, const Color& color,
                     double width) {
    canvas.draw_arc(centre, radius, PI, TAU, color, width);
}

}  // namespace

SprintRunnerVisual::SprintRunnerVisual(std::string name) : Node2D(std::move(name)) {}

// Outside a scene tree the time is 0, which makes the sine in set_motion 0 and leaves out the
// wobble.
double SprintRunnerVisual::clock_ms() const {
    return tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
}

// Replaces the whole look, not just the keys given: a missing value returns to its default. An
// argument that is not a JSON object counts as an empty one.
void SprintRunnerVisual::apply_cosmetics(const engine::Json& cosmetics,
                                         const engine::Json& rewards) {
    const engine::Json& loadout = cosmetics.is_object() ? cosmetics : engine::Json::object();
    const engine::Json& flags = rewards.is_object() ? rewards : engine::Json::object();
    skin_id_ = engine::get_string(loadout, "skin", std::string(DEFAULT_SKIN));
    body_ = read_cosmetic_color(loadout, "bodyColor", DEFAULT_BODY);
    accent_ = read_cosmetic_color(loadout, "accentColor", DEFAULT_ACCENT);
    // Runs after the loadout colours are read, so the table wins: sprint_skin_gold gets its own
    // body colour even if the loadout has a bodyColor. An id outside the table keeps the loadout's
    // colours.
    for (const FixedSkin& fixed : FIXED_SKINS) {
        if (skin_id_ == fixed.id) {
            body_ = fixed.body;
            accent_ = fixed.accent;
        }
    }
    crown_id_ = engine::get_string(loadout, "crown", std::string(NO_CROWN));
    crown_color_ = read_cosmetic_color(loadout, "crownColor", DEFAULT_CROWN);
    // Either the reward flag or wearing the crown is enough.
    world_king_ = engine::get_bool(flags, "worldKingActive") || crown_id_ == "crown_world_king";
    // First place is world_king_, so this holds only 2, 3 or 0 for none. If both flags are set,
    // the better rank wins.
    world_rank_ = engine::get_bool(flags, "worldRank2Active")   ? 2
                  : engine::get_bool(flags, "worldRank3Active") ? 3
                                                                : 0;
    country_rank_ = engine::get_bool(flags, "countryChampionActive") ? 1
                    : engine::get_bool(flags, "countryRank2Active")  ? 2
                    : engine::get_bool(flags, "countryRank3Active")  ? 3
                                                                     : 0;
    queue_redraw();
}

void SprintRunnerVisual::set_motion(double forward_speed, double next_jump_height,
                                    double next_lateral_speed, double delta) {
    // fmod keeps the sign of its input, so a negative speed can leave a negative phase. Adding TAU
    // brings it back into one turn: -0.4 becomes about 5.88.
    stride_phase_ = std::fmod(stride_phase_ + forward_speed * delta * STRIDE_RATE, TAU);
    if (stride_phase_ < 0.0) {
        stride_phase_ += TAU;
    }
    jump_height_ = next_jump_height;
    lateral_speed_ = next_lateral_speed;
    // Fades by elapsed time and stops at 0. From strength 1, a step of 0.1 s leaves 0.72, so the
    // wobble below swings by at most 0.0864 radians.
    stumble_strength_ = std::max(0.0, stumble_strength_ - STUMBLE_DECAY_PER_S * delta);
    const double wobble = 0.12 * stumble_strength_ * std::sin(WOBBLE_RATE_PER_MS * clock_ms());
    // Lean and wobble are limited together: a lateral speed of 330 asks for 0.3 and gets 0.22, so
    // a runner in full lean wobbles only back towards upright.
    set_rotation(std::clamp(lateral_speed_ / LEAN_SPEED + wobble, -MAX_LEAN, MAX_LEAN));
    stumble_flash_ = std::max(0.0, stumble_flash_ - FLASH_DECAY_PER_S * delta);
    queue_redraw();
}

// The flash restarts at full opacity on each call. The wobble keeps the larger strength, so a
// light hit does not shorten a heavy stumble.
void SprintRunnerVisual::flash_stumble(double strength) {
    stumble_flash_ = 1.0;
    stumble_strength_ = std::max(stumble_strength_, strength);
    queue_redraw();
}

// A world king's medal is gold whatever crown colour is stored.
Color SprintRunnerVisual::medal_color() const {
    return world_king_ ? GOLD : crown_color_;
}

void SprintRunnerVisual::draw(Canvas& canvas) {
    // The shadow shrinks with height: a jump of 90 halves it, and from 99 on it stays at 0.45.
    const double s = std::clamp(1.0 - jump_height_ / 180.0, 0.45, 1.0);
    // The unit circle is stretched to a flat ellipse, 25 by 9.5 at full size, and moved below the
    // feet by the jump height. The transform is popped before the figure is drawn, or the figure
    // would be scaled too.
    canvas.push_transform(
        engine::Transform2D::make({0.0, 34.0 + jump_height_}, 0.0, {25.0 * s, 25.0 * 0.38 * s}));
    canvas.draw_circle({}, 1.0, SHADOW);
    canvas.pop_transform();
    draw_halo(canvas);
    draw_body(canvas);
    draw_skin_detail(canvas);
    if (shows_medal()) {
        draw_medal(canvas);
    }
    if (stumble_flash_ > 0.0) {
        draw_stumble(canvas);
    }
}

// At most one halo is drawn, and a world rank hides a country rank. The country arc looks the same
// for ranks 1 to 3.
void SprintRunnerVisual::draw_halo(Canvas& canvas) const {
    const Vector2 centre{0.0, -8.0};
    if (world_king_) {
        canvas.draw_arc(centre, 39.0, 0.0, TAU, at(GOLD, 0.42), 4.0, 49);
    } else if (world_rank_ == 2 || world_rank_ == 3) {
        canvas.draw_arc(centre, 37.0, -2.8, -0.25, world_rank_ == 2 ? SILVER : BRONZE, 3.0);
    } else if (country_rank_ > 0) {
        canvas.draw_arc(centre, 37.0, 0.2, 2.9, at(COUNTRY_GREEN, 0.78), 3.0);
    }
}

void SprintRunnerVisual::draw_body(Canvas& canvas) const {
    // From a jump height of 8 the swing drops from 6 to 2, so the legs nearly rest in the air.
    const double stride = std::sin(stride_phase_) * (jump_height_ < 8.0 ? 6.0 : 2.0);
    const Color leg = darken(body_, 0.18f);
    // The legs mirror each other, with the knee following at 0.28 of the foot's swing. At a stride
    // of 6 the feet stand at x -3 and 3, at -6 they are at -15 and 15.
    const std::array<Vector2, 3> left = {Vector2{-4.0, 8.0}, Vector2{-7.0 + 0.28 * stride, 20.0},
                                         Vector2{-9.0 + stride, 34.0}};
    const std::array<Vector2, 3> right = {Vector2{4.0, 8.0}, Vector2{7.0 - 0.28 * stride, 20.0},
                                          Vector2{9.0 - stride, 34.0}};
    for (const auto& limb : {left, right}) {
        canvas.draw_polyline(limb, leg, 8.0);
        canvas.draw_line(limb[2], limb[2] + Vector2{10.0, 0.0}, accent_, 6.0);
    }
    const std::array<Vector2, 4> torso = {Vector2{-15.0, -18.0}, Vector2{15.0, -18.0},
                                          Vector2{12.0, 10.0}, Vector2{-12.0, 10.0}};
    canvas.draw_polygon(torso, body_);
    const std::array<Vector2, 4> chest = {Vector2{-8.0, -14.0}, Vector2{8.0, -14.0},
                                          Vector2{7.0, 3.0}, Vector2{-7.0, 3.0}};
    canvas.draw_polygon(chest, at(accent_, 0.86));
    // The opposite sign moves the hands outwards while the feet close in: at a stride of 6 they
    // are at x -27.92 and 27.92.
    const double arm_stride = -0.82 * stride;
    const Color arm = darken(body_, 0.1f);
    canvas.draw_line({-13.0, -12.0}, {-23.0 + arm_stride, 10.0}, arm, 7.0);
    canvas.draw_line({13.0, -12.0}, {23.0 - arm_stride, 10.0}, arm, 7.0);
    canvas.draw_circle({0.0, -29.0}, 11.0, SKIN_TONE);
    upper_half_ring(canvas, {0.0, -31.0}, 11.0, darken(body_, 0.32f), 6.0);
}

// The first matching row only.
void SprintRunnerVisual::draw_skin_detail(Canvas& canvas) const {
    // Matches a word anywhere in the id, so skins outside FIXED_SKINS can share a detail. An id
    // with none of these words, such as the default skin, gets no detail.
    const std::string_view id = skin_id_;
    if (contains(id, "velocity") || contains(id, "quantum")) {
        canvas.draw_line({-13.0, -6.0}, {13.0, -6.0}, rgb_hex(0x65fff0), 3.0);
    } else if (contains(id, "neon") || contains(id, "hologram")) {
        canvas.draw_arc({}, 19.0, -2.8, 0.2, at(accent_, 0.82), 3.0);
    } else if (contains(id, "gold") || contains(id, "solar")) {
        canvas.draw_line({-12.0, -16.0}, {12.0, 8.0}, rgb_hex(0xfff1a1), 4.0);
    } else if (contains(id, "void") || contains(id, "eclipse")) {
        canvas.draw_circle({0.0, -5.0}, 5.0, rgb_hex(0xb58aff));
    } else if (contains(id, "relay")) {
        canvas.draw_rect(engine::Rect2{{-10.0, -12.0}, {20.0, 14.0}}, at(Color::WHITE, 0.3), false,
                         2.0);
    } else if (contains(id, "blaze")) {
        const std::array<Vector2, 3> chevron = {Vector2{-11.0, 7.0}, Vector2{0.0, -12.0},
                                                Vector2{11.0, 7.0}};
        canvas.draw_polyline(chevron, rgb_hex(0xffd06a), 3.0);
    }
}

// Sits just over the head, whose top is at y -40, with two ribbons hanging down beside it.
void SprintRunnerVisual::draw_medal(Canvas& canvas) const {
    const Color color = medal_color();
    const Vector2 centre{0.0, -48.0};
    canvas.draw_circle(centre, 9.0, at(color, 0.9));
    upper_half_ring(canvas, centre, 13.0, at(color, 0.65), 3.0);
    canvas.draw_line(centre + Vector2{-5.0, 8.0}, centre + Vector2{-9.0, 17.0}, color, 4.0);
    canvas.draw_line(centre + Vector2{5.0, 8.0}, centre + Vector2{9.0, 17.0}, color, 4.0);
}

// Ring and sparks take the flash value as their opacity, so they fade together as set_motion
// lowers it.
void SprintRunnerVisual::draw_stumble(Canvas& canvas) const {
    canvas.draw_arc({}, 34.0, 0.0, TAU, at(FLASH_RED, stumble_flash_), 5.0, 49);
    const Color spark = at(SPARK, stumble_flash_);
    canvas.draw_line({-23.0, -18.0}, {-37.0, -30.0}, spark, 4.0);
    canvas.draw_line({23.0, -18.0}, {37.0, -30.0}, spark, 4.0);
}

}  // namespace zenvar
