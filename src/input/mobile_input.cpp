/*
 * Turns key, touch and mouse input into a steering axis. unhandled_input() keeps the side of each
 * held pointer in touch_sides_, and get_horizontal_axis() reads that map when the keys give 0.
 * Events that arrive while disabled are dropped, releases too, so a pointer left in the map at a
 * switch would steer again after enabling until it is cleared.
 */
#include "src/input/mobile_input.h"

#include <algorithm>

#include "engine/core/logical_view.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/input/input_router.h"
#include "engine/input/viewport.h"

namespace zenvar {

MobileInput::MobileInput(std::string name) : Node(std::move(name)) {}

const engine::InputMap* MobileInput::action_source() const {
    if (input_map_ != nullptr) {
        return input_map_;
    }
    if (tree() == nullptr) {
        return nullptr;
    }
    const auto* router = tree()->service<engine::InputRouter>();
    return router != nullptr ? &router->input_map() : nullptr;
}

double MobileInput::half_viewport_width() const {
    if (tree() != nullptr) {
        if (const auto* viewport = tree()->service<engine::Viewport>()) {
            return viewport->size().x / 2.0;
        }
    }
    return engine::LOGICAL_WIDTH_PX / 2.0;
}

double MobileInput::get_horizontal_axis() const {
    if (!enabled_) {
        return 0.0;
    }
    if (const engine::InputMap* map = action_source()) {
        const double keys =
            map->get_action_strength(ACTION_RIGHT) - map->get_action_strength(ACTION_LEFT);
        // Equal opposite keys also give 0 and leave the decision to the pointers.
        if (keys != 0.0) {
            return std::clamp(keys, -1.0, 1.0);
        }
    }
    int sum = 0;
    for (const auto& [index, side] : touch_sides_) {
        sum += side;
    }
    // Two fingers on the left add up to -2, which becomes -1.
    return std::clamp(static_cast<double>(sum), -1.0, 1.0);
}

void MobileInput::unhandled_input(engine::InputEvent& event) {
    if (!enabled_) {
        return;
    }
    const auto side_of = [this](const engine::InputEvent& e) {
        return e.position.x < half_viewport_width() ? -1 : 1;
    };
    if (event.is_mouse_button() && event.button == engine::InputEvent::MouseButtonIndex::Left) {
        if (event.pressed) {
            touch_sides_[MOUSE_POINTER] = side_of(event);
        } else {
            touch_sides_.erase(MOUSE_POINTER);
        }
        event.set_handled();
        return;
    }
    if (event.type == engine::InputEvent::Type::MouseMotion) {
        // Motion without a held button changes nothing and stays unhandled.
        if (const auto held = touch_sides_.find(MOUSE_POINTER); held != touch_sides_.end()) {
            held->second = side_of(event);
            event.set_handled();
        }
        return;
    }
    if (!event.is_touch() && !event.is_drag()) {
        return;
    }
    if (event.is_touch() && !event.pressed) {
        touch_sides_.erase(event.index);
    } else {
        // A drag also adds a finger that is not in the map, so one still down after clear() steers
        // again once it moves.
        touch_sides_[event.index] = event.position.x < half_viewport_width() ? -1 : 1;
    }
    event.set_handled();
}

}  // namespace zenvar
