#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

inline constexpr double PI = std::numbers::pi;
// Radians in one degree.
inline constexpr double DEG = PI / 180.0;
// Radians in one full turn.
inline constexpr double TAU = 2.0 * PI;

// A 2D vector in logical pixels (or any other unit); gameplay maths is double.
struct Vector2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vector2() = default;
    constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(double s) const { return {x / s, y / s}; }
    // Component-wise product, used for scaling by a size.
    constexpr Vector2 operator*(const Vector2& o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(double s) {
        x /= s;
        y /= s;
        return *this;
    }
    constexpr bool operator==(const Vector2& o) const = default;

    double length() const { return std::sqrt(x * x + y * y); }
    constexpr double length_squared() const { return x * x + y * y; }
    // The zero vector stays zero instead of becoming NaN.
    Vector2 normalized() const {
        const double len = length();
        return len == 0.0 ? Vector2{} : Vector2{x / len, y / len};
    }
    constexpr double dot(const Vector2& o) const { return x * o.x + y * o.y; }
    constexpr double cross(const Vector2& o) const { return x * o.y - y * o.x; }
    double distance_to(const Vector2& o) const { return (o - *this).length(); }
    constexpr Vector2 lerp(const Vector2& to, double weight) const {
        return {x + (to.x - x) * weight, y + (to.y - y) * weight};
    }
    Vector2 abs() const { return {std::fabs(x), std::fabs(y)}; }
    double angle() const { return std::atan2(y, x); }
    Vector2 rotated(double radians) const {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vector2 operator*(double s, const Vector2& v) {
    return v * s;
}

// Axis-aligned rectangle: top-left position and size (y grows downwards).
struct Rect2 {
    Vector2 position;
    Vector2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vector2 position_, Vector2 size_) : position(position_), size(size_) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

    constexpr bool operator==(const Rect2& o) const = default;

    constexpr Vector2 end() const { return position + size; }
    constexpr Vector2 get_center() const { return position + size * 0.5; }
    constexpr double get_area() const { return size.x * size.y; }
    // Half-open: the left and top edges belong to the rectangle, the right and bottom do not.
    constexpr bool has_point(const Vector2& p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    // Touching edges do not count as intersecting.
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr bool encloses(const Rect2& o) const {
        return o.position.x >= position.x && o.position.y >= position.y &&
               o.position.x + o.size.x <= position.x + size.x &&
               o.position.y + o.size.y <= position.y + size.y;
    }
    constexpr Rect2 grow(double by) const {
        return {position - Vector2{by, by}, size + Vector2{by * 2.0, by * 2.0}};
    }
    constexpr Rect2 grow_individual(double left, double top, double right, double bottom) const {
        return {position - Vector2{left, top}, size + Vector2{left + right, top + bottom}};
    }
    // The same area with a non-negative size.
    constexpr Rect2 abs() const {
        return {{size.x < 0 ? position.x + size.x : position.x,
                 size.y < 0 ? position.y + size.y : position.y},
                {size.x < 0 ? -size.x : size.x, size.y < 0 ? -size.y : size.y}};
    }
    Rect2 merge(const Rect2& o) const {
        const Vector2 lo{std::fmin(position.x, o.position.x), std::fmin(position.y, o.position.y)};
        const Vector2 hi{std::fmax(end().x, o.end().x), std::fmax(end().y, o.end().y)};
        return {lo, hi - lo};
    }
    Rect2 intersection(const Rect2& o) const {
        if (!intersects(o)) {
            return {};
        }
        const Vector2 lo{std::fmax(position.x, o.position.x), std::fmax(position.y, o.position.y)};
        const Vector2 hi{std::fmin(end().x, o.end().x), std::fmin(end().y, o.end().y)};
        return {lo, hi - lo};
    }
    // The part of this rectangle inside `clip`; without overlap a zero size at the corner where
    // the two would meet, so a clip stack narrowed to nothing stays where it was.
    Rect2 clipped_by(const Rect2& clip) const {
        const Vector2 lo{std::max(position.x, clip.position.x),
                         std::max(position.y, clip.position.y)};
        const Vector2 hi{std::min(end().x, clip.end().x), std::min(end().y, clip.end().y)};
        return {lo, Vector2{std::max(0.0, hi.x - lo.x), std::max(0.0, hi.y - lo.y)}};
    }
};

// 2x3 affine transform: the images of the x and y unit vectors and the origin.
struct Transform2D {
    Vector2 x{1.0, 0.0};
    Vector2 y{0.0, 1.0};
    Vector2 origin;

    constexpr Transform2D() = default;
    constexpr Transform2D(Vector2 x_axis, Vector2 y_axis, Vector2 origin_)
        : x(x_axis), y(y_axis), origin(origin_) {}

    constexpr bool operator==(const Transform2D& o) const = default;

    static constexpr Transform2D identity() { return {}; }
    static constexpr Transform2D translated(Vector2 offset) { return {{1, 0}, {0, 1}, offset}; }
    static constexpr Transform2D scaled(Vector2 scale) { return {{scale.x, 0}, {0, scale.y}, {}}; }
    static Transform2D rotated(double radians) {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        return {{c, s}, {-s, c}, {}};
    }
    // Rotation and scale about the local origin, then translation.
    static Transform2D make(Vector2 position, double radians, Vector2 scale) {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
    }

    constexpr Vector2 basis_xform(const Vector2& v) const { return x * v.x + y * v.y; }
    constexpr Vector2 xform(const Vector2& v) const { return basis_xform(v) + origin; }
    // The axis-aligned box around the transformed rectangle.
    Rect2 xform_bounds(const Rect2& r) const {
        const Vector2 corners[4] = {xform(r.position), xform({r.end().x, r.position.y}),
                                    xform(r.end()), xform({r.position.x, r.end().y})};
        Vector2 lo = corners[0], hi = corners[0];
        for (const Vector2& c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return {lo, hi - lo};
    }
    // (a * b).xform(v) == a.xform(b.xform(v)).
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr Transform2D& operator*=(const Transform2D& o) { return *this = *this * o; }
    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }
    // A singular transform (zero determinant) inverts to the identity instead of dividing by zero.
    constexpr Transform2D affine_inverse() const {
        const double det = determinant();
        if (det == 0.0) {
            return {};
        }
        const double inv = 1.0 / det;
        const Vector2 ix{y.y * inv, -x.y * inv};
        const Vector2 iy{-y.x * inv, x.x * inv};
        Transform2D r{ix, iy, {}};
        r.origin = -r.basis_xform(origin);
        return r;
    }
    Vector2 get_scale() const { return {x.length(), determinant() < 0 ? -y.length() : y.length()}; }
    double get_rotation() const { return std::atan2(x.y, x.x); }
};

}  // namespace engine
