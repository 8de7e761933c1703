// One screen with every kind of drawing, written as render_showcase.png for a person to
// judge antialiasing, shadows, text effects and trails at a glance.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/text_server.h"
#include "render_test_support.h"

namespace engine {
namespace {

// Later calls paint over earlier ones, and each group has its own band of the 720 by 1280 screen,
// from the panel at the top to the text samples at the bottom. A new group needs a free band, or
// it hides its neighbours.
TEST(Showcase, EveryPrimitiveOnOneScreen) {
    // Declared before the canvas, which keeps a pointer to it, so it is destroyed after the
    // canvas. A failed font load ends the test here, before any text is drawn.
    TextServer text(TextServer::default_fonts_dir());
    ASSERT_TRUE(text.load().ok);
    Canvas canvas(&text);
    canvas.draw_rect(Rect2(0, 0, 720, 1280), Color::from_html("#1b2233").value());

    BoxStyle panel;
    panel.bg_color = Color::from_html("#2d3b55").value();
    panel.set_corner_radius_all(24);
    panel.border_width = 3;
    panel.border_color = Color::from_html("#7fb2ff").value();
    panel.shadow_color = Color(0, 0, 0, 0.6f);
    panel.shadow_size = 16;
    panel.shadow_offset = {0, 8};
    canvas.draw_box(Rect2(40, 40, 640, 220), panel);

    TextStyle title;
    title.size = 56;
    title.bold = true;
    title.color = Color::from_html("#ffd24a").value();
    title.outline_size = 4;
    title.outline_color = Color::from_html("#5a2a00").value();
    title.shadow_color = Color(0, 0, 0, 0.7f);
    title.shadow_offset = {3, 4};
    canvas.draw_text_box(Rect2(40, 60, 640, 90), "ZENVAR UP", title,
                         {HAlign::Center, VAlign::Center});
    TextStyle body;
    body.size = 22;
    body.color = Color(0.9f, 0.93f, 1.0f);
    TextBoxLayout wrap;
    wrap.wrap = true;
    wrap.max_lines = 2;
    wrap.h_align = HAlign::Center;
    canvas.draw_text_box(Rect2(70, 160, 580, 80),
                         "Climb the endless tower, dodge missiles, jump and shoot — every run "
                         "counts towards the weekly ranking, so keep climbing until the storm",
                         body, wrap);

    // Gradient trail with round joints.
    std::vector<Vector2> trail;
    std::vector<Color> colors;
    // Makes 41 points and 41 colours in step, one colour per point. As t goes from 0 to 1, x runs
    // from 60 to 660, y makes one and a half sine waves of 60 pixels around 380, and alpha rises
    // from clear to opaque.
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        trail.push_back({60 + 600 * t, 380 + 60 * std::sin(t * 3 * std::numbers::pi)});
        colors.push_back(Color(0.3f, 0.9f, 1.0f, static_cast<float>(t)));
    }
    canvas.draw_polyline_colors(trail, colors, 12, StrokeStyle{LineCap::Round});

    // The largest circle has radius 12 + 5 * 6 = 42, just inside the arc's inner edge at 46 - 2.5
    // = 43.5. The arcs start at the top and sweep 1 to 6 radians; a full turn is about 6.28, so
    // even the last one stays open and shows its round ends.
    for (int i = 0; i < 6; ++i) {
        const Vector2 c{100.0 + i * 104, 560};
        canvas.draw_circle(c, 12 + i * 6, Color::from_html("#ff6b6b").value().lightened(i * 0.1f));
        canvas.draw_arc(c, 46, -std::numbers::pi / 2, -std::numbers::pi / 2 + (i + 1) * 1.0,
                        Color::from_html("#ffd24a").value(), 5, 0, LineCap::Round);
    }
    canvas.draw_ring({360, 760}, 60, 80, Color(0.5f, 0.9f, 0.5f, 0.8f));
    std::vector<Vector2> star;
    // Corners alternate between radius 70 and 30 every 36 degrees. The first is at (150, 690),
    // straight above the centre because y grows downwards.
    for (int k = 0; k < 10; ++k) {
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        const double r = k % 2 == 0 ? 70 : 30;
        star.push_back({150 + r * std::cos(angle), 760 + r * std::sin(angle)});
    }
    canvas.draw_polygon(star, Color::from_html("#ffd24a").value());
    const Vector2 tri[] = {{520, 690}, {640, 830}, {480, 830}};
    const Color tri_colors[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    canvas.draw_polygon_colors(tri, tri_colors);
    // Widths go from 0.5 to 5.75 pixels, so the first line is thinner than a pixel.
    for (int i = 0; i < 8; ++i) {
        canvas.draw_line({60.0 + i * 80, 900}, {110.0 + i * 80, 990}, Color::WHITE, 0.5 + i * 0.75);
    }
    const char* lines[] = {"탑을 오르세요! 최고 기록", "タワーを登ろう！ベスト記録",
                           "攀登高塔！最佳纪录",       "¡Sube la torre! Año ñ",
                           "Suba a torre! Ação ç",     "✓ ♛ ▲ • → ← · — × …"};
    const char* languages[] = {"ko", "ja", "zh_CN", "es", "pt_BR", "en"};
    // The language is set before its line is drawn, and the two arrays are matched by index, so an
    // entry added to one needs a partner in the other and a higher loop bound.
    for (int i = 0; i < 6; ++i) {
        text.set_language(languages[i]);
        canvas.draw_text({60, 1010.0 + i * 42}, lines[i], body);
    }
    auto image = test::render_canvas(canvas, 720, 1280, "showcase");
    // The first pixel checked is 6 below the panel's bottom edge at y = 260. The bare background
    // there has red 27 / 255, about 0.106, so a value under 0.1 needs the shadow to have darkened
    // it.
    ASSERT_TRUE(image);
    // The title's shadow lies below-right of its outline; the panel casts a shadow below.
    EXPECT_LT(image->get_pixel(360, 266).r, 0.1f);
    EXPECT_GT(image->get_pixel(360, 100).a, 0.99f);
}

}  // namespace
}  // namespace engine
