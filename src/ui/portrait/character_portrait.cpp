/*
 * Draws a player's portrait through four child layers that share the look fields inherited from
 * PortraitLook. A new loadout, mode or size queues a redraw of the portrait, whose draw() passes
 * it on to the layers; draw_part then draws one layer's share. Each call builds its pass from the
 * current size and clock, so no geometry is cached between frames. process() keeps the
 * clock-driven layers moving without redrawing the others.
 */
#include "src/ui/portrait/character_portrait.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/event_looks.h"
#include "src/ui/portrait/portrait_frame.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::DEG;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color KING_GOLD = rgb_hex(0xFFD45E);
constexpr Color CHAMPION_MINT = rgb_hex(0x65F0C2);
constexpr Color BADGE_DIGIT = rgb_hex(0x092A31);

struct QualityRing {
    Vector2 offset;  // from C, in units
    double radius;   // units
    double phase_offset;
};
// The phase offsets are radians, 2.1 apart or about a third of a turn, so the rings start at
// different angles.
constexpr std::array<QualityRing, 3> QUALITY_RINGS = {{
    {{0.0, -12.0}, 54.0, 0.0},
    {{-8.0, 7.0}, 68.0, 2.1},
    {{8.0, 13.0}, 78.0, 4.2},
}};

}  // namespace

CharacterPortrait::CharacterPortrait(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    // Listed in paint order, back to front. The enum value is also the index into layers_, which
    // layer() relies on, so the values must stay within 0 to 3.
    for (PortraitPart part :
         {PortraitPart::Base, PortraitPart::Aura, PortraitPart::Body, PortraitPart::Finish}) {
        layers_[static_cast<size_t>(part)] = make_child<PortraitLayer>(*this, part);
    }
    resized.connect(this, [this] { queue_redraw(); });
}

void CharacterPortrait::apply_character(const engine::Json& character, bool king_active) {
    apply_loadout(character, king_active);
    queue_redraw();
}

void CharacterPortrait::apply_king_character(const engine::Json& character) {
    apply_character(character, true);
}

void CharacterPortrait::set_mode(std::string_view next_mode_code) {
    select_mode(next_mode_code);
    queue_redraw();
}

Vector2 CharacterPortrait::figure_center(Vector2 size) {
    // The centre lies a little below the middle: a 220 by 200 control gives (110, 112).
    return {0.5 * size.x, 0.56 * size.y};
}

double CharacterPortrait::portrait_unit(Vector2 size) {
    // The tighter side sets the scale: 360 by 215 gives 1.0. The default 220 by 200 gives
    // min(0.61, 0.93) = 0.61, which is raised to MIN_UNIT, so below that limit the figure stops
    // shrinking with the control.
    return std::clamp(std::min(size.x / 360.0, size.y / 215.0), MIN_UNIT, MAX_UNIT);
}

void CharacterPortrait::enter_tree() {
    Control::enter_tree();
    // Set again so that a filter changed between construction and entering the tree goes back to
    // Ignore.
    set_mouse_filter(MouseFilter::Ignore);
    // A zero size means that the owner chose no minimum; a size set before entering the tree is
    // kept.
    if (custom_minimum_size() == Vector2{}) {
        set_custom_minimum_size(DEFAULT_MINIMUM_SIZE_PX);
    }
}

// Only portraits with quality sparks animate every frame, and only their moving layers; the
// rest redraw on change.
void CharacterPortrait::process(double delta) {
    Control::process(delta);
    // With a tier sum of 0 nothing is queued here, so an aura then keeps the pose of its last
    // redraw.
    if (is_visible() && fx_tier_sum() > 0) {
        for (PortraitLayer* layer : layers_) {
            if (layer->moves_with_clock()) {
                layer->queue_redraw();
            }
        }
    }
}

void CharacterPortrait::redraw_layers() {
    for (PortraitLayer* layer : layers_) {
        layer->queue_redraw();
    }
}

int64_t CharacterPortrait::clock_ms() const {
    // Outside a tree there is no clock to read; time 0 draws the animations in their starting
    // pose.
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

// The portrait draws nothing of its own: its layers are drawn after it in the same frame, so
// a redraw asked of the portrait (a new look, a new size, an owner's) reaches every layer.
void CharacterPortrait::draw(Canvas& canvas) {
    (void)canvas;
    redraw_layers();
}

void CharacterPortrait::draw_part(Canvas& canvas, PortraitPart part) const {
    const Vector2 s = size();
    if (s.x <= 0.0 || s.y <= 0.0) {
        return;
    }
    const PortraitPass pass{canvas, figure_center(s), portrait_unit(s),
                            engine::Rect2({0.0, 0.0}, s).grow(-FRAME_INSET_PX), clock_ms()};
    // The event's look supplies the functions for trail, figure, style item and headwear, so the
    // switch below fixes only which layer and order they are drawn in.
    const EventLooks& looks = event_looks_or_climb(mode_code);
    switch (part) {
        case PortraitPart::Base:
            draw_profile_frame(canvas, pass.frame_rect, *this);
            draw_badge(pass);
            if (!trail_id.empty()) {
                looks.portrait_trail(pass, *this);
            }
            break;
        case PortraitPart::Aura:
            draw_aura(pass);
            break;
        case PortraitPart::Body:
            // Later calls paint over earlier ones: the style item lies on the figure, and the
            // headwear in Finish lies over the quality sparks.
            looks.portrait_figure(pass, *this);
            looks.portrait_style_item(pass, *this);
            break;
        case PortraitPart::Finish:
            draw_quality_finish(pass);
            looks.portrait_headwear(pass, *this);
            break;
    }
}

void CharacterPortrait::draw_badge(const PortraitPass& pass) const {
    if (badge_id != "country_champion") {
        return;
    }
    // The badge is placed in plain pixels and does not scale with the unit. In a 220 by 200
    // control the frame starts at (8, 8), which puts the shield's centre at (36, 36).
    const Vector2 c = pass.frame_rect.position + Vector2{28.0, 28.0};
    const std::array<Vector2, 5> shield = {
        c + Vector2{-12.0, -10.0}, c + Vector2{12.0, -10.0}, c + Vector2{10.0, 7.0},
        c + Vector2{0.0, 16.0},    c + Vector2{-10.0, 7.0},
    };
    pass.canvas.draw_polygon(shield, CHAMPION_MINT);
    draw_portrait_digit(pass.canvas, '1', c.x, 12.0, c.y + 6.0, 16, BADGE_DIGIT);
}

void CharacterPortrait::draw_aura(const PortraitPass& pass) const {
    if (!shows_aura()) {
        return;
    }
    const double t = static_cast<double>(pass.clock_ms) / 1000.0;
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    constexpr float RING_OPACITY[3] = {0.22f, 0.175f, 0.13f};
    for (int i = 0; i < 3; ++i) {
        // At unit 1 the rings swing by 2 around radii 77, 87 and 97. Adding i to the sine's
        // argument keeps them out of step. The 4 pixel thickness below is not scaled.
        const double radius = (77.0 + 10.0 * i + 2.0 * std::sin(t + i)) * pass.unit;
        pass.canvas.draw_ring(pass.center, radius - 2.0, radius + 2.0,
                              at_opacity(aura_color, RING_OPACITY[i]));
    }
    // The king flag is tested first, so a king with the champion aura gets only the sparks. They
    // turn at 13 degrees a second, a full turn in about 28 seconds; the champion's discs turn the
    // other way at 9.
    if (world_king_active) {
        for (int k = 0; k < 8; ++k) {
            const double angle = (45.0 * k + 13.0 * t) * DEG;
            pen.spark(Vector2{std::cos(angle), std::sin(angle)} * 91.0, 4.5, KING_GOLD);
        }
    } else if (aura_id == "country_champion_aura") {
        for (int k = 0; k < 6; ++k) {
            const double angle = (60.0 * k - 9.0 * t) * DEG;
            pen.disc(Vector2{std::cos(angle), std::sin(angle)} * 84.0, 3.2, CHAMPION_MINT);
        }
    }
}

void CharacterPortrait::draw_quality_finish(const PortraitPass& pass) const {
    // Index i ties a tier and a colour to a row of QUALITY_RINGS, so the three arrays must keep
    // the same order.
    const std::array<int, 3> tiers = {skin_fx_tier, style_a_fx_tier, style_b_fx_tier};
    const std::array<Color, 3> colors = {accent_color, lighten(body_color, 0.22f),
                                         lighten(trail_end_color, 0.18f)};
    for (size_t i = 0; i < QUALITY_RINGS.size(); ++i) {
        const QualityRing& ring = QUALITY_RINGS[i];
        draw_quality_sparks(pass, pass.center + ring.offset * pass.unit, ring.radius * pass.unit,
                            ring.phase_offset, tiers[i], colors[i]);
    }
}

void CharacterPortrait::draw_quality_sparks(const PortraitPass& pass, Vector2 ring_center,
                                            double ring_radius, double phase_offset, int tier,
                                            const Color& color) const {
    if (tier <= 0) {
        return;
    }
    // Higher tiers turn faster: tier 1 advances 0.73 radians a second, a turn in about 8.6
    // seconds, and tier 3 advances 0.89.
    const double phase =
        static_cast<double>(pass.clock_ms) * (0.00065 + 0.00008 * tier) + phase_offset;
    const Color spark_color = at_opacity(color, static_cast<float>(0.38 + 0.12 * tier));
    // The tier is also the number of sparks, spread evenly. Tier 3 puts them 120 degrees apart at
    // 0.88, 1.0 and 0.88 of the ring's radius.
    for (int k = 0; k < tier; ++k) {
        const double angle = phase + 2.0 * PI * k / tier;
        const double distance = (k % 2 == 0 ? 0.88 : 1.0) * ring_radius;
        // The size factor swings between 0.56 and 1.0, and 1.7 * k keeps the sparks from pulsing
        // together.
        const double pulse = 0.78 + 0.22 * std::sin(2.3 * phase + 1.7 * k);
        draw_spark(pass.canvas, ring_center + Vector2{std::cos(angle), std::sin(angle)} * distance,
                   (2.4 + 0.75 * tier) * pulse, spark_color);
    }
    // From tier 2 on, an arc of 0.84 radians, about 48 degrees, turns with the sparks. It is
    // centred on the phase, which is also the angle of spark 0.
    if (tier >= 2) {
        pass.canvas.draw_arc(ring_center, 0.76 * ring_radius, phase - 0.42, phase + 0.42,
                             at_opacity(color, static_cast<float>(0.08 + 0.035 * tier)),
                             1.2 + 0.45 * tier);
    }
}

}  // namespace zenvar
