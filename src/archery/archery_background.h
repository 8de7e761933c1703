#pragma once

#include <string>

#include "engine/ui/control.h"

namespace zenvar {

// The archery backdrop: a dark veil over the whole screen, lighter during a match than on the
// event home, with soft darkened borders. Fills its parent and ignores the pointer.
class ArcheryBackground : public engine::Control {
  public:
    static constexpr float GAMEPLAY_VEIL_OPACITY = 0.20f;
    static constexpr float IDLE_VEIL_OPACITY = 0.43f;
    static constexpr int BORDER_RING_COUNT = 5;
    static constexpr double BORDER_RING_WIDTH_PX = 14.0;
    static constexpr double BORDER_RING_STEP_PX = 12.0;
    static constexpr float BORDER_RING_OPACITY = 0.045f;

    explicit ArcheryBackground(std::string name = "ArcheryBackground");

    // The gameplay look (a match is on).
    void begin_run();
    // The idle look (the event home); also the look it is made with.
    void reset_archery();
    bool is_gameplay_look() const { return gameplay_look_; }

    void draw(engine::Canvas& canvas) override;

  private:
    bool gameplay_look_ = false;
};

}  // namespace zenvar
