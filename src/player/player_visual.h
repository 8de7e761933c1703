#pragma once

#include <string>

#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"

namespace zenvar {

// The climber's figure, drawn from vector shapes around the body's centre in the player's
// equipped looks: helmet with visor, five-sided torso, arms, legs and glowing boots, then the
// skin's mark, the accessory, quality sparks and the headwear, with a reward ring behind it.
// It does not move by itself; the body hands it the loadout and the reward flags.
class PlayerVisual : public engine::Node2D {
  public:
    explicit PlayerVisual(std::string name = "Visual");

    // Sets every look from the loadout and the reward flags and redraws. Missing or
    // unreadable values take their defaults.
    void apply_cosmetics(const engine::Json& cosmetics,
                         const engine::Json& reward_flags = engine::Json::object());

    const std::string& skin_id() const { return skin_id_; }
    const engine::Color& body_color() const { return body_color_; }
    const engine::Color& accent_color() const { return accent_color_; }
    const std::string& crown_id() const { return crown_id_; }
    const engine::Color& crown_color() const { return crown_color_; }
    const std::string& accessory_id() const { return accessory_id_; }
    const engine::Color& accessory_color() const { return accessory_color_; }
    int skin_fx_tier() const { return skin_fx_tier_; }
    int accessory_fx_tier() const { return accessory_fx_tier_; }
    bool world_king_active() const { return world_king_active_; }
    bool country_champion_active() const { return country_champion_active_; }
    // Whether a crown is worn (the king look always wears one).
    bool wears_crown() const;

    // Redraws every frame while visible with any quality sparks to animate.
    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void draw_reward_ring(engine::Canvas& canvas) const;
    void draw_boots_and_legs(engine::Canvas& canvas) const;
    void draw_arms(engine::Canvas& canvas) const;
    void draw_torso(engine::Canvas& canvas) const;
    void draw_helmet(engine::Canvas& canvas) const;
    void draw_skin_mark(engine::Canvas& canvas) const;
    void draw_accessory(engine::Canvas& canvas) const;
    void draw_quality_sparks(engine::Canvas& canvas, int tier, const engine::Vector2& centre,
                             double radius, double phase_offset, const engine::Color& color) const;
    void draw_headwear(engine::Canvas& canvas) const;
    // The monotonic clock of the tree in milliseconds; 0 outside a tree.
    double clock_ms() const;

    std::string skin_id_;
    engine::Color body_color_;
    engine::Color accent_color_;
    std::string crown_id_;
    engine::Color crown_color_;
    std::string accessory_id_;
    engine::Color accessory_color_;
    int skin_fx_tier_ = 0;
    int accessory_fx_tier_ = 0;
    bool world_king_active_ = false;
    bool country_champion_active_ = false;
};

}  // namespace zenvar
