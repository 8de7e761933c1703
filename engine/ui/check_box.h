#pragma once

#include <string>

#include "engine/ui/button.h"

namespace engine {

// A toggle button drawn as a box with a tick, followed by its text; reports `toggled`.
// Theme: "check_size" (26), "check_separation" (10), "check_color", "check_box_color".
class CheckBox : public Button {
  public:
    explicit CheckBox(std::string text = "", std::string name = "");
    ThemeKeys theme_keys() const override;

    void draw(Canvas& canvas) override;

  protected:
    Rect2 text_rect() const override;
    Vector2 extra_minimum_size() const override;

  private:
    double check_size() const { return theme_constant(ThemeConstant::CHECK_SIZE, 26); }
    double check_separation() const { return theme_constant(ThemeConstant::CHECK_SEPARATION, 10); }
};

}  // namespace engine
