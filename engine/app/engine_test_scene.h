#pragma once

#include <string>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/render/node2d.h"

namespace engine {

// The scene the program shows until the game installs its own: a few shapes, a line of
// text, a ball that moves with the physics step and a ring where the last touch or click
// landed. Enough to see that drawing, text, the fixed step and input reach the screen.
class EngineTestScene : public Node2D {
  public:
    explicit EngineTestScene(std::string name = "EngineTestScene");

    void ready() override;
    void physics_process(double delta) override;
    void unhandled_input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

    int physics_steps() const { return physics_steps_; }
    const Vector2& last_touch() const { return last_touch_; }
    int touches() const { return touches_; }

  private:
    Vector2 view_size_{LOGICAL_WIDTH_PX, DEFAULT_LOGICAL_HEIGHT_PX};
    int physics_steps_ = 0;
    Vector2 last_touch_{-1.0, -1.0};
    int touches_ = 0;
};

}  // namespace engine
