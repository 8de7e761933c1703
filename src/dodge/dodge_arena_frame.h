#pragma once

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/node2d.h"

namespace zenvar {

// The dodge field's frame: its tinted panel, border, corner brackets and lane guides, below the
// arena's effects and missiles. It is drawn again only when the viewport changes, so the frame
// copies its kept picture instead of blending the large panel every frame.
class DodgeArenaFrame : public engine::Node2D {
  public:
    DodgeArenaFrame();

    void set_viewport_size(const engine::Vector2& size);
    const engine::Vector2& viewport_size() const { return viewport_size_; }

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Vector2 viewport_size_;
};

}  // namespace zenvar
