#pragma once

#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/input/gui_input_stage.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"

namespace engine {

// Routes every input event through the stages, in order, until one consumes it:
//   1. observers: the `observed` signal, then Node::input over the whole tree. They see every
//      event (a drag-scroll area marks a touch release cancelled here); marking the event
//      handled stops it.
//   2. the windows stage (open popups and dialogs; a modal one swallows what lies beneath),
//   3. the controls stage (controls under the pointer, by their mouse filter),
//   4. unhandled: Node::unhandled_input over the tree, then the `unhandled` signal; gameplay
//      takes what nothing above consumed.
// Tree walks go in reverse tree order (the last-drawn node first, children before their
// parent) and skip nodes that cannot process now (paused). Key events update the action map
// whatever stage consumes them. Lifecycle events reach the observers and the `lifecycle`
// signal only, never controls or gameplay input.
// A service under the root named SERVICE_NAME; queued events are dispatched at the start of
// each frame, before the physics step.
class InputRouter : public Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "InputRouter";

    InputRouter();

    // Both stages are owned by the interface layer; pass null to remove one.
    void set_windows_stage(GuiInputStage* stage) { windows_stage_ = stage; }
    void set_controls_stage(GuiInputStage* stage) { controls_stage_ = stage; }
    GuiInputStage* windows_stage() const { return windows_stage_; }
    GuiInputStage* controls_stage() const { return controls_stage_; }

    // Queues an event for the next frame start (events pushed while dispatching wait a frame).
    void push_event(InputEvent event);
    size_t queued_event_count() const { return queue_.size(); }
    // Runs every stage on event now. Returns whether some stage consumed it.
    bool dispatch(InputEvent& event);
    // Starts a new action-map frame and dispatches the queued events; the tree's frame_started
    // calls this once the router is in a tree.
    void flush();

    InputMap& input_map() { return input_map_; }
    const InputMap& input_map() const { return input_map_; }
    bool is_action_pressed(std::string_view action) const {
        return input_map_.is_action_pressed(action);
    }
    bool is_action_just_pressed(std::string_view action) const {
        return input_map_.is_action_just_pressed(action);
    }
    double get_action_strength(std::string_view action) const {
        return input_map_.get_action_strength(action);
    }
    double get_axis(std::string_view negative_action, std::string_view positive_action) const {
        return input_map_.get_axis(negative_action, positive_action);
    }

    Signal<InputEvent&> observed;
    Signal<InputEvent&> unhandled;
    Signal<InputEvent::LifecycleKind> lifecycle;

    void enter_tree() override;
    void exit_tree() override;

  private:
    enum class Walk { Input, Unhandled };
    bool walk(Node* node, Walk kind, InputEvent& event);
    static bool run_stage(GuiInputStage* stage, InputEvent& event);

    InputMap input_map_;
    GuiInputStage* windows_stage_ = nullptr;
    GuiInputStage* controls_stage_ = nullptr;
    std::vector<InputEvent> queue_;
    Connection frame_connection_;
};

}  // namespace engine
