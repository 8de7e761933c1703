#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace zenvar {

// An event card's art: the texture covers the control's rectangle with its proportions kept
// (the rest cropped), its corners rounded with a soft edge of about 1.2 px on either side of
// the outline, and a dark scrim over its left part so the card's texts stay readable. The
// masked image is made per pixel once for each size. Ignores the pointer.
class ModeArtDisplay : public engine::Control {
  public:
    static constexpr double EDGE_BLEND_PX = 1.2;
    static constexpr float SCRIM_MIX = 0.25f;
    static constexpr double SCRIM_FADE_START = 0.08;
    static constexpr double SCRIM_FADE_END = 0.62;
    static constexpr engine::Color SCRIM_RGB{0.01f, 0.025f, 0.08f};

    explicit ModeArtDisplay(std::string name = "ModeArtDisplay");

    void set_texture(std::shared_ptr<engine::Texture> texture);
    const std::shared_ptr<engine::Texture>& texture() const { return texture_; }
    void set_corner_radius(double radius_px);

    // The source texture masked for a size (null without a texture or size).
    static std::shared_ptr<engine::Texture> make_masked(const engine::Texture& source, int width,
                                                        int height, double corner_radius_px);

    // Makes the masked image for the current size now when the art is shown (laid out at
    // start-up, it is ready before the first frame); drawing makes it otherwise.
    void prepare_mask();
    // The masked image last made (null until one is).
    const std::shared_ptr<engine::Texture>& masked() const { return masked_; }

    void draw(engine::Canvas& canvas) override;

  private:
    // The masked image for the current size, made when the size, the corners or the art
    // changed (null without a texture or size).
    const std::shared_ptr<engine::Texture>& current_mask();

    std::shared_ptr<engine::Texture> texture_;
    std::shared_ptr<engine::Texture> masked_;
    double corner_radius_ = 0.0;
};

}  // namespace zenvar
