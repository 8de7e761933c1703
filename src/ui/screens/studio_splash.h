#pragma once

#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/window.h"

namespace engine {
class Texture;
class TextureRect;
class Tween;
}  // namespace engine

namespace zenvar {

// The maker's splash shown once at launch: a pure white cover over the whole interface that
// takes every touch, with the maker's logo in its centre. One animation drives it (and runs
// while the game is paused): the logo fades in, holds, then the whole cover fades out and
// frees itself.
class StudioSplash : public engine::ColorRect {
  public:
    static constexpr std::string_view LOGO_PATH = "assets/branding/qorlap_logo.png";
    static constexpr engine::Vector2 LOGO_MIN_SIZE_PX{560.0, 180.0};
    static constexpr double LOGO_FADE_IN_S = 0.3;
    static constexpr double LOGO_HOLD_S = 1.02;
    static constexpr double COVER_FADE_OUT_S = 0.32;
    static constexpr double DURATION_S = LOGO_FADE_IN_S + LOGO_HOLD_S + COVER_FADE_OUT_S;
    // Drawing order is by z-index across the whole interface, and some controls lift
    // themselves above their neighbours (notification badges): the cover lies above all of
    // them, below the windows.
    static constexpr int Z_INDEX = engine::Window::WINDOW_Z_BASE - 1;

    // A null logo leaves the cover plain white.
    explicit StudioSplash(std::shared_ptr<engine::Texture> logo);

    // Starts the animation; call once the splash is in the tree.
    void start();

    engine::TextureRect* logo() const { return logo_; }

  private:
    engine::TextureRect* logo_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace zenvar
