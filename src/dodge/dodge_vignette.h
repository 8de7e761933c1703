#pragma once

#include <array>

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace zenvar {

// One side's band of the dodge backdrop's vignette: nine dark outlines stepping in from the
// screen's edge, the part of them within this band. The four bands share no pixel, so each is
// its own kept picture of little more than its pixels (one picture of the whole vignette would
// compose the whole screen). Drawn again only when the shown colours change with the night
// weight. The backdrop gives it its size and the night weight as it draws. Ignores the pointer.
class DodgeVignette : public engine::Control {
  public:
    enum class Side { Top, Bottom, Left, Right };
    static constexpr int OUTLINES = 9;
    static constexpr double STEP_PX = 5.0;
    static constexpr double WIDTH_PX = 6.0;
    // How far in from the edge the outlines reach, their feather included.
    static constexpr double DEPTH_PX = STEP_PX * (OUTLINES - 1) + WIDTH_PX * 0.5 + 1.0;

    explicit DodgeVignette(Side side);

    void set_night(double night);
    Side side() const { return side_; }
    const engine::Color& outline_color(int k) const { return colors_[k]; }

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Rect2 band() const;

    Side side_;
    std::array<engine::Color, OUTLINES> colors_{};
};

}  // namespace zenvar
