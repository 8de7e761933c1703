#pragma once

#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace zenvar {

// The dodge backdrop's topmost layer: the tick marks scrolling down both sides and the
// warning border pulsing with the zone's danger. A child drawn after the vignette, as it lies
// over it. The backdrop gives it its size, the danger weight and the clock each frame. Ignores the
// pointer.
class DodgeEdgeMarks : public engine::Control {
  public:
    // A danger weight this small or less draws no border.
    static constexpr double MIN_DANGER = 0.01;

    DodgeEdgeMarks();

    void show_at(double danger, double clock_ms);

    void draw(engine::Canvas& canvas) override;

  private:
    double danger_ = 0.0;
    double clock_ms_ = 0.0;
};

}  // namespace zenvar
