/*
 * Turns colours from 8-bit values or HTML hex text into float channels and back, and does the
 * arithmetic for tinting, mixing and compositing. Text is parsed in one place, from_html, and
 * html_is_valid runs that same parse, so the two cannot disagree. The float operations do not
 * clamp, so a channel may leave 0..1 and stay there until to_byte limits it on the way out to
 * bytes or text.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Clamped to 0..1, scaled to 0..255 and rounded half away from zero (as lround does) without
// the library call: the scaled float plus 0.5 is exact in double, and truncating a value that
// is not negative floors it. NaN reads as 0.
uint8_t to_byte(float v) {
    // Written as a negated test because comparisons with NaN are false: v <= 0 would let NaN
    // through to the cast to int, which is undefined for it.
    if (!(v > 0.0f)) {
        return 0;
    }
    const float scaled = std::min(v, 1.0f) * 255.0f;
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

}  // namespace

Color Color::from_rgba8(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return Color(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

std::optional<Color> Color::from_html(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return std::nullopt;
    }
    int digits[8] = {};
    for (size_t i = 0; i < n; ++i) {
        digits[i] = hex_digit(text[i]);
        if (digits[i] < 0) {
            return std::nullopt;
        }
    }
    // Alpha starts at 1, so the 3- and 6-digit forms, which do not reach the fourth channel, come
    // out opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool short_form = n <= 4;
    const size_t count = short_form ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        // A short digit stands for itself doubled: d * 17 is d * 16 + d, so "8" gives 136 (0x88)
        // and "f" gives 255. In the long form "80" gives 8 * 16 + 0 = 128.
        const int value = short_form ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
        channels[i] = value / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

bool Color::html_is_valid(std::string_view text) {
    return from_html(text).has_value();
}

std::string Color::to_html(bool with_alpha) const {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (uint8_t v : {r8(), g8(), b8(), a8()}) {
        out.push_back(HEX[v >> 4]);
        out.push_back(HEX[v & 15]);
    }
    if (!with_alpha) {
        out.resize(6);
    }
    return out;
}

Color Color::lightened(float amount) const {
    return Color(r + (1.0f - r) * amount, g + (1.0f - g) * amount, b + (1.0f - b) * amount, a);
}

Color Color::darkened(float amount) const {
    return Color(r * (1.0f - amount), g * (1.0f - amount), b * (1.0f - amount), a);
}

// The weighted sum is premultiplied, so dividing by out_a brings it back to straight alpha. White
// at alpha 0.5 over opaque black: under_weight is 1 * 0.5 = 0.5, out_a is 1, and the channels
// become (1 * 0.5 + 0 * 0.5) / 1 = 0.5.
Color Color::blend(const Color& over) const {
    const float under_weight = a * (1.0f - over.a);
    const float out_a = over.a + under_weight;
    // Two fully transparent colours have no colour to weigh, and the division below would be by
    // zero.
    if (out_a <= 0.0f) {
        return Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return Color((over.r * over.a + r * under_weight) / out_a,
                 (over.g * over.a + g * under_weight) / out_a,
                 (over.b * over.a + b * under_weight) / out_a, out_a);
}

Color Color::lerp(const Color& to, float t) const {
    return Color(r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t);
}

uint8_t Color::r8() const {
    return to_byte(r);
}
uint8_t Color::g8() const {
    return to_byte(g);
}
uint8_t Color::b8() const {
    return to_byte(b);
}
uint8_t Color::a8() const {
    return to_byte(a);
}

bool Color::is_equal_approx(const Color& o, float tolerance) const {
    return std::fabs(r - o.r) <= tolerance && std::fabs(g - o.g) <= tolerance &&
           std::fabs(b - o.b) <= tolerance && std::fabs(a - o.a) <= tolerance;
}

}  // namespace engine
