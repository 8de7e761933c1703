#pragma once

#include <string>
#include <string_view>

#include "engine/render/canvas.h"
#include "engine/render/node2d.h"

namespace zenvar {

class SprintArena;

// What moves on the sprint track from one step to the next, drawn over the still track: the
// jump line (pulsing while an obstacle is cued), the distance ticks that scroll with the
// progress and the finish band as it comes into view. It reads the course from its arena.
class SprintTrackMarks : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "TrackMarks";

    explicit SprintTrackMarks(const SprintArena& arena, std::string name = std::string(NODE_NAME));

    void draw(engine::Canvas& canvas) override;

  private:
    void draw_jump_line(engine::Canvas& canvas) const;
    void draw_distance_ticks(engine::Canvas& canvas) const;
    void draw_finish_band(engine::Canvas& canvas) const;

    const SprintArena& arena_;
};

}  // namespace zenvar
