#pragma once

#include <string>

#include "engine/render/node2d.h"

namespace zenvar {

// The archery target: ten rings in pairs of colour around the node's position, with a dark
// outline each and a black centre dot. Below the arena's own (animated) drawing; it draws
// only when it is made, so every frame of a match copies its kept picture.
class ArcheryTarget : public engine::Node2D {
  public:
    static constexpr int RING_COUNT = 10;
    static constexpr double RING_STEP_PX = 22.0;

    explicit ArcheryTarget(std::string name = "ArcheryTarget");

    void draw(engine::Canvas& canvas) override;
};

}  // namespace zenvar
