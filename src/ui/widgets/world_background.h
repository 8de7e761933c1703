#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

// One altitude band of the climb sky: where it starts, how far below its start the sky begins
// to blend into it, its gradient and the opacity weights (0..1) of the drawn layers.
struct AltitudeRegion {
    std::string_view name;
    double start_m = 0.0;
    double transition_m = 0.0;
    engine::Color top;
    engine::Color bottom;
    double clouds = 0.0;
    double stars = 0.0;
    double sun = 0.0;
    double horizon = 0.0;
    double aurora = 0.0;
    double dust = 0.0;
};

// The sky as drawn at one altitude: a region's values, or the blend of two neighbours.
struct SkyLook {
    engine::Color top;
    engine::Color bottom;
    double clouds = 0.0;
    double stars = 0.0;
    double sun = 0.0;
    double horizon = 0.0;
    double aurora = 0.0;
    double dust = 0.0;
};

// The sky behind the climb. The climber's height picks an altitude region (announced at once
// through region_changed); the drawing follows an eased altitude that trails the target, so
// the sky turns smoothly from one region's look into the next. Fills its parent, ignores the
// pointer and draws everything itself: every frame while the altitude eases or twinkling stars
// or the aurora show, else only once.
class WorldBackground : public engine::Control {
  public:
    static constexpr std::array<AltitudeRegion, 7> ALTITUDE_REGIONS = {{
        {"OPEN SKY", 0, 70, rgb_hex(0x245BB5), rgb_hex(0x8FD8FF), 0.22, 0.0, 1.0, 0.0, 0.0, 0.0},
        {"CLOUD SEA", 120, 95, rgb_hex(0x3768BE), rgb_hex(0xD8F1FF), 1.0, 0.0, 0.8, 0.0, 0.0, 0.0},
        {"GOLDEN HEIGHTS", 340, 150, rgb_hex(0x483A88), rgb_hex(0xFF966C), 0.42, 0.08, 0.92, 0.0,
         0.0, 0.0},
        {"NIGHT SKY", 680, 220, rgb_hex(0x071536), rgb_hex(0x29376F), 0.12, 0.92, 0.0, 0.08, 0.18,
         0.0},
        {"STRATOSPHERE", 1150, 300, rgb_hex(0x020817), rgb_hex(0x163166), 0.0, 1.0, 0.0, 0.82, 0.48,
         0.08},
        {"ORBIT", 1850, 420, rgb_hex(0x01030B), rgb_hex(0x080D2A), 0.0, 1.0, 0.0, 1.0, 0.12, 0.44},
        {"THE UNKNOWN", 3000, 520, rgb_hex(0x100520), rgb_hex(0x281047), 0.0, 1.0, 0.0, 0.22, 1.0,
         1.0},
    }};

    // Decorations are drawn once from a generator with this fixed seed.
    static constexpr int64_t DECORATION_SEED = 104729;
    static constexpr int STAR_COUNT = 72;
    static constexpr int CLOUD_COUNT = 15;
    static constexpr int DUST_COUNT = 34;
    // The shown altitude approaches the target by 1 - e^(-rate * delta) each frame.
    static constexpr double EASING_RATE_PER_S = 2.4;
    // Closer than this the shown altitude takes the target (the sun and the clouds move about
    // a hundredth of a pixel over it), so the sky comes to rest.
    static constexpr double SETTLED_ALTITUDE_M = 0.01;

    // Positions are fractions of the screen.
    struct Star {
        double x = 0.0;
        double y = 0.0;
        double radius_px = 0.0;
    };
    struct Cloud {
        double x = 0.0;
        double y = 0.0;
        double scale = 0.0;
    };
    struct DustMote {
        double x = 0.0;
        double y = 0.0;
        double length = 0.0;
    };

    explicit WorldBackground(std::string name = "WorldBackground");

    // A new target altitude (negative counts as 0); announces the region it lies in when that
    // differs from the last one announced.
    void set_altitude(int64_t altitude_m);
    // Back to the ground at once, in the first region, without an announcement.
    void reset_altitude();
    std::string get_region_name() const;

    int region_index() const { return region_index_; }
    double target_altitude_m() const { return target_altitude_m_; }
    double shown_altitude_m() const { return shown_altitude_m_; }

    // The last region whose start is at or below the altitude (the first one below 0).
    static int region_index_at(double altitude_m);
    // The blended colours and layer weights the sky is drawn with at an altitude.
    static SkyLook look_at(double altitude_m);

    const std::vector<Star>& stars() const { return stars_; }
    const std::vector<Cloud>& clouds() const { return clouds_; }
    const std::vector<DustMote>& dust_motes() const { return dust_; }

    engine::Signal<std::string> region_changed;

    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void make_decorations();
    double time_ms() const;
    void draw_gradient(engine::Canvas& canvas, const SkyLook& look) const;
    void draw_sun(engine::Canvas& canvas, double weight) const;
    void draw_stars(engine::Canvas& canvas, double weight, double time_ms) const;
    void draw_clouds(engine::Canvas& canvas, double weight) const;
    void draw_horizon(engine::Canvas& canvas, double weight) const;
    void draw_aurora(engine::Canvas& canvas, double weight, double time_ms) const;
    void draw_dust(engine::Canvas& canvas, double weight) const;
    void draw_lanes(engine::Canvas& canvas, double star_weight) const;

    double target_altitude_m_ = 0.0;
    double shown_altitude_m_ = 0.0;
    int region_index_ = 0;
    std::vector<Star> stars_;
    std::vector<Cloud> clouds_;
    std::vector<DustMote> dust_;
};

}  // namespace zenvar
