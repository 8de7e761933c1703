// Draws the art of the world hub's event cards: the climb, the dodge flight, the ski jump and
// archery, each a wide scene whose action sits on the right, since the card's texts and a
// dark scrim cover its left part.
//
//   mode_event_art <output folder> [fonts dir]
//
// writes up_event_art.png, dodge_event_art.png, ski_jump_event_art.png and
// archery_event_art.png. Everything is drawn with our own canvas and software renderer, and
// decorations come from the seeded generator, so the output is the same on every machine;
// the committed assets/ui/mode_art/*.png are this program's output.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/text_server.h"
#include "tools/assets/common/generated_image.h"

namespace {

using engine::Canvas;
using engine::Color;
using engine::PI;
using engine::Vector2;

// The scenes below place most shapes with literal pixel positions for this size, including edges
// at 1120 and 400, so changing these constants alone does not rescale them.
constexpr int WIDTH_PX = 1120;
constexpr int HEIGHT_PX = 400;

// Splits 0xRRGGBB into its bytes, so 0x1b5c8f gives 0x1b, 0x5c and 0x8f. Opacity is a separate
// argument and is not part of the number.
Color hex(uint32_t rgb, float alpha = 1.0f) {
    return Color(Color::from_rgba8((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff), alpha);
}

// An offset, not a position: callers add it to a point. Since y grows downward, negative angles
// point up the picture.
Vector2 polar(double radius, double angle) {
    return Vector2{std::cos(angle), std::sin(angle)} * radius;
}

// A vertical gradient over the whole picture.
void sky(Canvas& canvas, const Color& top, const Color& bottom) {
    // Corners and shades pair up by index: the first two are the top edge, the last two the bottom
    // edge.
    const Vector2 corners[4] = {{0, 0}, {WIDTH_PX, 0}, {WIDTH_PX, HEIGHT_PX}, {0, HEIGHT_PX}};
    const Color shades[4] = {top, top, bottom, bottom};
    canvas.draw_polygon_colors(corners, shades);
}

// A soft glow: discs of falling opacity.
void glow(Canvas& canvas, Vector2 center, double radius, const Color& color) {
    // The discs overlap, so opacity builds up toward the middle, where all six lie on top of each
    // other. With an opaque colour each disc has alpha 0.16 and the centre reaches about 1 -
    // 0.84^6 = 0.65, while the rim stays at 0.16.
    for (int i = 6; i >= 1; --i) {
        canvas.draw_circle(center, radius * i / 6.0, Color(color, color.a * 0.16f));
    }
}

void stars(Canvas& canvas, int64_t seed, int count, double max_y, const Color& color) {
    // The generator is local, so a scene's stars depend only on its own seed. Each star takes four
    // values in a fixed order: x, y, radius, opacity. An added or reordered draw would change the
    // stars that follow.
    engine::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const Vector2 p{rng.randf_range(0.0, WIDTH_PX), rng.randf_range(0.0, max_y)};
        const double r = rng.randf_range(0.8, 2.4);
        canvas.draw_circle(p, r, Color(color, static_cast<float>(rng.randf_range(0.35, 0.9))));
    }
}

void spark(Canvas& canvas, Vector2 c, double r, const Color& color) {
    // The points alternate between a tip at distance r and a notch at k on both axes, which makes
    // a four-pointed star. For r = 14 the notches sit 3.92 px out on each axis; a larger factor
    // makes the star fatter.
    const double k = 0.28 * r;
    const Vector2 points[8] = {c + Vector2{0, -r}, c + Vector2{k, -k}, c + Vector2{r, 0},
                               c + Vector2{k, k},  c + Vector2{0, r},  c + Vector2{-k, k},
                               c + Vector2{-r, 0}, c + Vector2{-k, -k}};
    canvas.draw_polygon(points, color);
}

void draw_climb(Canvas& canvas) {
    sky(canvas, hex(0x0a1640), hex(0x1b5c8f));
    stars(canvas, 11, 90, 260, hex(0xdff6ff));
    glow(canvas, {1040, 70}, 90, hex(0x9fe8ff, 0.45f));
    canvas.draw_circle({1040, 70}, 28, hex(0xeafcff));
    // The tower's ledges, zig-zagging upward, lower ones wider and nearer.
    for (int i = 0; i < 8; ++i) {
        // From i = 0 to 7 the ledges go from y 372 and width 150 up to y 50 and width 87. The sine
        // swings their middles between x 680 and 920 at most, and opacity grows from 0.45 to 0.80.
        const double y = 372.0 - 46.0 * i;
        const double w = 150.0 - 9.0 * i;
        const double x = 800.0 + 120.0 * std::sin(1.9 * i);
        // The halo reaches 8 px past the ledge on each side, hence height 30 around a 14 px ledge,
        // and is drawn first so that it stays behind.
        engine::BoxStyle halo;
        halo.bg_color = hex(0x67e8ff, 0.10f);
        halo.set_corner_radius_all(13);
        canvas.draw_box({x - w / 2 - 8, y - 8, w + 16, 30}, halo);
        engine::BoxStyle ledge;
        ledge.bg_color = hex(0x67e8ff, static_cast<float>(0.45 + 0.05 * i));
        ledge.set_corner_radius_all(7);
        canvas.draw_box({x - w / 2, y, w, 14}, ledge);
    }
    // The climber's trail bending up to it.
    std::vector<Vector2> trail;
    std::vector<Color> shades;
    for (int i = 0; i <= 40; ++i) {
        // The straight part runs from (600, 380) to (800, 130). The sine is zero at both ends and
        // pushes the middle 40 px down, so t = 0.5 lands at (700, 295) instead of (700, 255).
        const double t = i / 40.0;
        trail.push_back({600.0 + 200.0 * t, 380.0 - 250.0 * t + 40.0 * std::sin(t * PI)});
        shades.push_back(hex(0x7dffd8, static_cast<float>(0.05 + 0.75 * t)));
    }
    engine::StrokeStyle round;
    round.cap = engine::LineCap::Round;
    canvas.draw_polyline_colors(trail, shades, 16, round);
    // Taken from the trail's last point, so the climber stays on its end if the curve is changed.
    const Vector2 climber = trail.back();
    glow(canvas, climber, 70, hex(0x7dffd8, 0.6f));
    canvas.draw_circle(climber, 30, hex(0x0b173d));
    canvas.draw_circle(climber, 25, hex(0x8ef0ff));
    canvas.draw_circle(climber + Vector2{5, -3}, 15, hex(0x07152f));
    canvas.draw_circle(climber + Vector2{11, -7}, 5, hex(0xfff0a1));
    for (int i = 0; i < 5; ++i) {
        // The angles run from -2.2 to -0.2, an arc from upper left over the top to the right,
        // while the sparks move outward from 58 to 82 px and shrink from 7 to 3.
        spark(canvas, climber + polar(58.0 + 6 * i, -2.2 + 0.5 * i), 7.0 - i, hex(0xfff0a1));
    }
}

void missile(Canvas& canvas, Vector2 tip, double angle, double length) {
    // `angle` is the direction of flight. A unit vector lets the body and smoke be laid out in
    // pixels backward from the tip.
    const Vector2 dir = polar(1.0, angle);
    const Vector2 tail = tip - dir * length;
    std::vector<Vector2> smoke;
    std::vector<Color> shades;
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0;
        // The wobble is perpendicular to the flight. Three half waves make it zero at t = 0 and t
        // = 1, so the smoke, which starts 220 px behind the tail, ends exactly on it.
        const Vector2 side = Vector2{-dir.y, dir.x} * (10.0 * std::sin(t * 3 * PI));
        smoke.push_back(tail - dir * (220.0 * (1.0 - t)) + side);
        shades.push_back(hex(0xffd0dc, static_cast<float>(0.5 * t)));
    }
    canvas.draw_polyline_colors(smoke, shades, 10);
    canvas.draw_line(tail, tip - dir * 10.0, hex(0xff718f), 12, engine::LineCap::Round);
    canvas.draw_circle(tip - dir * 8.0, 7, hex(0xfff0a1));
    canvas.draw_circle(tail, 8, hex(0xffe286, 0.8f));
}

void draw_dodge(Canvas& canvas) {
    sky(canvas, hex(0x1a0b33), hex(0x6c275f));
    stars(canvas, 31, 60, 220, hex(0xffe3f0));
    for (int i = 0; i < 5; ++i) {
        engine::BoxStyle band;
        band.bg_color = hex(0xff9fc0, 0.05f + 0.015f * i);
        band.set_corner_radius_all(30);
        canvas.draw_box({400.0 + 90 * i, 300.0 - 40 * i, 520, 60}, band);
    }
    // The craft, nose up, with its exhaust.
    const Vector2 c{840, 200};
    // Each nozzle gets a wide faint plume and then a shorter bright core on top. Scaling x by 1.3
    // and 1.2 makes the two sides spread apart as they go down.
    for (double x : {-14.0, 14.0}) {
        canvas.draw_line(c + Vector2{x, 60}, c + Vector2{x * 1.3, 170}, hex(0x67e8ff, 0.25f), 26,
                         engine::LineCap::Round);
        canvas.draw_line(c + Vector2{x, 60}, c + Vector2{x * 1.2, 140}, hex(0xbaf6ff), 9,
                         engine::LineCap::Round);
    }
    // The outline goes clockwise from the nose, and the left half mirrors the right; move a point
    // together with its partner to keep the craft symmetrical.
    const Vector2 hull[10] = {c + Vector2{0, -96},  c + Vector2{26, -30}, c + Vector2{96, 22},
                              c + Vector2{88, 52},  c + Vector2{26, 36},  c + Vector2{0, 70},
                              c + Vector2{-26, 36}, c + Vector2{-88, 52}, c + Vector2{-96, 22},
                              c + Vector2{-26, -30}};
    canvas.draw_polygon(hull, hex(0x09142e));
    Vector2 inner[10];
    for (int i = 0; i < 10; ++i) {
        // Shrinking toward `c` leaves the dark hull showing as a rim. Its width follows the
        // distance from `c`: the nose at 96 px moves in by about 13 px, nearer corners by less.
        inner[i] = c + (hull[i] - c) * 0.86;
    }
    canvas.draw_polygon(inner, hex(0xff718f));
    canvas.draw_circle(c + Vector2{0, -12}, 22, hex(0x09142e));
    canvas.draw_circle(c + Vector2{0, -12}, 16, hex(0xfff3a6));
    missile(canvas, {650, 150}, -0.35, 70);
    missile(canvas, {1010, 300}, -2.6, 70);
    missile(canvas, {1040, 90}, 2.9, 70);
    for (const Vector2 p : {Vector2{700, 290}, Vector2{980, 150}, Vector2{760, 60}}) {
        spark(canvas, p, 14, hex(0xfff0a1, 0.9f));
    }
}

void draw_ski_jump(Canvas& canvas) {
    sky(canvas, hex(0x0d2a52), hex(0x83caff));
    stars(canvas, 47, 50, 160, hex(0xffffff));
    // Far mountains, then the hill's landing slope.
    const Vector2 far[6] = {{300, 400}, {520, 210},  {640, 280},
                            {820, 150}, {1120, 300}, {1120, 400}};
    canvas.draw_polygon(far, hex(0x3d6d9c, 0.7f));
    const Vector2 near[5] = {{560, 400}, {760, 300}, {900, 340}, {1120, 250}, {1120, 400}};
    canvas.draw_polygon(near, hex(0x24486d));
    // The landing hill: a knoll rising from the left, then the long curve down.
    std::vector<Vector2> slope = {{260, 400}};
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double x = 300.0 + 820.0 * t;
        // The two curves meet at t = 0.15, x 423, where both give 232, so the switch leaves no
        // step. The knoll starts at y 372 on the left; the fall ends at 402, just below the
        // picture.
        const double knoll = 232.0 + 140.0 * std::pow(std::max(0.0, 0.15 - t) / 0.15, 2.0);
        const double fall = 232.0 + 170.0 * std::pow(std::max(0.0, t - 0.15) / 0.85, 2.0);
        slope.push_back({x, t < 0.15 ? knoll : fall});
    }
    slope.push_back({1120, 400});
    canvas.draw_polygon(slope, hex(0xb4d3ec));
    // The jumper in flight, leaning forward over skis spread in a V.
    const Vector2 boots{780, 170};
    // Both skis turn about the boots, 0.13 rad either side of a slight upward tilt. With 130 px
    // ahead and 30 px behind, the tips end up about 34 px apart and the tails about 8 px.
    for (double spread : {-0.13, 0.13}) {
        const Vector2 dir = polar(1.0, -0.2 + spread);
        canvas.draw_line(boots - dir * 30.0, boots + dir * 130.0, hex(0x102957), 11,
                         engine::LineCap::Round);
        canvas.draw_line(boots - dir * 30.0, boots + dir * 130.0, hex(0xffd45e), 6,
                         engine::LineCap::Round);
    }
    const Vector2 shoulders = boots + Vector2{74, -40};
    // The same line drawn twice, 26 px dark and then 18 px light, leaves a 4 px outline; the order
    // matters.
    canvas.draw_line(boots, shoulders, hex(0x102957), 26, engine::LineCap::Round);
    canvas.draw_line(boots, shoulders, hex(0x83caff), 18, engine::LineCap::Round);
    const Vector2 head = shoulders + Vector2{18, -10};
    canvas.draw_circle(head, 17, hex(0x102957));
    canvas.draw_circle(head, 13, hex(0xe7fbff));
    canvas.draw_line(head + Vector2{-6, -5}, head + Vector2{14, -3}, hex(0x69dcff), 7,
                     engine::LineCap::Round);
    // Snow comes last so that flakes also fall in front of the jumper.
    engine::Rng rng(59);
    for (int i = 0; i < 40; ++i) {
        const Vector2 p{rng.randf_range(480.0, 1120.0), rng.randf_range(0.0, 400.0)};
        canvas.draw_circle(p, rng.randf_range(1.5, 3.5), hex(0xffffff, 0.7f));
    }
}

void draw_archery(Canvas& canvas) {
    sky(canvas, hex(0x1a0f2e), hex(0x9c314f));
    // Drawn before the field, which then covers the lower part and leaves the light standing on
    // the horizon.
    glow(canvas, {660, 330}, 240, hex(0xffb04d, 0.4f));
    const Vector2 field[4] = {{0, 330}, {1120, 310}, {1120, 400}, {0, 400}};
    canvas.draw_polygon(field, hex(0x1d3b2f));
    // The target on its stand.
    const Vector2 t{880, 190};
    // The legs start 78 px from the centre, inside the 130 px target face drawn next, so their
    // upper ends are hidden.
    canvas.draw_line(t + Vector2{-50, 60}, t + Vector2{-80, 150}, hex(0x5a3a24), 12);
    canvas.draw_line(t + Vector2{50, 60}, t + Vector2{80, 150}, hex(0x5a3a24), 12);
    const uint32_t rings[5] = {0xf4f4f4, 0x2b2b35, 0x3a8de0, 0xe5484d, 0xffd45e};
    // Largest disc first, with radii 130, 106, 82, 58 and 34, so each smaller one leaves a 24 px
    // ring of the one before it.
    for (int i = 0; i < 5; ++i) {
        canvas.draw_circle(t, 130.0 - 24.0 * i, hex(rings[i]));
    }
    canvas.draw_circle(t, 10, hex(0xfff6c8));
    // Arrows in the target and one in flight.
    for (const Vector2 hit : {Vector2{-18, 8}, Vector2{30, -22}, Vector2{6, 40}}) {
        // `hit` is the offset from the target's centre. The shaft runs from there 70 px left and
        // 14 px down, and two short feathers fork from its far end.
        const Vector2 p = t + hit;
        canvas.draw_line(p, p + Vector2{-70, 14}, hex(0xfff09a), 5);
        canvas.draw_line(p + Vector2{-70, 14}, p + Vector2{-86, 4}, hex(0x65e7ff), 6);
        canvas.draw_line(p + Vector2{-70, 14}, p + Vector2{-84, 26}, hex(0x65e7ff), 6);
    }
    std::vector<Vector2> path;
    for (int i = 0; i <= 30; ++i) {
        const double s = i / 30.0;
        // The factor 0.8 ends the arc past its top: it peaks near x 630 at y 160 and stops at
        // about (720, 197), where the flying arrow is drawn.
        path.push_back({480.0 + 240.0 * s, 250.0 - 90.0 * std::sin(s * PI * 0.8)});
    }
    canvas.draw_polyline(path, hex(0xffffff, 0.35f), 3);
    const Vector2 tip = path.back();
    canvas.draw_line(tip, tip + Vector2{-60, 18}, hex(0xfff09a), 5);
    const Vector2 head[3] = {tip + Vector2{14, -4}, tip + Vector2{-4, -10}, tip + Vector2{2, 8}};
    canvas.draw_polygon(head, hex(0xfff09a));
    for (const Vector2 p : {Vector2{1010, 80}, Vector2{760, 70}, Vector2{1050, 300}}) {
        spark(canvas, p, 12, hex(0xffe286, 0.9f));
    }
}

// The card's stat boxes and enter pill lie over the bottom of the art: darken it so their
// texts stay readable.
void bottom_shade(Canvas& canvas) {
    // The same RGB as `dark` with zero alpha, so only the opacity changes down the gradient: none
    // at y 210, about 0.275 at y 305 and 0.55 at the bottom.
    const Color clear = hex(0x050b1e, 0.0f);
    const Color dark = hex(0x050b1e, 0.55f);
    const Vector2 corners[4] = {{0, 210}, {WIDTH_PX, 210}, {WIDTH_PX, HEIGHT_PX}, {0, HEIGHT_PX}};
    const Color shades[4] = {clear, clear, dark, dark};
    canvas.draw_polygon_colors(corners, shades);
}

bool write_art(engine::TextServer& text, const std::string& path,
               const std::function<void(Canvas&)>& paint) {
    // The shade has to follow the scene, or the scene would paint over it. Capturing by reference
    // works because the callback runs before `write_png` returns.
    return generated_image::write_png(text, WIDTH_PX, HEIGHT_PX, path, [&](Canvas& canvas) {
        paint(canvas);
        bottom_shade(canvas);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const auto text = generated_image::start(argc, argv, "output folder");
    if (!text) {
        return 1;
    }
    // `argv[1]` exists here, since `start` returns null unless there are one or two arguments.
    const std::string folder = argv[1];
    // `&&` stops at the first failure: later pictures are not attempted, and those already written
    // stay in the folder.
    const bool ok = write_art(*text, folder + "/up_event_art.png", draw_climb) &&
                    write_art(*text, folder + "/dodge_event_art.png", draw_dodge) &&
                    write_art(*text, folder + "/ski_jump_event_art.png", draw_ski_jump) &&
                    write_art(*text, folder + "/archery_event_art.png", draw_archery);
    return ok ? 0 : 1;
}
