#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

// One survival-time zone of the dodge backdrop: where it starts, its gradient and the weights
// (0..1) of the layers that set its mood.
struct DodgeZone {
    std::string_view name;
    int64_t start_ms = 0;
    engine::Color top;
    engine::Color bottom;
    double danger = 0.0;
    double night = 0.0;
    double jam = 0.0;
    double rift = 0.0;
};

// The zone look as drawn at one shown time: a zone's values or the blend of two neighbours.
struct DodgeZoneLook {
    engine::Color top;
    engine::Color bottom;
    double danger = 0.0;
    double night = 0.0;
    double jam = 0.0;
    double rift = 0.0;
};

// The dodge event's backdrop: an animated tactical display (grid, radar, contacts,
// interference, a rift, scanlines, a warning border) whose mood follows the survival time
// through five zones. The zone follows the target time at once and is announced through
// zone_changed; the picture follows a shown time that eases toward the target, drifting into
// the next zone's look over the five seconds before it begins. Ignores the pointer.
class DodgeEdgeMarks;
class DodgeSky;
class DodgeVignette;

class DodgeBackground : public engine::Control {
  public:
    static constexpr std::string_view NODE_NAME = "DodgeBackground";
    static constexpr std::array<DodgeZone, 5> ZONES = {{
        {"COMBAT GRID", 0, rgb_hex(0x071322), rgb_hex(0x12334A), 0.08, 0.0, 0.0, 0.0},
        {"DANGER BORDER", 18000, rgb_hex(0x170D21), rgb_hex(0x51212A), 0.82, 0.08, 0.0, 0.0},
        {"NIGHT OPS", 38000, rgb_hex(0x020711), rgb_hex(0x0C1B39), 0.28, 1.0, 0.12, 0.0},
        {"ELECTRONIC WARFARE", 65000, rgb_hex(0x07121D), rgb_hex(0x173643), 0.46, 0.74, 1.0, 0.0},
        {"BLACK VECTOR", 95000, rgb_hex(0x07030F), rgb_hex(0x21103C), 0.66, 1.0, 0.48, 1.0},
    }};
    static constexpr int64_t ZONE_BLEND_MS = 5000;
    static constexpr double EASING_RATE_PER_S = 2.2;
    static constexpr int64_t DECORATION_SEED = 999983;
    static constexpr int CONTACT_COUNT = 34;
    static constexpr int STAR_COUNT = 46;

    struct Decoration {
        double x = 0.0;
        double y = 0.0;
        double size = 0.0;
    };

    explicit DodgeBackground(std::string name = std::string(NODE_NAME));

    void set_survival_time_ms(int64_t value_ms);
    void reset_time();

    static int zone_index_at(double time_ms);
    static DodgeZoneLook look_at(double shown_ms);

    int zone_index() const { return zone_index_; }
    double target_time_ms() const { return target_ms_; }
    double shown_time_ms() const { return shown_ms_; }
    const std::vector<Decoration>& contacts() const { return contacts_; }
    const std::vector<Decoration>& stars() const { return stars_; }
    const DodgeSky* sky() const { return sky_; }

    // (zone name)
    engine::Signal<const std::string&> zone_changed;

    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    double clock_ms() const;
    void draw_grid(engine::Canvas& canvas, const DodgeZoneLook& look) const;
    void draw_radar(engine::Canvas& canvas, const DodgeZoneLook& look, double clock) const;
    void draw_stars(engine::Canvas& canvas, const DodgeZoneLook& look, double clock) const;
    void draw_jamming(engine::Canvas& canvas, const DodgeZoneLook& look, double clock) const;
    void draw_rift(engine::Canvas& canvas, const DodgeZoneLook& look, double clock) const;
    void draw_scanlines(engine::Canvas& canvas, const DodgeZoneLook& look, double clock) const;

    DodgeSky* sky_ = nullptr;                   // child, below the animated layers
    std::array<DodgeVignette*, 4> vignette_{};  // children, over the scanlines
    DodgeEdgeMarks* edge_marks_ = nullptr;      // child, over the vignette
    double target_ms_ = 0.0;
    double shown_ms_ = 0.0;
    int zone_index_ = 0;
    std::vector<Decoration> contacts_;
    std::vector<Decoration> stars_;
};

}  // namespace zenvar
