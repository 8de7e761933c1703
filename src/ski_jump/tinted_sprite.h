#pragma once

#include <memory>
#include <string>

#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "engine/render/texture.h"

namespace zenvar {

// A packaged image drawn centred on the node, multiplied by a tint colour at every draw (the
// suit colour of a figure). The image is taken from the tree's texture library the first time
// the sprite is drawn, at ART_PIXEL_DENSITY image pixels a logical pixel; a missing image
// draws nothing and is logged once per path.
class TintedSprite : public engine::Node2D {
  public:
    // Image pixels per logical pixel: the art is drawn at twice the size it is shown at.
    static constexpr double ART_PIXEL_DENSITY = 2.0;

    TintedSprite(std::string name, std::string texture_path);

    const std::string& texture_path() const { return texture_path_; }
    void set_suit_tint(const engine::Color& tint);
    const engine::Color& suit_tint() const { return suit_tint_; }
    // Null until drawn in a tree with the image in its library.
    const std::shared_ptr<engine::Texture>& texture() const { return texture_; }

    void draw(engine::Canvas& canvas) override;

  private:
    void load_texture();

    std::string texture_path_;
    engine::Color suit_tint_ = engine::Color::WHITE;
    std::shared_ptr<engine::Texture> texture_;
    bool looked_up_ = false;
};

}  // namespace zenvar
