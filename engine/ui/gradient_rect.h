#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace engine {

// A rectangle filled with a vertical gradient from one colour at the top edge to another at
// the bottom edge (backdrops, shades over art). Ignores the pointer.
class GradientRect : public Control {
  public:
    GradientRect(const Color& top, const Color& bottom, std::string name = "");

    void set_colors(const Color& top, const Color& bottom);
    const Color& top_color() const { return top_; }
    const Color& bottom_color() const { return bottom_; }
    void draw(Canvas& canvas) override;

  private:
    Color top_;
    Color bottom_;
};

}  // namespace engine
