/*
 * Drives hub cards with made-up touches, mouse events and clock steps, and checks when they report
 * an activation, what they show and what they redraw. The fixture puts a card at a known rectangle
 * and counts its activation signal, so a gesture test comes down to comparing one number. Time
 * comes from a clock that the tests move by hand, which makes the spacing between taps and the
 * animation repeatable. The art mask and the figure layers are tested without a scene, through
 * static functions. The last test draws a sheet of cards to a PNG and checks which of the first
 * two have art.
 */
#include "src/ui/hub/mode_hub_card.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/io/paths.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/scroll_container.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/hub/mode_hub_card_panel.h"
#include "src/ui/hub/mode_hub_figure.h"
#include "src/ui/widgets/mode_art_display.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::InputEvent;
using engine::Json;
using engine::Vector2;
using Text = ModeHubCard::Text;

Json parse(const char* text) {
    return engine::parse_json(text).value();
}

// Released, so taps count, and without an art_path.
constexpr const char* RELEASED_UP = R"({"code":"UP","released":true,"visual":"UP",
    "accent":"#67e8ff","secondary":"#2456a8"})";

class ModeHubCardTest : public engine::test::UiTest {
  protected:
    // The default rectangle is the one the gesture coordinates below are written for. Changing it
    // moves the card's edges away from the points that test them.
    ModeHubCard* make_card(const char* definition, Vector2 position = {40, 100},
                           Vector2 size = {640, 260}) {
        auto* card = add<ModeHubCard>();
        card->configure(parse(definition));
        card->set_position(position);
        card->set_size(size);
        // Cards made here add to one shared counter, so a test with several cards counts their
        // activations together.
        card->activation_requested.connect([this] { ++activations; });
        // Events are aimed by position, so the card needs its final rectangle before the caller
        // sends the first one.
        layout();
        return card;
    }

    // Grows until a test sets it back. The table test does so for each case.
    int activations = 0;
};

// One step of a gesture, in viewport pixels.
struct Step {
    enum Kind {
        Down,
        Drag,
        Up,
        // A release that carries the cancelled flag, unlike Up.
        CancelledUp,
        MouseDown,
        MouseMove,
        MouseUp,
        RightDown,
        RightUp,
        // Sends no event: it moves the clock by wait_ms and runs a frame, ignoring the position
        // and the finger index.
        Wait
    };
    Kind kind;
    Vector2 at{};
    // The finger, read by the touch steps alone. Mouse steps ignore it.
    int index = 0;
    int64_t wait_ms = 0;
};

TEST_F(ModeHubCardTest, OnlyACleanTapActivates) {
    // The card covers x 40..680, y 100..360.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int activations;
    };
    // Far from every edge of the card, so in the cases built on it the travel, button, finger or
    // timing decides and not the card's border.
    const Vector2 p{300, 200};
    // The limits come in pairs around each threshold. Travel must stay below 4 px: 3.9 passes, 4
    // fails, and a drag by (3, 2) is about 3.6 px and passes. The farthest point counts, not the
    // last, so coming back does not help. The left edge x = 40 is inside while x = 680 and y = 360
    // are outside; those releases are 2 px from their press, so only the edge can refuse them. A
    // second activation needs 120 ms after the first, also between mouse and touch.
    const Case cases[] = {
        {"a tap in place", {{Step::Down, p}, {Step::Up, p}}, 1},
        {"a release 3.9 px from the press", {{Step::Down, p}, {Step::Up, p + Vector2{3.9, 0}}}, 1},
        {"a release 4 px from the press", {{Step::Down, p}, {Step::Up, p + Vector2{0, 4}}}, 0},
        {"a drag within 4 px",
         {{Step::Down, p}, {Step::Drag, p + Vector2{3, 2}}, {Step::Up, p}},
         1},
        {"a touch that wandered 4 px and came back",
         {{Step::Down, p}, {Step::Drag, p + Vector2{4, 0}}, {Step::Drag, p}, {Step::Up, p}},
         0},
        {"a release just outside the right edge",
         {{Step::Down, {678, 200}}, {Step::Up, {680, 200}}},
         0},
        {"a release on the left edge is inside",
         {{Step::Down, {41, 200}}, {Step::Up, {40, 200}}},
         1},
        {"a release the scrolling container cancelled",
         {{Step::Down, p}, {Step::CancelledUp, p}},
         0},
        {"a second finger is not tracked",
         {{Step::Down, p, 0}, {Step::Down, p, 1}, {Step::Up, p, 1}, {Step::Up, p, 0}},
         1},
        {"a left click", {{Step::MouseDown, p}, {Step::MouseUp, p}}, 1},
        {"a left click whose pointer wandered",
         {{Step::MouseDown, p},
          {Step::MouseMove, p + Vector2{-4, 0}},
          {Step::MouseMove, p},
          {Step::MouseUp, p}},
         0},
        {"a left release outside the card",
         {{Step::MouseDown, {300, 358}}, {Step::MouseUp, {300, 360}}},
         0},
        {"a right click", {{Step::RightDown, p}, {Step::RightUp, p}}, 0},
        {"two taps 119 ms apart",
         {{Step::Down, p}, {Step::Up, p}, {Step::Wait, {}, 0, 119}, {Step::Down, p}, {Step::Up, p}},
         1},
        {"two taps 120 ms apart",
         {{Step::Down, p}, {Step::Up, p}, {Step::Wait, {}, 0, 120}, {Step::Down, p}, {Step::Up, p}},
         2},
        {"a click and a tap 120 ms apart",
         {{Step::MouseDown, p},
          {Step::MouseUp, p},
          {Step::Wait, {}, 0, 120},
          {Step::Down, p},
          {Step::Up, p}},
         2},
    };
    using B = InputEvent::MouseButtonIndex;
    for (const Case& c : cases) {
        // A new card for each case, so no press or travel remembered by the last one can change
        // the result.
        ModeHubCard* card = make_card(RELEASED_UP);
        activations = 0;
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Down:
                    touch_down(s.at, s.index);
                    break;
                case Step::Drag:
                    drag(s.at, {}, s.index);
                    break;
                case Step::Up:
                    touch_up(s.at, s.index);
                    break;
                case Step::CancelledUp: {
                    // Built by hand because the release must be marked as cancelled before it is
                    // sent.
                    InputEvent up = InputEvent::touch(s.index, s.at, false);
                    up.set_cancelled();
                    send(up);
                    break;
                }
                case Step::MouseDown:
                    send(InputEvent::mouse_button(B::Left, s.at, true));
                    break;
                case Step::MouseMove:
                    // The motion reports the left button as held, which makes it a drag and not a
                    // hover.
                    send(InputEvent::mouse_motion(s.at, {}, InputEvent::MOUSE_MASK_LEFT));
                    break;
                case Step::MouseUp:
                    send(InputEvent::mouse_button(B::Left, s.at, false));
                    break;
                case Step::RightDown:
                    send(InputEvent::mouse_button(B::Right, s.at, true));
                    break;
                case Step::RightUp:
                    send(InputEvent::mouse_button(B::Right, s.at, false));
                    break;
                case Step::Wait:
                    // The clock moves before the frame, so the frame already runs at the later
                    // time.
                    clock.advance_ms(s.wait_ms);
                    frame();
                    break;
            }
        }
        EXPECT_EQ(activations, c.activations) << c.name;
        // The next card takes the same rectangle, so this one is queued for deletion and given a
        // frame to go. Two cards in one place would compete for the same touches.
        card->queue_free();
        frame();
        // Puts the next case well beyond the 120 ms spacing, so its first tap cannot be taken for
        // a repeat of this one.
        clock.advance_ms(1000);
    }
}

TEST_F(ModeHubCardTest, APressLeftOverWhenTheCardWasHiddenDoesNotBlockTheNextTap) {
    auto* card = make_card(RELEASED_UP);
    // This press never gets its release while the card is visible. The later tap is about 224 px
    // away, so if the card still held the old press, it would measure the travel from here and
    // refuse the tap.
    touch_down({300, 200});
    card->hide();
    touch_up({300, 200});
    card->show();
    tap({500, 300});
    // Exactly one: the broken gesture counts nothing and the full tap counts once.
    EXPECT_EQ(activations, 1);
}

TEST_F(ModeHubCardTest, APressLeftOverWhenTheHubWasHiddenDoesNotBlockTheNextTap) {
    // The hub hides its whole screen, not each card.
    auto* screen = add<engine::Control>();
    screen->set_size({720, 1280});
    auto* card = screen->make_child<ModeHubCard>();
    card->configure(parse(RELEASED_UP));
    card->set_position({40, 100});
    card->set_size({640, 260});
    card->activation_requested.connect([this] { ++activations; });
    layout();
    touch_down({300, 200});
    screen->hide();
    // A frame runs after hiding and again after showing, so the interrupted press is also checked
    // across frames.
    frame();
    touch_up({300, 200});
    screen->show();
    frame();
    tap({500, 300});
    EXPECT_EQ(activations, 1);
}

TEST_F(ModeHubCardTest, AComingCardNeverActivates) {
    // Released is false, which disables the card. Touch and mouse are both tried, since they
    // arrive as different events.
    auto* card = make_card(R"({"code":"LAUNCH","released":false})");
    EXPECT_TRUE(card->is_disabled());
    tap({300, 200});
    click({300, 200});
    EXPECT_EQ(activations, 0);
}

TEST_F(ModeHubCardTest, ScrollingTheHubNeverOpensAnEvent) {
    auto* scroll = add<engine::ScrollContainer>();
    scroll->set_size({720, 600});
    // The 3.0 is matched by the 3 px drag below, which is still under the 4 px that a card allows
    // for a tap. Without the scroller taking the gesture over, the card would open.
    scroll->set_touch_drag_scroll(true, 3.0);
    auto* list = scroll->make_child<engine::VBoxContainer>();
    for (int i = 0; i < 4; ++i) {
        auto* card = list->make_child<ModeHubCard>();
        card->configure(parse(RELEASED_UP));
        card->activation_requested.connect([this] { ++activations; });
    }
    layout();
    // Less travel than a tap allows, but past the scroller's dead zone.
    touch_down({300, 150});
    // The finger moves up, so the content moves with it and the scroll offset becomes positive.
    drag({300, 147}, {0, -3});
    touch_up({300, 147});
    EXPECT_EQ(activations, 0);
    // Shows that the drag really scrolled. Otherwise a count of zero could merely mean that the
    // touch missed the cards.
    EXPECT_GT(scroll->v_scroll(), 0.0);
    // Leaves the scroll gesture well behind in time, so the next tap stands on its own.
    clock.advance_ms(500);
    tap({300, 150});
    EXPECT_EQ(activations, 1);
}

TEST_F(ModeHubCardTest, ConfigureReadsTheDefinitionWithItsDefaults) {
    auto* card = add<ModeHubCard>();
    // A card that was never configured already has a mode code.
    EXPECT_EQ(card->mode_code(), "UP");
    // Leaves out released, visual and secondary: the card counts as coming, the visual falls back
    // to the code and the secondary colour is the accent darkened by 0.24.
    card->configure(parse(R"({"code":"FALL","accent":"#c18cff"})"));
    EXPECT_EQ(card->mode_code(), "FALL");
    EXPECT_FALSE(card->released());
    EXPECT_EQ(card->visual_type(), "FALL");
    EXPECT_EQ(card->secondary(), darken(rgb_hex(0xc18cff), 0.24f));
    EXPECT_EQ(card->custom_minimum_size().y, ModeHubCard::COMING_MIN_HEIGHT_PX);
    EXPECT_EQ(card->default_cursor_shape(), engine::CursorShape::Arrow);
    // An empty definition brings back the defaults. FALL and its accent must not survive from the
    // previous call, so a card can be configured again.
    card->configure(Json::object());
    EXPECT_EQ(card->mode_code(), "UP");
    EXPECT_EQ(card->accent(), rgb_hex(0x67e8ff));
    // Here visual and secondary are given and win over the fallbacks: a DODGE card with the UP
    // visual.
    card->configure(parse(R"({"code":"DODGE","released":true,"visual":"UP",
                              "secondary":"#6c275f"})"));
    EXPECT_EQ(card->visual_type(), "UP");
    EXPECT_EQ(card->secondary(), rgb_hex(0x6c275f));
    EXPECT_FALSE(card->is_disabled());
    EXPECT_EQ(card->custom_minimum_size().y, ModeHubCard::RELEASED_MIN_HEIGHT_PX);
    EXPECT_EQ(card->default_cursor_shape(), engine::CursorShape::PointingHand);
}

TEST_F(ModeHubCardTest, ContentFillsTheLabelsAndAnEmptyBadgeHidesItsLabel) {
    auto* card = make_card(RELEASED_UP);
    // The eighth text, the badge, is empty in this call.
    card->set_content("UP", "Height record", "Climb the endless tower.", "My best • #12", "1,234 m",
                      "World king", "Mira • 9,870 m", "", "Enter");
    EXPECT_EQ(card->text(), "UP");
    EXPECT_EQ(card->tooltip_text(), "Climb the endless tower.");
    EXPECT_EQ(card->label(Text::KingValue)->text(), "Mira • 9,870 m");
    // Captions beside each other never overlap: a long one is cut.
    card->set_content("UP", "Height record", "", "내 최고 기록 • WORLD #1,234,567", "1,234 m",
                      "World king", "A very long king name • 9,870,000 m", "", "Enter");
    layout();
    // The caption and the value share their row with other text, so each must stay on one line and
    // end in an ellipsis instead of wrapping or running on.
    for (Text cut : {Text::BestCaption, Text::KingValue}) {
        const std::vector<std::string> lines = card->label(cut)->visible_lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].ends_with("…")) << lines[0];
    }
    // Short texts again, after the long ones.
    card->set_content("UP", "Height record", "Climb the endless tower.", "My best • #12", "1,234 m",
                      "World king", "Mira • 9,870 m", "", "Enter");
    EXPECT_FALSE(card->label(Text::Badge)->is_visible());
    EXPECT_TRUE(card->label(Text::Enter)->is_visible());
    // The card keeps its title as its own text, but in a transparent colour, so that text does not
    // show on the card.
    EXPECT_EQ(card->current_font_color(), engine::Color::TRANSPARENT);
    card->set_content("UP", "", "", "", "", "", "", "LIVE", "");
    EXPECT_TRUE(card->label(Text::Badge)->is_visible());
    // The rectangle is relative to the card, measured from its 640 px width: x = 491 plus a width
    // of 118 ends at 609, which leaves 31 px to the right edge.
    EXPECT_EQ(card->label(Text::Badge)->rect(), engine::Rect2(640 - 149, 15, 118, 28));

    auto* coming = make_card(R"({"code":"LAUNCH"})", {40, 400}, {640, 160});
    coming->set_content("LAUNCH", "Future event", "Soon.", "", "", "", "", "COMING SOON", "");
    EXPECT_FALSE(coming->label(Text::BestValue)->is_visible());
    EXPECT_FALSE(coming->label(Text::Enter)->is_visible());
    // A coming card has a wider badge: x = 456 plus 150 ends at 606, 34 px from the right edge.
    EXPECT_EQ(coming->label(Text::Badge)->rect(), engine::Rect2(640 - 184, 17, 150, 29));
}

TEST_F(ModeHubCardTest, ArtIsShownOnlyWhenThePackagedDataHoldsIt) {
    engine::test::TempDir data;
    auto image = engine::Texture::create(64, 32);
    image->fill(engine::Color(1.0f, 0.5f, 0.0f));
    ASSERT_TRUE(image->save_png(data.file("art.png")).ok);
    // Art paths are looked up below this folder, so "art.png" is the file just written and
    // "gone.png" does not exist.
    tree.add_service(std::make_unique<engine::TextureLibrary>(data.path()));

    auto* with_art = make_card(R"({"code":"UP","released":true,"art_path":"art.png"})");
    EXPECT_TRUE(with_art->has_art());
    EXPECT_TRUE(with_art->art_display()->is_visible());
    // A missing file is no error for the card: it just has no art and hides the display.
    auto* missing = make_card(R"({"code":"UP","released":true,"art_path":"gone.png"})");
    EXPECT_FALSE(missing->has_art());
    EXPECT_FALSE(missing->art_display()->is_visible());
    // The file exists, yet a coming card still does not show it.
    auto* coming = make_card(R"({"code":"LAUNCH","art_path":"art.png"})");
    EXPECT_FALSE(coming->art_display()->is_visible());
}

TEST(ModeArtDisplay, MaskRoundsTheCornersAndDarkensTheLeft) {
    auto source = engine::Texture::create(100, 50);
    source->fill(engine::Color::WHITE);
    // The source and the target are both twice as wide as they are high, so the art is enlarged
    // evenly.
    const auto masked = ModeArtDisplay::make_masked(*source, 200, 100, 22.0);
    ASSERT_NE(masked, nullptr);
    // Inside the corner's square but outside its 22 px arc, hence fully transparent. The next
    // check takes the middle of the same row, away from both corners.
    EXPECT_EQ(masked->get_pixel(1, 1).a, 0.0f);
    EXPECT_GT(masked->get_pixel(100, 1).a, 0.99f);
    // White art shows the darkening directly. Column 2 lies at 1% of the width: 0.75 + 0.25 * 0.01
    // = 0.7525. The last column keeps full brightness.
    EXPECT_NEAR(masked->get_pixel(2, 50).r, 0.75f + 0.25f * 0.01f, 0.01f);
    EXPECT_NEAR(masked->get_pixel(199, 50).r, 1.0f, 0.001f);
}

// The art is sampled between source pixels along both axes: a source whose opacity climbs
// from left to right on its top row and is opaque on its bottom row, shown at twice its size
// without corners, gives interior pixels that blend the four source pixels around them.
TEST(ModeArtDisplay, MaskBlendsTheFourSourcePixelsAroundEachPoint) {
    auto source = engine::Texture::create(4, 2);
    // Equal steps of 85, so a blend between two neighbours is easy to work out.
    const uint8_t top_alpha[4] = {0, 85, 170, 255};
    for (int x = 0; x < 4; ++x) {
        source->set_pixel(x, 0, engine::Color::from_rgba8(255, 255, 255, top_alpha[x]));
        source->set_pixel(x, 1, engine::Color::WHITE);
    }
    // Radius 0 leaves the corners out, so the alpha values come from sampling alone.
    const auto masked = ModeArtDisplay::make_masked(*source, 8, 4, 0.0);
    ASSERT_NE(masked, nullptr);
    struct Case {
        int x, y;
        uint8_t alpha;
    };
    // Pixel centres decide the weights. Target (1, 1) maps to 1.5 / 2 - 0.5 = 0.25 on both axes:
    // the top row gives 0.25 * 85 = 21.25, the bottom row 255, and 0.75 * 21.25 + 0.25 * 255 =
    // 79.7, rounded to 80. Target (5, 2) maps to (2.25, 0.75): 0.25 * 191.25 + 0.75 * 255 = 239.
    for (const Case& c :
         {Case{1, 1, 80}, Case{2, 1, 112}, Case{5, 2, 239}, Case{6, 2, 250}, Case{2, 2, 207}}) {
        EXPECT_EQ(masked->get_pixel(c.x, c.y).a8(), c.alpha) << c.x << "," << c.y;
    }
    // Turned on its side, the same source blends down the columns instead.
    auto turned = engine::Texture::create(2, 4);
    for (int y = 0; y < 4; ++y) {
        turned->set_pixel(0, y, engine::Color::from_rgba8(255, 255, 255, top_alpha[y]));
        turned->set_pixel(1, y, engine::Color::WHITE);
    }
    const auto turned_mask = ModeArtDisplay::make_masked(*turned, 4, 8, 0.0);
    ASSERT_NE(turned_mask, nullptr);
    // The same alphas with x and y exchanged: (2, 1) became (1, 2) and keeps 112. Mixing up the
    // axes would break one of the two tables.
    for (const Case& c : {Case{1, 1, 80}, Case{1, 2, 112}, Case{2, 5, 239}, Case{2, 6, 250}}) {
        EXPECT_EQ(turned_mask->get_pixel(c.x, c.y).a8(), c.alpha) << c.x << "," << c.y;
    }
}

// The names of the card's items drawn again in the next frame.
std::vector<std::string> drawn_again(engine::Renderer& renderer, engine::SceneTree& tree,
                                     engine::ManualClock& clock, const ModeHubCard& card) {
    // An item's serial changes when it is drawn anew, so serials are noted before the frame and
    // compared after it. The tree must have been drawn once already, or first drawings would count
    // too. The map is ordered by address, so several names would come back in no fixed order.
    std::map<const engine::CanvasItem*, uint64_t> serials;
    serials[&card] = card.drawing_serial();
    // Direct children only; the card itself was added above.
    for (const auto& child : card.children()) {
        const auto* item = dynamic_cast<const engine::CanvasItem*>(child.get());
        serials[item] = item->drawing_serial();
    }
    // Without a new clock reading, a shape that follows the clock would have no reason to change.
    clock.advance_ms(16);
    tree.step(1.0 / 60.0);
    renderer.draw_tree(tree);
    std::vector<std::string> names;
    for (const auto& [item, serial] : serials) {
        if (item->drawing_serial() != serial) {
            names.push_back(item->name());
        }
    }
    return names;
}

TEST_F(ModeHubCardTest, OnlyTheMovingShapesOfAFigureAreDrawnEveryFrame) {
    engine::test::TempDir data;
    auto image = engine::Texture::create(64, 32);
    image->fill(engine::Color(1.0f, 0.5f, 0.0f));
    ASSERT_TRUE(image->save_png(data.file("art.png")).ok);
    tree.add_service(std::make_unique<engine::TextureLibrary>(data.path()));
    auto* with_art = make_card(R"({"code":"UP","released":true,"art_path":"art.png"})", {40, 40});
    auto* figure = make_card(R"({"code":"DODGE","released":true})", {40, 400});
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    // Gets the first drawing of each item out of the way, so that drawn_again sees repeats only.
    renderer->draw_tree(tree);

    // With art in place the moving layer is hidden, and the card must then cost no redraw at all.
    EXPECT_FALSE(with_art->figure(ModeHubFigure::Layer::Moving)->is_visible());
    EXPECT_TRUE(drawn_again(*renderer, tree, clock, *with_art).empty());
    EXPECT_EQ(drawn_again(*renderer, tree, clock, *figure),
              std::vector<std::string>{"FigureMoving"});
    // A hover changes the panel's look, which is drawn again once.
    mouse_move({300, 500});
    EXPECT_TRUE(figure->panel()->look().hovered);
    // Takes up the single redraw caused by the hover. The check after it then shows that the panel
    // does not keep redrawing.
    renderer->draw_tree(tree);
    EXPECT_EQ(drawn_again(*renderer, tree, clock, *figure),
              std::vector<std::string>{"FigureMoving"});
}

// Every figure's still layers look the same at any clock reading and its moving layer
// changes with it: a shape on the wrong layer would stop moving or redraw for nothing.
TEST(ModeHubFigureLayers, OnlyTheMovingLayerFollowsTheClock) {
    struct Case {
        const char* visual;
        // Whether the figure has shapes on its moving layer at all.
        bool moves;
    };
    const Case cases[] = {{"UP", true},   {"DODGE", true},     {"SPRINT", true},  {"LAUNCH", true},
                          {"FALL", true}, {"SKI_JUMP", false}, {"ARCHERY", false}};
    // Exact comparison is right here, since equal input must give equal shapes. Positions, colours
    // and indices count; texture coordinates are not compared.
    const auto same = [](const engine::Canvas& a, const engine::Canvas& b) {
        // The equal vertex count also lets the loop below index both lists with one counter.
        if (a.vertices().size() != b.vertices().size() || a.indices() != b.indices()) {
            return false;
        }
        for (size_t i = 0; i < a.vertices().size(); ++i) {
            const SDL_Vertex& u = a.vertices()[i];
            const SDL_Vertex& v = b.vertices()[i];
            if (u.position.x != v.position.x || u.position.y != v.position.y ||
                u.color.r != v.color.r || u.color.g != v.color.g || u.color.b != v.color.b ||
                u.color.a != v.color.a) {
                return false;
            }
        }
        return true;
    };
    using Layer = ModeHubFigure::Layer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visual);
        const ModeHubFigure::Look look{
            c.visual, {500, 120}, 1.1, rgb_hex(0x67e8ff), rgb_hex(0x2456a8)};
        for (Layer layer : {Layer::Back, Layer::Moving, Layer::Front}) {
            engine::Canvas early;
            engine::Canvas late;
            // Two clock readings with everything else equal, so any difference comes from the
            // clock.
            ModeHubFigure::draw_layer(early, layer, look, 0.3);
            ModeHubFigure::draw_layer(late, layer, look, 1.7);
            const bool moving = layer == Layer::Moving;
            // Different shapes are expected in one case: the moving layer of a figure that moves.
            // UP differs there, while SKI_JUMP must match itself on all three layers.
            EXPECT_EQ(same(early, late), !(moving && c.moves)) << static_cast<int>(layer);
            if (moving) {
                // A still figure leaves this layer empty, so there is nothing to redraw.
                EXPECT_EQ(early.empty(), !c.moves);
            }
        }
        // Two empty canvases would also compare as equal, so the back layer must be shown to hold
        // something.
        engine::Canvas back;
        ModeHubFigure::draw_layer(back, Layer::Back, look, 0.3);
        EXPECT_FALSE(back.empty());
    }
}

// Hub cards drawn as the world hub lays them out: live events, then coming ones.
TEST_F(ModeHubCardTest, Screenshots) {
    tree.add_service(std::make_unique<engine::TextureLibrary>(engine::Paths::default_data_dir()));
    // Fixes the moment at which the moving shapes are caught, so the picture is the same in each
    // run.
    clock.advance_ms(2400);
    auto* sheet = add<engine::ColorRect>(rgb_hex(0x050b1e));
    sheet->set_size({720, 1620});
    struct Row {
        const char* definition;
        const char* title;
        const char* badge;
        double height;
    };
    const Row rows[] = {
        {R"({"code":"UP","released":true,"visual":"UP","accent":"#67e8ff","secondary":"#2456a8",
             "art_path":"assets/ui/mode_art/up_event_art.png"})",
         "UP", "LIVE", 252},
        {R"({"code":"DODGE","released":true,"accent":"#ff718f","secondary":"#6c275f"})", "DODGE",
         "LIVE", 252},
        {R"({"code":"SKI_JUMP","released":true,"accent":"#83caff","secondary":"#24486d",
             "art_path":"assets/ui/mode_art/ski_jump_event_art.png"})",
         "SKI JUMP", "", 252},
        {R"({"code":"ARCHERY","released":true,"accent":"#65e7ff","secondary":"#9c314f"})",
         "ARCHERY", "LIVE", 252},
        {R"({"code":"LAUNCH","accent":"#ffc75f","secondary":"#724431"})", "LAUNCH", "COMING SOON",
         154},
        {R"({"code":"FALL","accent":"#c18cff","secondary":"#4b3576"})", "FALL", "COMING SOON", 154},
    };
    double y = 16;
    std::vector<ModeHubCard*> cards;
    for (const Row& r : rows) {
        auto* card = sheet->make_child<ModeHubCard>();
        card->configure(parse(r.definition));
        card->set_position({20, y});
        card->set_size({680, r.height});
        if (card->released()) {
            card->set_content(r.title, "Height record",
                              "Bounce from ledge to ledge up the endless "
                              "tower; the wind gets stronger the higher you climb.",
                              "My best • #1,204", "1,234 m", "World king", "Mira • 98,765 m",
                              r.badge, "Enter");
        } else {
            card->set_content(r.title, "Future event",
                              "A new event is on its way to the world hub.", "", "", "", "",
                              r.badge, "");
        }
        cards.push_back(card);
        // Each card is followed by a 16 px gap. At the end y is 16 + 4 * 268 + 2 * 170 = 1428,
        // which becomes the height of the image; the sheet is higher, so its colour fills the
        // background.
        y += r.height + 16;
    }
    // Hover and press the second card.
    mouse_move({300, 16 + 252 + 16 + 100});
    // The second card covers y 284 to 536, so 384 is the point just hovered. No release follows,
    // which keeps the card pressed in the picture.
    send(InputEvent::mouse_button(InputEvent::MouseButtonIndex::Left, {300, 384}, true));
    layout();
    auto image = engine::Renderer::render_to_image(*sheet, 720, static_cast<int>(y), text);
    ASSERT_NE(image, nullptr);
    image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/mode_hub_cards.png");
    // Holds only if the packaged data contains the picture named in the first row. The second row
    // names none.
    EXPECT_TRUE(cards[0]->has_art());
    EXPECT_FALSE(cards[1]->has_art());
}

}  // namespace
}  // namespace zenvar
