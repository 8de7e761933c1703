#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

class SkiJumperOverlay;
class TintedSprite;

// The ski jumper that the arena moves, turns and poses: one packaged sprite per camera view
// (top, rear, side) tinted with the suit colour, with the player's skis, goggles and rank crown,
// a fading trail and the quality sparks drawn over it by its overlay child. Angles are degrees
// in the interface of the figure, radians in its node rotation.
class SkiJumper : public engine::Node2D {
  public:
    static constexpr std::string_view VIEW_TOP = "TOP";
    static constexpr std::string_view VIEW_REAR = "REAR";
    static constexpr std::string_view VIEW_SIDE = "SIDE";
    static constexpr size_t MAX_TRAIL_POINTS = 18;
    static constexpr double REAR_LEAN_LIMIT_DEG = 9.0;
    static constexpr double TOP_LEAN_LIMIT_DEG = 7.0;
    static constexpr double CRASH_TURN_DEG = 48.0;
    static constexpr int MAX_FX_TIER = 3;
    static constexpr std::string_view NO_CROWN = "crown_none";
    static constexpr std::string_view WORLD_KING_CROWN = "crown_world_king";
    static constexpr std::string_view GOGGLES_PREFIX = "ski_jump_goggles_";

    static constexpr std::string_view TOP_SPRITE_PATH = "assets/ski_jump/jumper_top.png";
    static constexpr std::string_view SIDE_SPRITE_PATH = "assets/ski_jump/jumper_side.png";
    static constexpr std::string_view REAR_SPRITE_PATH = "assets/ski_jump/jumper_rear.png";

    static constexpr engine::Color DEFAULT_BODY_COLOR = rgb_hex(0x63d9ff);
    static constexpr engine::Color DEFAULT_ACCENT_COLOR = rgb_hex(0xfff09a);
    static constexpr engine::Color DEFAULT_GOGGLES_COLOR = rgb_hex(0x8debff);
    static constexpr engine::Color DEFAULT_SKIS_COLOR = rgb_hex(0xeefcff);
    static constexpr engine::Color DEFAULT_CROWN_COLOR = rgb_hex(0xdcebff);
    static constexpr engine::Color DEFAULT_TRAIL_START_COLOR = rgba_hex(0xd7f7ff00);
    static constexpr engine::Color DEFAULT_TRAIL_END_COLOR = rgb_hex(0xd7f7ff);
    static constexpr std::string_view DEFAULT_GOGGLES_ID = "ski_jump_goggles_clear";
    static constexpr std::string_view DEFAULT_SKIS_ID = "ski_jump_skis_nordic";

    explicit SkiJumper(std::string name = "SkiJumper");

    void reset_jumper();
    // "TOP", "REAR" or "SIDE"; anything else counts as "TOP".
    void set_view(std::string_view view_name);
    void set_pose(double lean_degrees, bool crashed = false);
    void push_trail_point();
    void apply_cosmetics(const engine::Json& cosmetics);

    // Looks.
    engine::Color body_color = DEFAULT_BODY_COLOR;
    engine::Color accent_color = DEFAULT_ACCENT_COLOR;
    std::string goggles_id{DEFAULT_GOGGLES_ID};
    engine::Color goggles_color = DEFAULT_GOGGLES_COLOR;
    std::string skis_id{DEFAULT_SKIS_ID};
    engine::Color skis_color = DEFAULT_SKIS_COLOR;
    std::string crown_id{NO_CROWN};
    engine::Color crown_color = DEFAULT_CROWN_COLOR;
    engine::Color trail_start_color = DEFAULT_TRAIL_START_COLOR;
    engine::Color trail_end_color = DEFAULT_TRAIL_END_COLOR;
    int skin_fx_tier = 0;
    int skis_fx_tier = 0;
    int trail_fx_tier = 0;

    double lean() const { return lean_; }
    bool crashed() const { return crashed_; }
    const std::string& view_mode() const { return view_mode_; }
    // Scene positions, newest first.
    const std::deque<engine::Vector2>& trail() const { return trail_; }
    bool has_quality_sparks() const;
    // Whether the rank crown is drawn (a crown id, not goggles worn as one).
    bool shows_crown() const;

    TintedSprite* top_sprite() const { return top_sprite_; }
    TintedSprite* side_sprite() const { return side_sprite_; }
    TintedSprite* rear_sprite() const { return rear_sprite_; }
    SkiJumperOverlay* overlay() const { return overlay_; }

    void process(double delta) override;

  private:
    void update_sprites();
    void apply_rotation();
    void redraw();

    double lean_ = 0.0;
    bool crashed_ = false;
    std::string view_mode_{VIEW_TOP};
    std::deque<engine::Vector2> trail_;
    TintedSprite* top_sprite_ = nullptr;
    TintedSprite* side_sprite_ = nullptr;
    TintedSprite* rear_sprite_ = nullptr;
    SkiJumperOverlay* overlay_ = nullptr;
};

}  // namespace zenvar
