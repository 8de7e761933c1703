#pragma once

#include <vector>

#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace zenvar {

// What of the world hub's backdrop holds still: the night gradient, the glowing rim of the
// planet, the faint paths of the orbits and the three lanes. It is drawn again only when its
// size or its orbits change, so a frame copies its kept picture instead of filling the screen
// again; the backdrop draws its twinkling stars and moving satellites over it. Its drawing is
// clipped to its rectangle (the orbits' paths run off both sides). The backdrop gives it its
// size. Ignores the pointer.
class WorldHubSky : public engine::Control {
  public:
    static constexpr int GRADIENT_BANDS = 28;

    WorldHubSky();

    // Each orbit's radius as a fraction of the widget's width.
    void set_orbit_radii(std::vector<double> radius_fractions);

    void draw(engine::Canvas& canvas) override;

  private:
    void draw_gradient(engine::Canvas& canvas) const;
    void draw_planet_rim(engine::Canvas& canvas) const;
    void draw_orbit_paths(engine::Canvas& canvas) const;
    void draw_lanes(engine::Canvas& canvas) const;

    std::vector<double> orbit_radii_;
};

}  // namespace zenvar
