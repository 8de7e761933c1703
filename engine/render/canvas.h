#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/box_style.h"
#include "engine/render/color.h"
#include "engine/render/placed_glyph.h"
#include "engine/render/text_style.h"
#include "engine/render/texture.h"

namespace engine {

class TextServer;

enum class LineCap { Butt, Round, Square };
enum class LineJoint { Miter, Round };
// How draw_texture_rect maps the whole texture into the destination.
enum class TextureFit {
    Stretch,  // fill the rectangle, aspect ignored
    Contain,  // whole texture, aspect kept, centred (letterboxed)
    Cover,    // fill the rectangle, aspect kept, source cropped around the centre
};

struct StrokeStyle {
    LineCap cap = LineCap::Butt;
    LineJoint joint = LineJoint::Round;
    bool closed = false;
};

// One run of triangles sharing a texture (or none) and a clip rectangle, or one copy of a
// whole texture at whole pixels (no triangles).
struct CanvasBatch {
    std::shared_ptr<Texture> texture;
    int clip = -1;  // index into clip_rects(), -1 for none
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    bool copy = false;
    SDL_Point copy_at{0, 0};
};

// An immediate-mode draw list. Every primitive is turned into triangles when it is recorded,
// already transformed by the current transform and with feathered (about one pixel wide)
// edges for antialiasing; a renderer replays the list with SDL_RenderGeometry. Canvases can
// be appended into another canvas under a transform and a modulate colour, which is how the
// renderer composes cached per-node drawings into one frame.
class Canvas {
  public:
    explicit Canvas(TextServer* text_server = nullptr) : text_server_(text_server) {}

    void clear();
    bool empty() const { return indices_.empty(); }

    void set_text_server(TextServer* text_server) { text_server_ = text_server; }
    TextServer* text_server() const { return text_server_; }

    // Output pixels per canvas unit (the scale the drawing will be shown at). Feathering stays
    // about one output pixel wide and text is rasterised at the size it will appear.
    void set_pixel_scale(double scale);
    double pixel_scale() const { return pixel_scale_; }

    // For rasterisers that snap vertices to whole pixels (SDL's software renderer): the solid
    // part of every shape reaches its true edge and the feather lies wholly outside it, so an
    // edge on a pixel boundary keeps its last row and column at full strength. Otherwise the
    // feather straddles the edge, half inside and half outside.
    void set_snapped_edges(bool snapped) { snapped_edges_ = snapped; }
    bool snapped_edges() const { return snapped_edges_; }

    // Transform stack; push composes with the current transform.
    void push_transform(const Transform2D& transform);
    void pop_transform();
    const Transform2D& transform() const { return transform_; }

    // Clip stack in the current coordinates (an axis-aligned bound when rotated); nested clips
    // intersect.
    void push_clip_rect(const Rect2& rect);
    void pop_clip_rect();
    // Index of the clip rectangle now applied (-1: none); set_current_clip reapplies one
    // that was pushed before (the renderer shares one clip among many nodes).
    int current_clip() const { return current_clip_; }
    void set_current_clip(int index) {
        current_clip_ = (index >= 0 && index < static_cast<int>(clips_.size())) ? index : -1;
    }

    void draw_rect(const Rect2& rect, const Color& color, bool filled = true, double width = 1.0);
    void draw_box(const Rect2& rect, const BoxStyle& style);
    void draw_circle(const Vector2& center, double radius, const Color& color);
    // Ring between two radii (a full annulus).
    void draw_ring(const Vector2& center, double inner_radius, double outer_radius,
                   const Color& color);
    // Angles in radians, clockwise on screen (y down); point_count 0 picks one from the size.
    void draw_arc(const Vector2& center, double radius, double start_angle, double end_angle,
                  const Color& color, double width = 1.0, int point_count = 0,
                  LineCap cap = LineCap::Butt);
    void draw_line(const Vector2& from, const Vector2& to, const Color& color, double width = 1.0,
                   LineCap cap = LineCap::Butt);
    void draw_polyline(std::span<const Vector2> points, const Color& color, double width = 1.0,
                       const StrokeStyle& style = {});
    // One colour per point (gradient trails); missing colours repeat the last one.
    void draw_polyline_colors(std::span<const Vector2> points, std::span<const Color> colors,
                              double width = 1.0, const StrokeStyle& style = {});
    // Simple polygon, convex or concave (ear clipping), either winding.
    void draw_polygon(std::span<const Vector2> points, const Color& color);
    void draw_polygon_colors(std::span<const Vector2> points, std::span<const Color> colors);

    // A null texture draws nothing.
    void draw_texture(const std::shared_ptr<Texture>& texture, const Vector2& position,
                      const Color& tint = Color::WHITE);
    void draw_texture_rect(const std::shared_ptr<Texture>& texture, const Rect2& dest,
                           const Color& tint = Color::WHITE, TextureFit fit = TextureFit::Stretch);
    // source in texture pixels.
    void draw_texture_region(const std::shared_ptr<Texture>& texture, const Rect2& dest,
                             const Rect2& source, const Color& tint = Color::WHITE);

    // The whole texture unscaled with its top-left corner at `position` rounded to whole
    // pixels of the canvas (the current transform's translation only). Renderers copy it as a
    // block, which places it exactly and is the cheapest path on software rasterisers.
    void draw_texture_copy(const std::shared_ptr<Texture>& texture, const Vector2& position);

    // One line of plain text whose line box starts at top_left ("\n" starts a new line).
    // Needs a text server; without one nothing is drawn.
    void draw_text(const Vector2& top_left, std::string_view text, const TextStyle& style);
    // Text laid out in a box: alignment, optional wrapping, line limit and ellipsis.
    void draw_text_box(const Rect2& box, std::string_view text, const TextStyle& style,
                       const TextBoxLayout& layout = {});

    // Raw triangles in the current coordinates (vertex positions are transformed).
    void draw_triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                        const std::shared_ptr<Texture>& texture = nullptr);

    // Appends another canvas' triangles, transformed and with colours multiplied by modulate;
    // its clip rectangles are transformed and intersected with this canvas' current clip.
    void append(const Canvas& other, const Transform2D& transform, const Color& modulate);

    // Positions of vertex `first_vertex` on that lie below `limit` (per axis) move up to the
    // next whole pixel. SDL's software rasteriser truncates positions toward zero, so a
    // drawing made shifted by whole pixels onto positive positions matches the same drawing
    // made in place only where its negative positions are rounded this way first.
    void round_up_positions_below(const Vector2& limit, size_t first_vertex);

    // The rectangle every vertex recorded so far lies in (empty for an empty canvas).
    Rect2 bounds() const;

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<CanvasBatch>& batches() const { return batches_; }
    // Clip rectangles in canvas coordinates.
    const std::vector<Rect2>& clip_rects() const { return clips_; }

  private:
    struct Affine {
        float xx = 1, xy = 0, yx = 0, yy = 1, ox = 0, oy = 0;
    };

    void begin_batch(const std::shared_ptr<Texture>& texture);
    int add_vertex(double x, double y, const Color& color, float u = 0.0f, float v = 0.0f);
    int add_vertex_rgba(double x, double y, SDL_Color color, float u, float v);
    void add_triangle(int a, int b, int c);
    int add_feathered_corners(std::span<const Vector2> points, std::span<const Color> colors,
                              double orientation, bool mitred);
    void add_fringe(int base, size_t corner_count);
    void fill_convex(std::span<const Vector2> points, std::span<const Color> colors);
    void fill_concave(std::span<const Vector2> points, std::span<const Color> colors);
    // A polyline on its way to a stroke: its distinct points with their colours, the strip's
    // half widths, each segment's normal, and per point the mitre the strip runs through or a
    // round joint where it breaks.
    struct StrokePath {
        std::vector<Vector2> points;
        std::vector<Color> colors;
        bool closed = false;
        double half = 0.0;   // half the drawn width
        double core = 0.0;   // where the feather starts inside
        double outer = 0.0;  // where the feather ends outside
        std::vector<Vector2> normals;
        std::vector<Vector2> through;
        std::vector<bool> joint;

        size_t segment_count() const { return closed ? points.size() : points.size() - 1; }
        // The normals of the segments arriving at and leaving point `i`.
        Vector2 normal_in(size_t i) const {
            return normals[(i + segment_count() - 1) % segment_count()];
        }
        Vector2 normal_out(size_t i) const { return normals[i % segment_count()]; }
    };

    void stroke(std::span<const Vector2> points, std::span<const Color> colors, double width,
                const StrokeStyle& style);
    bool prepare_stroke(std::span<const Vector2> points, std::span<const Color> colors,
                        double width, const StrokeStyle& style, StrokePath& path) const;
    static void find_stroke_joints(LineJoint joint, StrokePath& path);
    void add_stroke_strip(const StrokePath& path);
    void add_stroke_wedge(const StrokePath& path, const Vector2& p, const Color& color,
                          double from_angle, double sweep);
    void add_round_joints(const StrokePath& path);
    void add_stroke_caps(LineCap cap, const StrokePath& path);
    void fill_ring(std::span<const Vector2> outer, std::span<const Vector2> inner,
                   const Color& color);
    void fill_soft_ring(std::span<const Vector2> inner, std::span<const Vector2> outer,
                        const Color& inner_color, const Color& outer_color);
    void draw_text_line(double x, double y, std::string_view line, const TextStyle& style);
    void update_affine();
    double feather() const { return 1.0 / pixel_scale_; }
    // How far the feather reaches inside and outside a shape's edge.
    double feather_inside() const { return snapped_edges_ ? 0.0 : feather() * 0.5; }
    double feather_outside() const { return snapped_edges_ ? feather() : feather() * 0.5; }

    TextServer* text_server_ = nullptr;
    double pixel_scale_ = 1.0;
    bool snapped_edges_ = false;
    Transform2D transform_;
    Affine affine_;
    std::vector<Transform2D> transform_stack_;
    std::vector<int> clip_stack_;
    int current_clip_ = -1;

    std::vector<SDL_Vertex> vertices_;
    // bounds() of the first bounds_vertex_count_ vertices.
    mutable Rect2 bounds_;
    mutable size_t bounds_vertex_count_ = 0;
    std::vector<int> indices_;
    std::vector<CanvasBatch> batches_;
    std::vector<Rect2> clips_;
    std::vector<Vector2> scratch_points_;
    std::vector<Color> scratch_colors_;
    std::vector<PlacedGlyph> glyph_scratch_;
};

}  // namespace engine
