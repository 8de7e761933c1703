// What the ghosts look like: the climb ghost in several looks, with its afterimage, flag and
// label, and the figures of the other replay kinds, drawn on one sheet among the test
// artefacts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/io/paths.h"
#include "engine/render/node2d.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/render/texture.h"
#include "engine/render/texture_library.h"
#include "src/ghost/ghost_runner.h"
#include "tests/ghost/ghost_test_support.h"

namespace zenvar {
namespace {

using engine::Json;
using engine::Vector2;

// A ghost sliding 90 px to the right over 900 ms, so its afterimage trails behind it.
Json sliding(Vector2 at) {
    // The slide ends at `at` at 900 ms, the time of the last advance in the test, so the figure
    // should be at the middle of its cell when drawn. The height stays 0 and only the coordinates
    // change.
    return Json::array({{{"tMs", 0}, {"heightM", 0}, {"xQ", at.x - 90.0}, {"yQ", at.y}},
                        {{"tMs", 900}, {"heightM", 0}, {"xQ", at.x}, {"yQ", at.y}}});
}

// What varies between figures. `character` replaces the record's own, while `extensions` goes to
// ghost_record() and carries the metric that picks the replay kind.
struct Sheet {
    const char* role;
    Json character;
    Json extensions;
};

// Plays every ghost to the end of its slide, draws them all in one software frame and saves it for
// a person to look at. The automatic check is small: each ghost's centre pixel must differ from
// the background.
TEST(GhostRunnerDrawing, EveryLookAndKindDrawsItsFigure) {
    // The tree runs on a clock that moves only by hand, so real time cannot change the picture.
    engine::ManualClock clock{1'000'000};
    engine::SceneTree tree{clock};
    tree.add_service(std::make_unique<engine::Viewport>());
    tree.add_service(std::make_unique<engine::TextureLibrary>(engine::Paths::default_data_dir()));
    // The tree owns the service. The plain pointer is kept to load the fonts here and to hand the
    // same service to the renderer later.
    auto* text = tree.add_service(
        std::make_unique<engine::TextServer>(engine::TextServer::default_fonts_dir()));
    ASSERT_TRUE(text->load().ok);
    auto* world = tree.root()->make_child<engine::Node2D>("World");

    const Json dodge = {{"metric", "survival_ms"}};
    const Json sprint = {{"metric", "completion_ms"}};
    // The position in this list sets the cell, the rank and the nickname, so inserting an entry
    // moves all those after it on the sheet.
    const std::vector<Sheet> sheets = {
        {"RIVAL", Json::object(), Json::object()},
        {"ZENVAR", {{"trail", "trail_premium_comet"}}, Json::object()},
        {"RIVAL",
         {{"skin", "skin_sunset"},
          {"accessory", "up_accessory_winglets"},
          {"crown", "crown_silver"}},
         Json::object()},
        {"RIVAL",
         {{"skin", "skin_void"}, {"accessory", "up_accessory_thruster"}, {"bodyColor", "#FF7AD9"}},
         Json::object()},
        {"RIVAL",
         {{"skin", "skin_premium_aurora"}, {"accessory", "up_accessory_cloud_ring"}},
         Json::object()},
        {"RIVAL",
         {{"skin", "skin_premium_eclipse"}, {"accessory", "up_accessory_orbit_pack"}},
         Json::object()},
        {"RIVAL",
         {{"skin", "skin_premium_celestial"}, {"accessory", "up_accessory_strato_guard"}},
         Json::object()},
        {"RIVAL",
         {{"skin", "skin_premium_hologram"}, {"accessory", "up_accessory_apex_core"}},
         Json::object()},
        {"RIVAL",
         {{"skin", "skin_premium_solar"}, {"accessory", "up_accessory_premium_hologram"}},
         Json::object()},
        {"RIVAL",
         {{"accessory", "up_accessory_premium_celestial"}, {"trailEndColor", "#FFB347CC"}},
         Json::object()},
        {"RIVAL", {{"module", "dodge_module_radar"}}, dodge},
        {"ZENVAR", {{"module", "dodge_module_reactor"}}, dodge},
        {"RIVAL", Json::object(), sprint},
        {"ZENVAR", Json::object(), sprint},
        {"RIVAL", {{"crown", "crown_bronze"}}, {{"metric", "cumulative_distance_cm"}}},
        {"RIVAL",
         Json::object(),
         {{"metric", "cumulative_distance_cm"}, {"takeoffTimestampMs", 5000}}},
    };
    // Borrowed pointers: the ghosts are children of `world`, which must outlive their use here.
    std::vector<GhostRunner*> ghosts;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Three columns, with the row from whole-number division: index 15 lands in column 0 of
        // row 5, at (180, 1110). The 1280 px height has room for six rows, or 18 entries; a
        // seventh row would be centred at 1310, off the image.
        const Vector2 at{180.0 + 240.0 * static_cast<double>(i % 3),
                         110.0 + 200.0 * static_cast<double>(i / 3)};
        Json record =
            test::ghost_record(sheets[i].role, static_cast<int64_t>(i + 1), 100,
                               "g" + std::to_string(i), sliding(at), 6, sheets[i].extensions);
        // Set after ghost_record() has built the record and before configure() reads it.
        record["character"] = sheets[i].character;
        record["nickname"] = "Ghost" + std::to_string(i + 1);
        auto* ghost = world->make_child<GhostRunner>();
        // The normalised kind reads its coordinates on the 720 x 1280 screen.
        ASSERT_TRUE(ghost->configure(record, {}, 0));
        ghosts.push_back(ghost);
    }
    // Moves in steps of 100 ms, about 10 px each, instead of jumping to the end, so that there is
    // a path for the afterimage to follow. The bound includes 900, the last checkpoint.
    for (int64_t t = 0; t <= 900; t += 100) {
        for (GhostRunner* ghost : ghosts) {
            ghost->advance(t);
        }
    }
    // The size matches the 720 x 1280 screen of the coordinates, so a ghost's position can be used
    // directly as a pixel position below.
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    renderer->draw_tree(tree);
    auto image = renderer->read_pixels();
    ASSERT_NE(image, nullptr);
    // A failed save is reported without ending the test, so the pixel checks still run.
    EXPECT_TRUE(image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/ghost_figures.png").ok);
    // Sampled in the bottom left corner, 160 px below the centres of the last row and left of
    // where any slide starts, to get a pixel that no figure covers.
    const engine::Color background = image->get_pixel(2, 1270);
    for (const GhostRunner* ghost : ghosts) {
        const Vector2 at = ghost->position();
        const engine::Color centre =
            image->get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        // Shows only that something was drawn at the centre. A wrong skin or accessory would pass
        // and has to be seen on the saved sheet.
        EXPECT_NE(centre, background) << ghost->nickname << " draws a figure";
    }
}

}  // namespace
}  // namespace zenvar
