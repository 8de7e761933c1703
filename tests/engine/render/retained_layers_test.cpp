#include "engine/render/retained_layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "render_test_support.h"

namespace engine {
namespace {

using test::save_artifact;

constexpr int WIDTH_PX = 360;
constexpr int HEIGHT_PX = 640;
// Channel steps a kept picture may differ from drawing item by item (rounding of blends).
constexpr int TOLERANCE = 3;

// A control that draws rings of its own colour, enough triangles to be worth keeping.
class Badge : public Control {
  public:
    explicit Badge(Color color) : color_(color) { set_custom_minimum_size({80, 80}); }
    void set_color(const Color& color) {
        color_ = color;
        queue_redraw();
    }
    void draw(Canvas& canvas) override {
        for (int i = 0; i < 4; ++i) {
            canvas.draw_ring({40, 40}, 8.0 + 8 * i, 12.0 + 8 * i, color_);
        }
    }

  private:
    Color color_;
};

// A bright colour from a position on the colour wheel (0..1).
Color hue(double at) {
    const double t = at - static_cast<int>(at);
    return Color(static_cast<float>(0.5 + 0.5 * std::cos(6.2832 * t)),
                 static_cast<float>(0.5 + 0.5 * std::cos(6.2832 * (t - 0.333))),
                 static_cast<float>(0.5 + 0.5 * std::cos(6.2832 * (t - 0.667))));
}

std::shared_ptr<StyleBox> card_style() {
    auto s = StyleBox::make_flat(Color(Color::from_rgba8(0x14, 0x1f, 0x3d), 0.9f));
    s->set_corner_radius_all(14);
    s->set_border_width_all(2);
    s->set_border_color(Color(0.4f, 0.9f, 1.0f, 0.6f));
    s->set_shadow_color(Color(0, 0, 0, 0.35f));
    s->set_shadow_size(5);
    return s;
}

// A screen like the game's: a backdrop, a header with a badge, a scrolled list of cards.
struct Screen {
    Label* title = nullptr;
    Badge* badge = nullptr;
    ScrollContainer* scroll = nullptr;
    std::vector<PanelContainer*> cards;
};

Screen build_screen(UiRoot* ui, int card_count) {
    Screen screen;
    auto* bg = ui->make_child<ColorRect>(Color::from_rgba8(0x05, 0x0b, 0x1e));
    bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* column = ui->make_child<VBoxContainer>();
    column->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* header = column->make_child<HBoxContainer>();
    screen.title = header->make_child<Label>("Rankings");
    screen.title->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 40);
    screen.title->set_h_size_flags(SIZE_EXPAND_FILL);
    screen.badge = header->make_child<Badge>(Color(1.0f, 0.8f, 0.2f));
    screen.scroll = column->make_child<ScrollContainer>();
    screen.scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* list = screen.scroll->make_child<VBoxContainer>();
    list->set_h_size_flags(SIZE_EXPAND_FILL);
    for (int i = 0; i < card_count; ++i) {
        auto* card = list->make_child<PanelContainer>();
        card->add_theme_stylebox_override(engine::ThemeStyle::PANEL, card_style());
        auto* row = card->make_child<HBoxContainer>();
        auto* name = row->make_child<Label>("Climber " + std::to_string(1000 + 37 * i));
        name->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 30);
        name->set_h_size_flags(SIZE_EXPAND_FILL);
        row->make_child<Badge>(hue(i * 0.07f));
        row->make_child<Button>("View")->add_theme_font_size_override(
            engine::ThemeFontSize::FONT_SIZE, 26);
        screen.cards.push_back(card);
    }
    return screen;
}

// With `report`, a difference beyond the tolerance is told where it lies.
int max_difference(const Texture& a, const Texture& b, bool report = true) {
    int worst = 0;
    int worst_x = 0, worst_y = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            const int d = std::max(
                {std::abs(p.r8() - q.r8()), std::abs(p.g8() - q.g8()), std::abs(p.b8() - q.b8())});
            if (d > worst) {
                worst = d;
                worst_x = x;
                worst_y = y;
            }
        }
    }
    if (report && worst > TOLERANCE) {
        const Color p = a.get_pixel(worst_x, worst_y), q = b.get_pixel(worst_x, worst_y);
        ADD_FAILURE() << "largest difference at " << worst_x << "," << worst_y << ": " << +p.r8()
                      << "," << +p.g8() << "," << +p.b8() << "," << +p.a8() << " vs " << +q.r8()
                      << "," << +q.g8() << "," << +q.b8() << "," << +q.a8();
    }
    return worst;
}

// One tree drawn by two renderers: with kept pictures and without.
class RetainedLayersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        text = tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
        ASSERT_TRUE(text->load().ok);
        ui = tree.root()->make_child<UiRoot>();
        ui->set_viewport_size({720, 1280});
        kept = Renderer::create_software(WIDTH_PX, HEIGHT_PX, text);
        plain = Renderer::create_software(WIDTH_PX, HEIGHT_PX, text);
        ASSERT_TRUE(kept && plain);
        plain->set_retained_drawing(false);
    }

    // Lays the screen out and lets it settle (text sizes found while drawing).
    void settle() {
        for (int i = 0; i < 2; ++i) {
            ui->update_layout();
            plain->draw_tree(tree);
        }
    }

    // Draws one frame with both; answers the largest channel difference.
    int frame(const std::string& name = "") {
        ui->update_layout();
        plain->draw_tree(tree);
        kept->draw_tree(tree);
        auto a = kept->read_pixels();
        auto b = plain->read_pixels();
        if (!name.empty()) {
            save_artifact(*a, "retained_" + name + "_kept");
            save_artifact(*b, "retained_" + name + "_plain");
        }
        last_kept = a;
        last_plain = b;
        return max_difference(*a, *b);
    }

    ManualClock clock;
    SceneTree tree{clock};
    TextServer* text = nullptr;
    UiRoot* ui = nullptr;
    std::unique_ptr<Renderer> kept;
    std::unique_ptr<Renderer> plain;
    std::shared_ptr<Texture> last_kept;
    std::shared_ptr<Texture> last_plain;
};

// Prepared while the program starts, the working surface pictures are made on is there before
// the first frame, outlasts it (nothing is kept on first sight), and the pictures made on it
// match drawing item by item. With kept pictures off nothing is prepared.
TEST_F(RetainedLayersTest, APreparedRendererHasItsWorkingSurfaceBeforeTheFirstFrame) {
    build_screen(ui, 8);
    plain->prepare_retained_drawing();
    EXPECT_EQ(plain->retained_layers(), nullptr);
    kept->prepare_retained_drawing();
    ASSERT_NE(kept->retained_layers(), nullptr);
    EXPECT_TRUE(kept->retained_layers()->has_scratch());
    settle();
    EXPECT_LE(frame(), TOLERANCE);
    EXPECT_EQ(kept->retained_layers()->image_count(), 0u);
    EXPECT_TRUE(kept->retained_layers()->has_scratch());
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(frame(), TOLERANCE) << "frame " << i;
    }
    EXPECT_GT(kept->last_retained_copies(), 0u);
}

TEST_F(RetainedLayersTest, KeptAndPlainFramesMatchWhileStillAndWhileScrolling) {
    Screen screen = build_screen(ui, 24);
    settle();
    // The pictures of a new screen are made over a few frames.
    constexpr int STILL_FRAMES = 8;
    for (int i = 0; i < STILL_FRAMES; ++i) {
        EXPECT_LE(frame(i + 1 == STILL_FRAMES ? "still" : ""), TOLERANCE) << "still frame " << i;
    }
    EXPECT_GT(kept->last_retained_copies(), 0u);
    EXPECT_EQ(plain->last_retained_copies(), 0u);
    EXPECT_LT(kept->last_triangle_count(), plain->last_triangle_count() / 4);

    // Scrolling by whole pixels moves the kept cards: once each card has been seen, nothing
    // is made again.
    const double offsets[] = {40, 80, 120, 40, 80, 120, 60};
    size_t built_after_warm_up = 0;
    for (size_t i = 0; i < std::size(offsets); ++i) {
        screen.scroll->set_v_scroll(offsets[i]);
        EXPECT_LE(frame(i + 1 == std::size(offsets) ? "scrolled" : ""), TOLERANCE)
            << "scrolled frame " << i;
        if (i >= 3) {
            built_after_warm_up += kept->retained_layers()->last_built();
        }
    }
    EXPECT_EQ(built_after_warm_up, 0u);
    EXPECT_GT(kept->last_retained_copies(), 8u);
}

// Each change shows on the very next frame, equal to the frame drawn item by item.
TEST_F(RetainedLayersTest, ChangesShowOnTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> change;
    };
    const std::vector<Case> cases = {
        {"text", [](Screen& s) { s.title->set_text("Friends ranking"); }},
        {"drawn_colour", [](Screen& s) { s.badge->set_color(Color(0.2f, 1.0f, 0.4f)); }},
        {"modulate", [](Screen& s) { s.cards[1]->set_modulate(Color(1.0f, 0.3f, 0.3f)); }},
        {"self_modulate", [](Screen& s) { s.cards[0]->set_self_modulate(Color(0.3f, 0.3f, 1)); }},
        {"hidden", [](Screen& s) { s.cards[2]->hide(); }},
        {"layout",
         [](Screen& s) {
             s.badge->set_custom_minimum_size({200, 120});
         }},
        {"theme",
         [](Screen& s) {
             s.title->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                               Color(1.0f, 0.2f, 0.6f));
         }},
    };
    for (const Case& c : cases) {
        while (ui->child_count() > 0) {
            ui->remove_child(ui->child(0));
        }
        Screen screen = build_screen(ui, 4);
        settle();
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(frame(), TOLERANCE) << c.name << " frame " << i;
        }
        ASSERT_GT(kept->last_retained_copies(), 0u) << c.name;
        auto before = last_kept;
        c.change(screen);
        EXPECT_LE(frame(std::string("change_") + c.name), TOLERANCE) << c.name;
        EXPECT_GT(max_difference(*before, *last_kept, false), 40) << c.name << " did not show";
    }
}

// A picture made again at a size it had before is drawn into the image set aside then,
// instead of a new one, and still shows what the frame drawn item by item shows.
TEST_F(RetainedLayersTest, APictureBackAtAnEarlierSizeReusesTheImageSetAside) {
    Screen screen = build_screen(ui, 4);
    settle();
    const auto image_ids = [&] {
        std::set<uint64_t> ids;
        for (const auto& [id, image] : kept->retained_layers()->images()) {
            for (const auto& t : {image.texture, image.through}) {
                if (t != nullptr) {
                    ids.insert(t->id());
                }
            }
        }
        return ids;
    };
    const auto frames = [&](const std::string& what) {
        for (int i = 0; i < 12; ++i) {
            EXPECT_LE(frame(), TOLERANCE) << what << " frame " << i;
        }
        return image_ids();
    };
    const std::set<uint64_t> first = frames("first");
    screen.badge->set_custom_minimum_size({200, 120});
    const std::set<uint64_t> grown = frames("grown");
    screen.badge->set_custom_minimum_size({80, 80});
    const std::set<uint64_t> back = frames("back");
    std::vector<uint64_t> reused;
    for (const uint64_t id : back) {
        if (first.count(id) != 0 && grown.count(id) == 0) {
            reused.push_back(id);
        }
    }
    EXPECT_FALSE(reused.empty());
}

TEST_F(RetainedLayersTest, ALanguageChangeOrAResizeDropsTheKeptPictures) {
    build_screen(ui, 6);
    settle();
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    ASSERT_GT(kept->retained_layers()->image_count(), 0u);
    text->set_language("ja");
    EXPECT_LE(frame(), TOLERANCE);
    EXPECT_EQ(kept->retained_layers()->image_count(), 0u);
    EXPECT_EQ(kept->last_retained_copies(), 0u);

    for (int i = 0; i < 2; ++i) {
        frame();
    }
    ASSERT_GT(kept->last_retained_copies(), 0u);
    // A narrower viewport scales everything up (a taller one alone would only reflow the
    // cards, whose pictures then stay in use).
    ui->set_viewport_size({640, 1100});
    EXPECT_LE(frame("resized"), TOLERANCE);
    EXPECT_EQ(kept->last_retained_copies(), 0u);
}

// A subtree drawn anew every frame is never kept; its still siblings are.
TEST_F(RetainedLayersTest, WhatChangesEveryFrameIsNotKept) {
    Screen screen = build_screen(ui, 4);
    settle();
    for (int i = 0; i < 6; ++i) {
        screen.badge->set_color(hue(i * 0.1f));
        EXPECT_LE(frame(), TOLERANCE);
    }
    EXPECT_GT(kept->last_retained_copies(), 0u);
    EXPECT_EQ(kept->retained_layers()->last_built(), 0u);
    for (const auto& [id, image] : kept->retained_layers()->images()) {
        EXPECT_NE(id, screen.badge->canvas_item_id());
        EXPECT_NE(id, static_cast<Control*>(screen.badge->parent())->canvas_item_id());
    }
}

// A backdrop cut to the view by its clip, an opaque fill and a translucent shade over all of
// it, is kept as one opaque picture the size of the view (copied plainly, with nothing to
// compose); with a part that leaves some of the clip uncovered it keeps its margin and lets
// the frame through. Either way it matches drawing item by item.
TEST_F(RetainedLayersTest, AnOpaqueBackdropCutToTheViewIsKeptOpaque) {
    struct Case {
        const char* name;
        bool shade_covers_the_view;
        bool opaque;
    };
    const Case cases[] = {{"covered", true, true}, {"partly_covered", false, false}};
    for (const Case& c : cases) {
        auto* backdrop = ui->make_child<Control>();
        backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        backdrop->set_clip_contents(true);
        auto* fill = backdrop->make_child<ColorRect>(Color::from_rgba8(0x30, 0x60, 0x90));
        fill->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        auto* shade = backdrop->make_child<ColorRect>(Color(0.0f, 0.02f, 0.1f, 0.3f));
        shade->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        if (!c.shade_covers_the_view) {
            // Reaching past the view on three sides, short of it at the bottom.
            shade->set_anchors_and_offsets_preset(LayoutPreset::TopWide);
            shade->set_position({-40.0, -40.0});
            shade->set_size({800.0, 900.0});
            fill->set_size({720.0, 1000.0});
        }
        settle();
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(frame(), TOLERANCE) << c.name;
        }
        const auto& images = kept->retained_layers()->images();
        const auto found = images.find(backdrop->canvas_item_id());
        ASSERT_NE(found, images.end()) << c.name;
        const Texture& picture = *found->second.texture;
        EXPECT_EQ(picture.blend() == Texture::Blend::Opaque, c.opaque) << c.name;
        if (c.opaque) {
            EXPECT_EQ(picture.width(), WIDTH_PX);
            EXPECT_EQ(picture.height(), HEIGHT_PX);
            EXPECT_EQ(found->second.through, nullptr);
        }
        backdrop->queue_free();
        tree.step(0.0);
    }
}

// Many still subtrees at 720 x 1280: the kept pictures stay within the budget, counted
// from the images themselves, and what does not fit is drawn item by item.
TEST(RetainedLayersMemory, KeptPicturesStayWithinTheBudgetAt720x1280) {
    ManualClock clock;
    SceneTree tree{clock};
    auto* text = tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
    ASSERT_TRUE(text->load().ok);
    auto* ui = tree.root()->make_child<UiRoot>();
    ui->set_viewport_size({720, 1280});
    // Forty overlapping near-full-screen panels, each kept on its own.
    auto* animated = ui->make_child<Badge>(Color::WHITE);
    for (int i = 0; i < 40; ++i) {
        auto* panel = ui->make_child<PanelContainer>();
        auto style = StyleBox::make_flat(hue(i * 0.03));
        style->set_corner_radius_all(24);
        panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, style);
        panel->set_position({4.0 * i, 4.0 * i});
        panel->set_size({640, 1100});
        panel->make_child<Badge>(hue(i * 0.02f));
    }
    auto kept = Renderer::create_software(720, 1280, text);
    auto plain = Renderer::create_software(720, 1280, text);
    plain->set_retained_drawing(false);
    // A few frames make a panel's picture each.
    for (int i = 0; i < 12; ++i) {
        animated->set_color(hue(i * 0.2f));
        kept->draw_tree(tree);
        plain->draw_tree(tree);
    }
    const RetainedLayers& layers = *kept->retained_layers();
    size_t counted = 0;
    for (const auto& [id, image] : layers.images()) {
        counted += static_cast<size_t>(image.texture->width()) * image.texture->height() *
                   (image.through != nullptr ? RetainedLayers::BYTES_PER_TRANSLUCENT_PIXEL
                                             : RetainedLayers::BYTES_PER_OPAQUE_PIXEL);
    }
    EXPECT_GT(layers.image_count(), 4u);
    EXPECT_LE(counted, RetainedLayers::BUDGET_BYTES_AT_720X1280);
    EXPECT_EQ(counted, layers.memory_bytes());
    EXPECT_GT(kept->last_retained_copies(), 0u);
    auto a = kept->read_pixels();
    auto b = plain->read_pixels();
    save_artifact(*a, "retained_budget_kept");
    EXPECT_LE(max_difference(*a, *b), TOLERANCE);
}

}  // namespace
}  // namespace engine
