#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "src/cosmetics/cosmetic_shapes.h"

namespace zenvar {

// Where one draw pass of a portrait puts things: the centre C of the figure, the portrait
// unit u in pixels, the frame rectangle and the shared clock reading.
struct PortraitPass {
    engine::Canvas& canvas;
    engine::Vector2 center;
    double unit = 1.0;
    engine::Rect2 frame_rect;
    int64_t clock_ms = 0;
};

// Draws in a figure's own units: points are offsets from an origin in pixels, scaled by
// `scale`; stroke widths and marks sized "in stroke units" are scaled by `stroke_scale`
// (the same as `scale` for every figure but the dodge craft, whose hull is larger than its
// strokes). Strokes have round caps and joints so outlines close around limb ends.
class PortraitPen {
  public:
    PortraitPen(engine::Canvas& canvas, engine::Vector2 origin, double scale);
    PortraitPen(engine::Canvas& canvas, engine::Vector2 origin, double scale, double stroke_scale);

    engine::Canvas& canvas() const { return *canvas_; }
    engine::Vector2 origin() const { return origin_; }
    double scale() const { return scale_; }
    double stroke_scale() const { return stroke_scale_; }

    // A pen whose origin is moved by an offset in this pen's units.
    PortraitPen moved(engine::Vector2 offset) const;
    // A pen whose origin is moved by an offset in pixels.
    PortraitPen moved_px(engine::Vector2 offset) const;

    engine::Vector2 at(engine::Vector2 p) const { return origin_ + p * scale_; }

    void disc(engine::Vector2 center, double radius, const engine::Color& color) const;
    // A disc whose radius is in stroke units (marks of the craft measured in portrait units).
    void dot(engine::Vector2 center, double radius, const engine::Color& color) const;
    void line(engine::Vector2 from, engine::Vector2 to, double width,
              const engine::Color& color) const;
    void polyline(std::initializer_list<engine::Vector2> points, double width,
                  const engine::Color& color, bool closed = false) const;
    void polyline(std::span<const engine::Vector2> points, double width, const engine::Color& color,
                  bool closed = false) const;
    void polygon(std::initializer_list<engine::Vector2> points, const engine::Color& color) const;
    void polygon(std::span<const engine::Vector2> points, const engine::Color& color) const;
    // Radius in this pen's units, width in stroke units; angles clockwise from the right.
    void arc(engine::Vector2 center, double radius, double from_angle, double to_angle,
             double width, const engine::Color& color) const;
    void ring(engine::Vector2 center, double radius, double width,
              const engine::Color& color) const;
    // The four-pointed spark, radius in this pen's units.
    void spark(engine::Vector2 center, double radius, const engine::Color& color) const;

  private:
    engine::Canvas* canvas_;
    engine::Vector2 origin_;
    double scale_;
    double stroke_scale_;
};

// The near-black blue of the soft shadows beneath figures and headwear.
inline constexpr engine::Color FIGURE_SHADOW_RGB{0.0f, 0.01f, 0.06f};
inline constexpr engine::Color HEADWEAR_SHADOW_RGB{0.0f, 0.0f, 0.05f};

}  // namespace zenvar
