/*
 * Holds a shared texture and draws it over the control's whole rectangle, the stretch mode
 * choosing the fit at draw time. The mode plays no part in the minimum size, so changing it just
 * redraws.
 */
#include "engine/ui/texture_rect.h"

#include "engine/render/canvas.h"

namespace engine {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void TextureRect::set_texture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    queue_redraw();
    update_minimum_size();
}

void TextureRect::set_stretch_mode(StretchMode mode) {
    mode_ = mode;
    queue_redraw();
}

void TextureRect::set_minimum_from_texture(bool use) {
    minimum_from_texture_ = use;
    update_minimum_size();
}

Vector2 TextureRect::content_minimum_size() const {
    // Without a texture the minimum is zero even when the texture's size was asked for.
    if (!minimum_from_texture_ || !texture_) {
        return {};
    }
    return {static_cast<double>(texture_->width()), static_cast<double>(texture_->height())};
}

void TextureRect::draw(Canvas& canvas) {
    if (!texture_) {
        return;
    }
    // Scale has no branch below and keeps this initial Stretch.
    TextureFit fit = TextureFit::Stretch;
    if (mode_ == StretchMode::KeepAspectCentered) {
        fit = TextureFit::Contain;
    } else if (mode_ == StretchMode::KeepAspectCovered) {
        fit = TextureFit::Cover;
    }
    canvas.draw_texture_rect(texture_, {{0.0, 0.0}, size()}, Color::WHITE, fit);
}

}  // namespace engine
