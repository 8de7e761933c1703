// Screens of the climber in several looks with its trail, and a sheet of every skin mark
// and accessory, written to the test artifacts for a person to judge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/render/node2d.h"
#include "figure_render_support.h"
#include "src/cosmetics/basic_trail.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/player/player_controller.h"
#include "src/player/player_visual.h"

namespace zenvar {
namespace {

using engine::Json;
using engine::Vector2;

constexpr engine::Color SKY = rgb_hex(0x10183a);

// The clock is declared before the tree because the tree is constructed with it and members are
// built in declaration order; swapped, the tree would get a clock that does not exist yet.
struct Stage {
    Stage() : tree(clock) { world = tree.root()->make_child<engine::Node2D>("World"); }
    PlayerController* climber(const Json& cosmetics, const Json& flags = Json::object()) {
        auto* p = world->make_child<PlayerController>();
        p->apply_online_profile(cosmetics, flags);
        return p;
    }
    engine::ManualClock clock;
    engine::SceneTree tree;
    engine::Node2D* world = nullptr;
};

TEST(PlayerLooks, ClimbersWithTheirTrails) {
    // Each pair holds the cosmetics and the flags of one climber; the empty first pair gives the
    // plain figure to compare with. Eight-digit colours end with the alpha: #FF3D0000 is fully
    // transparent, #FFB04DCC is 0xCC / 255 = 80% opaque.
    const std::vector<std::pair<Json, Json>> looks = {
        {Json::object(), Json::object()},
        {{{"crown", "crown_world_king"},
          {"trail", "trail_premium_solar"},
          {"styleBFxTier", 3},
          {"skinFxTier", 3}},
         {{"worldKingActive", true}}},
        {{{"skin", "skin_premium_aurora"},
          {"bodyColor", "#FFA94D"},
          {"accentColor", "#FFF6D8"},
          {"accessory", "up_accessory_star_fins"},
          {"accessoryColor", "#FF9AD5"},
          {"styleAFxTier", 2},
          {"trail", "trail_ember"},
          {"trailStartColor", "#FF3D0000"},
          {"trailEndColor", "#FFB04DCC"}},
         {{"countryChampionAuraActive", true}}},
        {{{"skin", "skin_premium_hologram"},
          {"bodyColor", "#9B8CFF"},
          {"accessory", "up_accessory_orbit_pack"},
          {"accessoryColor", "#64FFE8"},
          {"trail", "trail_premium_quantum"},
          {"trailStartColor", "#3A1CFF00"},
          {"trailEndColor", "#64FFE8CC"},
          {"trailWidth", 18}},
         Json::object()},
        {{{"skin", "skin_starlight"},
          {"bodyColor", "#B8F36B"},
          {"crown", "crown_silver"},
          {"crownColor", "#E6EEF8"},
          {"accessory", "up_accessory_thruster"},
          {"accessoryColor", "#FF7A59"},
          {"styleBFxTier", 1},
          {"trailWidth", 8}},
         Json::object()},
    };
    Stage stage;
    std::vector<PlayerController*> climbers;
    for (size_t i = 0; i < looks.size(); ++i) {
        climbers.push_back(stage.climber(looks[i].first, looks[i].second));
        // Five columns of 144 px fill the 720 px picture, centred at 72, 216, 360, 504 and 648. A
        // sixth look would start at 792, outside it.
        climbers.back()->reset_player({72.0 + 144.0 * i, 430.0});
    }
    // Each climber swerves upward; the trails record in the frame updates.
    for (int frame = 0; frame < 48; ++frame) {
        for (size_t i = 0; i < climbers.size(); ++i) {
            // The sway of 34 px stays within a column's half width of 72 px, and adding i to the
            // angle keeps neighbours out of step. Climber 1 therefore begins at 216 + 34 * sin(1),
            // about 244.6, not at 216.
            const double x = 72.0 + 144.0 * i + 34.0 * std::sin(frame * 0.16 + i);
            // The last frame, 47, ends at 430 - 329 = 101, still inside the 460 px height.
            climbers[i]->set_position({x, 430.0 - 7.0 * frame});
        }
        // Positions are set before the step because the trails record during it. Clock and step
        // length are separate: 48 frames add 768 ms to the clock but 0.8 s of steps.
        stage.clock.advance_ms(16);
        stage.tree.step(1.0 / 60.0);
    }
    for (PlayerController* c : climbers) {
        // Far fewer points than the 48 frames, and the same number for each look, even those that
        // name no trail.
        EXPECT_EQ(c->trail()->points().size(), 14u);
    }
    auto image = test::render_logical(*stage.tree.root(), 720, 460, 2, "player_looks_trails", SKY);
    ASSERT_TRUE(image);
}

TEST(PlayerLooks, EverySkinMarkAndAccessory) {
    const std::vector<std::string> skins = {"skin_default",
                                            "skin_sunset",
                                            "skin_void",
                                            "skin_premium_aurora",
                                            "skin_premium_eclipse",
                                            "skin_premium_celestial",
                                            "skin_premium_hologram",
                                            "skin_premium_solar",
                                            "skin_mint",
                                            "skin_rose",
                                            "skin_glacier",
                                            "skin_cloudstep",
                                            "skin_starlight",
                                            "skin_orbit",
                                            "skin_rewarded_sky"};
    const std::vector<std::string> accessories = {
        "up_accessory_winglets",         "up_accessory_star_fins",
        "up_accessory_thruster",         "up_accessory_cloud_ring",
        "up_accessory_orbit_pack",       "up_accessory_strato_guard",
        "up_accessory_apex_core",        "up_accessory_premium_hologram",
        "up_accessory_premium_celestial"};
    Stage stage;
    // Fills rows of eight, in cells of 96 by 110 px. Slot 15 lands in column 15 % 8 = 7 and row 15
    // / 8 = 1, at (720, 170).
    const auto place = [&](const Json& cosmetics, size_t slot) {
        auto* figure = stage.world->make_child<PlayerVisual>();
        figure->apply_cosmetics(cosmetics);
        figure->set_position({48.0 + 96.0 * (slot % 8), 60.0 + 110.0 * (slot / 8)});
    };
    size_t slot = 0;
    for (const std::string& skin : skins) {
        place({{"skin", skin}, {"accentColor", "#FFE27A"}}, slot++);
    }
    // With no skin key these figures wear the default skin, so the accessory stands out.
    for (const std::string& accessory : accessories) {
        place({{"accessory", accessory}, {"accessoryColor", "#FF8FD0"}, {"styleAFxTier", 3}},
              slot++);
    }
    // 15 skins and 9 accessories fill 24 slots, exactly three rows: 8 * 96 = 768 wide and 3 * 110
    // = 330 high. A 25th entry would stand at y = 390, below the picture, so the height must grow
    // with the lists.
    auto image = test::render_logical(*stage.tree.root(), 768, 330, 2, "player_looks_catalog", SKY);
    ASSERT_TRUE(image);
}

}  // namespace
}  // namespace zenvar
