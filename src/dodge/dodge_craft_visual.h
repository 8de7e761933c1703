#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"

namespace zenvar {

// The dodge craft's figure: a delta-wing fighter drawn nose up from vector shapes in the
// player's looks (the skin's colours and mark, the module's mark, quality sparks, a rank halo
// and a crown orbiting ahead of the nose). It turns toward the craft's motion and redraws
// every frame while visible, since the sparks turn with the clock.
class DodgeCraftVisual : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "visual";
    static constexpr double MAX_SPEED = 920.0;
    // Below this squared speed the figure keeps its heading.
    static constexpr double MIN_TURN_SPEED_SQUARED = 1600.0;
    static constexpr double TURN_SHARE = 0.18;

    // The shape of the orbiting crown: a diamond for the crystal crown, a shield for silver
    // and bronze (the catalog's world-second and world-third items among them), else a beacon.
    enum class CrownShape { Diamond, Shield, Beacon };
    static CrownShape crown_shape_of(std::string_view crown_id);

    explicit DodgeCraftVisual(std::string name = std::string(NODE_NAME));

    void set_motion(const engine::Vector2& velocity);
    void apply_cosmetics(const engine::Json& cosmetics,
                         const engine::Json& rewards = engine::Json::object());

    const std::string& skin_id() const { return skin_id_; }
    // The colours drawn: the skin's fixed palette, else the loadout's.
    const engine::Color& body_color() const { return body_color_; }
    const engine::Color& accent_color() const { return accent_color_; }
    const std::string& crown_id() const { return crown_id_; }
    const engine::Color& crown_color() const { return crown_color_; }
    const std::string& module_id() const { return module_id_; }
    const engine::Color& module_color() const { return module_color_; }
    int skin_fx_tier() const { return skin_fx_tier_; }
    int module_fx_tier() const { return module_fx_tier_; }
    bool world_king_active() const { return world_king_active_; }
    int world_rank() const { return world_rank_; }
    int country_rank() const { return country_rank_; }
    double motion_angle() const { return motion_angle_; }
    double speed_ratio() const { return speed_ratio_; }
    bool shows_crown() const;

    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void draw_halo(engine::Canvas& canvas) const;
    void draw_hull(engine::Canvas& canvas) const;
    void draw_canopy(engine::Canvas& canvas) const;
    void draw_nozzles(engine::Canvas& canvas) const;
    void draw_skin_mark(engine::Canvas& canvas) const;
    void draw_module_mark(engine::Canvas& canvas) const;
    void draw_sparks(engine::Canvas& canvas, int tier, const engine::Vector2& centre, double radius,
                     double phase_offset, const engine::Color& color) const;
    void draw_crown(engine::Canvas& canvas) const;
    double clock_ms() const;

    std::string skin_id_;
    engine::Color body_color_;
    engine::Color accent_color_;
    std::string crown_id_;
    engine::Color crown_color_;
    std::string module_id_;
    engine::Color module_color_;
    int skin_fx_tier_ = 0;
    int module_fx_tier_ = 0;
    bool world_king_active_ = false;
    int world_rank_ = 0;
    int country_rank_ = 0;
    // Radians of the screen; it starts pointing up.
    double motion_angle_;
    double speed_ratio_ = 0.0;
};

}  // namespace zenvar
