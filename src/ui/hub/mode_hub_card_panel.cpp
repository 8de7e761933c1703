/*
 * Paints the flat backing of an event card from a small look value and the control's size. A
 * different look or a new size queues a redraw, which paints the panel first and the tinted boxes
 * over it. The boxes sit at fixed pixel heights, and those on the right are measured from the
 * right edge, so a wider card moves the pills and stretches the middle box.
 */
#include "src/ui/hub/mode_hub_card_panel.h"

#include <algorithm>
#include <utility>

#include "engine/ui/style_box.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::BoxStyle;
using engine::Canvas;
using engine::Color;
using engine::Rect2;

namespace {

constexpr Color PANEL_FILL = rgb_hex(0x071329);
constexpr Color STAT_FILL = rgb_hex(0x061126);
constexpr Color KING_GOLD = rgb_hex(0xffe286);

// A filled box with a 1 px border, radius 12: the stat boxes and the pills.
void draw_tinted_box(Canvas& canvas, const Rect2& rect, const Color& base, const Color& tint,
                     float mix, float opacity, float border_opacity) {
    BoxStyle style;
    // Both colours get the same opacity before blending, so mix sets the share of tint separately
    // from how solid the box is.
    style.bg_color = at_opacity(base, opacity).lerp(at_opacity(tint, opacity), mix);
    style.border_width = 1.0;
    style.border_color = at_opacity(tint, border_opacity);
    style.set_corner_radius_all(12.0);
    canvas.draw_box(rect, style);
}

void draw_stat_box(Canvas& canvas, const Rect2& rect, const Color& tint, float mix) {
    draw_tinted_box(canvas, rect, STAT_FILL, tint, mix, 0.88f, 0.42f);
}

void draw_pill(Canvas& canvas, const Rect2& rect, const Color& tint, float mix) {
    draw_tinted_box(canvas, rect, PANEL_FILL, tint, mix, 0.9f, 0.48f);
}

}  // namespace

ModeHubCardPanel::ModeHubCardPanel(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    resized.connect(this, [this] { queue_redraw(); });
}

void ModeHubCardPanel::set_look(const Look& look) {
    // Looks are compared by value, so passing the same look again costs no redraw.
    if (look != look_) {
        look_ = look;
        queue_redraw();
    }
}

void ModeHubCardPanel::draw(Canvas& canvas) {
    if (size().x <= 0.0 || size().y <= 0.0) {
        return;
    }
    draw_panel(canvas);
    draw_boxes(canvas);
}

void ModeHubCardPanel::draw_panel(Canvas& canvas) const {
    const double w = size().x;
    const bool released = look_.released;
    // Hover and press count only on a released card; a coming card looks the same under the
    // pointer.
    const bool hover = released && look_.hovered;
    float mix = released ? 0.2f : 0.07f;
    if (hover) {
        mix += 0.06f;
    }
    Color fill = PANEL_FILL.lerp(look_.secondary, mix);
    if (released && look_.pressed) {
        fill = darken(fill, 0.06f);
    }
    BoxStyle panel;
    panel.bg_color = fill;
    panel.border_color = at_opacity(look_.accent, released ? 0.84f : 0.25f);
    panel.border_width = hover ? 3.0 : 2.0;
    panel.set_corner_radius_all(released ? 24.0 : 19.0);
    panel.shadow_color = Color(0.0f, 0.0f, 0.04f, released ? 0.5f : 0.26f);
    panel.shadow_size = released ? 10.0 : 5.0;
    panel.shadow_offset = {0.0, 6.0};
    // The frame is inset 4 px at the top and sides and 6 px at the bottom, which leaves room for
    // part of the shadow shifted down.
    canvas.draw_box({4.0, 4.0, w - 8.0, size().y - 10.0}, panel);
    canvas.draw_line({27.0, 6.0}, {w - 27.0, 6.0},
                     at_opacity(look_.accent, released ? 0.95f : 0.32f), 4.0);
}

void ModeHubCardPanel::draw_boxes(Canvas& canvas) const {
    const double w = size().x;
    const Color& accent = look_.accent;
    if (!look_.released) {
        draw_pill(canvas, {w - 184.0, 16.0, 150.0, 31.0}, accent, 0.11f);
        return;
    }
    draw_stat_box(canvas, {17.0, 176.0, 188.0, 69.0}, accent, 0.09f);
    // The width follows the card so that the box ends 12 px before the enter pill: at w = 700 it
    // is 335 wide, ends at 546, and the pill starts at 558. Below w = 570 the floor of 205 takes
    // over.
    draw_stat_box(canvas, {211.0, 176.0, std::max(w - 365.0, 205.0), 69.0}, KING_GOLD, 0.065f);
    draw_pill(canvas, {w - 149.0, 14.0, 118.0, 30.0}, accent, 0.19f);
    draw_pill(canvas, {w - 142.0, 206.0, 104.0, 32.0}, accent, look_.hovered ? 0.24f : 0.13f);
}

}  // namespace zenvar
