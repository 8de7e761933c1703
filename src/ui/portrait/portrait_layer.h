#pragma once

#include "engine/render/node2d.h"

namespace zenvar {

class CharacterPortrait;

// The parts of a portrait's drawing, bottom to top: frame, badge and trail; the aura; the
// figure and its style item; the quality sparks and headwear. The aura and the sparks move
// with the clock, the others hold still.
enum class PortraitPart { Base, Aura, Body, Finish };

// One part of a CharacterPortrait, drawn by the portrait in its own coordinates. Each part is
// a canvas item of its own so that a portrait whose sparks move draws only those again each
// frame, while the renderer keeps pictures of the parts that hold still.
class PortraitLayer : public engine::Node2D {
  public:
    PortraitLayer(const CharacterPortrait& portrait, PortraitPart part);

    PortraitPart part() const { return part_; }
    // The aura and the sparks move while the look has quality tiers.
    bool moves_with_clock() const {
        return part_ == PortraitPart::Aura || part_ == PortraitPart::Finish;
    }

    void draw(engine::Canvas& canvas) override;

  private:
    const CharacterPortrait& portrait_;
    PortraitPart part_;
};

}  // namespace zenvar
