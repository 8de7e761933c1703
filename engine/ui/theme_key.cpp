/*
 * Turns theme keys into their lower-case names by using the enum value as an index into a fixed
 * table, one overload and table per enum.
 */
#include "engine/ui/theme_key.h"

#include <array>

namespace engine {
namespace {

// A value past the end of the table gives "?" instead of reading out of bounds.
template <size_t N, typename Key>
std::string_view name_in(const std::array<std::string_view, N>& names, Key key) {
    const auto index = static_cast<size_t>(key);
    return index < N ? names[index] : std::string_view("?");
}

}  // namespace

std::string_view theme_key_name(ThemeColor key) {
    // The order must match the enum: CARET_COLOR has value 9 and finds "caret_color" at index 9. A
    // new enumerator needs its name at the same place and a larger array size; if the size grows
    // without a name, the last entry is an empty string.
    static constexpr std::array<std::string_view, 14> NAMES = {
        "font_color",         "font_hover_color",    "font_pressed_color",
        "font_focus_color",   "font_disabled_color", "font_placeholder_color",
        "font_outline_color", "font_shadow_color",   "selection_color",
        "caret_color",        "scrollbar_color",     "scrollbar_track_color",
        "check_color",        "check_box_color"};
    return name_in(NAMES, key);
}

std::string_view theme_key_name(ThemeConstant key) {
    static constexpr std::array<std::string_view, 14> NAMES = {
        "separation",      "h_separation", "v_separation",    "outline_size", "shadow_offset_x",
        "shadow_offset_y", "line_spacing", "scrollbar_width", "check_size",   "check_separation",
        "margin_left",     "margin_top",   "margin_right",    "margin_bottom"};
    return name_in(NAMES, key);
}

std::string_view theme_key_name(ThemeFontSize key) {
    static constexpr std::array<std::string_view, 1> NAMES = {"font_size"};
    return name_in(NAMES, key);
}

std::string_view theme_key_name(ThemeStyle key) {
    static constexpr std::array<std::string_view, 7> NAMES = {
        "normal", "hover", "pressed", "disabled", "focus", "panel", "read_only"};
    return name_in(NAMES, key);
}

}  // namespace engine
