// Draws the ski jump's packaged art: the jumper figure for each of its three camera views and
// the three hill paintings of the backdrop.
//
//   ski_jump_art <output folder> [fonts dir]
//
// writes jumper_top.png, jumper_rear.png and jumper_side.png (the figure in light neutral
// tones, since the game multiplies it by the suit colour; drawn at twice the size it is shown
// at, centred on the figure's middle) and hill_inrun.png, hill_flight.png and hill_landing.png
// (720 x 1280, the portrait view). The skis, goggles and crown are not in the sprites: the game
// draws them over the figure. Decorations come from the seeded generator, so the output is the
// same on every machine; the committed assets/ski_jump/*.png are this program's output.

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
using engine::Vector2;

constexpr double PI = 3.14159265358979323846;
constexpr int VIEW_W = 720;
constexpr int VIEW_H = 1280;
constexpr double SPRITE_DENSITY = 2.0;
// The in-run painting is shown 1.15 times larger and moved up by 15.6 % of the view: its table
// edge here meets the take-off target at y 605 on screen.
constexpr double TABLE_Y = 700.0;
// The landing hill's take-off edge and the slope through the landing points of the shortest
// and longest jumps, (465, 910) and (640, 964), lowered by the 22 px from the figure's centre
// to its skis.
constexpr double HILL_TOP_X = 108.0;
constexpr double HILL_TOP_Y = 537.0;
constexpr double HILL_DROP = 452.8;
constexpr double HILL_CURVE = 2.35;

Color hex(uint32_t rgb, float alpha = 1.0f) {
    return Color(Color::from_rgba8((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff), alpha);
}

// The figure's tones: the suit (light, so the tint shows), its shading, and the parts that stay
// darker under any tint.
const Color SUIT = hex(0xf4f8fc);
const Color SUIT_SHADE = hex(0xc4d0dc);
const Color SUIT_DARK = hex(0x8a99aa);
const Color HELMET = hex(0xe8eef6);
const Color BOOTS = hex(0x4a5566);
const Color GLOVES = hex(0x66748a);
const Color BIB = hex(0xffffff);
const Color BIB_NUMBER = hex(0x3a4458);

void gradient(Canvas& canvas, double top, double bottom, const Color& from, const Color& to) {
    const Vector2 corners[4] = {{0, top}, {VIEW_W, top}, {VIEW_W, bottom}, {0, bottom}};
    const Color shades[4] = {from, from, to, to};
    canvas.draw_polygon_colors(corners, shades);
}

void stars(Canvas& canvas, int64_t seed, int count, double max_y) {
    engine::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const Vector2 p{rng.randf_range(0.0, VIEW_W), rng.randf_range(0.0, max_y)};
        const double r = rng.randf_range(0.6, 1.9);
        canvas.draw_circle(p, r, hex(0xe4f6ff, static_cast<float>(rng.randf_range(0.3, 0.85))));
    }
}

void glow(Canvas& canvas, Vector2 c, double radius, const Color& color) {
    for (int i = 6; i >= 1; --i) {
        canvas.draw_circle(c, radius * i / 6.0, Color(color, color.a * 0.16f));
    }
}

void pine(Canvas& canvas, Vector2 foot, double height, const Color& color) {
    const double w = height * 0.42;
    for (int tier = 0; tier < 3; ++tier) {
        const double base = foot.y - height * 0.28 * tier;
        const double tw = w * (1.0 - 0.24 * tier);
        const Vector2 tri[3] = {
            {foot.x - tw, base}, {foot.x + tw, base}, {foot.x, base - height * 0.5}};
        canvas.draw_polygon(tri, color);
    }
    canvas.draw_rect({foot.x - height * 0.05, foot.y, height * 0.1, height * 0.12}, hex(0x1a1f2a));
}

void mountains(Canvas& canvas, int64_t seed, double base_y, double height, const Color& color) {
    engine::Rng rng(seed);
    std::vector<Vector2> ridge{{0, VIEW_H}, {0, base_y}};
    for (double x = 0; x <= VIEW_W; x += 60) {
        ridge.push_back({x, base_y - rng.randf_range(0.2, 1.0) * height});
    }
    ridge.push_back({VIEW_W, base_y});
    ridge.push_back({VIEW_W, VIEW_H});
    canvas.draw_polygon(ridge, color);
}

// --- The jumper, in the figure's own frame (y down, centre at the origin). ---

void limb(Canvas& canvas, Vector2 a, Vector2 b, double width, const Color& color) {
    canvas.draw_line(a, b, color, width, engine::LineCap::Round);
}

// Seen from above and behind, the figure as the game turns it half a turn: the helmet toward
// the camera, the boots on the skis ahead of it.
void draw_jumper_top(Canvas& canvas) {
    // Arms tucked along the body.
    limb(canvas, {-24, -6}, {-30, 30}, 11, SUIT_SHADE);
    limb(canvas, {24, -6}, {30, 30}, 11, SUIT_SHADE);
    canvas.draw_circle({-30, 32}, 6, GLOVES);
    canvas.draw_circle({30, 32}, 6, GLOVES);
    // Legs folded under the back, boots on the skis' line.
    limb(canvas, {-12, 26}, {-18, 46}, 14, SUIT_DARK);
    limb(canvas, {12, 26}, {18, 46}, 14, SUIT_DARK);
    canvas.draw_rect({-25, 44, 14, 16}, BOOTS);
    canvas.draw_rect({11, 44, 14, 16}, BOOTS);
    // The crouched back, with its bib.
    const Vector2 back[8] = {{-26, -8}, {-14, -14}, {14, -14}, {26, -8},
                             {22, 22},  {12, 32},   {-12, 32}, {-22, 22}};
    canvas.draw_polygon(back, SUIT);
    canvas.draw_line({0, -12}, {0, 30}, SUIT_SHADE, 3);
    canvas.draw_rect({-11, 2, 22, 16}, BIB);
    canvas.draw_rect({-4, 6, 8, 8}, BIB_NUMBER);
    // Helmet.
    canvas.draw_circle({0, -18}, 15, HELMET);
    canvas.draw_arc({0, -18}, 11, PI * 0.15, PI * 0.85, SUIT_SHADE, 3, 12);
}

// Upright, seen from behind in the air: arms swept back along the sides, legs apart toward
// the tails of the skis' V.
void draw_jumper_rear(Canvas& canvas) {
    limb(canvas, {-20, -26}, {-34, 34}, 10, SUIT_SHADE);
    limb(canvas, {20, -26}, {34, 34}, 10, SUIT_SHADE);
    canvas.draw_circle({-35, 38}, 6, GLOVES);
    canvas.draw_circle({35, 38}, 6, GLOVES);
    limb(canvas, {-9, 22}, {-12, 66}, 14, SUIT_DARK);
    limb(canvas, {9, 22}, {12, 66}, 14, SUIT_DARK);
    canvas.draw_rect({-19, 64, 14, 14}, BOOTS);
    canvas.draw_rect({5, 64, 14, 14}, BOOTS);
    const Vector2 torso[8] = {{-22, -30}, {-10, -36}, {10, -36}, {22, -30},
                              {18, 18},   {10, 28},   {-10, 28}, {-18, 18}};
    canvas.draw_polygon(torso, SUIT);
    canvas.draw_line({0, -34}, {0, 26}, SUIT_SHADE, 3);
    canvas.draw_rect({-12, -20, 24, 20}, BIB);
    canvas.draw_rect({-5, -15, 10, 10}, BIB_NUMBER);
    canvas.draw_circle({0, -46}, 14, HELMET);
    canvas.draw_arc({0, -46}, 10, PI * 0.2, PI * 0.8, SUIT_SHADE, 3, 12);
}

// From the side in flight: the body stretched forward over the skis, head in front.
void draw_jumper_side(Canvas& canvas) {
    limb(canvas, {-6, 2}, {-40, 10}, 9, SUIT_SHADE);
    canvas.draw_circle({-42, 11}, 5, GLOVES);
    limb(canvas, {-22, 10}, {-36, 18}, 13, SUIT_DARK);
    canvas.draw_rect({-44, 12, 14, 8}, BOOTS);
    const Vector2 body[7] = {{-26, 2}, {-12, -6}, {16, -4}, {26, 4}, {22, 12}, {0, 12}, {-24, 14}};
    canvas.draw_polygon(body, SUIT);
    canvas.draw_line({-20, 2}, {20, 2}, SUIT_SHADE, 3);
    canvas.draw_rect({-4, -4, 16, 12}, BIB);
    canvas.draw_rect({2, -1, 6, 6}, BIB_NUMBER);
    canvas.draw_circle({32, 16}, 12, HELMET);
    canvas.draw_arc({32, 16}, 8, -PI * 0.6, PI * 0.1, SUIT_SHADE, 3, 12);
}

bool write_sprite(engine::TextServer& text, const std::string& path, Vector2 logical_size,
                  const std::function<void(Canvas&)>& paint) {
    const int w = static_cast<int>(logical_size.x * SPRITE_DENSITY);
    const int h = static_cast<int>(logical_size.y * SPRITE_DENSITY);
    return generated_image::write_png(text, w, h, path, [&](Canvas& canvas) {
        canvas.push_transform(engine::Transform2D::translated({w / 2.0, h / 2.0}) *
                              engine::Transform2D::scaled({SPRITE_DENSITY, SPRITE_DENSITY}));
        paint(canvas);
        canvas.pop_transform();
    });
}

// --- The hill paintings, 720 x 1280. ---

// The in-run from above: the track runs up the view toward the take-off table, two ski
// grooves down its middle, floodlights and pines on either side.
void draw_hill_inrun(Canvas& canvas) {
    gradient(canvas, 0, 420, hex(0x061234), hex(0x18376e));
    stars(canvas, 41, 70, 360);
    mountains(canvas, 5, 430, 90, hex(0x1d3766));
    gradient(canvas, 420, VIEW_H, hex(0xc6dcf2), hex(0xeaf5ff));
    // The track, narrowing toward the table at the top.
    const Vector2 track[4] = {{230, VIEW_H}, {490, VIEW_H}, {400, TABLE_Y}, {320, TABLE_Y}};
    canvas.draw_polygon(track, hex(0xf7fbff));
    const Vector2 table[4] = {
        {320, TABLE_Y}, {400, TABLE_Y}, {396, TABLE_Y - 40}, {324, TABLE_Y - 40}};
    canvas.draw_polygon(table, hex(0xdbe9f7));
    canvas.draw_line({316, TABLE_Y - 40}, {404, TABLE_Y - 40}, hex(0x2f5aa0), 5);
    for (const double side : {-1.0, 1.0}) {
        canvas.draw_line({360 + side * 130, VIEW_H}, {360 + side * 40, TABLE_Y}, hex(0x2f5aa0), 8);
        canvas.draw_line({360 + side * 18 * 1.6, VIEW_H}, {360 + side * 18 * 0.6, TABLE_Y},
                         hex(0xa9c4e0), 5);
    }
    // Distance boards along the rails.
    for (int i = 0; i < 6; ++i) {
        const double y = TABLE_Y + 50 + i * 90.0;
        const double half = 40 + (y - TABLE_Y) / (VIEW_H - TABLE_Y) * 90;
        for (const double side : {-1.0, 1.0}) {
            canvas.draw_rect({360 + side * (half + 14) - 8, y - 10, 16, 20}, hex(0xff718f));
        }
    }
    engine::Rng rng(77);
    for (int i = 0; i < 22; ++i) {
        const double y = rng.randf_range(470, 1240);
        const double depth = (y - 430) / (VIEW_H - 430);
        const double side = i % 2 == 0 ? -1.0 : 1.0;
        const double x = 360 + side * (170 + depth * 120 + rng.randf_range(0, 80));
        pine(canvas, {x, y}, 40 + 70 * depth, hex(0x17324a));
    }
    for (const double side : {-1.0, 1.0}) {
        const Vector2 lamp{360 + side * 250, 520};
        canvas.draw_line(lamp, lamp + Vector2{0, 180}, hex(0x28344a), 6);
        glow(canvas, lamp, 60, hex(0xfff3c4, 0.8f));
        canvas.draw_circle(lamp, 9, hex(0xfffbe8));
    }
}

// The flight from behind: the landing hill falls away far below under a wide night sky.
void draw_hill_flight(Canvas& canvas) {
    gradient(canvas, 0, 760, hex(0x050d28), hex(0x2a5391));
    stars(canvas, 53, 110, 600);
    glow(canvas, {560, 170}, 110, hex(0xcdefff, 0.5f));
    canvas.draw_circle({560, 170}, 30, hex(0xf2fbff));
    mountains(canvas, 9, 780, 150, hex(0x22406f));
    mountains(canvas, 13, 840, 90, hex(0x31598d));
    gradient(canvas, 840, VIEW_H, hex(0xb9d3ee), hex(0xe9f4ff));
    // The landing slope running away from the view, with its coloured distance lines.
    const Vector2 slope[4] = {{120, VIEW_H}, {600, VIEW_H}, {420, 850}, {300, 850}};
    canvas.draw_polygon(slope, hex(0xf8fcff));
    const struct {
        double t;
        uint32_t color;
    } lines[] = {{0.25, 0x65f0c2}, {0.55, 0xff718f}, {0.8, 0x67e8ff}};
    for (const auto& l : lines) {
        const double y = 850 + (VIEW_H - 850) * l.t;
        const double half = 60 + 180 * l.t;
        canvas.draw_line({360 - half, y}, {360 + half, y}, hex(l.color, 0.85f), 4);
    }
    engine::Rng rng(91);
    for (int i = 0; i < 26; ++i) {
        const double y = rng.randf_range(860, 1260);
        const double depth = (y - 840) / (VIEW_H - 840);
        const double side = i % 2 == 0 ? -1.0 : 1.0;
        const double x = 360 + side * (140 + depth * 200 + rng.randf_range(0, 60));
        pine(canvas, {x, y}, 24 + 60 * depth, hex(0x1a3550));
    }
}

// The landing slope's height at x: steep under the take-off, flattening into the outrun.
double hill_y(double x) {
    const double s = std::clamp((x - HILL_TOP_X) / (VIEW_W - HILL_TOP_X), 0.0, 1.0);
    return HILL_TOP_Y + HILL_DROP * (1.0 - std::pow(1.0 - s, HILL_CURVE));
}

// The landing hill from the side: the table on the left, the slope curving down through the
// landing zone to the flat outrun on the right, under the flight's path.
void draw_hill_landing(Canvas& canvas) {
    gradient(canvas, 0, 900, hex(0x081540), hex(0x3a6aa8));
    stars(canvas, 67, 90, 500);
    mountains(canvas, 21, 720, 160, hex(0x223f6c));
    std::vector<Vector2> hill{{0, VIEW_H}, {0, HILL_TOP_Y}};
    for (int i = 0; i <= 40; ++i) {
        const double x = HILL_TOP_X + (VIEW_W - HILL_TOP_X) * i / 40.0;
        hill.push_back({x, hill_y(x)});
    }
    hill.push_back({VIEW_W, VIEW_H});
    canvas.draw_polygon(hill, hex(0xeef6ff));
    std::vector<Vector2> edge(hill.begin() + 2, hill.end() - 1);
    canvas.draw_polyline(edge, hex(0xa8c6e6), 4);
    // The take-off tower.
    const Vector2 tower[4] = {{0, 440}, {HILL_TOP_X, 522}, {HILL_TOP_X, 560}, {0, 560}};
    canvas.draw_polygon(tower, hex(0x2c4f86));
    canvas.draw_line({0, 440}, {HILL_TOP_X, 522}, hex(0xdbe9f7), 5);
    // Distance lines across the slope.
    for (int i = 1; i <= 6; ++i) {
        const double x = HILL_TOP_X + (VIEW_W - HILL_TOP_X) * (0.3 + i * 0.1);
        const double y = hill_y(x);
        const Color c = i == 4 ? hex(0xff718f) : hex(0x67e8ff, 0.8f);
        canvas.draw_line({x, y - 2}, {x - 16, y + 26}, c, 3);
    }
    engine::Rng rng(103);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.randf_range(160, 700);
        const double y = hill_y(x) + 90 + rng.randf_range(0, 160);
        pine(canvas, {x, y}, rng.randf_range(40, 80), hex(0x1b3a58));
    }
}

bool write_painting(engine::TextServer& text, const std::string& path,
                    const std::function<void(Canvas&)>& paint) {
    return generated_image::write_png(text, VIEW_W, VIEW_H, path, paint);
}

}  // namespace

int main(int argc, char** argv) {
    const auto text = generated_image::start(argc, argv, "output folder");
    if (!text) {
        return 1;
    }
    const std::string folder = argv[1];
    const bool ok = write_sprite(*text, folder + "/jumper_top.png", {96, 136}, draw_jumper_top) &&
                    write_sprite(*text, folder + "/jumper_rear.png", {96, 140}, draw_jumper_rear) &&
                    write_sprite(*text, folder + "/jumper_side.png", {104, 64}, draw_jumper_side) &&
                    write_painting(*text, folder + "/hill_inrun.png", draw_hill_inrun) &&
                    write_painting(*text, folder + "/hill_flight.png", draw_hill_flight) &&
                    write_painting(*text, folder + "/hill_landing.png", draw_hill_landing);
    return ok ? 0 : 1;
}
