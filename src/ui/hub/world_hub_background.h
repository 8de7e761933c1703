#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace zenvar {

class WorldHubSky;

// The world hub's backdrop: a night sky with pulsing stars, the glowing rim of a planet low on
// the screen, five faint orbits around it with a gold satellite swinging along each, and three
// faint vertical lanes. What holds still (the gradient, rim, orbit paths and lanes) is its
// child WorldHubSky, drawn below it; the backdrop itself draws only the stars and the
// satellites, from the clock alone, and redraws every frame while visible. Fills its parent
// and ignores the pointer.
class WorldHubBackground : public engine::Control {
  public:
    // Decorations are drawn once from a generator with this fixed seed.
    static constexpr int64_t DECORATION_SEED = 524287;
    static constexpr int STAR_COUNT = 52;
    static constexpr int ORBIT_COUNT = 5;

    // Positions are fractions of the widget.
    struct Star {
        double x = 0.0;
        double y = 0.0;
        double radius_px = 0.0;
    };
    struct Orbit {
        double radius_fraction = 0.0;  // of the widget's width
        double phase = 0.0;            // radians
    };

    explicit WorldHubBackground(std::string name = "WorldHubBackground");

    const std::vector<Star>& stars() const { return stars_; }
    const std::vector<Orbit>& orbits() const { return orbits_; }
    WorldHubSky* sky() const { return sky_; }

    // Where the orbits are centred on a widget of that size.
    static engine::Vector2 orbit_centre(engine::Vector2 size);
    // The angle (radians, clockwise from +x) of an orbit's satellite at a clock reading.
    static double satellite_angle(const Orbit& orbit, double time_ms);

    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void make_decorations();
    void draw_stars(engine::Canvas& canvas, double time_ms) const;
    void draw_satellites(engine::Canvas& canvas, double time_ms) const;

    std::vector<Star> stars_;
    std::vector<Orbit> orbits_;
    WorldHubSky* sky_ = nullptr;
};

}  // namespace zenvar
