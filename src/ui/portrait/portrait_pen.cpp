/*
 * Places shapes given in figure units onto the canvas. Every point goes through at(), which scales
 * it and adds the pixel origin; radii use the same scale, except in dot(), while stroke widths use
 * the stroke scale. Pens hold no drawing state beyond these values, so moved copies can be made
 * freely and the original stays as it was.
 */
#include "src/ui/portrait/portrait_pen.h"

#include <array>
#include <cmath>
#include <vector>

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::Vector2;

PortraitPen::PortraitPen(Canvas& canvas, Vector2 origin, double scale)
    : PortraitPen(canvas, origin, scale, scale) {}

// The canvas is kept as a plain pointer and not owned, so it must outlive the pen and all pens
// moved from it.
PortraitPen::PortraitPen(Canvas& canvas, Vector2 origin, double scale, double stroke_scale)
    : canvas_(&canvas), origin_(origin), scale_(scale), stroke_scale_(stroke_scale) {}

// With origin (100, 100) and scale 2, an offset of (0, 5) puts the new origin at (100, 110);
// moved_px would give (100, 105).
PortraitPen PortraitPen::moved(Vector2 offset) const {
    return PortraitPen(*canvas_, at(offset), scale_, stroke_scale_);
}

PortraitPen PortraitPen::moved_px(Vector2 offset) const {
    return PortraitPen(*canvas_, origin_ + offset, scale_, stroke_scale_);
}

void PortraitPen::disc(Vector2 center, double radius, const Color& color) const {
    canvas_->draw_circle(at(center), radius * scale_, color);
}

void PortraitPen::dot(Vector2 center, double radius, const Color& color) const {
    canvas_->draw_circle(at(center), radius * stroke_scale_, color);
}

void PortraitPen::line(Vector2 from, Vector2 to, double width, const Color& color) const {
    canvas_->draw_line(at(from), at(to), color, width * stroke_scale_, engine::LineCap::Round);
}

void PortraitPen::polyline(std::initializer_list<Vector2> points, double width, const Color& color,
                           bool closed) const {
    // The span only borrows the list's storage, which lives until the call returns.
    polyline(std::span<const Vector2>(points.begin(), points.size()), width, color, closed);
}

void PortraitPen::polyline(std::span<const Vector2> points, double width, const Color& color,
                           bool closed) const {
    std::vector<Vector2> placed;
    placed.reserve(points.size());
    for (const Vector2& p : points) {
        placed.push_back(at(p));
    }
    engine::StrokeStyle style;
    style.cap = engine::LineCap::Round;
    style.joint = engine::LineJoint::Round;
    style.closed = closed;
    canvas_->draw_polyline(placed, color, width * stroke_scale_, style);
}

void PortraitPen::polygon(std::initializer_list<Vector2> points, const Color& color) const {
    polygon(std::span<const Vector2>(points.begin(), points.size()), color);
}

void PortraitPen::polygon(std::span<const Vector2> points, const Color& color) const {
    std::vector<Vector2> placed;
    placed.reserve(points.size());
    for (const Vector2& p : points) {
        placed.push_back(at(p));
    }
    canvas_->draw_polygon(placed, color);
}

void PortraitPen::arc(Vector2 center, double radius, double from_angle, double to_angle,
                      double width, const Color& color) const {
    // Unlike lines and polylines, arcs have butt caps, so they end exactly at the given angles and
    // wide strokes do not reach past them.
    const double r = radius * scale_;
    canvas_->draw_arc(at(center), r, from_angle, to_angle, color, width * stroke_scale_, 0,
                      engine::LineCap::Butt);
}

void PortraitPen::ring(Vector2 center, double radius, double width, const Color& color) const {
    const double r = radius * scale_;
    // The stroke straddles the radius: radius 20 and width 5 at scale 1 fill from 17.5 to 22.5. A
    // stroke wider than the diameter would make the inner radius negative, so it stops at 0 and
    // the ring becomes a full disc.
    const double half = 0.5 * width * stroke_scale_;
    canvas_->draw_ring(at(center), std::max(0.0, r - half), r + half, color);
}

void PortraitPen::spark(Vector2 center, double radius, const Color& color) const {
    draw_spark(*canvas_, at(center), radius * scale_, color);
}

}  // namespace zenvar
