/*
 * Turns show and hide calls into SDL text input calls, using a flag to pair each start with one
 * stop.
 */
#include "engine/ui/sdl_soft_keyboard.h"

#include <SDL.h>

namespace engine {

void SdlSoftKeyboard::show(const Rect2& caret_rect) {
    SDL_Rect r{static_cast<int>(caret_rect.position.x), static_cast<int>(caret_rect.position.y),
               static_cast<int>(caret_rect.size.x), static_cast<int>(caret_rect.size.y)};
    SDL_SetTextInputRect(&r);
    // Repeated calls still update the rectangle without starting input again.
    if (!shown_) {
        SDL_StartTextInput();
        shown_ = true;
    }
}

void SdlSoftKeyboard::hide() {
    if (shown_) {
        SDL_StopTextInput();
        shown_ = false;
    }
}

}  // namespace engine
