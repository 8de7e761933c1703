#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/render/node2d.h"

namespace zenvar {

// Where the ski tip touches the in-run: a ring with a dot in its middle, in the contact
// colour. The arena moves it to the tip and shows it only during the in-run of a match.
class SkiJumpContactMarker : public engine::Node2D {
  public:
    static constexpr double RING_RADIUS = 22.0;
    static constexpr int RING_SEGMENTS = 24;
    static constexpr double RING_WIDTH = 4.0;
    static constexpr double DISC_RADIUS = 7.0;

    explicit SkiJumpContactMarker(std::string name = "ContactMarker");

    void set_color(const engine::Color& color);
    const engine::Color& color() const { return color_; }

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Color color_ = engine::Color::WHITE;
};

}  // namespace zenvar
