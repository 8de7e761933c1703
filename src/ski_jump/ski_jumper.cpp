/*
 * Holds the figure's state (view, lean, crash, trail and looks) and turns it into node rotation,
 * sprite visibility and suit tint. The setters store their values first and then refresh what
 * depends on them, so the helpers read members and take no arguments. The skis, goggles, crown,
 * trail and sparks are left to the overlay child, which reads this object while it draws; a
 * changed look or trail therefore has to end in redraw().
 */
#include "src/ski_jump/ski_jumper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "src/ski_jump/ski_jumper_overlay.h"
#include "src/ski_jump/tinted_sprite.h"

namespace zenvar {

namespace {

using engine::PI;

double radians(double degrees) {
    return degrees * PI / 180.0;
}

int read_tier(const engine::Json& cosmetics, std::string_view key) {
    // Clamped while still 64 bits wide, so an oversized tier becomes 3 instead of wrapping in the
    // cast, and a negative one becomes 0, which means no sparks.
    return static_cast<int>(
        std::clamp<int64_t>(engine::get_int(cosmetics, key, 0), 0, SkiJumper::MAX_FX_TIER));
}

}  // namespace

SkiJumper::SkiJumper(std::string name) : engine::Node2D(std::move(name)) {
    top_sprite_ = make_child<TintedSprite>("TopSprite", std::string(TOP_SPRITE_PATH));
    side_sprite_ = make_child<TintedSprite>("SideSprite", std::string(SIDE_SPRITE_PATH));
    rear_sprite_ = make_child<TintedSprite>("RearFlightSprite", std::string(REAR_SPRITE_PATH));
    overlay_ = make_child<SkiJumperOverlay>(*this);
    for (TintedSprite* sprite : {top_sprite_, side_sprite_, rear_sprite_}) {
        sprite->set_suit_tint(body_color);
    }
    // Both calls read view_mode_, and the first follows the sprite pointers, so they come after
    // the children are made.
    update_sprites();
    apply_rotation();
}

// Returns pose, view, scale and trail to the start; looks, effect tiers and position stay as they
// are. The view is set before apply_rotation(), which depends on it.
void SkiJumper::reset_jumper() {
    lean_ = 0.0;
    crashed_ = false;
    view_mode_ = std::string(VIEW_TOP);
    set_scale({1.0, 1.0});
    trail_.clear();
    update_sprites();
    apply_rotation();
    redraw();
}

void SkiJumper::set_view(std::string_view view_name) {
    const bool known = view_name == VIEW_REAR || view_name == VIEW_SIDE;
    view_mode_ = std::string(known ? view_name : VIEW_TOP);
    // Starts from the view's neutral angle; a stored lean takes effect again with the next
    // set_pose().
    set_rotation(view_mode_ == VIEW_TOP ? PI : 0.0);
    update_sprites();
    redraw();
}

void SkiJumper::set_pose(double lean_degrees, bool crashed) {
    lean_ = lean_degrees;
    crashed_ = crashed;
    apply_rotation();
    redraw();
}

void SkiJumper::apply_rotation() {
    if (view_mode_ == VIEW_SIDE) {
        // The side view takes the lean unclamped and is the one view that shows a crash: a lean of
        // 10 turns the figure by 58 degrees when crashed.
        set_rotation(radians(lean_ + (crashed_ ? CRASH_TURN_DEG : 0.0)));
    } else if (view_mode_ == VIEW_REAR) {
        set_rotation(radians(std::clamp(lean_, -REAR_LEAN_LIMIT_DEG, REAR_LEAN_LIMIT_DEG)));
    } else {
        // The top view is turned by half a circle before the lean is added, so a lean of -12 is
        // cut to -7 and gives 173 degrees.
        set_rotation(PI + radians(std::clamp(lean_, -TOP_LEAN_LIMIT_DEG, TOP_LEAN_LIMIT_DEG)));
    }
}

void SkiJumper::push_trail_point() {
    // Scene positions stay where the figure has been while it moves on; the overlay converts them
    // back when drawing.
    trail_.push_front(global_position());
    while (trail_.size() > MAX_TRAIL_POINTS) {
        trail_.pop_back();
    }
    redraw();
}

void SkiJumper::apply_cosmetics(const engine::Json& cosmetics) {
    // The fallbacks are the default looks, not the current ones, so a partial record resets
    // whatever it leaves out.
    body_color = read_cosmetic_color(cosmetics, "bodyColor", DEFAULT_BODY_COLOR);
    accent_color = read_cosmetic_color(cosmetics, "accentColor", DEFAULT_ACCENT_COLOR);
    goggles_id = engine::get_string(cosmetics, "goggles", std::string(DEFAULT_GOGGLES_ID));
    goggles_color = read_cosmetic_color(cosmetics, "gogglesColor", DEFAULT_GOGGLES_COLOR);
    skis_id = engine::get_string(cosmetics, "skis", std::string(DEFAULT_SKIS_ID));
    skis_color = read_cosmetic_color(cosmetics, "skisColor", DEFAULT_SKIS_COLOR);
    crown_id = engine::get_string(cosmetics, "crown", std::string(NO_CROWN));
    crown_color = read_cosmetic_color(cosmetics, "crownColor", DEFAULT_CROWN_COLOR);
    trail_start_color =
        read_cosmetic_color(cosmetics, "trailStartColor", DEFAULT_TRAIL_START_COLOR);
    trail_end_color = read_cosmetic_color(cosmetics, "trailEndColor", DEFAULT_TRAIL_END_COLOR);
    skin_fx_tier = read_tier(cosmetics, "skinFxTier");
    skis_fx_tier = read_tier(cosmetics, "styleAFxTier");
    trail_fx_tier = read_tier(cosmetics, "styleBFxTier");
    // A ranking reward of goggles arrives in the crown slot: worn as goggles, in its colour.
    if (crown_id.starts_with(GOGGLES_PREFIX)) {
        goggles_id = crown_id;
        goggles_color = crown_color;
    }
    for (TintedSprite* sprite : {top_sprite_, side_sprite_, rear_sprite_}) {
        sprite->set_suit_tint(body_color);
    }
    redraw();
}

bool SkiJumper::has_quality_sparks() const {
    return skin_fx_tier > 0 || skis_fx_tier > 0 || trail_fx_tier > 0;
}

bool SkiJumper::shows_crown() const {
    return crown_id != NO_CROWN && !crown_id.starts_with(GOGGLES_PREFIX);
}

void SkiJumper::update_sprites() {
    top_sprite_->set_visible(view_mode_ == VIEW_TOP);
    side_sprite_->set_visible(view_mode_ == VIEW_SIDE);
    rear_sprite_->set_visible(view_mode_ == VIEW_REAR);
}

void SkiJumper::redraw() {
    queue_redraw();
    overlay_->queue_redraw();
}

// The sparks turn with the clock, so a figure that wears them draws every frame.
void SkiJumper::process(double delta) {
    (void)delta;
    if (has_quality_sparks() && is_visible_in_tree()) {
        overlay_->queue_redraw();
    }
}

}  // namespace zenvar
