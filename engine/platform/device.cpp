/*
 * Holds the device logic shared by all platforms: checking links, working out the safe area and
 * announcing lifecycle changes. open_url hands a link to the platform's open_checked_url only
 * after check_url_to_open returns an empty error. The notify methods remember the last state, so a
 * repeated event emits no second signal.
 */
#include "engine/platform/device.h"

#include <algorithm>
#include <utility>

#include "engine/core/strings.h"

namespace engine {

namespace {

constexpr size_t MAX_URL_BYTES = 2048;
constexpr std::string_view HTTPS_PREFIX = "https://";

}  // namespace

std::string Device::check_url_to_open(std::string_view url) {
    if (to_lower_ascii(url.substr(0, HTTPS_PREFIX.size())) != HTTPS_PREFIX) {
        return "url_scheme_not_allowed";
    }
    if (url.size() > MAX_URL_BYTES) {
        return "url_invalid";
    }
    // Control characters, spaces, backslashes and quotes have no place in a link we open.
    const bool clean = std::all_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c > 0x20 && c != 0x7F && c != '\\' && c != '"' && c != '\'' && c != '`';
    });
    if (!clean) {
        return "url_invalid";
    }
    const std::string_view rest = url.substr(HTTPS_PREFIX.size());
    // Takes "host:8443" from "host:8443/a"; without any of the three delimiters it is the whole
    // rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A host is required; "user@host" forms are refused as they disguise the real host.
    if (authority.empty() || authority.find('@') != std::string_view::npos ||
        authority.front() == ':') {
        return "url_invalid";
    }
    return "";
}

WriteResult Device::open_url(std::string_view url) {
    if (std::string error = check_url_to_open(url); !error.empty()) {
        return {false, std::move(error)};
    }
    if (!open_checked_url(std::string(url))) {
        return {false, "open_url_failed"};
    }
    return {true, ""};
}

Rect2 Device::safe_area() const {
    const Vector2 size = screen_size();
    // Without a known screen size the insets have nothing to apply to.
    if (size.x <= 0.0 || size.y <= 0.0) {
        return Rect2{};
    }
    const SafeAreaInsets insets = safe_area_insets();
    Rect2 area;
    area.position = Vector2{insets.left, insets.top};
    // Insets wider than the screen give 0, not a negative size: width 100 with insets 60 and 50
    // would be -10.
    area.size = Vector2{std::max(0.0, size.x - insets.left - insets.right),
                        std::max(0.0, size.y - insets.top - insets.bottom)};
    return area;
}

void Device::notify_background() {
    if (in_background_) {
        return;
    }
    // Set before the signal, so a handler that notifies again returns at the check above instead
    // of emitting in a loop.
    in_background_ = true;
    went_to_background.emit();
}

void Device::notify_foreground() {
    if (!in_background_) {
        return;
    }
    in_background_ = false;
    came_to_foreground.emit();
}

void Device::apply_lifecycle(InputEvent::LifecycleKind kind) {
    switch (kind) {
        case InputEvent::LifecycleKind::Background:
            notify_background();
            break;
        case InputEvent::LifecycleKind::Foreground:
            notify_foreground();
            break;
        case InputEvent::LifecycleKind::FocusIn:
            notify_focus(true);
            break;
        case InputEvent::LifecycleKind::FocusOut:
            notify_focus(false);
            break;
    }
}

// Focus is tracked apart from the background state: losing it does not put the device in the
// background.
void Device::notify_focus(bool focused) {
    if (focused_ == focused) {
        return;
    }
    focused_ = focused;
    focus_changed.emit(focused);
}

}  // namespace engine
