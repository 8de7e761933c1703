/*
 * Draws one style item centred on the figure, chosen first by the event code and then by a word in
 * the item id. The climb uses the accessory fields and the dodge event the module fields; other
 * events draw nothing here. All shapes share one pen at the figure's centre, with y growing
 * downward, and take their shades from the item's single colour apart from fixed white and dark
 * details.
 */
#include "src/ui/portrait/portrait_style_items.h"

#include <cmath>
#include <string>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color NOZZLE_DARK = rgb_hex(0x0B173D);

// A point around the pen's origin; with y pointing down, growing angles run clockwise, matching
// the arcs these points sit on.
Vector2 on_circle(double radius, double angle) {
    return Vector2{std::cos(angle), std::sin(angle)} * radius;
}

// The climb robot's accessory, by the first word its id contains.
void draw_accessory(const PortraitPen& pen, const std::string& id, const Color& c) {
    // The tests run in order and the first match wins, so an id holding two of the words gets the
    // earlier shape. An id with none of them draws nothing.
    if (id_contains(id, "winglets")) {
        // The sign s mirrors the x offsets, so one set of points serves the left side (-1) and the
        // right side (1).
        for (double s : {-1.0, 1.0}) {
            pen.polygon({{s * 30.0, 14.0}, {s * 60.0, 3.0}, {s * 49.0, 29.0}},
                        at_opacity(c, 0.86f));
        }
    } else if (id_contains(id, "star_fins")) {
        for (double s : {-1.0, 1.0}) {
            pen.polygon({{s * 28.0, 8.0}, {s * 66.0, -12.0}, {s * 53.0, 25.0}},
                        at_opacity(c, 0.9f));
            pen.disc({s * 61.0, -8.0}, 5.0, lighten(c, 0.25f));
        }
    } else if (id_contains(id, "thruster")) {
        for (double s : {-1.0, 1.0}) {
            // The dark disc goes first so that the smaller coloured one leaves a rim of 4 units
            // around it.
            pen.disc({s * 22.0, 48.0}, 9.0, NOZZLE_DARK);
            pen.disc({s * 22.0, 48.0}, 5.0, c);
        }
    } else if (id_contains(id, "cloud_ring")) {
        // Angles from just past 0 to just short of PI sweep the lower half, so the ring hangs open
        // at the top.
        pen.arc({0.0, 30.0}, 62.0, 0.1, PI - 0.1, 7.0, at_opacity(c, 0.7f));
    } else if (id_contains(id, "orbit_pack")) {
        pen.arc({}, 65.0, -0.8, 2.6, 5.0, at_opacity(c, 0.72f));
        // Sits on the arc's own circle, since 52 and 39 are the legs of a right triangle with
        // hypotenuse 65. Changing the arc's radius means moving this disc too.
        pen.disc({52.0, -39.0}, 7.0, lighten(c, 0.25f));
    } else if (id_contains(id, "strato_guard")) {
        // Negative angles lie above the centre, so both arcs curve over the figure's head, the
        // faint one inside the strong one.
        pen.arc({}, 75.0, -2.8, -0.35, 8.0, at_opacity(c, 0.72f));
        pen.arc({}, 65.0, -2.75, -0.4, 3.0, at_opacity(c, 0.25f));
    } else if (id_contains(id, "apex_core")) {
        pen.polygon({{0.0, 28.0}, {14.0, 44.0}, {0.0, 60.0}, {-14.0, 44.0}}, at_opacity(c, 0.9f));
        pen.disc({0.0, 44.0}, 5.0, Color::WHITE);
    } else if (id_contains(id, "hologram")) {
        pen.ring({}, 67.0, 3.0, at_opacity(c, 0.58f));
        for (int k = 0; k < 4; ++k) {
            // Quarter turns put the discs at the right, bottom, left and top of the ring.
            pen.disc(on_circle(67.0, k * PI / 2.0), 5.0, c);
        }
    } else if (id_contains(id, "celestial")) {
        pen.arc({}, 72.0, -0.35, 2.85, 4.0, at_opacity(c, 0.6f));
        // The beads mark both ends of the arc and its middle, (-0.35 + 2.85) / 2 = 1.25, so these
        // angles must follow the arc's.
        for (double angle : {-0.35, 1.25, 2.85}) {
            pen.disc(on_circle(72.0, angle), 6.0, lighten(c, 0.25f));
        }
    }
}

// The dodge craft's module, by the first word its id contains.
void draw_module(const PortraitPen& pen, const std::string& id, const Color& c) {
    if (id_contains(id, "winglets")) {
        for (double s : {-1.0, 1.0}) {
            pen.line({s * 48.0, 12.0}, {s * 76.0, 22.0}, 7.0, c);
        }
    } else if (id_contains(id, "armor")) {
        pen.arc({}, 73.0, -2.75, 0.35, 8.0, at_opacity(c, 0.62f));
    } else if (id_contains(id, "reactor")) {
        pen.disc({}, 23.0, at_opacity(c, 0.22f));
        pen.ring({}, 20.0, 5.0, c);
        pen.disc({}, 7.0, Color::WHITE);
    } else if (id_contains(id, "radar")) {
        const Vector2 dish{0.0, -74.0};
        pen.ring(dish, 18.0, 4.0, c);
        pen.line(dish, dish + Vector2{14.0, -9.0}, 3.0, lighten(c, 0.25f));
    } else if (id_contains(id, "ace")) {
        // The word "ace" is short and matches inside longer words such as "space"; a new module id
        // containing those letters lands here unless an earlier test takes it.
        for (double s : {-1.0, 1.0}) {
            pen.ring({s * 49.0, 18.0}, 16.0, 4.0, at_opacity(c, 0.76f));
        }
    } else if (id_contains(id, "jammer")) {
        for (double s : {-1.0, 1.0}) {
            const Vector2 emitter{s * 57.0, -2.0};
            pen.line({s * 40.0, 8.0}, emitter, 5.0, c);
            pen.arc(emitter, 13.0, -1.2, 1.2, 3.0, at_opacity(c, 0.7f));
        }
    } else if (id_contains(id, "black_vector")) {
        // The final true closes the outline, joining the left corner back to the top one.
        pen.polyline({{0.0, -39.0}, {45.0, 0.0}, {0.0, 39.0}, {-45.0, 0.0}}, 5.0,
                     at_opacity(c, 0.82f), true);
    } else if (id_contains(id, "hologram")) {
        pen.ring({}, 77.0, 3.0, at_opacity(c, 0.5f));
    } else if (id_contains(id, "celestial")) {
        pen.arc({}, 78.0, -0.4, 2.75, 4.0, at_opacity(c, 0.58f));
        for (double angle : {-0.4, 1.15, 2.75}) {
            pen.disc(on_circle(78.0, angle), 6.0, lighten(c, 0.25f));
        }
    }
}

}  // namespace

void draw_style_appearance(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    // The "none" ids are skipped before any word search, and each item is tied to its event, so a
    // loadout with both draws at most one.
    if (look.mode_code == "UP" && look.accessory_id != "up_accessory_none") {
        draw_accessory(pen, look.accessory_id, look.accessory_color);
    } else if (look.mode_code == "DODGE" && look.module_id != "dodge_module_none") {
        draw_module(pen, look.module_id, look.module_color);
    }
}

}  // namespace zenvar
