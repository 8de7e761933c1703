/*
 * Declares a control that keeps its own copy of a colour and adds no minimum size, so its size
 * comes from anchors or its container.
 */
#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace engine {

// A filled rectangle (covers, scrims, separators).
class ColorRect : public Control {
  public:
    explicit ColorRect(const Color& color = Color::WHITE, std::string name = "");

    void set_color(const Color& color);
    const Color& color() const { return color_; }
    void draw(Canvas& canvas) override;

  private:
    Color color_;
};

}  // namespace engine
