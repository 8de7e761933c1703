#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/render/text_server.h"
#include "render_test_support.h"

namespace engine {
namespace {

using test::rgba_at;
using test::save_artifact;

// A node drawing a filled rectangle in its local coordinates, counting its draw calls.
class Box : public Node2D {
  public:
    Box(std::string name, Rect2 rect, Color color)
        : Node2D(std::move(name)), rect_(rect), color_(color) {}
    void draw(Canvas& canvas) override {
        ++draw_count;
        canvas.draw_rect(rect_, color_);
    }
    void set_color(const Color& color) { color_ = color; }
    Rect2 get_clip_rect() const override { return rect_; }
    int draw_count = 0;

  private:
    Rect2 rect_;
    Color color_;
};

const Color RED(1, 0, 0, 1);
const Color GREEN(0, 1, 0, 1);
const Color BLUE(0, 0, 1, 1);

class RendererTest : public ::testing::Test {
  protected:
    // A 360 x 640 output shows the 720 x 1280 logical view at half scale.
    std::shared_ptr<Texture> frame(const std::string& name) {
        renderer->draw_tree(tree);
        auto image = renderer->read_pixels();
        if (image)
            save_artifact(*image, name);
        return image;
    }

    ManualClock clock;
    SceneTree tree{clock};
    std::unique_ptr<Renderer> renderer = Renderer::create_software(360, 640, nullptr);
};

TEST_F(RendererTest, LogicalViewIs720WideScaledToTheOutput) {
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->logical_size(), Vector2(720, 1280));
    tree.root()->make_child<Box>("quarter", Rect2(0, 0, 360, 640), RED);
    auto image = frame("scaled_output");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 170, 310).r, 255);  // inside the top-left quarter of the output
    EXPECT_EQ(rgba_at(*image, 190, 310).r, 0);
    EXPECT_EQ(rgba_at(*image, 170, 330).r, 0);
}

// The software rasteriser puts vertices on whole pixels; shapes whose edges lie on pixel
// boundaries must still fill their first and last rows and columns completely, and stop there.
TEST_F(RendererTest, EdgesOnPixelBoundariesFillTheirLastRowAndColumn) {
    ASSERT_TRUE(renderer);
    tree.root()->make_child<Box>("screen", Rect2(0, 0, 720, 1280), RED);
    tree.root()->make_child<Box>("panel", Rect2(100, 200, 300, 400), GREEN);
    auto image = frame("pixel_boundary_edges");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 359, 320).r, 255);  // last column of the screen
    EXPECT_EQ(rgba_at(*image, 180, 639).r, 255);  // last row
    EXPECT_EQ(rgba_at(*image, 0, 0).r, 255);
    // The panel covers output pixels 50..199 x 100..299.
    for (const auto& [x, y] : {std::pair{50, 150}, {199, 150}, {120, 100}, {120, 299}}) {
        EXPECT_EQ(rgba_at(*image, x, y).g, 255) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{48, 150}, {201, 150}, {120, 98}, {120, 301}}) {
        EXPECT_EQ(rgba_at(*image, x, y).g, 0) << x << "," << y;
    }
}

TEST_F(RendererTest, BuildingAFrameMakesItsDrawListWithoutFillingPixels) {
    ASSERT_TRUE(renderer);
    // Item by item: a kept picture would stand in for the box's triangles from the second
    // frame on.
    renderer->set_retained_drawing(false);
    auto* box = tree.root()->make_child<Box>("box", Rect2(0, 0, 360, 640), RED);
    renderer->build_tree_frame(tree);
    const size_t built = renderer->last_triangle_count();
    EXPECT_GT(built, 0u);
    EXPECT_EQ(box->draw_count, 1);
    auto untouched = renderer->read_pixels();
    ASSERT_TRUE(untouched);
    EXPECT_EQ(rgba_at(*untouched, 170, 310).r, 0);
    auto drawn = frame("built_then_drawn");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(rgba_at(*drawn, 170, 310).r, 255);
    EXPECT_EQ(renderer->last_triangle_count(), built);
    EXPECT_EQ(box->draw_count, 1) << "the drawing made while building is reused";
}

TEST_F(RendererTest, BackgroundWorldUnderCameraAndInterfaceLayers) {
    auto* background = tree.root()->make_child<CanvasLayer>("Background", -1);
    background->make_child<Box>("sky", Rect2(0, 0, 720, 1280), BLUE);
    auto* interface = tree.root()->make_child<CanvasLayer>("Interface", 1);
    interface->make_child<Box>("bar", Rect2(0, 0, 720, 100), GREEN);
    // Added last but drawn between the two layers.
    auto* world = tree.root()->make_child<Node2D>("World");
    world->make_child<Box>("platform", Rect2(-50, -50, 100, 100), RED)->set_position({5000, 3000});
    auto* camera = world->make_child<Camera2D>();
    camera->set_position({5000, 3000});

    auto image = frame("layers");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 180, 320).r, 255);  // the platform at the view centre
    EXPECT_EQ(rgba_at(*image, 180, 400).b, 255);  // sky around it
    EXPECT_EQ(rgba_at(*image, 180, 20).g, 255);   // the bar on top
    EXPECT_EQ(rgba_at(*image, 180, 20).b, 0);

    // Moving the camera up moves the world down the screen; the layers stay.
    camera->set_position({5000, 3000 - 200});
    image = frame("layers_camera_moved");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 180, 320).b, 255);
    EXPECT_EQ(rgba_at(*image, 180, 420).r, 255);  // 200 logical px = 100 output px lower
    EXPECT_EQ(rgba_at(*image, 180, 20).g, 255);

    // A layer following the viewport moves with the camera like the world.
    interface->set_follow_viewport(true);
    interface->set_offset({5000 - 360, 3000 - 640});
    camera->set_position({5000, 3000});
    image = frame("layers_follow");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 180, 20).g, 255);
    camera->set_position({5000, 3000 + 200});
    image = frame("layers_follow_moved");
    EXPECT_EQ(rgba_at(*image, 180, 20).g, 0);
}

TEST_F(RendererTest, ModulateInheritsSelfModulateDoesNot) {
    auto* parent = tree.root()->make_child<Box>("parent", Rect2(0, 0, 100, 100), Color::WHITE);
    auto* child = parent->make_child<Box>("child", Rect2(200, 0, 100, 100), Color::WHITE);
    parent->set_modulate(Color(1, 0, 0, 1));
    parent->set_self_modulate(Color(1, 1, 1, 0.5f));
    auto image = frame("modulate");
    ASSERT_TRUE(image);
    const test::Rgba p = rgba_at(*image, 25, 25), c = rgba_at(*image, 125, 25);
    EXPECT_NEAR(p.r, 128, 2);  // red at half opacity over black
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(c.r, 255);  // the child: red but not faded
    EXPECT_EQ(c.g, 0);
    EXPECT_TRUE(child->get_modulate_in_tree().is_equal_approx(Color(1, 0, 0, 1)));
}

TEST_F(RendererTest, ZIndexOrdersSiblingsAndAddsUpWhenRelative) {
    auto* first = tree.root()->make_child<Box>("first", Rect2(0, 0, 100, 100), RED);
    auto* second = tree.root()->make_child<Box>("second", Rect2(50, 0, 100, 100), GREEN);
    auto image = frame("z_default");
    EXPECT_EQ(rgba_at(*image, 37, 25).g, 255);  // later sibling on top
    first->set_z_index(1);
    image = frame("z_raised");
    EXPECT_EQ(rgba_at(*image, 37, 25).r, 255);
    // A child of `second` with a relative z of 1 stands at 1 as well, later in tree order.
    second->make_child<Box>("second_child", Rect2(60, 0, 20, 20), BLUE)->set_z_index(1);
    image = frame("z_child");
    EXPECT_EQ(rgba_at(*image, 35, 5).b, 255);
    EXPECT_EQ(second->child(0) != nullptr, true);
    EXPECT_EQ(static_cast<CanvasItem*>(second->child(0))->get_effective_z_index(), 1);
}

TEST_F(RendererTest, HiddenParentsHideTheirSubtree) {
    auto* parent = tree.root()->make_child<Box>("parent", Rect2(0, 0, 100, 100), RED);
    auto* child = parent->make_child<Box>("child", Rect2(200, 0, 100, 100), GREEN);
    int changes = 0;
    parent->visibility_changed.connect([&] { ++changes; });
    parent->hide();
    EXPECT_FALSE(child->is_visible_in_tree());
    EXPECT_TRUE(child->is_visible());
    auto image = frame("hidden");
    EXPECT_EQ(rgba_at(*image, 25, 25).r, 0);
    EXPECT_EQ(rgba_at(*image, 125, 25).g, 0);
    parent->show();
    EXPECT_EQ(changes, 2);
    image = frame("shown");
    EXPECT_EQ(rgba_at(*image, 125, 25).g, 255);
}

TEST_F(RendererTest, DrawingIsCachedUntilQueueRedraw) {
    auto* box = tree.root()->make_child<Box>("box", Rect2(0, 0, 100, 100), RED);
    frame("cache_1");
    box->set_position({10, 0});  // moving reuses the drawing
    auto image = frame("cache_2");
    EXPECT_EQ(box->draw_count, 1);
    EXPECT_EQ(rgba_at(*image, 2, 25).r, 0);
    EXPECT_EQ(rgba_at(*image, 8, 25).r, 255);
    box->set_color(GREEN);
    image = frame("cache_3");
    EXPECT_EQ(rgba_at(*image, 25, 25).r, 255);  // still the old drawing
    box->queue_redraw();
    image = frame("cache_4");
    EXPECT_EQ(box->draw_count, 2);
    EXPECT_EQ(rgba_at(*image, 25, 25).g, 255);
}

TEST_F(RendererTest, ClipChildrenCutsDescendants) {
    auto* clip =
        tree.root()->make_child<Box>("clip", Rect2(0, 0, 200, 200), Color(0.2f, 0.2f, 0.2f));
    clip->set_position({100, 100});
    clip->set_clip_children(true);
    auto* inner = clip->make_child<Box>("inner", Rect2(150, 150, 200, 200), RED);
    auto image = frame("clip_children");
    EXPECT_EQ(rgba_at(*image, 140, 140).r, 255);  // logical (280, 280): inside both
    EXPECT_EQ(rgba_at(*image, 160, 160).r, 0);    // logical (320, 320): outside the clip
    inner->set_position({-200, -200});            // now reaching out past the clip's top-left
    image = frame("clip_children_moved");
    EXPECT_EQ(rgba_at(*image, 60, 60).r, 255);
    EXPECT_EQ(rgba_at(*image, 40, 40).r, 0);
}

// A drawing moved wholly outside its clip adds no triangles, and is there again, as drawn
// before, once any part of it comes back inside.
TEST_F(RendererTest, DrawingsOutsideTheirClipAreLeftOutOfTheFrame) {
    auto* clip =
        tree.root()->make_child<Box>("clip", Rect2(0, 0, 200, 200), Color(0.2f, 0.2f, 0.2f));
    clip->set_clip_children(true);
    auto* inner = clip->make_child<Box>("inner", Rect2(0, 0, 50, 50), RED);
    frame("clip_cull_inside");
    const size_t both = renderer->last_triangle_count();
    inner->set_position({0, 260});
    frame("clip_cull_outside");
    const size_t clip_alone = renderer->last_triangle_count();
    EXPECT_LT(clip_alone, both);
    inner->set_position({0, 190});
    auto image = frame("clip_cull_edge");
    EXPECT_EQ(renderer->last_triangle_count(), both);
    EXPECT_EQ(rgba_at(*image, 10, 98).r, 255);  // logical (20, 196): the part still inside
    EXPECT_EQ(inner->draw_count, 1);
}

TEST_F(RendererTest, TextUsesTheTreeTextServer) {
    auto* text = tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
    ASSERT_TRUE(text->load().ok);
    class Label : public Node2D {
      public:
        void draw(Canvas& canvas) override {
            TextStyle style;
            style.size = 40;
            canvas.draw_text({0, 0}, "Zenvar", style);
        }
    };
    tree.root()->make_child<Label>()->set_position({40, 40});
    auto image = frame("tree_text");
    int lit = 0;
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 120; ++x)
            lit += image->get_pixel(x, y).r > 0.5f;
    }
    EXPECT_GT(lit, 100);
}

TEST(RenderToImage, DrawsASubtreeAtItsOwnSizeAndRoundTripsThroughPng) {
    Box card("card", Rect2(0, 0, 1080, 1350), Color(1, 1, 1, 1));
    card.set_position({500, 500});  // ignored: the root is put at the origin
    card.make_child<Box>("stripe", Rect2(0, 1000, 1080, 100), BLUE);
    auto image = Renderer::render_to_image(card, 1080, 1350, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1080);
    EXPECT_EQ(image->height(), 1350);
    EXPECT_EQ(rgba_at(*image, 10, 10).r, 255);
    EXPECT_EQ(rgba_at(*image, 540, 1050).b, 255);
    EXPECT_EQ(rgba_at(*image, 540, 1050).r, 0);

    const std::string dir = std::string(ZENVAR_TEST_ARTIFACTS) + "/render_png_roundtrip";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/card.png";
    // A first, smaller image is replaced whole; the write leaves no temporary file behind.
    ASSERT_TRUE(Texture::create(4, 4)->save_png(path).ok);
    ASSERT_TRUE(image->save_png(path).ok);
    auto loaded = Texture::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 1080);
    EXPECT_EQ(loaded->get_pixel(540, 1050), image->get_pixel(540, 1050));
    EXPECT_EQ(loaded->get_pixel(10, 10), image->get_pixel(10, 10));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"card.png"});

    EXPECT_FALSE(image->save_png("/nonexistent/dir/card.png").ok);
    EXPECT_FALSE(Renderer::render_to_image(card, 0, 100, nullptr));
}

TEST(RenderToImage, CorruptPngLoadsAsNothing) {
    const std::string path = std::string(ZENVAR_TEST_ARTIFACTS) + "/render_corrupt.png";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("\x89PNG\r\n\x1a\nnot really", f);
        std::fclose(f);
    }
    EXPECT_TRUE(Texture::exists(path));
    EXPECT_FALSE(Texture::load(path));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Camera2DTest, ZoomVisibleRectAndScreenTransform) {
    ManualClock clock;
    SceneTree tree(clock);
    auto* world = tree.root()->make_child<Node2D>("World");
    auto* camera = world->make_child<Camera2D>();
    camera->set_position({1000, 2000});
    camera->set_zoom({2, 2});
    const Vector2 view{720, 1280};
    EXPECT_EQ(camera->get_visible_rect(view), Rect2(820, 1680, 360, 640));
    EXPECT_EQ(camera->get_canvas_transform(view).xform({1000, 2000}), Vector2(360, 640));
    EXPECT_EQ(camera->get_canvas_transform(view).xform({1010, 2000}), Vector2(380, 640));

    auto* thing = world->make_child<Node2D>("thing");
    thing->set_position({1100, 2000});
    EXPECT_EQ(thing->get_screen_transform().xform({0, 0}), Vector2(560, 640));

    // Interface nodes in a screen-space layer ignore the camera.
    auto* layer = tree.root()->make_child<CanvasLayer>("Interface", 1);
    layer->set_offset({0, 50});
    auto* button = layer->make_child<Node2D>("button");
    button->set_position({10, 10});
    EXPECT_EQ(button->get_canvas_layer(), layer);
    EXPECT_EQ(button->get_screen_transform().xform({0, 0}), Vector2(10, 60));

    // Of two cameras the one made current wins.
    auto* other = world->make_child<Camera2D>("Other");
    EXPECT_EQ(Camera2D::find_current(tree.root()), camera);
    other->make_current();
    EXPECT_EQ(Camera2D::find_current(tree.root()), other);
    EXPECT_FALSE(camera->is_current());
    other->set_enabled(false);
    EXPECT_EQ(Camera2D::find_current(tree.root()), camera);
}

TEST(Node2DTest, GlobalPositionThroughScaledAndRotatedParents) {
    Node2D parent("parent");
    parent.set_position({100, 0});
    parent.set_scale({2, 2});
    parent.set_rotation(std::numbers::pi / 2);  // local x points down the screen
    auto* child = parent.make_child<Node2D>("child");
    child->set_position({10, 0});
    const Vector2 global = child->global_position();
    EXPECT_NEAR(global.x, 100, 1e-9);
    EXPECT_NEAR(global.y, 20, 1e-9);
    child->set_global_position({100, 40});
    EXPECT_NEAR(child->position().x, 20, 1e-9);
    EXPECT_NEAR(child->position().y, 0, 1e-9);
    const Vector2 local = child->to_local({100, 40});
    EXPECT_NEAR(local.x, 0, 1e-9);
    EXPECT_NEAR(local.y, 0, 1e-9);
}

// The draw pass tells node types apart by the kinds their constructors mark.
TEST(NodeKindTest, EachDrawingTypeIsKnownWithoutACast) {
    Node plain;
    Box box("box", Rect2(0, 0, 1, 1), RED);
    CanvasLayer layer;
    Camera2D camera;
    EXPECT_EQ(as_canvas_item(&plain), nullptr);
    EXPECT_EQ(as_canvas_layer(&plain), nullptr);
    EXPECT_EQ(as_canvas_item(&box), &box);
    EXPECT_EQ(as_canvas_layer(&box), nullptr);
    EXPECT_FALSE(box.is_kind(Node::Kind::Camera));
    EXPECT_EQ(as_canvas_item(&layer), nullptr);
    EXPECT_EQ(as_canvas_layer(&layer), &layer);
    EXPECT_EQ(as_canvas_item(&camera), &camera);
    EXPECT_TRUE(camera.is_kind(Node::Kind::Camera));
    EXPECT_EQ(as_canvas_item(static_cast<Node*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
