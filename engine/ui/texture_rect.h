#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace engine {

// Shows a texture in its rectangle: stretched, whole with its aspect kept and centred, or
// covering the rectangle with its aspect kept (cropped around the centre). Needs no room of its
// own unless told to take the texture's size. Ignores the pointer by default.
class TextureRect : public Control {
  public:
    enum class StretchMode { Scale, KeepAspectCentered, KeepAspectCovered };

    explicit TextureRect(std::string name = "");

    void set_texture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void set_stretch_mode(StretchMode mode);
    StretchMode stretch_mode() const { return mode_; }
    // The texture's own size becomes the minimum size.
    void set_minimum_from_texture(bool use);

    void draw(Canvas& canvas) override;

  protected:
    Vector2 content_minimum_size() const override;

  private:
    std::shared_ptr<Texture> texture_;
    StretchMode mode_ = StretchMode::KeepAspectCentered;
    bool minimum_from_texture_ = false;
};

}  // namespace engine
