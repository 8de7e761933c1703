/*
 * Renders share cards from JSON data and samples their pixels, and also builds the same cards as
 * plain controls to read texts, colours and cut lines. The data comes either from the result
 * card's own builder, after the event has been made active, or from small hand-written objects
 * that leave fields out. Rendering is asynchronous: a spawned task waits for the image while the
 * test drives frames. The later tests use that to free the host or the task's owner midway and
 * then look for leftover viewports. Pixel positions are fixed to the 1080 x 1350 card, so moving a
 * part of the layout means moving its sample points here.
 */
#include "src/ui/widgets/record_share_card_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/text_server.h"
#include "engine/ui/label.h"
#include "src/data/event_table.h"
#include "src/ui/widgets/country_flag.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Json;
using engine::Texture;

// Eight-bit channels held as int, so differences can go negative and sums can pass 255. Alpha is
// left out; a check of opacity has to read the pixel itself.
struct Rgba {
    int r, g, b;
};

Rgba rgb_at(const Texture& image, int x, int y) {
    const Color c = image.get_pixel(x, y);
    return {c.r8(), c.g8(), c.b8()};
}

// Compares channel by channel with the limit included: for {3, 7, 26} and a tolerance of 6, {9, 1,
// 32} is near and {10, 7, 26} is not.
bool near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Whether some pixel of the box is within `tolerance` of the colour.
bool box_has(const Texture& image, engine::Rect2 box, Rgba colour, int tolerance) {
    // The end of the box is exclusive: {116, 850, 848, 54} scans x from 116 to 963 and y from 850
    // to 903.
    for (int y = static_cast<int>(box.position.y); y < static_cast<int>(box.end().y); ++y) {
        for (int x = static_cast<int>(box.position.x); x < static_cast<int>(box.end().x); ++x) {
            if (near(rgb_at(image, x, y), colour, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

// Between the verified pill and the record panel, without art, the card is the same across
// each row (the backdrop and the shade are vertical gradients): count the pixels that are not.
int art_pixels(const Texture& image) {
    // Samples 17 rows of 48 columns, 816 pixels. Column 540 is both the reference and one of the
    // samples, so at most 47 in a row can differ, 799 in all.
    int differing = 0;
    for (int y = 260; y < 600; y += 20) {
        const Rgba middle = rgb_at(image, 540, y);
        for (int x = 60; x < 1020; x += 20) {
            differing += !near(rgb_at(image, x, y), middle, 12);
        }
    }
    return differing;
}

class RecordShareCardTest : public test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
    }

    // Renders through the asynchronous road, driving frames until the image is there.
    std::shared_ptr<Texture> render_card(const Json& data, engine::Node* host = nullptr) {
        // The task writes image and done through references to these locals, so it must end before
        // this function returns. The data is copied into the closure.
        std::shared_ptr<Texture> image;
        bool done = false;
        engine::Node& on = host != nullptr ? *host : *result_card();
        tree.spawn(engine::task_from([&, data]() -> engine::Task<void> {
            image = co_await RecordShareCardRenderer::render(on, data);
            done = true;
        }));
        // Stops as soon as the task is done, without a frame if it ended during the spawn. A null
        // image with done set means the renderer gave none, which the check below tells apart from
        // a task that never finished.
        for (int i = 0; i < 4 && !done; ++i) {
            frame();
        }
        EXPECT_TRUE(done);
        return image;
    }

    // A failed write fails the test but does not stop it.
    void save(const Texture& image, const std::string& name) {
        EXPECT_TRUE(image.save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + name).ok);
    }

    // A record that reads naturally in the event's unit.
    static int64_t sample_record(std::string_view code) {
        switch (event_or_climb(code).record_unit) {
            case RecordUnit::MILLISECONDS:
                return 83'456;
            case RecordUnit::CENTIMETRES:
                return 12'850;
            case RecordUnit::ARCHERY_RANK:
                // The product is 3,880,275,000, more than a 32-bit int holds, so the first factor
                // is made 64 bits wide before multiplying.
                return int64_t{9'725} * 399'000;
            case RecordUnit::METRES:
                break;
        }
        return 12'345;
    }

    // Makes the event active first, because format_record is given only the number and not the
    // event. The event stays active after the call.
    Json verified_card_data(std::string_view code, int64_t world_rank) {
        ui->set_active_mode(code);
        Json data = result_card()->build_share_card_data(
            "Sora", "KR", ui->format_record(sample_record(code)), world_rank, t("NEW_WORLD_RECORD"),
            t("TOP_TO_GO", {std::string("2"), std::string("15")}), "sora.example.com");
        // The builder takes no studio host, so it is added under the renderer's own key.
        data[std::string(RecordShareCardRenderer::STUDIO_HOST_KEY)] = "zenvarup.example.com";
        return data;
    }

    // The card's controls, built without drawing.
    engine::Control* built_card(const Json& data) {
        auto* card = ui->make_child<engine::Control>("CardUnderTest");
        // Hidden, so frames that run while the card exists do not put it on the screen. It stays a
        // child of the interface until a test frees it.
        card->hide();
        card->set_size(
            {RecordShareCardRenderer::CARD_WIDTH_PX, RecordShareCardRenderer::CARD_HEIGHT_PX});
        RecordShareCardRenderer::build_card(*card, data, tree.service<engine::TextureLibrary>());
        return card;
    }
    // Gives null when the card has no label of that name, which tests use to prove that a line is
    // absent.
    static engine::Label* label(engine::Control* card, std::string_view name) {
        return card->find_child_as<engine::Label>(name);
    }
};

// Every released event's card: its accent on the frame and the separator, its art (or the
// plain shade) above the record panel, the record panel itself, and a gold rank for the
// first place. The PNGs are kept for a person to look at.
TEST_F(RecordShareCardTest, EachReleasedEventsCardShowsItsColoursAndArt) {
    for (std::string_view code : RELEASED_EVENT_CODES) {
        SCOPED_TRACE(std::string(code));
        // Rank 1 is what turns the rank line gold, which the pixel check further down relies on.
        const Json data = verified_card_data(code, 1);
        auto image = render_card(data);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width(), 1080);
        ASSERT_EQ(image->height(), 1350);
        save(*image, "share_card_" + engine::to_lower_ascii(code) + ".png");

        // Read back through the renderer's own parser, so the expected colour follows each event's
        // data instead of a second table kept here.
        const Color accent = RecordShareCardRenderer::data_color(data, "accent", Color::WHITE);
        const Rgba accent8{accent.r8(), accent.g8(), accent.b8()};
        // The opaque card: no pixel lets anything through.
        EXPECT_EQ(image->get_pixel(5, 5).a8(), 255);
        EXPECT_EQ(image->get_pixel(1075, 1345).a8(), 255);
        // Outside the frame, at the top: the night colour the backdrop starts from.
        EXPECT_TRUE(near(rgb_at(*image, 8, 8), {3, 7, 26}, 6));
        // The separator: the accent at 48 % over the backdrop just above it.
        const Rgba under = rgb_at(*image, 540, 1168);
        // An accent channel of 255 over 20 gives 122.4 + 10.4, cut to 132. The tolerance of 8
        // below also has to cover the gradient's change between rows 1168 and 1175.
        const auto mix = [](int over, int below) {
            return static_cast<int>(over * 0.48 + below * 0.52);
        };
        const Rgba separator = rgb_at(*image, 540, 1175);
        EXPECT_TRUE(
            near(separator,
                 {mix(accent8.r, under.r), mix(accent8.g, under.g), mix(accent8.b, under.b)}, 8))
            << separator.r << "," << separator.g << "," << separator.b;
        // The frame's border is in the accent, brighter than the card beside it.
        const Rgba border = rgb_at(*image, 36, 700);
        // x = 20 lies outside the frame and x = 36 on its border. The margin of 150 is over the
        // sum of three channels, 50 each on average.
        const Rgba beside = rgb_at(*image, 20, 700);
        EXPECT_GT(border.r + border.g + border.b, beside.r + beside.g + beside.b + 150);
        // The record panel: the deep blue at 94 %.
        EXPECT_TRUE(near(rgb_at(*image, 90, 990), {7, 16, 38}, 12));
        // The event's art shows between the pill and the record panel.
        EXPECT_GT(art_pixels(*image), 50);
        // First place: the rank line is gold.
        EXPECT_TRUE(box_has(*image, {116, 850, 848, 54}, {255, 215, 106}, 12));
        // The record, in white.
        EXPECT_TRUE(box_has(*image, {300, 730, 480, 70}, {255, 255, 255}, 3));
    }
}

TEST_F(RecordShareCardTest, EmptyDataGivesTheDefaultCard) {
    engine::Control* card = built_card(Json::object());
    // This local hides the fixture's member of the same name. In the escapes, the character after
    // each run of bytes must not be a hex digit, or it would be read as part of the last byte;
    // here a space or the closing quote ends them.
    const std::vector<std::pair<std::string_view, std::string>> texts = {
        {"Title", "ZENVAR"},
        {"Event", "UP"},
        {"Verified", "OFFICIAL RECORD"},
        {"RecordLabel", "BEST"},
        {"Record", "0"},
        {"Rank", "WORLD RANK  #\xE2\x80\x94"},
        {"Identity", "--  \xC2\xB7  Player"},
        {"StudioHost", ""},
        {"Footer", "PLAY \xC2\xB7 COMPETE \xC2\xB7 BECOME THE KING"},
    };
    for (const auto& [name, text] : texts) {
        // Fatal, because the next line dereferences the label.
        ASSERT_NE(label(card, name), nullptr) << name;
        EXPECT_EQ(label(card, name)->text(), text) << name;
    }
    // These two lines have no default text: without data their labels are not created at all,
    // whereas the studio host above keeps an empty one.
    EXPECT_EQ(label(card, "State"), nullptr);
    EXPECT_EQ(label(card, "NextGoal"), nullptr);
    EXPECT_EQ(card->find_child("Art"), nullptr);
    EXPECT_EQ(card->find_child_as<CountryFlag>("Flag")->country_code(), "--");
    auto image = render_card(Json::object());
    ASSERT_TRUE(image);
    save(*image, "share_card_defaults.png");
}

TEST_F(RecordShareCardTest, OnlyTheFirstPlaceIsGold) {
    struct Case {
        const char* world_rank;
        bool gold;
    };
    // "1,000" and "12" also begin with a 1, so a test of the first character alone would wrongly
    // make them gold.
    for (const Case& c :
         {Case{"1", true}, Case{"1,000", false}, Case{"12", false}, Case{"\xE2\x80\x94", false}}) {
        SCOPED_TRACE(c.world_rank);
        engine::Control* card = built_card(
            {{"world_rank", c.world_rank}, {"state", "NEW WORLD RECORD"}, {"accent", "#FF718F"}});
        const Color gold = RecordShareCardRenderer::GOLD;
        const Color rank = label(card, "Rank")->text_style().color;
        const Color state = label(card, "State")->text_style().color;
        EXPECT_EQ(rank == gold, c.gold);
        EXPECT_EQ(state == gold, c.gold);
        // Without first place the state line falls back to the card's accent. The accent here
        // differs from gold, so the two outcomes cannot be confused.
        EXPECT_EQ(state == *Color::from_html("#FF718F"), !c.gold);
        card->queue_free();
    }
}

// Names and hosts come from the server: drawn as given, on one line, cut to their boxes.
TEST_F(RecordShareCardTest, ServerTextsAreOnePlainLineCutToTheirBox) {
    // Eighty wide letters overflow the 560 px box. The line break and the tags after them show
    // that control characters become spaces and markup stays plain text.
    const std::string long_name(80, 'W');
    engine::Control* card = built_card({{"nickname", long_name + "\n[b]x[/b]"},
                                        {"country", "KR"},
                                        {"profile_link_hostname", "a\tb.example.com"},
                                        {"state", std::string(200, 'S')}});
    // Lays the card out before sizes and visible lines are read.
    ui->update_layout();
    engine::Label* identity = label(card, "Identity");
    EXPECT_EQ(identity->size().x, 560.0);
    const std::vector<std::string> lines = identity->visible_lines();
    // Fatal, since the checks below index the first line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(engine::TextServer::ELLIPSIS)) << lines[0];
    // The cut line has to fit together with its ellipsis, so the cut must leave room for it.
    EXPECT_LE(text_server->line_width(lines[0], 31), 560.0);
    EXPECT_EQ(label(card, "Footer")->text(), "PLAYER LINK \xC2\xB7 a b.example.com");
    // text() still holds the whole string; only visible_lines() is cut. The line break before the
    // tag has become the space looked for here.
    EXPECT_NE(identity->text().find(" [b]x[/b]"), std::string::npos);
    EXPECT_EQ(label(card, "State")->visible_lines().size(), 1u);
    EXPECT_TRUE(label(card, "State")->visible_lines()[0].ends_with(engine::TextServer::ELLIPSIS));
}

TEST_F(RecordShareCardTest, AMissingArtTextureLeavesTheShadeWithoutArt) {
    Json data = verified_card_data("DODGE", 5);
    // Replaces the event's own art path with one that has no file, leaving the rest of the data as
    // the builder made it.
    data["art_path"] = "assets/ui/mode_art/no_such_art.png";
    engine::Control* card = built_card(data);
    EXPECT_EQ(card->find_child("Art"), nullptr);
    EXPECT_NE(card->find_child("ArtShade"), nullptr);
    auto image = render_card(data);
    ASSERT_TRUE(image);
    // With no art each row has to match its middle pixel within 12, so even one differing sample
    // fails.
    EXPECT_EQ(art_pixels(*image), 0);
}

// The card in each language, with a name in that language's script: no character lacks a
// glyph, and the six cards are kept to be looked at.
TEST_F(RecordShareCardTest, EveryLanguagesCardHasAGlyphForEveryCharacter) {
    const std::vector<std::pair<std::string, std::string>> languages = {
        {"en", "Avery"},
        {"ko", "하늘별"},
        {"ja", "さくら太郎"},
        {"es", "Íñigo Peña"},
        {"pt_BR", "João Conceição"},
        {"zh_CN", "李小龙"},
    };
    for (const auto& [language, nickname] : languages) {
        SCOPED_TRACE(language);
        // The language is switched before any text is built, because t() and format_record put
        // finished strings into the data.
        texts->set_language(language);
        text_server->set_language(language);
        frame();
        ui->set_active_mode("SKI_JUMP");
        Json data = result_card()->build_share_card_data(
            nickname, "KR", ui->format_record(9876), 1234, t("NEW_PERSONAL_RECORD"),
            t("TOP_TO_GO", {std::string("1,233"), std::string("0.42 m")}), "");
        data[std::string(RecordShareCardRenderer::STUDIO_HOST_KEY)] = "zenvarup.example.com";
        engine::Control* card = built_card(data);
        // Labels are collected from the card's children and grandchildren. One nested deeper would
        // escape the glyph check.
        for (const auto& node : card->children()) {
            std::vector<engine::Label*> labels;
            if (auto* l = dynamic_cast<engine::Label*>(node.get())) {
                labels.push_back(l);
            }
            for (const auto& inner : node->children()) {
                if (auto* l = dynamic_cast<engine::Label*>(inner.get())) {
                    labels.push_back(l);
                }
            }
            for (engine::Label* l : labels) {
                // Counts over the full text rather than the visible lines, so characters cut off
                // by the box are checked too.
                EXPECT_EQ(text_server->count_missing_glyphs(l->text()), 0u)
                    << l->name() << ": " << l->text();
            }
        }
        EXPECT_NE(label(card, "Identity")->text().find(nickname), std::string::npos);
        card->queue_free();
        auto image = render_card(data);
        ASSERT_TRUE(image);
        save(*image, "share_card_language_" + language + ".png");
    }
}

// Two cards drawn at once: each in a viewport of its own, neither on the screen, both freed.
TEST_F(RecordShareCardTest, TwoRendersInFlightUseTwoViewports) {
    // Lays out before the first picture, so a pending layout does not show up as a difference in
    // the second one.
    ui->update_layout();
    auto before = render("share_card_screen_before.png");
    std::shared_ptr<Texture> first;
    std::shared_ptr<Texture> second;
    int done = 0;
    engine::Node* host = result_card();
    // Both sets of data are finished before either render starts, since making them switches the
    // one active event.
    const Json dodge = verified_card_data("DODGE", 3);
    const Json archery = verified_card_data("ARCHERY", 4);
    tree.spawn(engine::task_from([&, dodge]() -> engine::Task<void> {
        first = co_await RecordShareCardRenderer::render(*host, dodge);
        ++done;
    }));
    tree.spawn(engine::task_from([&, archery]() -> engine::Task<void> {
        second = co_await RecordShareCardRenderer::render(*host, archery);
        ++done;
    }));
    // No frame has run since the spawns: each task has already run to its first wait and put its
    // viewport under the host. Matching by prefix lets the two siblings have different full names.
    int viewports = 0;
    for (const auto& child : host->children()) {
        viewports += child->name().starts_with(RecordShareCardRenderer::VIEWPORT_NODE);
    }
    EXPECT_EQ(viewports, 2);
    auto during = render("share_card_screen_during.png");
    ASSERT_TRUE(before && during);
    // Compares 35 x 25 = 875 sample points exactly, with no tolerance.
    for (int y = 0; y < 1280; y += 37) {
        for (int x = 0; x < 720; x += 29) {
            ASSERT_EQ(before->get_pixel(x, y), during->get_pixel(x, y)) << x << "," << y;
        }
    }
    // Waits for both tasks, in whichever order they finish.
    for (int i = 0; i < 4 && done < 2; ++i) {
        frame();
    }
    ASSERT_EQ(done, 2);
    ASSERT_TRUE(first && second);
    // The dodge card's rose frame and the archery card's cyan frame.
    EXPECT_GT(rgb_at(*first, 36, 700).r, rgb_at(*second, 36, 700).r + 60);
    // One more frame gives queued deletions time to happen before the children are searched.
    frame();
    for (const auto& child : host->children()) {
        EXPECT_FALSE(child->name().starts_with(RecordShareCardRenderer::VIEWPORT_NODE));
    }
}

TEST_F(RecordShareCardTest, AHostThatGoesAwayGivesNoImage) {
    auto* host = ui->make_child<engine::Control>("ShortLivedHost");
    // Starts as a real texture, so the null found at the end must have been stored by the task.
    std::shared_ptr<Texture> image = Texture::create(1, 1);
    bool done = false;
    tree.spawn(engine::task_from([&]() -> engine::Task<void> {
        // Kept in the coroutine's own frame, so the data lives for as long as the task waits on
        // the render.
        const Json empty = Json::object();
        image = co_await RecordShareCardRenderer::render(*host, empty);
        done = true;
    }));
    // Freed only after the spawn, so the render is already under way when its host goes.
    host->queue_free();
    frames(3);
    // The waiting caller must be resumed with a null image rather than left suspended.
    EXPECT_TRUE(done);
    EXPECT_EQ(image, nullptr);

    // This control was never added to a tree. The render still has to finish within render_card's
    // four frames, with null.
    engine::Control outside;
    EXPECT_EQ(render_card(Json::object(), &outside), nullptr);
}

// The flow that waited for the card went away: its render ends and takes its viewport along.
TEST_F(RecordShareCardTest, ACancelledRenderLeavesNoViewportBehind) {
    engine::Node* host = result_card();
    auto* owner = ui->make_child<engine::Node>("WaitingFlow");
    bool resumed = false;
    // The second argument ties the task to the owner node, so freeing that node cancels the task
    // while the host lives on.
    tree.spawn(engine::task_from([&]() -> engine::Task<void> {
                   const Json empty = Json::object();
                   co_await RecordShareCardRenderer::render(*host, empty);
                   resumed = true;
               }),
               owner);
    // Proves that a viewport existed; without this the last check would also pass if none had ever
    // been made.
    ASSERT_NE(host->find_child(RecordShareCardRenderer::VIEWPORT_NODE, false), nullptr);
    owner->queue_free();
    frames(3);
    // A cancelled task never continues past its co_await. The host is still alive, so the viewport
    // cannot have gone merely along with its parent.
    EXPECT_FALSE(resumed);
    EXPECT_EQ(host->find_child(RecordShareCardRenderer::VIEWPORT_NODE, false), nullptr);
}

TEST(RecordShareCardData, ColoursAreReadFromListsOrHexAndOtherwiseDefault) {
    const Color fallback(0.5f, 0.5f, 0.5f, 1.0f);
    struct Case {
        Json value;
        Color expected;
    };
    // A list needs three or four numbers, and alpha is 1 when left out. One element above 1 or of
    // another type rejects the whole list. A colour name is not accepted as hex.
    const std::vector<Case> cases = {
        {Json::array({1.0, 0.0, 0.5}), Color(1.0f, 0.0f, 0.5f, 1.0f)},
        {Json::array({0.0, 1.0, 0.0, 0.25}), Color(0.0f, 1.0f, 0.0f, 0.25f)},
        {"#FF0000", Color(1.0f, 0.0f, 0.0f, 1.0f)},
        {"red", fallback},
        {Json::array({1.0, 2.0, 0.0}), fallback},
        {Json::array({1.0, "x", 0.0}), fallback},
        {Json::array({1.0}), fallback},
        {42, fallback},
        {nullptr, fallback},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordShareCardRenderer::data_color({{"accent", c.value}}, "accent", fallback),
                  c.expected)
            << c.value.dump();
    }
    // A missing key gives the fallback just as an unreadable value does.
    EXPECT_EQ(RecordShareCardRenderer::data_color(Json::object(), "accent", fallback), fallback);
    // Each control character, 0x7F included, becomes one space, and the trailing space is not
    // trimmed.
    EXPECT_EQ(RecordShareCardRenderer::plain_line("a\nb\tc\x7f"), "a b c ");
}

}  // namespace
}  // namespace zenvar
