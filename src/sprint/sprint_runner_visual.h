#pragma once

#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

// The sprint runner seen from behind: striding legs, torso with chest panel, swinging arms,
// head and cap, a ground shadow that shrinks with the jump, the skin's colours and detail, a
// rank halo, a medal crown and the red flash of a stumble. The runner moves it every physics
// step; it leans with the lateral speed and wobbles while a stumble lasts.
class SprintRunnerVisual : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "Visual";
    static constexpr std::string_view DEFAULT_SKIN = "sprint_skin_standard";
    static constexpr std::string_view NO_CROWN = "crown_none";
    static constexpr engine::Color DEFAULT_BODY = rgb_hex(0x45e6c8);
    static constexpr engine::Color DEFAULT_ACCENT = rgb_hex(0xf4fbff);
    static constexpr engine::Color DEFAULT_CROWN = rgb_hex(0xdcebff);
    static constexpr double MAX_LEAN = 0.22;

    explicit SprintRunnerVisual(std::string name = std::string(NODE_NAME));

    void set_motion(double forward_speed, double next_jump_height, double next_lateral_speed,
                    double delta);
    void flash_stumble(double strength = 1.0);
    void apply_cosmetics(const engine::Json& cosmetics,
                         const engine::Json& rewards = engine::Json::object());

    const std::string& skin_id() const { return skin_id_; }
    const engine::Color& body_color() const { return body_; }
    const engine::Color& accent_color() const { return accent_; }
    const std::string& crown_id() const { return crown_id_; }
    const engine::Color& crown_color() const { return crown_color_; }
    bool world_king() const { return world_king_; }
    int world_rank() const { return world_rank_; }
    int country_rank() const { return country_rank_; }
    double stride_phase() const { return stride_phase_; }
    double stumble_flash() const { return stumble_flash_; }
    double stumble_strength() const { return stumble_strength_; }
    bool shows_medal() const { return world_king_ || crown_id_ != NO_CROWN; }
    engine::Color medal_color() const;

    void draw(engine::Canvas& canvas) override;

  private:
    double clock_ms() const;
    void draw_halo(engine::Canvas& canvas) const;
    void draw_body(engine::Canvas& canvas) const;
    void draw_skin_detail(engine::Canvas& canvas) const;
    void draw_medal(engine::Canvas& canvas) const;
    void draw_stumble(engine::Canvas& canvas) const;

    std::string skin_id_{DEFAULT_SKIN};
    engine::Color body_ = DEFAULT_BODY;
    engine::Color accent_ = DEFAULT_ACCENT;
    std::string crown_id_{NO_CROWN};
    engine::Color crown_color_ = DEFAULT_CROWN;
    bool world_king_ = false;
    int world_rank_ = 0;
    int country_rank_ = 0;
    double stride_phase_ = 0.0;
    double jump_height_ = 0.0;
    double lateral_speed_ = 0.0;
    double stumble_flash_ = 0.0;
    double stumble_strength_ = 0.0;
};

}  // namespace zenvar
