#pragma once

#include <string>
#include <string_view>

#include "engine/render/canvas.h"
#include "engine/render/node2d.h"

namespace zenvar {

// One obstacle of the sprint course: its kind, where it stands, its lane (or the open lane of
// a gate) and how it was judged. The arena places, scales and judges it; it draws itself in
// its own space, faded once it was hit, with its cue arc while the arena cues it.
class SprintObstacle : public engine::Node2D {
  public:
    static constexpr std::string_view HURDLE = "HURDLE";
    static constexpr std::string_view WIDE_HURDLE = "WIDE_HURDLE";
    static constexpr std::string_view BLOCK = "BLOCK";
    static constexpr std::string_view GATE = "GATE";
    // The lane of the kinds that span the track.
    static constexpr int WHOLE_TRACK = -1;
    static constexpr double HIT_FADE = 0.3;

    explicit SprintObstacle(std::string name = "SprintObstacle");

    // Sets kind, distance, lane and open lane; the obstacle is not judged and not cued.
    void configure(std::string_view kind, double distance_m, int lane, int safe_lane = 1);
    void set_cue_active(bool active);
    void mark_resolved() { resolved_ = true; }
    void mark_hit();

    const std::string& obstacle_type() const { return obstacle_type_; }
    double course_distance_m() const { return course_distance_m_; }
    int lane() const { return lane_; }
    int safe_lane() const { return safe_lane_; }
    bool resolved() const { return resolved_; }
    bool hit() const { return hit_; }
    bool cue_active() const { return cue_active_; }
    // True for the kinds that span the whole track (wide hurdles and gates).
    bool spans_track() const { return obstacle_type_ == WIDE_HURDLE || obstacle_type_ == GATE; }
    bool is_hurdle_kind() const {
        return obstacle_type_ == HURDLE || obstacle_type_ == WIDE_HURDLE;
    }

    void draw(engine::Canvas& canvas) override;

  private:
    void draw_cue_arc(engine::Canvas& canvas) const;
    void draw_hurdle(engine::Canvas& canvas, double fade) const;
    void draw_wide_hurdle(engine::Canvas& canvas, double fade) const;
    void draw_block(engine::Canvas& canvas, double fade) const;
    void draw_gate(engine::Canvas& canvas, double fade) const;

    std::string obstacle_type_{HURDLE};
    double course_distance_m_ = 0.0;
    int lane_ = 1;
    int safe_lane_ = 1;
    bool resolved_ = false;
    bool hit_ = false;
    bool cue_active_ = false;
};

}  // namespace zenvar
