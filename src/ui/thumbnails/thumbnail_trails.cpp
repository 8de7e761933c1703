/*
 * Paints a trail on a shop tile in the style of one event. The entry point at the end looks up the
 * event by the trail's id prefix and calls its trail function. Each of these reads the item's
 * colours first, then lays wide faint strokes under narrow strong ones, which gives the glow and
 * depends on that order. Words in the id add small marks on top, and nothing is kept between
 * calls.
 */
#include "src/ui/thumbnails/thumbnail_trails.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/event_looks.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color WHITE = Color::WHITE;
// Missing colours are the default trail's texts; colours that are there but unreadable are
// the same hues, opaque.
constexpr Color START_MISSING = rgba_hex(0x7352F200);
constexpr Color START_UNREADABLE = rgb_hex(0x7352F2);
// The last byte is the alpha: 0xB8 is 184 of 255, about 0.72.
constexpr Color FINISH_MISSING = rgba_hex(0x7DE8FFB8);
constexpr Color FINISH_UNREADABLE = rgb_hex(0x7DE8FF);

struct TrailColors {
    Color start;
    Color finish;
};

// Tells apart two cases that a single fallback would merge. A key that is absent or holds a JSON
// null returns the missing colour; any other value goes to the parser with the unreadable colour
// as its fallback. The pointer test has to stay first, since the null test and the parse both go
// through it.
Color trail_color(const ThumbnailItem& item, std::string_view key, const Color& missing,
                  const Color& unreadable) {
    const engine::Json* value = engine::find_value(item.look, key);
    if (value == nullptr || value->is_null()) {
        return missing;
    }
    return cosmetic_color(*value, unreadable);
}

// The item's key for the finish colour is "endColor".
TrailColors trail_colors(const ThumbnailItem& item) {
    return {trail_color(item, "startColor", START_MISSING, START_UNREADABLE),
            trail_color(item, "endColor", FINISH_MISSING, FINISH_UNREADABLE)};
}

// Rounds both ends and bends. The paths here have few points and strokes up to 25 wide, so square
// ends and sharp corners would stand out.
engine::StrokeStyle round_stroke() {
    engine::StrokeStyle style;
    style.cap = engine::LineCap::Round;
    style.joint = engine::LineJoint::Round;
    return style;
}

// --- Climb trail ---------------------------------------------------------------------------

void sparks_from(const ThumbnailPass& pass, Vector2 origin, std::initializer_list<Vector2> offsets,
                 double radius, const Color& color) {
    for (const Vector2& offset : offsets) {
        draw_spark(pass.canvas, origin + offset, radius, color);
    }
}

// Offsets are plain canvas units from the origin, so a group keeps its spacing whatever the tile's
// size.
void discs_from(const ThumbnailPass& pass, Vector2 origin, std::initializer_list<Vector2> offsets,
                double radius, const Color& color) {
    for (const Vector2& offset : offsets) {
        pass.canvas.draw_circle(origin + offset, radius, color);
    }
}

// Gets the whole path because the rainbow redraws it; the other marks are placed from its first
// point, the lower left end. The first matching word wins, and an id without one leaves the trail
// plain.
void draw_climb_decoration(const ThumbnailPass& pass, const ThumbnailItem& item,
                           const std::array<Vector2, 5>& points, const Color& finish) {
    const Vector2 first = points[0];
    engine::Canvas& canvas = pass.canvas;
    if (item.id_has("comet")) {
        constexpr std::array<float, 4> OPACITY = {0.7f, 0.58f, 0.46f, 0.34f};
        // Counts steps from one, so no disc sits on the trail's very start: the first is at (10,
        // -3) from it with opacity 0.7, the last at (40, -12) with 0.34.
        for (int k = 0; k < 4; ++k) {
            canvas.draw_circle(first + Vector2{10.0, -3.0} * (k + 1), 2.5,
                               at_opacity(finish, OPACITY[k]));
        }
    } else if (item.id_has("ember")) {
        sparks_from(pass, first, {{18.0, -22.0}, {33.0, 8.0}, {56.0, -18.0}}, 5.0,
                    rgb_hex(0xFFB04D));
    } else if (item.id_has("rainbow")) {
        constexpr std::array<std::pair<double, uint32_t>, 3> BANDS = {
            {{-4.0, 0xFF72C7}, {0.0, 0xFFE66D}, {4.0, 0x6FFFF1}}};
        for (const auto& [shift, rgb] : BANDS) {
            // A fresh copy for each band, so each shift is measured from the trail itself and not
            // from the band before.
            std::array<Vector2, 5> moved = points;
            for (Vector2& p : moved) {
                p.y += shift;
            }
            canvas.draw_polyline(moved, rgb_hex(rgb), 2.2, round_stroke());
        }
    } else if (item.id_has("void") || item.id_has("nightfall")) {
        discs_from(pass, first, {{20.0, -18.0}, {44.0, 8.0}, {65.0, -10.0}}, 3.5,
                   rgb_hex(0xB69CFF));
    } else if (item.id_has("breeze")) {
        for (const Vector2& offset :
             {Vector2{15.0, -12.0}, Vector2{40.0, 5.0}, Vector2{63.0, -8.0}}) {
            canvas.draw_arc(first + offset, 6.0, -1.0, 1.4, rgb_hex(0xE8FDFF), 1.7);
        }
    } else if (item.id_has("quantum")) {
        for (const Vector2& offset :
             {Vector2{16.0, -16.0}, Vector2{35.0, 5.0}, Vector2{57.0, -13.0}}) {
            // The faint disc goes under the small bright one and shows around it as a halo.
            canvas.draw_circle(first + offset, 5.0, at_opacity(finish, 0.2f));
            canvas.draw_circle(first + offset, 2.2, rgb_hex(0xE5FFFB));
        }
    } else if (item.id_has("solar")) {
        sparks_from(pass, first, {{15.0, -18.0}, {36.0, 5.0}, {59.0, -13.0}}, 5.5,
                    rgb_hex(0xFFE46B));
    } else if (item.id_has("nova") || item.id_has("eclipse") || item.id_has("celestial")) {
        sparks_from(pass, first, {{14.0, -18.0}, {36.0, 4.0}, {58.0, -14.0}}, 4.5, finish);
    }
}

}  // namespace

// Four strokes along one path, 25, 17, 10 and 3 wide, alternate between the finish and start
// colours. Drawn the other way round, the wide ones would veil the core.
void draw_thumbnail_climb_trail(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const auto [start, finish] = trail_colors(item);
    const std::array<Vector2, 5> points = {pass.at(0.14, 0.75), pass.at(0.31, 0.66),
                                           pass.at(0.46, 0.52), pass.at(0.61, 0.43),
                                           pass.at(0.78, 0.28)};
    engine::Canvas& canvas = pass.canvas;
    const engine::StrokeStyle style = round_stroke();
    canvas.draw_polyline(points, at_opacity(finish, 0.1f), 25.0, style);
    canvas.draw_polyline(points, at_opacity(start, 0.22f), 17.0, style);
    canvas.draw_polyline(points, at_opacity(finish, 0.82f), 10.0, style);
    canvas.draw_polyline(points, at_opacity(start, 0.88f), 3.0, style);
    // Only the three inner points, lowered by 5 to 7 units. The main band is 10 wide, so this thin
    // line follows its lower edge and stops short of both ends.
    const std::array<Vector2, 3> underline = {points[1] + Vector2{0.0, 6.0},
                                              points[2] + Vector2{0.0, 7.0},
                                              points[3] + Vector2{0.0, 5.0}};
    canvas.draw_polyline(underline, at_opacity(finish, 0.34f), 2.0, style);
    const Vector2 head = points[4];
    canvas.draw_circle(head, 10.0, at_opacity(finish, 0.9f));
    // Begins 2 units outside the disc of radius 10, which leaves a gap between the two.
    canvas.draw_ring(head, 12.0, 14.0, at_opacity(finish, 0.28f));
    canvas.draw_circle(head + Vector2{-3.0, -4.0}, 3.0, WHITE);
    draw_climb_decoration(pass, item, points, finish);
}

// --- Engine exhaust ------------------------------------------------------------------------

void draw_thumbnail_engine_exhaust(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color finish = trail_colors(item).finish;
    const Vector2 tail = pass.at(0.5, 0.28);
    // The whole "or" is the condition: either test alone gives three nozzles.
    const int nozzles = item.id_starts("trail_premium_") || item.id_has("afterburner") ? 3 : 2;
    engine::Canvas& canvas = pass.canvas;
    for (int k = 0; k < nozzles; ++k) {
        // Centres the row on the tail: two nozzles stand at -9 and 9, three at -18, 0 and 18.
        const double x = (k - (nozzles - 1) / 2.0) * 18.0;
        const Vector2 nozzle = tail + Vector2{x, 15.0};
        // The sideways shift grows with the distance from the middle, so the plumes spread: at x =
        // 18 the end lies 3.24 further out, at x = 0 straight below.
        const Vector2 end = nozzle + Vector2{0.18 * x, 57.0};
        canvas.draw_line(nozzle, end, at_opacity(finish, 0.14f), 17.0, engine::LineCap::Round);
        canvas.draw_line(nozzle, end, at_opacity(finish, 0.86f), 7.0, engine::LineCap::Round);
        canvas.draw_line(nozzle, end, WHITE, 2.0, engine::LineCap::Round);
        canvas.draw_ring(nozzle, 4.0, 6.0, finish);
    }
    if (item.id_has("plasma") || item.id_has("quantum")) {
        for (double y : {55.0, 73.0, 90.0}) {
            // Only x follows the tile's size here; the heights are fixed.
            canvas.draw_arc({0.5 * pass.size.x, y}, 12.0, 0.2, PI - 0.2, at_opacity(finish, 0.58f),
                            2.0);
        }
    }
}

// --- Speed streaks -------------------------------------------------------------------------

void draw_thumbnail_speed_streaks(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color finish = trail_colors(item).finish;
    engine::Canvas& canvas = pass.canvas;
    for (int k = 0; k < 5; ++k) {
        // Each streak starts 6 further left and 13 lower than the last. From k = 0 to k = 4 the
        // length along x grows from 48 to 64, while the opacity falls from 0.88 to 0.40 and the
        // width from 8 to 4. The floor of 2 would first matter beyond k = 6.
        const Vector2 from = pass.at(0.78, 0.27) + Vector2{-6.0 * k, 13.0 * k};
        const Vector2 to = from + Vector2{-(48.0 + 4.0 * k), 7.0};
        canvas.draw_line(from, to, at_opacity(finish, static_cast<float>(0.88 - 0.12 * k)),
                         std::max(2.0, 8.0 - k), engine::LineCap::Round);
    }
    if (item.id_has("afterimage") || item.id_starts("trail_premium_")) {
        for (const Vector2& centre : {Vector2{34.0, 32.0}, Vector2{28.0, 77.0}}) {
            canvas.draw_arc(centre, 10.0, -1.0, 1.0, at_opacity(finish, 0.58f), 2.0);
        }
    }
}

// --- Ski wake ------------------------------------------------------------------------------

void draw_thumbnail_ski_wake(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color finish = trail_colors(item).finish;
    // Fixed canvas positions, unlike the climb trail's fractions, so this path does not stretch
    // with the tile.
    constexpr std::array<Vector2, 5> POINTS = {Vector2{15.0, 82.0}, Vector2{30.0, 75.0},
                                               Vector2{48.0, 61.0}, Vector2{67.0, 44.0},
                                               Vector2{91.0, 31.0}};
    engine::Canvas& canvas = pass.canvas;
    canvas.draw_polyline(POINTS, at_opacity(finish, 0.18f), 20.0, round_stroke());
    canvas.draw_polyline(POINTS, at_opacity(finish, 0.82f), 7.0, round_stroke());
    // Stops before the last point, the far end of the wake. The spray rises along the way: 7 units
    // above the path at k = 0, 13 at k = 3.
    for (int k = 0; k < 4; ++k) {
        canvas.draw_circle(POINTS[k] + Vector2{-2.0, -(7.0 + 2.0 * k)}, 3.5,
                           at_opacity(finish, 0.72f));
    }
    if (item.id_has("starlight") || item.id_has("aurora")) {
        for (int k : {1, 3, 4}) {
            draw_spark(canvas, POINTS[k] + Vector2{0.0, -9.0}, 4.5, lighten(finish, 0.24f));
        }
    }
}

// Matches on the trail prefix, so a trail's owner is found independently of any skin's. The looks
// returned have to provide a thumbnail_trail, which is called directly.
void draw_thumbnail_trail(const ThumbnailPass& pass, const ThumbnailItem& item) {
    thumbnail_owner_looks(item, &EventLooks::trail_id_prefix).thumbnail_trail(pass, item);
}

}  // namespace zenvar
