/*
 * Lays out the cover with its logo fully transparent, then start() queues the steps in playing
 * order, 0.3 + 1.02 + 0.32 = 1.64 seconds in all, ending with the node's own release.
 */
#include "src/ui/screens/studio_splash.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/texture.h"
#include "engine/ui/layout.h"
#include "engine/ui/texture_rect.h"

namespace zenvar {

StudioSplash::StudioSplash(std::shared_ptr<engine::Texture> logo)
    : engine::ColorRect(engine::Color::WHITE, "StudioSplash") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Stop);
    set_z_index(Z_INDEX);
    logo_ = make_child<engine::TextureRect>("Logo");
    logo_->set_texture(std::move(logo));
    logo_->set_stretch_mode(engine::TextureRect::StretchMode::KeepAspectCentered);
    logo_->set_custom_minimum_size(LOGO_MIN_SIZE_PX);
    logo_->set_anchors_and_offsets_preset(engine::LayoutPreset::Center);
    // Growing both ways keeps the logo centred when its size exceeds the anchor point.
    logo_->set_grow_direction(engine::GrowDirection::Both, engine::GrowDirection::Both);
    logo_->set_modulate(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void StudioSplash::start() {
    // Outside a tree there is nothing to create the tween, and a second call would start a
    // competing fade.
    if (tree() == nullptr || tween_) {
        return;
    }
    // Builds a setter for the given item, so the logo and then the whole cover fade through the
    // same code.
    auto set_alpha = [](engine::CanvasItem* item) {
        return [item](double alpha) {
            item->set_modulate(engine::Color(1.0f, 1.0f, 1.0f, static_cast<float>(alpha)));
        };
    };
    tween_ = tree()->create_tween(this);
    tween_->set_pause_mode(PauseMode::Always);
    tween_->tween_property(set_alpha(logo_), 0.0, 1.0, LOGO_FADE_IN_S)
        .set_trans(engine::Trans::Quad)
        .set_ease(engine::Ease::Out);
    tween_->tween_interval(LOGO_HOLD_S);
    tween_->tween_property(set_alpha(this), 1.0, 0.0, COVER_FADE_OUT_S)
        .set_trans(engine::Trans::Quad)
        .set_ease(engine::Ease::In);
    tween_->tween_callback([this] { queue_free(); });
}

}  // namespace zenvar
