#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

// One progress zone of the sprint backdrop.
struct SprintZone {
    double start_m = 0.0;
    std::string_view name;
    engine::Color base;
};

// The sprint's backdrop: a stadium at night (stand, crowd lights, masts) over a track that
// runs into the distance, its centre dashes scrolling with the runner's progress. Its colour
// follows four zones of the course; entering one is announced through zone_changed, so a run
// announces each of the last three once. The still stadium (sky, stand, track) is a child
// drawn again only on a new zone; the crowd lights, dashes and rays move with the progress. Ignores
// the pointer.
class SprintCrowd;
class SprintStadium;

class SprintBackground : public engine::Control {
  public:
    static constexpr std::string_view NODE_NAME = "SprintBackground";
    static constexpr std::array<SprintZone, 4> ZONES = {{
        {0.0, "START ARENA", rgb_hex(0x07172a)},
        {120.0, "VELOCITY STRAIGHT", rgb_hex(0x092b38)},
        {240.0, "NEON CHICANE", rgb_hex(0x18133a)},
        {320.0, "FINAL RUSH", rgb_hex(0x30132b)},
    }};

    explicit SprintBackground(std::string name = std::string(NODE_NAME));

    void set_progress(double progress_m);
    // Back to the start, silently.
    void reset_progress();

    // The last zone whose start is at most the progress (negative counts as 0).
    static int zone_index_at(double progress_m);

    double progress_m() const { return progress_m_; }
    int zone_index() const { return zone_index_; }

    // (zone name)
    engine::Signal<const std::string&> zone_changed;

    void draw(engine::Canvas& canvas) override;

    SprintStadium* stadium() const { return stadium_; }
    SprintCrowd* crowd() const { return crowd_; }

  private:
    void show_progress();

    SprintStadium* stadium_ = nullptr;
    SprintCrowd* crowd_ = nullptr;

    double progress_m_ = 0.0;
    int zone_index_ = 0;
};

}  // namespace zenvar
