#pragma once

#include <string>
#include <string_view>

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace zenvar {

// The still back of the sprint backdrop: the night sky in the zone's colour, the stand across
// it and the stadium's track running up to the horizon with its lane lines. It is drawn again
// only when the zone's colour or its size changes, so while a zone lasts the frame copies its
// kept picture instead of filling the screen. Nothing drawn over it later (the crowd lights,
// the masts) overlaps the track, so drawing the track here leaves the picture as it was. The
// backdrop gives it its size. Ignores the pointer.
class SprintStadium : public engine::Control {
  public:
    static constexpr std::string_view NODE_NAME = "Stadium";
    static constexpr double HORIZON_Y_PX = 270.0;

    explicit SprintStadium(std::string name = std::string(NODE_NAME));

    void set_sky_color(const engine::Color& color);
    const engine::Color& sky_color() const { return sky_color_; }

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Color sky_color_;
};

}  // namespace zenvar
