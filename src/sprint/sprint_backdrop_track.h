#pragma once

#include <string>
#include <string_view>

#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace zenvar {

// The still front of the sprint backdrop: the two floodlight masts with their lamps and the
// stadium's track running up to the horizon with its lane lines. Nothing in it moves, so it
// is drawn again only when its size changes and the frame copies its kept picture; the
// scrolling centre dashes and the rays are the backdrop's own drawing above it. The backdrop
// gives it its size. Ignores the pointer.
class SprintBackdropTrack : public engine::Control {
  public:
    static constexpr std::string_view NODE_NAME = "BackdropTrack";
    static constexpr double HORIZON_Y = 270.0;

    explicit SprintBackdropTrack(std::string name = std::string(NODE_NAME));

    void draw(engine::Canvas& canvas) override;
};

}  // namespace zenvar
