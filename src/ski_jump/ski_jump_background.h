#pragma once

#include <string>
#include <string_view>

#include "engine/ui/control.h"

namespace engine {
class TextureRect;
}

namespace zenvar {

class SkiJumpBackdropShade;

// The ski jump's full-screen backdrop in the background layer: one of three packaged hill
// paintings by phase (the in-run from above, the flight from behind, the landing hill from the
// side) with a dim and a vignette over it, drawn again only when the phase changes them, and
// a white glow when the camera changes and, in the air and after the landing, a small distance
// readout. Takes no pointer input.
class SkiJumpBackground : public engine::Control {
  public:
    static constexpr std::string_view INRUN_TEXTURE_PATH = "assets/ski_jump/hill_inrun.png";
    static constexpr std::string_view FLIGHT_TEXTURE_PATH = "assets/ski_jump/hill_flight.png";
    static constexpr std::string_view LANDING_TEXTURE_PATH = "assets/ski_jump/hill_landing.png";
    static constexpr double INRUN_LAYER_SCALE = 1.15;
    static constexpr double INRUN_LAYER_SHIFT_X = -0.075;
    static constexpr double INRUN_LAYER_SHIFT_Y = -0.156;
    static constexpr double GLOW_DECAY_PER_S = 3.8;

    explicit SkiJumpBackground(std::string name = "SkiJumpBackground");

    void begin_run();
    void reset_jump();
    void set_jump_state(std::string_view phase_name, double distance_m,
                        double run_in_progress = 0.0);

    const std::string& phase_name() const { return phase_name_; }
    double distance_m() const { return distance_m_; }
    double run_in_progress() const { return run_in_progress_; }
    bool gameplay() const { return gameplay_; }
    double transition_glow() const { return transition_glow_; }
    // The distance readout as drawn; empty while none is shown.
    std::string distance_text() const;

    engine::TextureRect* inrun_layer() const { return inrun_; }
    engine::TextureRect* flight_layer() const { return flight_; }
    engine::TextureRect* landing_layer() const { return landing_; }
    SkiJumpBackdropShade* shade() const { return shade_; }

    void ready() override;
    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void reset_state(bool gameplay);
    void apply_layers();
    engine::Vector2 drawn_size() const;

    std::string phase_name_{"RUN_IN"};
    double distance_m_ = 0.0;
    double run_in_progress_ = 0.0;
    bool gameplay_ = false;
    double transition_glow_ = 0.0;
    engine::TextureRect* inrun_ = nullptr;
    engine::TextureRect* flight_ = nullptr;
    engine::TextureRect* landing_ = nullptr;
    engine::Control* hill_ = nullptr;
    SkiJumpBackdropShade* shade_ = nullptr;
};

}  // namespace zenvar
