/*
 * Draws the exhaust of the craft this node hangs under, reading the parent's velocity afresh at
 * each draw. apply_cosmetics turns a loadout into the trail id, finish colour and spark tier,
 * process advances one pulse angle while active, and draw combines these with the velocity. The
 * parent must be a DodgePlayer, otherwise nothing is drawn.
 */
#include "src/dodge/dodge_engine_trail.h"

#include <algorithm>
#include <cmath>

#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_loadout.h"
#include "src/dodge/dodge_player.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::LineCap;
using engine::TAU;
using engine::Vector2;

constexpr Color DEFAULT_END_COLOR = rgba_hex(0x7DE8FFFF);

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// The clamp matters for the sparks, whose computed opacity would pass 1 from tier 5 on.
Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

bool is_premium(std::string_view id) {
    return id.starts_with("trail_premium_");
}

}  // namespace

DodgeEngineTrail::DodgeEngineTrail(std::string name) : Node2D(std::move(name)) {
    // An empty loadout runs the normal path, so the finish colour is set before the first draw and
    // the trail starts as the one that draws no plumes.
    apply_cosmetics(engine::Json::object());
}

// No past positions are stored, so there is nothing to clear, and the pulse and cosmetics stay as
// they are.
void DodgeEngineTrail::reset_trail() {
    queue_redraw();
}

void DodgeEngineTrail::apply_cosmetics(const engine::Json& cosmetics, bool world_king_active) {
    // Anything but an object counts as an empty loadout, and a missing or empty trail id becomes
    // NO_TRAIL_ID, which draws_plumes tests for.
    loadout_ = cosmetics.is_object() ? cosmetics : engine::Json::object();
    const std::string id = engine::get_string(loadout_, "trail", "");
    trail_id_ = id.empty() ? std::string(NO_TRAIL_ID) : id;
    fx_tier_ = read_fx_tier(loadout_, "styleBFxTier");
    world_king_active_ = world_king_active;
    const std::string_view t = trail_id_;
    // The first match wins, so the order of the tests matters: the world king colour overrides
    // every trail, and an id holding both "plasma" and "ion" takes the plasma colour. The
    // loadout's own end colour counts only when no keyword matches.
    if (world_king_active_) {
        finish_color_ = rgb_hex(0xFFD45E);
    } else if (contains(t, "plasma")) {
        finish_color_ = rgb_hex(0xFF5EE4);
    } else if (contains(t, "ion") || contains(t, "quantum")) {
        finish_color_ = rgb_hex(0x64FFF0);
    } else if (contains(t, "afterburner") || contains(t, "solar")) {
        finish_color_ = rgb_hex(0xFF9C45);
    } else if (contains(t, "void") || contains(t, "eclipse")) {
        finish_color_ = rgb_hex(0xAE83FF);
    } else {
        finish_color_ = read_cosmetic_color(loadout_, "trailEndColor", DEFAULT_END_COLOR);
    }
    queue_redraw();
}

int DodgeEngineTrail::nozzle_count() const {
    return is_premium(trail_id_) || contains(trail_id_, "afterburner") ? 3 : 2;
}

Vector2 DodgeEngineTrail::craft_velocity() const {
    const auto* craft = dynamic_cast<const DodgePlayer*>(parent());
    return craft != nullptr ? craft->velocity() : Vector2{};
}

Vector2 DodgeEngineTrail::flight_direction() const {
    const Vector2 v = craft_velocity();
    // The threshold equals a speed of 15. It also keeps a zero vector from being normalized.
    return v.length_squared() > MIN_DIRECTION_SPEED_SQUARED ? v.normalized() : Vector2(0.0, -1.0);
}

void DodgeEngineTrail::process(double delta) {
    if (!active_) {
        return;
    }
    // The angle wraps at a full turn, about every 0.84 s, so it stays small however long the craft
    // flies.
    pulse_ = std::fmod(pulse_ + PULSE_RATE_PER_S * delta, TAU);
    queue_redraw();
}

void DodgeEngineTrail::draw(Canvas& canvas) {
    if (!draws_plumes() || dynamic_cast<const DodgePlayer*>(parent()) == nullptr) {
        return;
    }
    const Vector2 exhaust = -flight_direction();
    // This is the exhaust direction turned a quarter, so offsets along the two vectors follow the
    // craft's motion and not the screen axes.
    const Vector2 across{-exhaust.y, exhaust.x};
    const double speed_ratio = std::clamp(craft_velocity().length() / MAX_SPEED, 0.0, 1.0);
    const double ignition = 0.72 + 0.16 * std::sin(pulse_);
    const bool premium = is_premium(trail_id_);
    const int nozzles = nozzle_count();
    // Length runs from 12 at rest to 27 at full speed, or 31 for a premium trail. At half speed a
    // plain plume has length 19.5, which ignition scales to between about 10.9 and 17.2.
    const double length = 12.0 + 15.0 * speed_ratio + (premium ? 4.0 : 0.0);
    for (int i = 0; i < nozzles; ++i) {
        // Centres the row on the craft: two nozzles sit at -5.5 and 5.5, three at -11, 0 and 11.
        const double lateral = (i - (nozzles - 1) / 2.0) * 11.0;
        const Vector2 nozzle = exhaust * 20.0 + across * lateral;
        const Vector2 tip = nozzle + exhaust * (length * ignition);
        canvas.draw_circle(nozzle, 5.0, at(finish_color_, 0.16));
        canvas.draw_line(nozzle, tip, at(finish_color_, 0.25), 9.0, LineCap::Round);
        canvas.draw_line(nozzle, tip, at(finish_color_, 0.9), 4.2, LineCap::Round);
        // The white core skips the ignition factor and keeps a steady length. Its 0.48 share is
        // below ignition's minimum of 0.56, so it ends short of the coloured plume.
        canvas.draw_line(nozzle, nozzle + exhaust * (0.48 * length), Color::WHITE, 1.5,
                         LineCap::Round);
    }
    const std::string_view t = trail_id_;
    // Accents follow the trail id alone, so a world king keeps the trail's shape in the king's
    // colour.
    if (contains(t, "ion") || contains(t, "quantum")) {
        const Vector2 c = exhaust * 30.0;
        const double r = 7.0 + 3.0 * speed_ratio;
        canvas.draw_ring(c, r - 0.9, r + 0.9, at(finish_color_, 0.48));
    } else if (contains(t, "plasma")) {
        const double facing = exhaust.angle();
        canvas.draw_arc(exhaust * 32.0, 9.0, facing - 2.7, facing + 0.45, at(finish_color_, 0.58),
                        2.2);
    } else if (contains(t, "void") || contains(t, "eclipse")) {
        canvas.draw_circle(exhaust * 31.0, 7.0, at(finish_color_, 0.2));
    }
    const double arm = 1.4 + 0.45 * fx_tier_;
    const Color spark = at(lighten(finish_color_, 0.3f), 0.42 + 0.12 * fx_tier_);
    // One cross is drawn per tier, so tier 0 draws none. The index shifts the phase of both swings
    // to keep the crosses from moving in step, and each lies 8 further out than the one before.
    for (int i = 0; i < fx_tier_; ++i) {
        const Vector2 c = exhaust * (25.0 + 8.0 * i + 4.0 * std::sin(pulse_ + 1.8 * i)) +
                          across * (8.0 * std::sin(1.4 * pulse_ + i));
        canvas.draw_line(c - across * arm, c + across * arm, spark, 1.2);
        canvas.draw_line(c - exhaust * arm, c + exhaust * arm, Color::WHITE, 1.0);
    }
}

}  // namespace zenvar
