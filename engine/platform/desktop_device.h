#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Cursor;

#include "engine/platform/device.h"

namespace engine {

// The desktop's device: the SDL clipboard and URL opener, no vibration, a safe area with no
// insets. Without SDL's video system (a headless run) the clipboard is kept in memory for the
// run, as no system clipboard can be reached then, and a link to open is only logged and kept
// (headless_opened_urls). Screen size, insets and scale can be overridden,
// so layouts can be tried against a phone's notch on a desktop.
class DesktopDevice : public Device {
  public:
    // `quit_handler` ends the program (the shell passes the scene tree's quit); without one,
    // quit() posts an SDL quit event.
    explicit DesktopDevice(std::function<void(int)> quit_handler = {});
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    bool set_clipboard_text(std::string_view text) override;
    std::string clipboard_text() const override;
    void quit(int code) override;
    void vibrate(int duration_ms) override;
    // SDL's system cursors, once its video system runs.
    void set_pointer_cursor(CursorShape shape) override;

    // The desktop display's size (SDL, when its video system runs), unless overridden.
    Vector2 screen_size() const override;
    SafeAreaInsets safe_area_insets() const override { return insets_; }
    double display_scale() const override { return scale_; }

    void set_screen_size_override(std::optional<Vector2> size) { screen_size_override_ = size; }
    void set_safe_area_insets(SafeAreaInsets insets) { insets_ = insets; }
    void set_display_scale(double scale) { scale_ = scale; }
    // The links a headless run was asked to open, in order.
    const std::vector<std::string>& headless_opened_urls() const { return headless_opened_urls_; }

  protected:
    bool open_checked_url(const std::string& url) override;

  private:
    std::function<void(int)> quit_handler_;
    std::optional<Vector2> screen_size_override_;
    SafeAreaInsets insets_;
    double scale_ = 1.0;
    std::string headless_clipboard_;
    std::vector<std::string> headless_opened_urls_;
    SDL_Cursor* arrow_cursor_ = nullptr;
    SDL_Cursor* hand_cursor_ = nullptr;
};

}  // namespace engine
