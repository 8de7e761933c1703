#pragma once

#include <string>

#include "engine/render/node2d.h"

namespace zenvar {

class SkiJumper;

// What a ski jumper wears and leaves behind, drawn over its view sprite in the figure's own
// turned frame, bottom to top: the skis, goggles and rank crown of the view, the trail, and the
// quality sparks. The last child of the figure, so it lies above the sprites.
class SkiJumperOverlay : public engine::Node2D {
  public:
    explicit SkiJumperOverlay(const SkiJumper& jumper, std::string name = "GearOverlay");

    void draw(engine::Canvas& canvas) override;

  private:
    void draw_gear(engine::Canvas& canvas) const;
    void draw_top_goggles(engine::Canvas& canvas) const;
    void draw_side_goggles(engine::Canvas& canvas) const;
    void draw_crown(engine::Canvas& canvas) const;
    void draw_trail(engine::Canvas& canvas) const;
    void draw_sparks(engine::Canvas& canvas) const;
    bool fancy_goggles() const;

    const SkiJumper& jumper_;
};

}  // namespace zenvar
