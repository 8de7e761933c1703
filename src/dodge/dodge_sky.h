#pragma once

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace zenvar {

// The dodge backdrop's sky: its gradient in bands, below the animated layers. It is drawn
// again only when its colours change, so while a zone holds the frame copies its kept
// picture instead of filling the whole screen band by band. The backdrop gives it its size
// and colours as it draws. Ignores the pointer.
class DodgeSky : public engine::Control {
  public:
    static constexpr int BANDS = 28;

    DodgeSky();

    void set_colors(const engine::Color& top, const engine::Color& bottom);
    const engine::Color& top() const { return top_; }
    const engine::Color& bottom() const { return bottom_; }

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Color top_;
    engine::Color bottom_;
};

}  // namespace zenvar
