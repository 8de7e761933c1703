// The main controller's frame loop (the active event's step) and the viewport size.
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/render/camera2d.h"
#include "src/gameplay/event_session.h"
#include "src/gameplay/main.h"

namespace zenvar {

// Exactly one event step runs a frame, the active event's, and only while its run plays. The
// official time limit is asked first.
void Main::process(double delta) {
    EventSession* session = started_ ? active_session() : nullptr;
    if (session == nullptr || !session->is_playing()) {
        return;
    }
    if (session->has_reached_official_time_limit()) {
        finish_run();
        // An event whose run stops at the limit without a result (the ski jump) is back at
        // READY: its home opens, with nothing shown or submitted.
        if (session->state() == RunState::READY) {
            show_home();
        }
        return;
    }
    session->step(delta);
}

engine::Vector2 Main::usable_viewport_size(engine::Vector2 measured) {
    // A device that reports no usable size gets the default logical view.
    if (measured.x <= 0.0 || measured.y <= 0.0) {
        return {engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    }
    return measured;
}

void Main::on_viewport_size_changed() {
    const engine::Viewport* view = service<engine::Viewport>();
    viewport_size_ = usable_viewport_size(view != nullptr ? view->size() : engine::Vector2{});
    for (EventSession* session : sessions_) {
        session->set_viewport_size(viewport_size_);
    }
    size_backdrops();
}

void Main::centre_camera() {
    camera_->set_position({viewport_size_.x / 2.0, viewport_size_.y / 2.0});
}

}  // namespace zenvar
