#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The names a control's theme overrides are set and read by, one enum per kind of value.
enum class ThemeColor : uint8_t {
    FONT_COLOR,
    FONT_HOVER_COLOR,
    FONT_PRESSED_COLOR,
    FONT_FOCUS_COLOR,
    FONT_DISABLED_COLOR,
    FONT_PLACEHOLDER_COLOR,
    FONT_OUTLINE_COLOR,
    FONT_SHADOW_COLOR,
    SELECTION_COLOR,
    CARET_COLOR,
    SCROLLBAR_COLOR,
    SCROLLBAR_TRACK_COLOR,
    CHECK_COLOR,
    CHECK_BOX_COLOR,
};

enum class ThemeConstant : uint8_t {
    SEPARATION,
    H_SEPARATION,
    V_SEPARATION,
    OUTLINE_SIZE,
    SHADOW_OFFSET_X,
    SHADOW_OFFSET_Y,
    LINE_SPACING,
    SCROLLBAR_WIDTH,
    CHECK_SIZE,
    CHECK_SEPARATION,
    MARGIN_LEFT,
    MARGIN_TOP,
    MARGIN_RIGHT,
    MARGIN_BOTTOM,
};

enum class ThemeFontSize : uint8_t {
    FONT_SIZE,
};

enum class ThemeStyle : uint8_t {
    NORMAL,
    HOVER,
    PRESSED,
    DISABLED,
    FOCUS,
    PANEL,
    READ_ONLY,
};

// The lower-case name of a key, for messages ("font_color", "separation", ...).
std::string_view theme_key_name(ThemeColor key);
std::string_view theme_key_name(ThemeConstant key);
std::string_view theme_key_name(ThemeFontSize key);
std::string_view theme_key_name(ThemeStyle key);

// The keys a kind of control draws or lays out with: an override of any other key would
// change nothing, so setting one is reported.
class ThemeKeys {
  public:
    template <typename... Keys>
    constexpr ThemeKeys with(Keys... keys) const {
        ThemeKeys out = *this;
        (out.add(keys), ...);
        return out;
    }

    constexpr bool has(ThemeColor key) const { return (colors_ & mask(key)) != 0; }
    constexpr bool has(ThemeConstant key) const { return (constants_ & mask(key)) != 0; }
    constexpr bool has(ThemeFontSize key) const { return (font_sizes_ & mask(key)) != 0; }
    constexpr bool has(ThemeStyle key) const { return (styles_ & mask(key)) != 0; }

  private:
    template <typename Key>
    static constexpr uint32_t mask(Key key) {
        return uint32_t{1} << static_cast<uint32_t>(key);
    }
    constexpr void add(ThemeColor key) { colors_ |= mask(key); }
    constexpr void add(ThemeConstant key) { constants_ |= mask(key); }
    constexpr void add(ThemeFontSize key) { font_sizes_ |= mask(key); }
    constexpr void add(ThemeStyle key) { styles_ |= mask(key); }

    uint32_t colors_ = 0;
    uint32_t constants_ = 0;
    uint32_t font_sizes_ = 0;
    uint32_t styles_ = 0;
};

}  // namespace engine
