/*
 * Carries out the device calls through SDL. Cursor, clipboard, screen size and links ask SDL on
 * each call whether its video system is running, so their behaviour follows the current state and
 * not the one at construction. Text set in the in-memory clipboard is not passed on to the
 * system's once video starts.
 */
#include "engine/platform/desktop_device.h"

#include <SDL.h>

#include <utility>

#include "engine/core/log.h"

namespace engine {

DesktopDevice::DesktopDevice(std::function<void(int)> quit_handler)
    : quit_handler_(std::move(quit_handler)) {}

DesktopDevice::~DesktopDevice() {
    if (arrow_cursor_ != nullptr) {
        SDL_FreeCursor(arrow_cursor_);
    }
    if (hand_cursor_ != nullptr) {
        SDL_FreeCursor(hand_cursor_);
    }
}

void DesktopDevice::set_pointer_cursor(CursorShape shape) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    const bool hand = shape == CursorShape::PointingHand;
    // A reference to the member, so a cursor created below is kept for later calls and freed by
    // the destructor.
    SDL_Cursor*& cursor = hand ? hand_cursor_ : arrow_cursor_;
    if (cursor == nullptr) {
        cursor = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    }
    if (cursor != nullptr) {
        SDL_SetCursor(cursor);
    }
}

bool DesktopDevice::set_clipboard_text(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        headless_clipboard_ = text;
        return true;
    }
    // SDL needs a terminating zero, which a string_view does not promise, hence the copy.
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::string DesktopDevice::clipboard_text() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return headless_clipboard_;
    }
    char* text = SDL_GetClipboardText();
    std::string result = text != nullptr ? text : "";
    // The text was allocated by SDL, so it is released with SDL_free once copied; null is
    // accepted.
    SDL_free(text);
    return result;
}

void DesktopDevice::quit(int code) {
    if (quit_handler_) {
        quit_handler_(code);
        return;
    }
    // The event carries no exit code, so `code` reaches only a handler.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void DesktopDevice::vibrate(int /*duration_ms*/) {
    // Desktops have nothing to vibrate.
}

Vector2 DesktopDevice::screen_size() const {
    if (screen_size_override_) {
        return *screen_size_override_;
    }
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        return Vector2{static_cast<double>(mode.w), static_cast<double>(mode.h)};
    }
    // A zero size means unknown; Device::safe_area answers it with an empty rectangle.
    return Vector2{};
}

bool DesktopDevice::open_checked_url(const std::string& url) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // A headless run has no browser to show: the request is logged and kept, never handed
        // to a program of the system.
        headless_opened_urls_.push_back(url);
        log_info("open url (headless, not opened): " + url);
        return true;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
