#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace engine {

class Viewport;

// Turns SDL events into engine input events in logical viewport pixels:
// - fingers get small indices (the lowest free one, kept until the finger lifts);
// - mouse events synthesised from touch (and touch synthesised from the mouse) are dropped,
//   so one tap never presses a control twice (set_touch_mouse_hints() turns the synthesis
//   off where the platform honours it);
// - Escape and the Android back key become a Back request instead of a key event;
// - going to the background and back (SDL's app events, or a desktop window minimised and
//   restored) become Lifecycle events, each change reported once;
// - window focus becomes FocusIn / FocusOut.
// Events with no engine meaning (window resizes, quit) give nothing; the app handles them.
class SdlInputTranslator {
  public:
    // The viewport supplies the window-to-logical mapping; without one, window points are
    // logical pixels.
    explicit SdlInputTranslator(const Viewport* viewport = nullptr) : viewport_(viewport) {}
    void set_viewport(const Viewport* viewport) { viewport_ = viewport; }

    std::vector<InputEvent> translate(const SDL_Event& event);

    // Sets the SDL hints this translation relies on; call before SDL_Init.
    static void set_touch_mouse_hints();

    int active_finger_count() const { return static_cast<int>(fingers_.size()); }

  private:
    Vector2 to_logical(Vector2 window_position) const;
    Vector2 finger_to_logical(float x, float y) const;
    Vector2 logical_scale() const;
    void translate_touch(const SDL_TouchFingerEvent& e, uint32_t type,
                         std::vector<InputEvent>& out);
    void translate_key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out);
    void translate_window(const SDL_WindowEvent& e, std::vector<InputEvent>& out);
    void set_background(bool background, std::vector<InputEvent>& out);
    int claim_finger_index(SDL_FingerID finger);

    const Viewport* viewport_ = nullptr;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_FingerID, Vector2> finger_positions_;
    Vector2 mouse_position_;
    bool in_background_ = false;
};

}  // namespace engine
