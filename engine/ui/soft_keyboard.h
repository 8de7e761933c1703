#pragma once

#include "engine/core/math.h"

namespace engine {

// The on-screen keyboard and the platform's text input (typed text and IME composition).
// Shown while a text field has focus and hidden afterwards. The SDL implementation starts and
// stops SDL text input; tests put a recording double in its place.
class SoftKeyboard {
  public:
    virtual ~SoftKeyboard() = default;
    // `caret_rect` is where the field's caret is, in viewport pixels, so the IME can place
    // its candidate window next to it.
    virtual void show(const Rect2& caret_rect) = 0;
    virtual void hide() = 0;
    virtual bool is_shown() const = 0;
};

}  // namespace engine
