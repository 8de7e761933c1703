#pragma once

#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace engine {

// A plain area that draws its "panel" style (nothing without one); its children are placed by
// their anchors. Takes pointer events unless told otherwise.
class Panel : public Control {
  public:
    explicit Panel(std::string name = "") : Control(std::move(name)) {}

    void draw(Canvas& canvas) override;
    ThemeKeys theme_keys() const override;
};

}  // namespace engine
