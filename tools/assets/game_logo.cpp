// Draws the game's logo for the top of the world hub: an upward chevron mark climbing out of
// a ring, and the "ZENVAR UP" wordmark, in light colours for the dark hub sky, on a
// transparent background.
//
//   game_logo <output.png> [fonts dir]
//
// The image is drawn with our own canvas and software renderer, so it is the same on every
// machine; the committed assets/ui/zenvar_logo.png is this program's output.

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/text_server.h"
#include "tools/assets/common/generated_image.h"

namespace {

using engine::Color;
using engine::PI;
using engine::Vector2;

constexpr int WIDTH_PX = 960;
constexpr int HEIGHT_PX = 232;

const Color WHITE_INK = Color::from_rgba8(0xf4, 0xf7, 0xff);
const Color GOLD = Color::from_rgba8(0xff, 0xe2, 0x86);
const Color CYAN = Color::from_rgba8(0x67, 0xe8, 0xff);
const Color VIOLET = Color::from_rgba8(0xa9, 0x8c, 0xff);
const Color SHADOW = Color::from_rgba8(0x04, 0x09, 0x1a, 150);

constexpr Vector2 MARK_CENTER{116.0, 116.0};
constexpr double RING_RADIUS_PX = 84.0;
constexpr double RING_WIDTH_PX = 18.0;

// A ring shading from violet to cyan, open at the top where the chevrons climb out.
void draw_ring(engine::Canvas& canvas) {
    const double start = -PI * 0.5 + PI * 0.22;
    generated_image::Ring ring;
    ring.center = MARK_CENTER;
    ring.radius_px = RING_RADIUS_PX;
    ring.width_px = RING_WIDTH_PX;
    ring.start_rad = start;
    ring.end_rad = start + PI * 1.56;
    ring.steps = 140;
    ring.from = VIOLET;
    ring.to = CYAN;
    generated_image::draw_ring(canvas, ring);
}

// Two chevrons pointing up, the upper one gold, rising through the ring's gap.
void draw_chevrons(engine::Canvas& canvas) {
    engine::StrokeStyle stroke;
    stroke.cap = engine::LineCap::Round;
    const double half_width = 44.0;
    const double rise = 34.0;
    const struct {
        double tip_y;
        Color color;
    } chevrons[] = {{MARK_CENTER.y + 8.0, CYAN}, {MARK_CENTER.y - 58.0, GOLD}};
    for (const auto& c : chevrons) {
        const std::vector<Vector2> points = {{MARK_CENTER.x - half_width, c.tip_y + rise},
                                             {MARK_CENTER.x, c.tip_y},
                                             {MARK_CENTER.x + half_width, c.tip_y + rise}};
        canvas.draw_polyline(points, c.color, 20.0, stroke);
    }
}

void draw_wordmark(engine::Canvas& canvas) {
    engine::TextStyle title;
    title.size = 112;
    title.bold = true;
    title.color = WHITE_INK;
    title.outline_size = 0;
    engine::TextStyle shadow = title;
    shadow.color = SHADOW;
    const Vector2 at{236.0, 30.0};
    canvas.draw_text(at + Vector2{0.0, 6.0}, "ZENVAR", shadow);
    canvas.draw_text(at, "ZENVAR", title);

    engine::TextStyle up = title;
    up.color = GOLD;
    engine::TextStyle up_shadow = up;
    up_shadow.color = SHADOW;
    const Vector2 up_at{716.0, 30.0};
    canvas.draw_text(up_at + Vector2{0.0, 6.0}, "UP", up_shadow);
    canvas.draw_text(up_at, "UP", up);
}

}  // namespace

int main(int argc, char** argv) {
    const auto text = generated_image::start(argc, argv, "output.png");
    if (!text) {
        return 1;
    }
    const bool written = generated_image::write_png(*text, WIDTH_PX, HEIGHT_PX, argv[1],
                                                    [&](engine::Canvas& canvas) {
                                                        draw_ring(canvas);
                                                        draw_chevrons(canvas);
                                                        draw_wordmark(canvas);
                                                    });
    return written ? 0 : 1;
}
