#pragma once

namespace engine {

class InputEvent;

// A stage of input dispatch provided by the interface layer: the open windows, or the
// controls under the pointer. handle() returns true when the stage consumed the event;
// the router then stops (as it does when the stage marked the event handled). A modal
// window consumes every pointer event, so nothing beneath it sees them.
class GuiInputStage {
  public:
    virtual ~GuiInputStage() = default;
    virtual bool handle(InputEvent& event) = 0;
};

}  // namespace engine
