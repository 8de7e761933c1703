/*
 * Draws one packaged image centred on its node and tinted, fetching the image on the first draw
 * inside a tree.
 */
#include "src/ski_jump/tinted_sprite.h"

#include <utility>

#include "engine/render/canvas.h"
#include "src/ski_jump/packaged_texture.h"

namespace zenvar {

TintedSprite::TintedSprite(std::string name, std::string texture_path)
    : engine::Node2D(std::move(name)), texture_path_(std::move(texture_path)) {}

void TintedSprite::set_suit_tint(const engine::Color& tint) {
    suit_tint_ = tint;
    queue_redraw();
}

void TintedSprite::load_texture() {
    if (looked_up_ || tree() == nullptr) {
        return;
    }
    // Set before the result is known, so a missing image is looked up once and not at every draw.
    // A call without a tree returns earlier and leaves the look-up open.
    looked_up_ = true;
    texture_ = load_packaged_texture(tree(), texture_path_);
}

void TintedSprite::draw(engine::Canvas& canvas) {
    load_texture();
    if (texture_ == nullptr) {
        return;
    }
    // An image of 200 by 300 covers 100 by 150, from (-50, -75) to (50, 75).
    const engine::Vector2 size = engine::Vector2{static_cast<double>(texture_->width()),
                                                 static_cast<double>(texture_->height())} /
                                 ART_PIXEL_DENSITY;
    canvas.draw_texture_rect(texture_, engine::Rect2(size * -0.5, size), suit_tint_);
}

}  // namespace zenvar
