#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/node2d.h"

namespace zenvar {

// The course's track floor in perspective: its edges, the two lane dividers, the cross
// stripes and the ground line. None of it moves while a course is run (the obstacles and the
// distance ticks do), so it is drawn again only when the screen it is laid out for changes and
// the frame copies its kept picture. It is the arena's first child, below the moving marks.
class SprintTrack : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "Track";

    explicit SprintTrack(std::string name = std::string(NODE_NAME));

    // The screen the track fills and the runner's line on it.
    void set_layout(const engine::Vector2& viewport_size, double running_line_y);

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Vector2 viewport_size_;
    double running_line_y_ = 0.0;
};

}  // namespace zenvar
