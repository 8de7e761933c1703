#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // The same colour at another opacity (alpha replaced).
    constexpr Color(const Color& rgb, float alpha) : r(rgb.r), g(rgb.g), b(rgb.b), a(alpha) {}

    static Color from_rgba8(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255);

    // HTML notation: "#" optional, then 3 (rgb), 4 (rgba), 6 (rrggbb) or 8 (rrggbbaa) hex
    // digits, alpha last. Anything else is reported as std::nullopt so the caller picks its
    // own fallback.
    static std::optional<Color> from_html(std::string_view text);
    static bool html_is_valid(std::string_view text);
    // Lower-case "rrggbb", or "rrggbbaa" when with_alpha.
    std::string to_html(bool with_alpha = true) const;

    // Moved towards white / black by amount (0..1); alpha kept.
    Color lightened(float amount) const;
    Color darkened(float amount) const;
    // This colour with `over` composited on top of it (normal alpha blending).
    Color blend(const Color& over) const;
    // Same colour, alpha replaced.
    Color with_alpha(float alpha) const { return Color(*this, alpha); }
    // Same colour, alpha multiplied by opacity.
    Color at_opacity(float opacity) const { return Color(*this, a * opacity); }
    Color lerp(const Color& to, float t) const;
    Color inverted() const { return Color(1.0f - r, 1.0f - g, 1.0f - b, a); }
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

    // Channels clamped to 0..1 and scaled to 0..255 with rounding.
    uint8_t r8() const;
    uint8_t g8() const;
    uint8_t b8() const;
    uint8_t a8() const;

    Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    Color& operator*=(const Color& o) { return *this = *this * o; }
    bool operator==(const Color& o) const = default;
    // Equal within one 8-bit step on every channel.
    bool is_equal_approx(const Color& o, float tolerance = 1.0f / 255.0f) const;

    static const Color WHITE;
    static const Color BLACK;
    static const Color TRANSPARENT;
};

inline constexpr Color Color::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
