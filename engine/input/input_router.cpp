#include "engine/input/input_router.h"

#include <string>
#include <utility>

#include "engine/core/scene_tree.h"

namespace engine {

InputRouter::InputRouter()
    : Node(std::string(SERVICE_NAME)), input_map_(InputMap::with_default_actions()) {
    // Dispatch must go on while the game is paused: the pause screen needs its taps.
    set_pause_mode(PauseMode::Always);
}

void InputRouter::enter_tree() {
    frame_connection_ = tree()->frame_started.connect(this, [this] { flush(); });
}

void InputRouter::exit_tree() {
    frame_connection_.disconnect();
}

void InputRouter::push_event(InputEvent event) {
    queue_.push_back(std::move(event));
}

void InputRouter::flush() {
    input_map_.begin_frame();
    std::vector<InputEvent> batch;
    batch.swap(queue_);
    for (InputEvent& event : batch) {
        dispatch(event);
    }
}

bool InputRouter::run_stage(GuiInputStage* stage, InputEvent& event) {
    if (stage == nullptr) {
        return false;
    }
    const bool consumed = stage->handle(event);
    return consumed || event.is_handled();
}

bool InputRouter::dispatch(InputEvent& event) {
    if (event.type == InputEvent::Type::Key) {
        input_map_.process_event(event);
    } else if (event.type == InputEvent::Type::Lifecycle &&
               (event.lifecycle == InputEvent::LifecycleKind::FocusOut ||
                event.lifecycle == InputEvent::LifecycleKind::Background)) {
        // The releases of keys held now will never arrive.
        input_map_.release_all();
    }

    observed.emit(event);
    if (event.is_handled()) {
        return true;
    }
    if (is_inside_tree() && walk(tree()->root(), Walk::Input, event)) {
        return true;
    }
    if (event.type == InputEvent::Type::Lifecycle) {
        lifecycle.emit(event.lifecycle);
        return false;
    }
    if (run_stage(windows_stage_, event) || run_stage(controls_stage_, event)) {
        event.set_handled();
        return true;
    }
    if (is_inside_tree() && walk(tree()->root(), Walk::Unhandled, event)) {
        return true;
    }
    unhandled.emit(event);
    return event.is_handled();
}

// Reverse tree order: the last child first, children before their parent. Children removed
// by a hook during the walk are skipped by re-reading the count.
bool InputRouter::walk(Node* node, Walk kind, InputEvent& event) {
    for (size_t i = node->child_count(); i-- > 0;) {
        if (i >= node->child_count()) {
            continue;
        }
        if (walk(node->child(i), kind, event)) {
            return true;
        }
    }
    if (node == this || node->is_queued_for_deletion() || !node->can_process()) {
        return false;
    }
    if (kind == Walk::Input) {
        node->input(event);
    } else {
        node->unhandled_input(event);
    }
    return event.is_handled();
}

}  // namespace engine
