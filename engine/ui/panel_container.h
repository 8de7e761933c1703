#pragma once

#include <string>

#include "engine/ui/container.h"

namespace engine {

// Draws its "panel" style and keeps its children inside the style's content margins.
// Takes pointer events (it is a visible surface), unlike other containers.
class PanelContainer : public Container {
  public:
    explicit PanelContainer(std::string name = "");
    ThemeKeys theme_keys() const override;

    bool has_height_for_width() const override { return any_child_has_height_for_width(); }
    void layout_children() override;
    void draw(Canvas& canvas) override;

  protected:
    Vector2 content_minimum_size() const override;
    double content_minimum_height_for_width(double width) const override;

  private:
    Vector2 margins_size() const;
};

}  // namespace engine
