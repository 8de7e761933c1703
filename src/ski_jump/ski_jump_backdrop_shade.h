#pragma once

#include "engine/ui/control.h"

namespace zenvar {

// The ski jump backdrop's still shading over the hill painting: a dim over the whole screen
// (lighter during a match than on the event home) and a soft vignette of rings at the edges.
// It is drawn again only when that look or its size changes, so a frame copies its kept
// picture instead of filling the screen. The backdrop gives it its size and look. Ignores the
// pointer.
class SkiJumpBackdropShade : public engine::Control {
  public:
    SkiJumpBackdropShade();

    void set_gameplay(bool gameplay);
    bool gameplay() const { return gameplay_; }

    void draw(engine::Canvas& canvas) override;

  private:
    bool gameplay_ = false;
};

}  // namespace zenvar
