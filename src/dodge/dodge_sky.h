#pragma once

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace zenvar {

// The dodge backdrop's still base: its gradient in bands and the radar's range rings, below
// the animated layers. It is drawn again only when its colours change, so while a zone holds
// the frame copies its kept picture instead of filling the whole screen band by band. The
// backdrop gives it its size and colours as it draws. Ignores the pointer.
class DodgeSky : public engine::Control {
  public:
    static constexpr int BANDS = 28;
    // The range rings around the radar's centre (at half the width, 0.56 of the height).
    static constexpr double RING_RADII[] = {120.0, 238.0, 356.0};
    static constexpr double RING_HALF_WIDTH = 0.7;

    DodgeSky();

    void set_colors(const engine::Color& top, const engine::Color& bottom,
                    const engine::Color& rings);
    const engine::Color& top() const { return top_; }
    const engine::Color& bottom() const { return bottom_; }
    const engine::Color& rings() const { return rings_; }

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Color top_;
    engine::Color bottom_;
    engine::Color rings_;
};

}  // namespace zenvar
