#pragma once

#include <string>
#include <string_view>

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace zenvar {

// The back of the sprint backdrop: the night sky in the zone's colour and the stand across
// it. It is drawn again only when the zone's colour changes, so while a zone lasts the frame
// copies its kept picture instead of filling the screen. The backdrop gives it its size.
// Ignores the pointer.
class SprintStand : public engine::Control {
  public:
    static constexpr std::string_view NODE_NAME = "Stand";

    explicit SprintStand(std::string name = std::string(NODE_NAME));

    void set_sky_color(const engine::Color& color);
    const engine::Color& sky_color() const { return sky_color_; }

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Color sky_color_;
};

}  // namespace zenvar
