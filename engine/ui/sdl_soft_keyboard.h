#pragma once

#include "engine/ui/soft_keyboard.h"

namespace engine {

// Starts SDL text input while shown (which raises the on-screen keyboard on phones and
// enables IME composition on desktops) and stops it when hidden.
class SdlSoftKeyboard : public SoftKeyboard {
  public:
    void show(const Rect2& caret_rect) override;
    void hide() override;
    bool is_shown() const override { return shown_; }

  private:
    bool shown_ = false;
};

}  // namespace engine
