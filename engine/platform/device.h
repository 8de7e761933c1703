#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/input/cursor_shape.h"
#include "engine/input/input_event.h"
#include "engine/io/file_io.h"

namespace engine {

// Insets of the display's safe area from each screen edge, in screen pixels.
struct SafeAreaInsets {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The handset around the game: clipboard, opening links, quitting, vibration, the display's
// size and safe area, and the application's lifecycle. The desktop build has one
// implementation, tests a scriptable double.
class Device {
  public:
    virtual ~Device() = default;

    virtual bool set_clipboard_text(std::string_view text) = 0;
    virtual std::string clipboard_text() const = 0;

    // Opens an https link in the system's browser. Any other scheme, or a malformed link, is
    // refused before the platform sees it; nothing ever goes through a shell.
    WriteResult open_url(std::string_view url);
    // Why a link may not be opened ("url_scheme_not_allowed", "url_invalid"); empty when fine.
    static std::string check_url_to_open(std::string_view url);

    // Asks the application to end with this exit code.
    virtual void quit(int code) = 0;
    // Vibrates for about this long where the handset can; callers check the player's haptics
    // preference first.
    virtual void vibrate(int duration_ms) = 0;

    // The mouse cursor's shape; a handset without a pointer ignores it.
    virtual void set_pointer_cursor(CursorShape shape) { (void)shape; }

    virtual Vector2 screen_size() const = 0;
    virtual SafeAreaInsets safe_area_insets() const = 0;
    // Physical pixels per logical pixel of the display (1 on an ordinary desktop screen).
    virtual double display_scale() const = 0;
    // The safe area as a rectangle in screen pixels; empty when the screen size is unknown.
    Rect2 safe_area() const;

    // The input layer reports lifecycle changes here; each signal fires only on a real change.
    void notify_background();
    void notify_foreground();
    void notify_focus(bool focused);
    // The same, from the input layer's lifecycle events: connect it to InputRouter::lifecycle.
    void apply_lifecycle(InputEvent::LifecycleKind kind);
    bool is_in_background() const { return in_background_; }
    bool has_focus() const { return focused_; }

    Signal<> went_to_background;
    Signal<> came_to_foreground;
    Signal<bool> focus_changed;

  protected:
    // Called with a link that passed check_url_to_open().
    virtual bool open_checked_url(const std::string& url) = 0;

  private:
    bool in_background_ = false;
    bool focused_ = true;
};

}  // namespace engine
