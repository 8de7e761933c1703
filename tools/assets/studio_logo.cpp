// Draws the studio's logo for the splash screen: a ring mark with a comet tail and the
// "QORLAP" wordmark in dark ink on a transparent background.
//
//   studio_logo <output.png> [fonts dir]
//
// The image is drawn with our own canvas and software renderer, so it is the same on every
// machine; the committed assets/branding/qorlap_logo.png is this program's output.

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

constexpr int WIDTH_PX = 1120;
constexpr int HEIGHT_PX = 360;

const Color INK = Color::from_rgba8(0x0b, 0x17, 0x36);
const Color SUBTITLE = Color::from_rgba8(0x5a, 0x6b, 0x8c);
const Color CYAN = Color::from_rgba8(0x38, 0xc8, 0xf0);
const Color VIOLET = Color::from_rgba8(0x7a, 0x5c, 0xf0);
const Color CORAL = Color::from_rgba8(0xff, 0x71, 0x8f);

constexpr Vector2 MARK_CENTER{224.0, 180.0};
constexpr double RING_RADIUS_PX = 112.0;
constexpr double RING_WIDTH_PX = 40.0;

// The ring, shading from violet at the top through cyan, open at the lower right where the
// tail leaves it.
void draw_ring(engine::Canvas& canvas) {
    const double start = PI * 0.38;
    generated_image::Ring ring;
    ring.center = MARK_CENTER;
    ring.radius_px = RING_RADIUS_PX;
    ring.width_px = RING_WIDTH_PX;
    ring.start_rad = start;
    ring.end_rad = start + PI * 1.78;
    ring.steps = 160;
    ring.from = VIOLET;
    ring.to = CYAN;
    generated_image::draw_ring(canvas, ring);
}

// The comet tail through the ring's gap: a tapering coral wedge ending in a bright head.
void draw_tail(engine::Canvas& canvas) {
    const Vector2 head = MARK_CENTER + Vector2{RING_RADIUS_PX * 0.98, RING_RADIUS_PX * 0.98};
    const Vector2 root = MARK_CENTER + Vector2{RING_RADIUS_PX * 0.32, RING_RADIUS_PX * 0.32};
    const Vector2 across = Vector2{-1.0, 1.0} * (1.0 / std::sqrt(2.0));
    const double half_width = 20.0;
    const std::vector<Vector2> wedge = {root, head + across * half_width,
                                        head - across * half_width};
    const std::vector<Color> shades = {Color(CORAL, 0.0f), CORAL, CORAL};
    canvas.draw_polygon_colors(wedge, shades);
    canvas.draw_circle(head, half_width, CORAL);
    canvas.draw_circle(head, half_width * 0.45f, Color::WHITE);
}

// Text with extra space between its letters, from top_left.
double draw_spaced(engine::Canvas& canvas, engine::TextServer& text, Vector2 top_left,
                   const std::string& word, const engine::TextStyle& style, double spacing) {
    double x = top_left.x;
    for (const char letter : word) {
        const std::string glyph(1, letter);
        canvas.draw_text({x, top_left.y}, glyph, style);
        x += text.line_width(glyph, style.size, style.bold) + spacing;
    }
    return x - spacing - top_left.x;
}

void draw_wordmark(engine::Canvas& canvas, engine::TextServer& text) {
    engine::TextStyle title;
    title.size = 150;
    title.bold = true;
    title.color = INK;
    const double left = 388.0;
    const double title_width = draw_spaced(canvas, text, {left, 46.0}, "QORLAP", title, 6.0);

    engine::TextStyle subtitle;
    subtitle.size = 36;
    subtitle.bold = true;
    subtitle.color = SUBTITLE;
    const std::string line = "GAME STUDIO";
    double plain_width = 0.0;
    for (const char letter : line) {
        plain_width += text.line_width(std::string(1, letter), subtitle.size, true);
    }
    // Spread to the wordmark's width.
    const double spacing = (title_width - plain_width) / static_cast<double>(line.size() - 1);
    draw_spaced(canvas, text, {left + 4.0, 236.0}, line, subtitle, spacing);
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
                                                        draw_tail(canvas);
                                                        draw_wordmark(canvas, *text);
                                                    });
    return written ? 0 : 1;
}
