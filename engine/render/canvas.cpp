/*
 * Turns shapes, strokes, textures and text into one list of vertices and indices, cut into batches
 * that share a texture and a clip rectangle; nothing is rendered here. Each draw call works out
 * its geometry in local coordinates, opens or continues a batch with begin_batch, then adds
 * vertices, which are transformed as they are stored, and triangles that refer to them by index.
 * Soft edges come from geometry: solid vertices are joined to transparent ones across a narrow
 * feather. The transform and clip stacks are shared state that affects later calls, and batches
 * keep the order of drawing. A finished canvas can be copied into another with append, which
 * remaps its indices and clips.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/text_server.h"

namespace engine {

namespace {

// Upper bound on the segments of one arc, however large its radius gets on screen.
constexpr int MAX_ARC_STEPS = 512;

SDL_Color to_sdl(const Color& c) {
    return SDL_Color{c.r8(), c.g8(), c.b8(), c.a8()};
}

// Steps needed so a curve of this radius (in output pixels) stays within a quarter pixel.
int arc_steps(double radius_px, double sweep) {
    // The sign of a sweep gives its direction, which has no bearing on the number of steps.
    sweep = std::fabs(sweep);
    // Tiny curves get one step per quarter turn, so a full circle this small becomes 4 segments.
    if (radius_px <= 0.5) {
        return std::max(1, static_cast<int>(std::ceil(sweep / (PI / 2.0))));
    }
    // A chord spanning this angle strays from the arc by a quarter pixel at its middle. For a
    // radius of 50 pixels the step is 2 * acos(0.995), about 0.2 radians, so a full turn takes 32
    // steps.
    const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.25 / radius_px));
    const int steps = static_cast<int>(std::ceil(sweep / step));
    return std::clamp(steps, 1, MAX_ARC_STEPS);
}

// Shoelace sum. The sign gives the winding: with y pointing down, corners listed clockwise on
// screen give a positive area, as (0,0), (1,0), (1,1), (0,1) gives +1. The fills use that sign to
// tell outside from inside.
double signed_area(std::span<const Vector2> p) {
    double area = 0.0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        area += p[i].cross(p[(i + 1) % n]);
    }
    return area * 0.5;
}

// Compares the turn at each corner, from one edge to the next, and fails as soon as two turns have
// opposite signs. Either winding is accepted.
bool is_convex(std::span<const Vector2> p) {
    const size_t n = p.size();
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = p[(i + 1) % n] - p[i];
        const Vector2 b = p[(i + 2) % n] - p[(i + 1) % n];
        const double c = a.cross(b);
        // Corners on a straight line have no turn to speak of, so they do not decide the sign.
        if (std::fabs(c) < 1e-12) {
            continue;
        }
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

// Tests which side of each edge the point lies on. Mixed signs mean outside; a zero counts for
// neither side, so a point on the border is inside. The winding of the triangle does not matter.
bool point_in_triangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    const double d1 = (b - a).cross(p - a);
    const double d2 = (c - b).cross(p - b);
    const double d3 = (a - c).cross(p - c);
    const bool has_neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool has_pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(has_neg && has_pos);
}

// Triangles (as index triples into p) covering a simple polygon.
void ear_clip(std::span<const Vector2> p, std::vector<int>& out) {
    const int n = static_cast<int>(p.size());
    // The corners still to be covered, as indices into p. Clipping an ear removes its tip from
    // this ring, while p itself stays untouched.
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i) {
        v[i] = i;
    }
    // Multiplying a turn by this makes convex corners positive for both windings.
    const double orientation = signed_area(p) >= 0 ? 1.0 : -1.0;
    int guard = 0;
    // A pass either removes one corner or leaves the loop, so there are at most n - 3 passes.
    while (v.size() > 3 && guard < n * n) {
        bool clipped = false;
        const int m = static_cast<int>(v.size());
        for (int i = 0; i < m; ++i) {
            const int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
            const Vector2 &a = p[ia], &b = p[ib], &c = p[ic];
            // An ear must be a convex corner; cutting at a reflex one would cover ground outside
            // the polygon.
            if ((b - a).cross(c - b) * orientation <= 0) {
                continue;  // reflex or flat
            }
            bool contains = false;
            // The triangle must hold none of the other remaining corners, or it would cut across
            // another part of the outline. Its own three corners are left out since they lie on
            // its border.
            for (int k = 0; k < m && !contains; ++k) {
                const int ik = v[k];
                if (ik == ia || ik == ib || ik == ic) {
                    continue;
                }
                contains = point_in_triangle(p[ik], a, b, c);
            }
            if (contains) {
                continue;
            }
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + i);
            clipped = true;
            // The ring has changed, so the search starts again from its first corner with fresh
            // neighbours.
            break;
        }
        ++guard;
        if (!clipped) {
            break;  // degenerate input: fan out what is left
        }
    }
    // In the ordinary case three indices are left and this adds the last triangle, bringing the
    // total to n - 2. After an early exit it fans over whatever remains.
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        out.insert(out.end(), {v[0], v[i], v[i + 1]});
    }
}

// Outward edge normal for a polygon of the given orientation.
Vector2 edge_normal(const Vector2& a, const Vector2& b, double orientation) {
    const Vector2 d = (b - a).normalized();
    return orientation >= 0 ? Vector2{d.y, -d.x} : Vector2{-d.y, d.x};
}

// Average of two unit normals scaled so offsetting along it moves each edge by one unit
// (a miter), limited for very sharp corners.
Vector2 miter_normal(const Vector2& n0, const Vector2& n1) {
    // The average of two unit vectors has the length cos(h), h being half the turn. Dividing by
    // its square gives the length 1 / cos(h), which is what a mitre needs: normals (0,-1) and
    // (1,0) average to (0.5,-0.5) and become (1,-1), one unit beyond both edges.
    Vector2 m = (n0 + n1) * 0.5;
    const double len2 = m.length_squared();
    // Normals that nearly cancel leave no usable direction; the near-zero average is returned
    // unscaled, so the corner hardly moves. The factor of 16 takes effect once the average is
    // shorter than 0.25, which keeps a corner within 4 units.
    if (len2 > 1e-6) {
        m *= std::min(1.0 / len2, 16.0);
    }
    return m;
}

// Copies the points, dropping those closer than 1e-6 to the last one kept, so that later steps do
// not meet edges without a direction. Colours follow their points. The outputs are cleared first,
// so the input spans must not refer to them.
void remove_duplicates(std::span<const Vector2> points, std::span<const Color> colors, bool closed,
                       std::vector<Vector2>& out_points, std::vector<Color>& out_colors) {
    out_points.clear();
    out_colors.clear();
    // Points beyond the end of the colour list take its last colour, which lets callers pass a
    // single colour for a whole shape. With no colours at all the points are white.
    const Color fallback = colors.empty() ? Color::WHITE : colors.back();
    for (size_t i = 0; i < points.size(); ++i) {
        if (!out_points.empty() && (points[i] - out_points.back()).length_squared() < 1e-12) {
            continue;
        }
        out_points.push_back(points[i]);
        out_colors.push_back(i < colors.size() ? colors[i] : fallback);
    }
    // A closed outline joins its end to its start by itself, so a final point repeating the first
    // would add an edge of no length.
    if (closed && out_points.size() > 1 &&
        (out_points.front() - out_points.back()).length_squared() < 1e-12) {
        out_points.pop_back();
        out_colors.pop_back();
    }
}

// Points around a rounded rectangle, clockwise from the top-left corner, with the direction
// each point faces. Every corner gets `steps` + 1 points whatever its radius, so outlines of
// the same box at different sizes pair up point for point.
void rounded_outline(const Rect2& rect, const double radii[4], int steps,
                     std::vector<Vector2>& points, std::vector<Vector2>& normals) {
    points.clear();
    normals.clear();
    // Half the shorter side is the largest radius that fits: a box of 100 x 40 asked for 30 gets
    // 20. The outer max keeps the limit from going negative, which clamp below could not accept.
    const double max_r = std::max(0.0, std::min(rect.size.x, rect.size.y) * 0.5);
    const Vector2 lo = rect.position, hi = rect.end();
    // The angle at which each corner starts. With y down, PI points left and 1.5 * PI points up,
    // so the top-left corner runs from the left side to the top side.
    const double start_angles[4] = {PI, 1.5 * PI, 0.0, 0.5 * PI};
    for (int corner = 0; corner < 4; ++corner) {
        const double r = std::clamp(radii[corner], 0.0, max_r);
        const Vector2 center{corner == 0 || corner == 3 ? lo.x + r : hi.x - r,
                             corner <= 1 ? lo.y + r : hi.y - r};
        // Both ends of the quarter turn are included, hence steps + 1 points. The division needs
        // steps to be at least 1.
        for (int k = 0; k <= steps; ++k) {
            const double angle = start_angles[corner] + (PI / 2.0) * k / steps;
            const Vector2 dir{std::cos(angle), std::sin(angle)};
            points.push_back(center + dir * r);
            normals.push_back(dir);
        }
    }
}

}  // namespace

// Empties the recording and returns transform and clip to their starting state. The cached bounds
// are reset with the vertices, since their count tells how many vertices they cover. The pixel
// scale and text server are kept.
void Canvas::clear() {
    vertices_.clear();
    bounds_ = Rect2{};
    bounds_vertex_count_ = 0;
    indices_.clear();
    batches_.clear();
    clips_.clear();
    clip_stack_.clear();
    current_clip_ = -1;
    transform_stack_.clear();
    transform_ = Transform2D{};
    update_affine();
}

void Canvas::set_pixel_scale(double scale) {
    // A scale that is NaN, infinite, or not above 0.001 falls back to 1, because it multiplies the
    // radii that decide how finely curves are divided.
    pixel_scale_ = (std::isfinite(scale) && scale > 1e-3) ? scale : 1.0;
}

// Nests a transform inside the present one: points go through the new one first, then through
// those pushed earlier. The previous product is saved whole, so popping restores it exactly
// without an inverse.
void Canvas::push_transform(const Transform2D& transform) {
    transform_stack_.push_back(transform_);
    transform_ = transform_ * transform;
    update_affine();
}

void Canvas::pop_transform() {
    // A pop without a matching push leaves the transform as it is.
    if (transform_stack_.empty()) {
        return;
    }
    transform_ = transform_stack_.back();
    transform_stack_.pop_back();
    update_affine();
}

// Keeps a float copy of the transform for add_vertex_rgba, which reads this copy alone. It must
// run after each change to transform_, or new vertices would land where the old transform put
// them.
void Canvas::update_affine() {
    affine_ = {static_cast<float>(transform_.x.x),      static_cast<float>(transform_.x.y),
               static_cast<float>(transform_.y.x),      static_cast<float>(transform_.y.y),
               static_cast<float>(transform_.origin.x), static_cast<float>(transform_.origin.y)};
}

// Clips are stored in canvas space, already transformed, so later changes of the transform do not
// move them. They are axis-aligned: under a rotation the clip becomes the box around the turned
// rectangle.
void Canvas::push_clip_rect(const Rect2& rect) {
    clip_stack_.push_back(current_clip_);
    Rect2 r = transform_.xform_bounds(rect.abs());
    // Cutting by the current clip means a nested one can narrow the visible area but not widen it.
    if (current_clip_ >= 0) {
        r = r.clipped_by(clips_[current_clip_]);
    }
    // Entries stay in the list after a pop because batches refer to them by index; the stack holds
    // indices, with -1 for no clip.
    clips_.push_back(r);
    current_clip_ = static_cast<int>(clips_.size()) - 1;
}

void Canvas::pop_clip_rect() {
    if (clip_stack_.empty()) {
        return;
    }
    // Goes back to the earlier index and leaves the clip list alone, since recorded batches may
    // still use the clip being left.
    current_clip_ = clip_stack_.back();
    clip_stack_.pop_back();
}

// Makes the last batch fit the given texture (null for plain colour) and the current clip. It must
// come before add_triangle, which counts its indices into that last batch. Continuing is possible
// with the last batch alone, as joining an earlier one would change what is drawn on top.
void Canvas::begin_batch(const std::shared_ptr<Texture>& texture) {
    if (!batches_.empty() && batches_.back().texture == texture &&
        batches_.back().clip == current_clip_ && !batches_.back().copy) {
        return;
    }
    // A batch that was opened but never received a triangle is replaced. A copy batch also has no
    // indices, yet it stands for a drawing and has to stay.
    if (!batches_.empty() && batches_.back().index_count == 0 && !batches_.back().copy) {
        batches_.pop_back();
    }
    batches_.push_back({texture, current_clip_, static_cast<uint32_t>(indices_.size()), 0});
}

// Stores one vertex and answers its index for add_triangle. The transform is applied here, at
// recording time, so a later push or pop does not affect it.
int Canvas::add_vertex_rgba(double x, double y, SDL_Color color, float u, float v) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const Affine& t = affine_;
    vertices_.push_back(
        SDL_Vertex{{t.xx * fx + t.yx * fy + t.ox, t.xy * fx + t.yy * fy + t.oy}, color, {u, v}});
    return static_cast<int>(vertices_.size()) - 1;
}

int Canvas::add_vertex(double x, double y, const Color& color, float u, float v) {
    return add_vertex_rgba(x, y, to_sdl(color), u, v);
}

// Takes indices into the whole vertex list, not offsets from a shape's first vertex. A batch must
// be open.
void Canvas::add_triangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    batches_.back().index_count += 3;
}

// Each corner of a fill as a pair of vertices: one half a feather inside the edge in its own
// colour, one half a feather outside it, transparent. Convex corners are mitred; concave ones
// are not, so the fill cannot fold over itself. Answers the index of the first vertex.
int Canvas::add_feathered_corners(std::span<const Vector2> points, std::span<const Color> colors,
                                  double orientation, bool mitred) {
    const size_t n = points.size();
    // Lengths along the normal on either side of the true edge. Both are in local units, as the
    // vertices pass through the transform afterwards.
    const double inside = feather_inside(), outside = feather_outside();
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        const Vector2& p = points[i];
        // The modulo makes the first corner's previous edge the one that closes the outline.
        // Neighbouring points must differ, or an edge would have no direction.
        const Vector2 n0 = edge_normal(points[(i + n - 1) % n], p, orientation);
        const Vector2 n1 = edge_normal(p, points[(i + 1) % n], orientation);
        // The normalised average moves a corner by exactly the feather length, where a mitre would
        // go further the sharper the turn.
        const Vector2 m = mitred ? miter_normal(n0, n1) : (n0 + n1).normalized();
        // Corner i takes the places base + 2i (inner) and base + 2i + 1 (outer); add_fringe and
        // both fills count on that layout. The outer vertex keeps the colour and drops just the
        // alpha, so the edge fades without changing hue.
        add_vertex(p.x - m.x * inside, p.y - m.y * inside, colors[i]);
        add_vertex(p.x + m.x * outside, p.y + m.y * outside, colors[i].with_alpha(0.0f));
    }
    return base;
}

// The fringe that fades from the inner corners to the outer ones around the whole outline.
void Canvas::add_fringe(int base, size_t corner_count) {
    for (size_t i = 0; i < corner_count; ++i) {
        // Even offsets are inner vertices and the next odd ones their outer partners. Two
        // triangles bridge each edge, and the modulo joins the last corner to the first.
        const int a = base + 2 * static_cast<int>(i);
        const int b = base + 2 * static_cast<int>((i + 1) % corner_count);
        add_triangle(a, a + 1, b + 1);
        add_triangle(a, b + 1, b);
    }
}

// Convex fill: a fan over the inner corners, then the fringe.
void Canvas::fill_convex(std::span<const Vector2> points, std::span<const Color> colors) {
    const size_t n = points.size();
    if (n < 3) {
        return;
    }
    // Points on one line enclose nothing and have no outward side, so they are not drawn.
    // Otherwise the sign alone is used, to aim the normals.
    const double orientation = signed_area(points);
    if (orientation == 0.0) {
        return;
    }
    begin_batch(nullptr);
    const int base = add_feathered_corners(points, colors, orientation, true);
    // For four corners the fan is (0, 2, 4) and (0, 4, 6) counted from base, skipping the odd,
    // transparent vertices.
    for (size_t i = 1; i + 1 < n; ++i) {
        add_triangle(base, base + 2 * static_cast<int>(i), base + 2 * static_cast<int>(i + 1));
    }
    add_fringe(base, n);
}

// Concave fill: the inner corners cut into triangles by ear clipping, then the fringe.
void Canvas::fill_concave(std::span<const Vector2> points, std::span<const Color> colors) {
    const size_t n = points.size();
    if (n < 3) {
        return;
    }
    const double orientation = signed_area(points);
    if (orientation == 0.0) {
        return;
    }
    std::vector<int> triangles;
    // Cut from the original points, not the inset ones. Both share the same order, so the index
    // triples carry over.
    ear_clip(points, triangles);
    begin_batch(nullptr);
    const int base = add_feathered_corners(points, colors, orientation, false);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        // Doubling an index reaches the inner vertex of that corner's pair.
        add_triangle(base + 2 * triangles[t], base + 2 * triangles[t + 1],
                     base + 2 * triangles[t + 2]);
    }
    add_fringe(base, n);
}

void Canvas::draw_polygon(std::span<const Vector2> points, const Color& color) {
    const Color one[1] = {color};
    draw_polygon_colors(points, one);
}

void Canvas::draw_polygon_colors(std::span<const Vector2> points, std::span<const Color> colors) {
    // Colours are matched to points here: a short list repeats its last colour, an empty one gives
    // white. The scratch vectors are reused between calls to save allocations, so they hold one
    // shape at a time.
    remove_duplicates(points, colors, true, scratch_points_, scratch_colors_);
    if (scratch_points_.size() < 3) {
        return;
    }
    // Convex shapes take the cheaper fan; others need ear clipping, whose search grows quickly
    // with the number of corners.
    if (is_convex(scratch_points_)) {
        fill_convex(scratch_points_, scratch_colors_);
    } else {
        fill_concave(scratch_points_, scratch_colors_);
    }
}

void Canvas::draw_rect(const Rect2& rect, const Color& color, bool filled, double width) {
    // A rectangle with a negative size is turned the right way round, so the corners below run
    // clockwise from the top left. When filled, one of no width or height has no area and draws
    // nothing.
    const Rect2 r = rect.abs();
    const Vector2 pts[4] = {
        r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
    if (filled) {
        const Color cols[4] = {color, color, color, color};
        fill_convex(pts, cols);
        return;
    }
    const Color one[1] = {color};
    // The outline is centred on the edges, so half the width lies outside the rectangle.
    stroke(pts, one, width, StrokeStyle{LineCap::Butt, LineJoint::Miter, true});
}

// A band between two outlines that pair up point for point (same normals), closed.
// Each side optionally fades out over a feather.
void Canvas::fill_ring(std::span<const Vector2> outer, std::span<const Vector2> inner,
                       const Color& color) {
    const size_t n = std::min(outer.size(), inner.size());
    if (n < 2) {
        return;
    }
    begin_batch(nullptr);
    const double inside = feather_inside(), outside = feather_outside();
    const SDL_Color solid = to_sdl(color);
    const SDL_Color clear = to_sdl(color.with_alpha(0.0f));
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        // Points of the pair give the direction of the feather, so no normals have to be passed
        // in. Where the two coincide the direction is zero and the four vertices fall together,
        // which avoids dividing by zero.
        Vector2 dir = outer[i] - inner[i];
        const double thickness = dir.length();
        dir = thickness > 1e-9 ? dir / thickness : Vector2{};
        // Limiting the inset to half the thickness keeps the two inner vertices from crossing over
        // in a thin band.
        const double inset = std::min(inside, thickness * 0.5);
        const Vector2 a = inner[i] - dir * outside, b = inner[i] + dir * inset;
        const Vector2 c = outer[i] - dir * inset, d = outer[i] + dir * outside;
        SDL_Color core = solid;
        // A band thinner than the feather cannot show its full colour, so it is made fainter in
        // proportion: at half the feather's thickness an alpha of 200 becomes 100.
        if (thickness < feather()) {
            core.a = static_cast<uint8_t>(std::lround(solid.a * thickness / feather()));
        }
        // Four vertices per point, from inside to outside: clear, solid, solid, clear. The loop
        // below relies on this order.
        add_vertex_rgba(a.x, a.y, clear, 0, 0);
        add_vertex_rgba(b.x, b.y, core, 0, 0);
        add_vertex_rgba(c.x, c.y, core, 0, 0);
        add_vertex_rgba(d.x, d.y, clear, 0, 0);
    }
    for (size_t i = 0; i < n; ++i) {
        const int p = base + 4 * static_cast<int>(i);
        const int q = base + 4 * static_cast<int>((i + 1) % n);
        // Three strips between neighbouring points: the inner feather, the solid core and the
        // outer feather, two triangles each.
        for (int k = 0; k < 3; ++k) {
            add_triangle(p + k, p + k + 1, q + k + 1);
            add_triangle(p + k, q + k + 1, q + k);
        }
    }
}

// A closed band from `inner` (inner_color) to `outer` (outer_color) with no feathering:
// the colour ramp is the soft edge (drop shadows).
void Canvas::fill_soft_ring(std::span<const Vector2> inner, std::span<const Vector2> outer,
                            const Color& inner_color, const Color& outer_color) {
    const size_t n = std::min(outer.size(), inner.size());
    if (n < 2) {
        return;
    }
    begin_batch(nullptr);
    const SDL_Color ci = to_sdl(inner_color), co = to_sdl(outer_color);
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        // Vertices alternate inner and outer, so point i starts at base + 2i. Interpolating
        // between the two colours makes the ramp.
        add_vertex_rgba(inner[i].x, inner[i].y, ci, 0, 0);
        add_vertex_rgba(outer[i].x, outer[i].y, co, 0, 0);
    }
    for (size_t i = 0; i < n; ++i) {
        const int p = base + 2 * static_cast<int>(i);
        const int q = base + 2 * static_cast<int>((i + 1) % n);
        add_triangle(p, p + 1, q + 1);
        add_triangle(p, q + 1, q);
    }
}

void Canvas::draw_box(const Rect2& rect_in, const BoxStyle& style) {
    const Rect2 rect = rect_in.abs();
    // Also ensures that the shorter side, used below to limit radii and border, is positive.
    if (rect.size.x <= 0 || rect.size.y <= 0) {
        return;
    }
    double max_radius = 0.0;
    for (double r : style.corner_radius) {
        max_radius = std::max(max_radius, r);
    }
    const double shadow = std::max(0.0, style.shadow_size);
    // One step count serves every outline of this box, taken from the largest radius that can
    // occur, the shadow's included. With radius 20, shadow 10 and scale 2 that is 60 pixels, so 9
    // steps per corner and 40 points per outline. Different counts would break the pairing the
    // ring fills depend on.
    const int steps = std::max(
        2, arc_steps((std::min(max_radius, std::min(rect.size.x, rect.size.y) * 0.5) + shadow) *
                         pixel_scale_,
                     PI / 2.0));
    std::vector<Vector2> outer, outer_normals, inner, inner_normals;

    // The shadow is recorded first, so the box lies over it. With neither size nor offset it would
    // be hidden behind the box, so it is skipped.
    if (style.shadow_color.a > 0.0f && (shadow > 0.0 || style.shadow_offset != Vector2{})) {
        const Rect2 base{rect.position + style.shadow_offset, rect.size};
        rounded_outline(base, style.corner_radius, steps, inner, inner_normals);
        double grown[4];
        for (int i = 0; i < 4; ++i) {
            // Adding the shadow's width to each radius keeps both outlines around the same corner
            // centres: radius 8 with shadow 6 gives 14, and the soft edge is equally wide round
            // the bend.
            grown[i] = std::max(0.0, style.corner_radius[i]) + shadow;
        }
        rounded_outline(base.grow(shadow), grown, steps, outer, outer_normals);
        // Points of a zero-radius corner coincide; keep one for the fill.
        std::vector<Vector2> fill;
        // The cleaned points are for the fan alone. The soft ring uses the full outlines, as
        // dropping points from one of them would shift the pairs.
        std::vector<Color> fill_colors;
        const Color colors[1] = {style.shadow_color};
        remove_duplicates(inner, colors, true, fill, fill_colors);
        if (shadow > 0.0) {
            fill_soft_ring(inner, outer, style.shadow_color, style.shadow_color.with_alpha(0.0f));
            if (fill.size() >= 3) {
                // The middle is a plain fan with hard edges ending exactly on the ring's inner
                // points. A feather here would overlap the ring and show as a darker line in a
                // translucent shadow.
                begin_batch(nullptr);
                const SDL_Color c = to_sdl(style.shadow_color);
                const int base_index = static_cast<int>(vertices_.size());
                for (const Vector2& p : fill) {
                    add_vertex_rgba(p.x, p.y, c, 0, 0);
                }
                for (size_t i = 1; i + 1 < fill.size(); ++i) {
                    add_triangle(base_index, base_index + static_cast<int>(i),
                                 base_index + static_cast<int>(i + 1));
                }
            }
        } else if (fill.size() >= 3) {
            // Without a soft ring the shadow needs the ordinary feathered edge.
            fill_convex(fill, fill_colors);
        }
    }

    // Replaces the shadow's outline in the same vectors. The fill and the border below both start
    // from this one.
    rounded_outline(rect, style.corner_radius, steps, outer, outer_normals);
    if (style.draw_center && style.bg_color.a > 0.0f) {
        std::vector<Vector2> fill;
        std::vector<Color> fill_colors;
        const Color colors[1] = {style.bg_color};
        remove_duplicates(outer, colors, true, fill, fill_colors);
        fill_convex(fill, fill_colors);
    }
    // Borders wider than half the shorter side are cut down, since the inner outline would
    // otherwise turn inside out.
    const double border = std::min(style.border_width, std::min(rect.size.x, rect.size.y) * 0.5);
    if (border > 0.0 && style.border_color.a > 0.0f) {
        double shrunk[4];
        for (int i = 0; i < 4; ++i) {
            // The inner radius shrinks by the border width so the band keeps its thickness round
            // the corner: radius 12 with border 4 leaves 8, while radius 3 with border 4 leaves a
            // square inner corner.
            shrunk[i] = std::max(0.0, style.corner_radius[i] - border);
        }
        rounded_outline(rect.grow(-border), shrunk, steps, inner, inner_normals);
        // Drawn after the background, so the border covers the fill's outer part.
        fill_ring(outer, inner, style.border_color);
    }
}

void Canvas::draw_circle(const Vector2& center, double radius, const Color& color) {
    // Written as a negated test so that NaN is refused along with zero and negative radii.
    if (!(radius > 0.0)) {
        return;
    }
    // At least 8 sides keep very small discs round; the scale turns the radius into output pixels,
    // so zoomed output gets more steps.
    const int steps = std::max(8, arc_steps(radius * pixel_scale_, TAU));
    scratch_points_.clear();
    for (int k = 0; k < steps; ++k) {
        // Stops one step short of a full turn because the fill closes the outline itself. Stepping
        // this way the points are already distinct and convex, so no clean-up or convexity test is
        // needed.
        const double angle = TAU * k / steps;
        scratch_points_.push_back(center + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    scratch_colors_.assign(scratch_points_.size(), color);
    fill_convex(scratch_points_, scratch_colors_);
}

void Canvas::draw_ring(const Vector2& center, double inner_radius, double outer_radius,
                       const Color& color) {
    inner_radius = std::max(0.0, inner_radius);
    // Refuses an empty or reversed band, and NaN for the outer radius.
    if (!(outer_radius > inner_radius)) {
        return;
    }
    // With no hole left, a plain disc gives the same picture without inner vertices piled on the
    // centre.
    if (inner_radius <= 0.0) {
        draw_circle(center, outer_radius, color);
        return;
    }
    // The outer circle needs the finer division, and using its count for both keeps their points
    // in pairs.
    const int steps = std::max(8, arc_steps(outer_radius * pixel_scale_, TAU));
    std::vector<Vector2> outer, inner;
    for (int k = 0; k < steps; ++k) {
        const double angle = TAU * k / steps;
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        outer.push_back(center + dir * outer_radius);
        inner.push_back(center + dir * inner_radius);
    }
    fill_ring(outer, inner, color);
}

void Canvas::draw_arc(const Vector2& center, double radius, double start_angle, double end_angle,
                      const Color& color, double width, int point_count, LineCap cap) {
    if (!(radius > 0.0)) {
        return;
    }
    const double sweep = end_angle - start_angle;
    // A full turn becomes a ring, which has neither ends nor caps and so shows no seam. For radius
    // 5 and width 12 the inner radius of -1 is raised to 0 by draw_ring, giving a disc of radius
    // 11.
    if (std::fabs(sweep) >= TAU - 1e-9) {
        draw_ring(center, radius - width * 0.5, radius + width * 0.5, color);
        return;
    }
    // point_count counts points, not segments: 5 gives 4 segments, and below 2 the count is chosen
    // from the radius. A negative sweep simply runs the other way.
    const int steps = point_count >= 2 ? point_count - 1 : arc_steps(radius * pixel_scale_, sweep);
    std::vector<Vector2> pts;
    for (int k = 0; k <= steps; ++k) {
        const double angle = start_angle + sweep * k / steps;
        pts.push_back(center + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    const Color one[1] = {color};
    stroke(pts, one, width, StrokeStyle{cap, LineJoint::Round, false});
}

void Canvas::draw_line(const Vector2& from, const Vector2& to, const Color& color, double width,
                       LineCap cap) {
    const Vector2 pts[2] = {from, to};
    const Color one[1] = {color};
    // If both ends coincide the stroke has no direction and nothing is drawn, not even a round
    // cap.
    stroke(pts, one, width, StrokeStyle{cap, LineJoint::Round, false});
}

void Canvas::draw_polyline(std::span<const Vector2> points, const Color& color, double width,
                           const StrokeStyle& style) {
    const Color one[1] = {color};
    stroke(points, one, width, style);
}

void Canvas::draw_polyline_colors(std::span<const Vector2> points, std::span<const Color> colors,
                                  double width, const StrokeStyle& style) {
    // An empty list draws nothing; passed on, it would come out white.
    if (colors.empty()) {
        return;
    }
    stroke(points, colors, width, style);
}

// Strokes a polyline as a strip with feathered long edges. Gentle bends (and any mitred
// corner that is not too sharp) continue the strip through a shared mitre, so translucent
// strokes have no overlaps; sharper round joints end one quad and start the next, with a wedge
// of a disc filling the outer side of the turn. Then the caps.
void Canvas::stroke(std::span<const Vector2> points, std::span<const Color> colors, double width,
                    const StrokeStyle& style) {
    // Catches NaN as well as zero and negative widths.
    if (!(width > 0.0)) {
        return;
    }
    StrokePath path;
    if (!prepare_stroke(points, colors, width, style, path)) {
        return;
    }
    // The joints have to be known before the strip is built, as they decide whether two segments
    // share an edge at a point. One batch then takes strip, wedges and caps together.
    find_stroke_joints(style.joint, path);
    begin_batch(nullptr);
    add_stroke_strip(path);
    add_round_joints(path);
    if (!path.closed) {
        add_stroke_caps(style.cap, path);
    }
}

// The points without repeats, the strip's widths and each segment's normal. Lines thinner
// than the feather are drawn a feather wide and fainter; square caps lengthen both ends by
// half the width. False when fewer than two distinct points remain.
bool Canvas::prepare_stroke(std::span<const Vector2> points, std::span<const Color> colors,
                            double width, const StrokeStyle& style, StrokePath& path) const {
    remove_duplicates(points, colors, style.closed, path.points, path.colors);
    std::vector<Vector2>& pts = path.points;
    const size_t n = pts.size();
    if (n < 2) {
        return false;
    }
    // Two distinct points cannot form a loop, so a closed style on them gives an open line with
    // caps.
    path.closed = style.closed && n >= 3;
    const double f = feather();
    float alpha_scale = 1.0f;
    if (width < f) {
        alpha_scale = static_cast<float>(width / f);
        width = f;
    }
    path.half = width * 0.5;
    // core is the half-width at full colour and outer the half-width where the colour has faded
    // out. On thin lines the core may shrink to zero but not below.
    path.core = std::max(0.0, path.half - feather_inside());
    path.outer = path.half + feather_outside();
    for (Color& c : path.colors) {
        c.a *= alpha_scale;
    }
    if (!path.closed && style.cap == LineCap::Square) {
        // The first point is moved before the last one. With two points the second line reads the
        // moved start, which is harmless: it lies on the same line, so the direction is unchanged.
        pts[0] = pts[0] - (pts[1] - pts[0]).normalized() * path.half;
        pts[n - 1] = pts[n - 1] + (pts[n - 1] - pts[n - 2]).normalized() * path.half;
    }
    path.normals.resize(path.segment_count());
    for (size_t s = 0; s < path.segment_count(); ++s) {
        // The modulo matters for the closing segment, which runs from the last point back to the
        // first.
        const Vector2 d = (pts[(s + 1) % n] - pts[s]).normalized();
        // A quarter turn of the direction: a segment going right, (1,0), has the normal (0,1),
        // pointing down on screen. The wedges and caps reverse this turn to get the direction
        // back.
        path.normals[s] = {-d.y, d.x};
    }
    return true;
}

// Per point: the offset direction (scaled for a mitre) where the strip runs through, or a
// joint where it breaks for a round wedge.
void Canvas::find_stroke_joints(LineJoint joint, StrokePath& path) {
    constexpr double ROUND_CONTINUE_COS = 0.966;  // bends up to 30 degrees
    constexpr double MITER_LIMIT_COS = 0.25;
    const size_t n = path.points.size();
    path.through.assign(n, Vector2{});
    path.joint.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        // The ends of an open path join nothing; they stay unmarked and the strip uses the
        // segment's own normal there.
        if (!path.closed && (i == 0 || i == n - 1)) {
            continue;
        }
        const Vector2 sum = path.normal_in(i) + path.normal_out(i);
        // Half the length of the summed unit normals is the cosine of half the turn: 1 when
        // straight on, about 0.707 for a right angle, 0 for a full reversal.
        const double cos_half = sum.length() * 0.5;
        // A mitre is thus kept for turns up to about 151 degrees, and sharper ones get a round
        // wedge even in the mitred style.
        const double limit = joint == LineJoint::Miter ? MITER_LIMIT_COS : ROUND_CONTINUE_COS;
        if (cos_half >= limit) {
            // Lengthening by 1 / cos keeps the strip's width constant through the bend, about
            // 1.414 at a right angle. The limit above has already ruled out a zero divisor.
            path.through[i] = sum.normalized() / cos_half;
        } else {
            path.joint[i] = true;
        }
    }
}

// One quad of three bands per segment: a feather, the core, a feather.
void Canvas::add_stroke_strip(const StrokePath& path) {
    const size_t n = path.points.size();
    for (size_t s = 0; s < path.segment_count(); ++s) {
        const size_t ia = s, ib = (s + 1) % n;
        const Vector2 a = path.points[ia], b = path.points[ib];
        // Where the strip runs through, both segments meeting at the point use the same offset and
        // so end on the same edge. At a joint or an open end each keeps its own normal and is cut
        // off square.
        const bool a_through = (path.closed || ia != 0) && !path.joint[ia];
        const bool b_through = (path.closed || ib != n - 1) && !path.joint[ib];
        const Vector2 oa = a_through ? path.through[ia] : path.normals[s];
        const Vector2 ob = b_through ? path.through[ib] : path.normals[s];
        const SDL_Color ca = to_sdl(path.colors[ia]), cb = to_sdl(path.colors[ib]);
        SDL_Color ca0 = ca, cb0 = cb;
        ca0.a = 0;
        cb0.a = 0;
        const int v = static_cast<int>(vertices_.size());
        // Goes across the strip from one side to the other, adding a vertex at a and one at b each
        // time. That makes eight vertices, with a's at even offsets from v and b's at odd ones.
        for (double off : {-path.outer, -path.core, path.core, path.outer}) {
            // The exact comparison works because off is one of these very values, with no
            // arithmetic in between.
            const bool edge = std::fabs(off) == path.outer;
            add_vertex_rgba(a.x + oa.x * off, a.y + oa.y * off, edge ? ca0 : ca, 0, 0);
            add_vertex_rgba(b.x + ob.x * off, b.y + ob.y * off, edge ? cb0 : cb, 0, 0);
        }
        for (int k = 0; k < 3; ++k) {
            const int p = v + 2 * k;
            add_triangle(p, p + 1, p + 3);
            add_triangle(p, p + 3, p + 2);
        }
    }
}

// A wedge of the stroke's disc around `p`, feathered at its rim.
void Canvas::add_stroke_wedge(const StrokePath& path, const Vector2& p, const Color& color,
                              double from_angle, double sweep) {
    // Divided according to the outer radius, where the facets would be most visible. The sweep may
    // be negative.
    const int steps = std::max(1, arc_steps(path.outer * pixel_scale_, sweep));
    const SDL_Color c = to_sdl(color);
    SDL_Color c0 = c;
    c0.a = 0;
    // The centre comes first; step k then adds its core vertex at center + 1 + 2k and its faded
    // one right after.
    const int center = add_vertex_rgba(p.x, p.y, c, 0, 0);
    for (int k = 0; k <= steps; ++k) {
        const double angle = from_angle + sweep * k / steps;
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        add_vertex_rgba(p.x + dir.x * path.core, p.y + dir.y * path.core, c, 0, 0);
        add_vertex_rgba(p.x + dir.x * path.outer, p.y + dir.y * path.outer, c0, 0, 0);
        // From the second step on there is a previous pair to connect: one triangle of the solid
        // sector, then two for the feathered rim.
        if (k > 0) {
            const int cur = center + 1 + 2 * k, prev = cur - 2;
            add_triangle(center, prev, cur);
            add_triangle(prev, prev + 1, cur + 1);
            add_triangle(prev, cur + 1, cur);
        }
    }
}

// Fills the outer side of each sharp turn with a wedge between the two segments' edges.
void Canvas::add_round_joints(const StrokePath& path) {
    for (size_t i = 0; i < path.points.size(); ++i) {
        if (!path.joint[i]) {
            continue;
        }
        const Vector2 n_in = path.normal_in(i);
        // The cross product of the two directions, recovered from the normals, tells which way the
        // path bends. Going right and then down gives +1, so the gap is on the side opposite the
        // normals: the wedge runs from (0,-1) to (1,0).
        const Vector2 n_out = path.normal_out(i);
        // The gap opens on the side the path turns away from.
        const double turn = Vector2{n_in.y, -n_in.x}.cross(Vector2{n_out.y, -n_out.x});
        const double side = turn > 0 ? -1.0 : 1.0;
        const Vector2 from = n_in * side, to = n_out * side;
        const double a0 = std::atan2(from.y, from.x);
        double sweep = std::atan2(to.y, to.x) - a0;
        // Brings the difference into the range -PI to PI so that the wedge takes the short way
        // round. Going from -170 to 170 degrees is then a sweep of -20, not 340.
        while (sweep > PI) {
            sweep -= TAU;
        }
        while (sweep < -PI) {
            sweep += TAU;
        }
        add_stroke_wedge(path, path.points[i], path.colors[i], a0, sweep);
    }
}

// Round caps are half discs; butt and square ends fade out over a feather past the end.
void Canvas::add_stroke_caps(LineCap cap, const StrokePath& path) {
    const size_t n = path.points.size();
    for (int end = 0; end < 2; ++end) {
        const Vector2 p = end == 0 ? path.points[0] : path.points[n - 1];
        const Vector2 nrm = end == 0 ? path.normals[0] : path.normals[path.segment_count() - 1];
        // The direction of travel, got by turning the normal back.
        const Vector2 d{nrm.y, -nrm.x};
        const Color& color = end == 0 ? path.colors[0] : path.colors[n - 1];
        if (cap == LineCap::Round) {
            // Both caps start at the normal and sweep half a turn, in opposite directions, so that
            // each bulges away from the line. For a line going right the normal is at 90 degrees:
            // the start passes 180, the end passes 0.
            add_stroke_wedge(path, p, color, std::atan2(nrm.y, nrm.x), end == 0 ? PI : -PI);
            continue;
        }
        // Backwards at the start and forwards at the end. Square caps need nothing more, since
        // prepare_stroke has already moved the end points out.
        const Vector2 out = (end == 0 ? -d : d) * feather();
        const SDL_Color c = to_sdl(color);
        SDL_Color c0 = c;
        c0.a = 0;
        const int v = static_cast<int>(vertices_.size());
        const Vector2 l = p + nrm * path.core, r = p - nrm * path.core;
        // Full colour at the line's end and clear a feather beyond, spanning the width of the
        // core.
        add_vertex_rgba(l.x, l.y, c, 0, 0);
        add_vertex_rgba(r.x, r.y, c, 0, 0);
        add_vertex_rgba(r.x + out.x, r.y + out.y, c0, 0, 0);
        add_vertex_rgba(l.x + out.x, l.y + out.y, c0, 0, 0);
        add_triangle(v, v + 1, v + 2);
        add_triangle(v, v + 2, v + 3);
    }
}

void Canvas::draw_texture(const std::shared_ptr<Texture>& texture, const Vector2& position,
                          const Color& tint) {
    if (!texture) {
        return;
    }
    // Drawn at its own size, one local unit per texture pixel.
    const Rect2 full{0, 0, static_cast<double>(texture->width()),
                     static_cast<double>(texture->height())};
    draw_texture_region(texture, Rect2{position, full.size}, full, tint);
}

void Canvas::draw_texture_rect(const std::shared_ptr<Texture>& texture, const Rect2& dest,
                               const Color& tint, TextureFit fit) {
    if (!texture) {
        return;
    }
    // The default is the whole texture stretched over the whole rectangle; the fits below change
    // one of the two.
    const double tw = texture->width(), th = texture->height();
    Rect2 source{0, 0, tw, th};
    Rect2 target = dest.abs();
    if (target.size.x <= 0 || target.size.y <= 0) {
        return;
    }
    if (fit == TextureFit::Contain) {
        // The smaller ratio makes the whole texture fit, and the target shrinks around its centre.
        // A 200 x 100 texture in a 100 x 100 rectangle is scaled by 0.5 to 100 x 50, leaving 25
        // free above and below.
        const double scale = std::min(target.size.x / tw, target.size.y / th);
        const Vector2 size{tw * scale, th * scale};
        target = Rect2{target.get_center() - size * 0.5, size};
    } else if (fit == TextureFit::Cover) {
        // The larger ratio fills the rectangle, and the overhang is cut from the source instead.
        // The same 200 x 100 texture keeps scale 1 and shows its middle 100 x 100, from x = 50 to
        // 150.
        const double scale = std::max(target.size.x / tw, target.size.y / th);
        const Vector2 size{target.size.x / scale, target.size.y / scale};
        source = Rect2{Vector2{tw, th} * 0.5 - size * 0.5, size};
    }
    draw_texture_region(texture, target, source, tint);
}

void Canvas::draw_texture_region(const std::shared_ptr<Texture>& texture, const Rect2& dest,
                                 const Rect2& source, const Color& tint) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return;
    }
    begin_batch(texture);
    // Source rectangles are given in texture pixels, while vertices carry coordinates from 0 to 1.
    const float iw = 1.0f / texture->width(), ih = 1.0f / texture->height();
    const float u0 = static_cast<float>(source.position.x) * iw;
    const float v0 = static_cast<float>(source.position.y) * ih;
    const float u1 = static_cast<float>(source.end().x) * iw;
    const float v1 = static_cast<float>(source.end().y) * ih;
    const SDL_Color c = to_sdl(tint);
    const Vector2 lo = dest.position, hi = dest.end();
    // Corners run clockwise from the top left and the two triangles share the diagonal. The edges
    // get no feather, so adjoining regions meet without a gap.
    const int v = add_vertex_rgba(lo.x, lo.y, c, u0, v0);
    add_vertex_rgba(hi.x, lo.y, c, u1, v0);
    add_vertex_rgba(hi.x, hi.y, c, u1, v1);
    add_vertex_rgba(lo.x, hi.y, c, u0, v1);
    add_triangle(v, v + 1, v + 2);
    add_triangle(v, v + 2, v + 3);
}

void Canvas::draw_texture_copy(const std::shared_ptr<Texture>& texture, const Vector2& position) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return;
    }
    // The same tidying as in begin_batch, which is bypassed here because a copy is never merged
    // with its neighbours.
    if (!batches_.empty() && batches_.back().index_count == 0 && !batches_.back().copy) {
        batches_.pop_back();
    }
    // Only the transform's offset is used; scale and rotation have no effect on a copy.
    const Vector2 at = position + transform_.origin;
    // The batch has a position but no vertices or indices, so bounds() does not take it into
    // account.
    CanvasBatch batch{texture, current_clip_, static_cast<uint32_t>(indices_.size()), 0};
    batch.copy = true;
    // Rounded to whole coordinates, as the target is an integer point: 10.6 becomes 11.
    batch.copy_at =
        SDL_Point{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    batches_.push_back(std::move(batch));
}

void Canvas::draw_text_line(double x, double y, std::string_view line, const TextStyle& style) {
    if (text_server_ == nullptr || line.empty()) {
        return;
    }
    // A reference to the shared scratch list, so emit below draws whichever glyphs were shaped
    // last.
    std::vector<PlacedGlyph>& glyphs = glyph_scratch_;
    auto emit = [&](const Color& color, double dx, double dy) {
        const SDL_Color c = to_sdl(color);
        for (const PlacedGlyph& g : glyphs) {
            // Glyphs may lie in different atlases. Asking for each one costs little, since
            // neighbours from the same atlas continue one batch.
            begin_batch(g.atlas);
            const double gx0 = x + dx + g.x0, gy0 = y + dy + g.y0;
            const double gx1 = x + dx + g.x1, gy1 = y + dy + g.y1;
            const int v = add_vertex_rgba(gx0, gy0, c, g.u0, g.v0);
            add_vertex_rgba(gx1, gy0, c, g.u1, g.v0);
            add_vertex_rgba(gx1, gy1, c, g.u1, g.v1);
            add_vertex_rgba(gx0, gy1, c, g.u0, g.v1);
            add_triangle(v, v + 1, v + 2);
            add_triangle(v, v + 2, v + 3);
        }
    };
    const int outline = std::max(0, style.outline_size);
    const bool has_outline = outline > 0 && style.outline_color.a > 0.0f;
    const bool has_shadow = style.shadow_color.a > 0.0f;
    // Layers go from back to front: shadow, outline, then the text itself. With an outline the
    // shadow is cast by the widened glyphs, so that it matches the full shape.
    if (has_outline) {
        glyphs.clear();
        text_server_->shape_line(line, style.size, style.bold, outline, pixel_scale_, glyphs);
        if (has_shadow) {
            emit(style.shadow_color, style.shadow_offset.x, style.shadow_offset.y);
        }
        emit(style.outline_color, 0, 0);
    }
    // Shaped again without an outline, as the list may still hold the widened glyphs.
    glyphs.clear();
    text_server_->shape_line(line, style.size, style.bold, 0, pixel_scale_, glyphs);
    // The outlined case has already drawn its shadow; another one here would fall on top of the
    // outline.
    if (has_shadow && !has_outline) {
        emit(style.shadow_color, style.shadow_offset.x, style.shadow_offset.y);
    }
    emit(style.color, 0, 0);
}

void Canvas::draw_text(const Vector2& top_left, std::string_view text, const TextStyle& style) {
    if (text_server_ == nullptr) {
        return;
    }
    const double step = text_server_->line_height(style.size, style.bold) + style.line_spacing;
    double y = top_left.y;
    size_t start = 0;
    // The test includes the end of the text, so "a\n" counts as two lines, the second empty. On
    // the last line find gives npos, which min turns into the text's length.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        draw_text_line(top_left.x, y, text.substr(start, end - start), style);
        y += step;
        start = end + 1;
    }
}

void Canvas::draw_text_box(const Rect2& box, std::string_view text, const TextStyle& style,
                           const TextBoxLayout& layout) {
    if (text_server_ == nullptr) {
        return;
    }
    TextServer& ts = *text_server_;
    std::vector<std::string> lines;
    if (layout.wrap) {
        // The line limit is handed to the wrapping; the other branch has to split and limit the
        // lines itself.
        lines = ts.wrap(text, style.size, style.bold, box.size.x, layout.max_lines);
    } else {
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find('\n', start), text.size());
            lines.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        // A limit of zero or less means no limit. The last line kept is marked to show that text
        // was dropped, and it is lengthened before the width check below so the mark counts
        // towards the width.
        if (layout.max_lines > 0 && static_cast<int>(lines.size()) > layout.max_lines) {
            lines.resize(layout.max_lines);
            lines.back() += TextServer::ELLIPSIS;
        }
        if (layout.ellipsis) {
            for (std::string& line : lines) {
                line = ts.ellipsize(line, style.size, style.bold, box.size.x);
            }
        }
    }
    // Needed before the height is computed: lines.size() - 1 is unsigned and would wrap round for
    // an empty list.
    if (lines.empty()) {
        return;
    }
    const double line_h = ts.line_height(style.size, style.bold);
    // Spacing goes between lines, not after the last: three lines of 20 with spacing 4 make 68.
    // Centred in a box 100 high, they start 16 below its top.
    const double total = line_h * lines.size() + style.line_spacing * (lines.size() - 1);
    double y = box.position.y;
    if (layout.v_align == VAlign::Center) {
        // Text taller than the box gives a negative shift and sticks out equally at top and
        // bottom; nothing is clipped here.
        y += (box.size.y - total) * 0.5;
    }
    if (layout.v_align == VAlign::Bottom) {
        y += box.size.y - total;
    }
    for (const std::string& line : lines) {
        double x = box.position.x;
        // Left-aligned lines need no offset, so measuring them is skipped.
        if (layout.h_align != HAlign::Left) {
            const double w = ts.line_width(line, style.size, style.bold);
            x += layout.h_align == HAlign::Center ? (box.size.x - w) * 0.5 : box.size.x - w;
        }
        draw_text_line(x, y, line, style);
        y += line_h + style.line_spacing;
    }
}

void Canvas::draw_triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                            const std::shared_ptr<Texture>& texture) {
    begin_batch(texture);
    // The caller's indices count from its own first vertex and are shifted by this base. Positions
    // go through the current transform like those of other shapes.
    const int base = static_cast<int>(vertices_.size());
    for (const SDL_Vertex& v : vertices) {
        add_vertex_rgba(v.position.x, v.position.y, v.color, v.tex_coord.x, v.tex_coord.y);
    }
    const int count = static_cast<int>(vertices.size());
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle that points outside the given vertices is dropped as a whole; it would
        // otherwise pick up vertices of other shapes or none at all.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        add_triangle(base + a, base + b, base + c);
    }
}

// Copies another canvas's recording into this one, moved, tinted and cut by the current clip. The
// other must be a different canvas, since its lists are read while this one's grow.
void Canvas::append(const Canvas& other, const Transform2D& transform, const Color& modulate) {
    if (other.empty()) {
        return;
    }
    // The other canvas's vertices already include its own transforms, so this product takes them
    // from its space to this one.
    const Transform2D t = transform_ * transform;
    const float xx = static_cast<float>(t.x.x), xy = static_cast<float>(t.x.y);
    const float yx = static_cast<float>(t.y.x), yy = static_cast<float>(t.y.y);
    const float ox = static_cast<float>(t.origin.x), oy = static_cast<float>(t.origin.y);
    const int base = static_cast<int>(vertices_.size());
    vertices_.reserve(vertices_.size() + other.vertices_.size());
    // White would leave the colours as they are, so the multiplication is skipped.
    const bool tinted = modulate != Color::WHITE;
    const uint32_t mr = modulate.r8(), mg = modulate.g8(), mb = modulate.b8(), ma = modulate.a8();
    for (const SDL_Vertex& v : other.vertices_) {
        SDL_Vertex out = v;
        out.position.x = xx * v.position.x + yx * v.position.y + ox;
        out.position.y = xy * v.position.x + yy * v.position.y + oy;
        if (tinted) {
            // Adding 127 before dividing rounds to the nearest value: 200 tinted by 128 gives
            // 25727 / 255, which is 100. Two full values of 255 stay 255.
            out.color.r = static_cast<uint8_t>((v.color.r * mr + 127) / 255);
            out.color.g = static_cast<uint8_t>((v.color.g * mg + 127) / 255);
            out.color.b = static_cast<uint8_t>((v.color.b * mb + 127) / 255);
            out.color.a = static_cast<uint8_t>((v.color.a * ma + 127) / 255);
        }
        vertices_.push_back(out);
    }
    // Maps the other canvas's clip indices to new ones here. -2 means not copied yet, so a clip
    // shared by several batches is added once, when first met.
    std::vector<int> clip_map(other.clips_.size(), -2);
    const int saved_clip = current_clip_;
    for (const CanvasBatch& batch : other.batches_) {
        if (batch.index_count == 0 && !batch.copy) {
            continue;
        }
        // A batch without a clip of its own takes the one in force here.
        int clip = saved_clip;
        if (batch.clip >= 0) {
            int& mapped = clip_map[batch.clip];
            if (mapped == -2) {
                Rect2 r = t.xform_bounds(other.clips_[batch.clip]);
                if (saved_clip >= 0) {
                    r = r.clipped_by(clips_[saved_clip]);
                }
                clips_.push_back(r);
                mapped = static_cast<int>(clips_.size()) - 1;
            }
            clip = mapped;
        }
        // Set for a moment so that begin_batch and draw_texture_copy pick up this batch's clip;
        // the caller's clip is put back after the loop.
        current_clip_ = clip;
        if (batch.copy) {
            const Vector2 at = t.xform(Vector2{static_cast<double>(batch.copy_at.x),
                                               static_cast<double>(batch.copy_at.y)});
            // draw_texture_copy adds the origin of the present transform, and t already contains
            // it, so it is taken off first to avoid counting it twice.
            draw_texture_copy(batch.texture, at - transform_.origin);
            continue;
        }
        begin_batch(batch.texture);
        for (uint32_t i = 0; i < batch.index_count; ++i) {
            // Indices are shifted by the number of vertices present before the copy.
            indices_.push_back(base + other.indices_[batch.first_index + i]);
        }
        // Added rather than assigned, because begin_batch may have continued a batch that already
        // has triangles.
        batches_.back().index_count += batch.index_count;
    }
    current_clip_ = saved_clip;
}

// Works on stored canvas positions, from first_vertex to the end, and treats each axis on its own.
// With a limit of 100, an x of 12.3 becomes 13 while 100.5 stays.
void Canvas::round_up_positions_below(const Vector2& limit, size_t first_vertex) {
    const float lx = static_cast<float>(limit.x), ly = static_cast<float>(limit.y);
    for (size_t i = first_vertex; i < vertices_.size(); ++i) {
        SDL_FPoint& p = vertices_[i].position;
        if (p.x < lx) {
            p.x = std::ceil(p.x);
        }
        if (p.y < ly) {
            p.y = std::ceil(p.y);
        }
    }
    // The cached bounds no longer vouch for the moved vertices, so the count goes back and the
    // next call to bounds() looks at them again.
    bounds_vertex_count_ = std::min(bounds_vertex_count_, first_vertex);
}

// The box around the stored vertices, worked out when asked for and extended by those added since
// the last call. This is also where an empty canvas returns, as both counts are then zero, so the
// code below has at least one vertex.
Rect2 Canvas::bounds() const {
    if (bounds_vertex_count_ == vertices_.size()) {
        return bounds_;
    }
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    size_t first = 0;
    if (bounds_vertex_count_ > 0) {
        // Continues from the cached box, so repeated calls between drawings do not scan the whole
        // list each time.
        x0 = bounds_.position.x;
        y0 = bounds_.position.y;
        x1 = bounds_.end().x;
        y1 = bounds_.end().y;
        first = bounds_vertex_count_;
    } else {
        // Starts from a real vertex, not from zero, which would wrongly pull the origin into the
        // box.
        x0 = x1 = vertices_[0].position.x;
        y0 = y1 = vertices_[0].position.y;
    }
    for (size_t i = first; i < vertices_.size(); ++i) {
        const SDL_FPoint& p = vertices_[i].position;
        x0 = std::min(x0, static_cast<double>(p.x));
        y0 = std::min(y0, static_cast<double>(p.y));
        x1 = std::max(x1, static_cast<double>(p.x));
        y1 = std::max(y1, static_cast<double>(p.y));
    }
    bounds_ = Rect2(x0, y0, x1 - x0, y1 - y0);
    bounds_vertex_count_ = vertices_.size();
    return bounds_;
}

}  // namespace engine
