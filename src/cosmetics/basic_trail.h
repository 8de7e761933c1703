#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"

namespace zenvar {

// The short ribbon that follows the climber: a gradient line through the climber's last
// positions with a faint halo and, for better or special trails, sparkles along it. Its
// points lie in world coordinates, so the ribbon stays where the climber has been; the
// node is placed under the climber's body, whose position it follows.
class BasicTrail : public engine::Node2D {
  public:
    static constexpr int DEFAULT_MAXIMUM_POINTS = 14;
    static constexpr int MIN_MAXIMUM_POINTS = 3;
    static constexpr int MAX_MAXIMUM_POINTS = 30;
    static constexpr double DEFAULT_MINIMUM_POINT_DISTANCE_PX = 9.0;
    // The ribbon starts between the climber's legs.
    static constexpr double FEET_OFFSET_PX = 19.0;
    static constexpr double DEFAULT_WIDTH_PX = 12.0;
    static constexpr double MIN_WIDTH_PX = 6.0;
    static constexpr double MAX_WIDTH_PX = 22.0;
    static constexpr double KING_WIDTH_PX = 15.0;
    static constexpr double HALO_EXTRA_WIDTH_PX = 10.0;

    explicit BasicTrail(std::string name = "BasicTrail");

    bool is_active() const { return active_; }
    void set_active(bool active) { active_ = active; }
    int maximum_points() const { return maximum_points_; }
    // Clamped to MIN_MAXIMUM_POINTS..MAX_MAXIMUM_POINTS; extra old points go at once.
    void set_maximum_points(int count);
    double minimum_point_distance() const { return minimum_point_distance_; }
    void set_minimum_point_distance(double px) { minimum_point_distance_ = px; }

    void reset_trail();
    void rebase_origin(double shift_y);
    // Keeps a copy of the loadout, reads the trail id and fx tier and restyles the line; the
    // king look overrides the loadout's colours and width.
    void apply_cosmetics(const engine::Json& cosmetics, bool king_active = false);

    // World positions, oldest first.
    const std::vector<engine::Vector2>& points() const { return points_; }
    double line_width() const { return width_; }
    const engine::Color& start_color() const { return start_color_; }
    const engine::Color& end_color() const { return end_color_; }
    // Red, green and blue of the halo and the sparkles.
    const engine::Color& glow_color() const { return glow_color_; }
    const std::string& trail_id() const { return trail_id_; }
    int fx_tier() const { return fx_tier_; }
    bool king_active() const { return king_active_; }
    const engine::Json& kept_cosmetics() const { return cosmetics_; }

    // Draws in world coordinates whatever the body's placement.
    engine::Transform2D get_transform() const override;
    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void follow_target();
    void trim_to_maximum();
    void draw_sparkle(engine::Canvas& canvas, const engine::Vector2& at, double fade) const;

    int maximum_points_ = DEFAULT_MAXIMUM_POINTS;
    double minimum_point_distance_ = DEFAULT_MINIMUM_POINT_DISTANCE_PX;
    bool active_ = false;
    std::vector<engine::Vector2> points_;
    double width_ = DEFAULT_WIDTH_PX;
    engine::Color start_color_;
    engine::Color end_color_;
    engine::Color glow_color_;
    engine::Json cosmetics_ = engine::Json::object();
    std::string trail_id_;
    int fx_tier_ = 0;
    bool king_active_ = false;
    std::vector<engine::Color> colors_scratch_;
};

}  // namespace zenvar
