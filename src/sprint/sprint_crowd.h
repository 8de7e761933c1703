#pragma once

#include <string>
#include <string_view>

#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace zenvar {

// The crowd's lights on the sprint stand, five rows that twinkle as the runner makes
// progress, and the two floodlight masts with their lamps in front of them. Drawn again
// whenever the progress moves (the masts are thin and cheap to draw). Ignores the pointer.
class SprintCrowd : public engine::Control {
  public:
    static constexpr std::string_view NODE_NAME = "Crowd";
    static constexpr int ROWS = 5;
    static constexpr int COLUMNS = 18;

    explicit SprintCrowd(std::string name = std::string(NODE_NAME));

    void set_progress(double progress_m);
    double progress_m() const { return progress_m_; }

    void draw(engine::Canvas& canvas) override;

  private:
    double progress_m_ = 0.0;
};

}  // namespace zenvar
