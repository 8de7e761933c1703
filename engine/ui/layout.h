#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/math.h"

// Pure layout geometry shared by the controls and containers: anchors and presets, box and
// grid distribution, fitting a child into its cell by its size flags, and scroll ranges.
// Everything here works on plain numbers so it can be tested without a scene.
namespace engine {

enum class Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// How a control uses the space its container gives it along one axis. Fill and expand
// combine; without fill the control keeps its minimum size and the shrink flags place it.
enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = SIZE_FILL | SIZE_EXPAND,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

// Where a box puts its children along its axis when none of them expands.
enum class BoxAlignment { Begin, Center, End };

// Which way a control grows when its anchored rectangle is smaller than its minimum size.
enum class GrowDirection { Begin, End, Both };

enum class LayoutPreset {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    CenterLeft,
    CenterTop,
    CenterRight,
    CenterBottom,
    Center,
    LeftWide,
    TopWide,
    RightWide,
    BottomWide,
    VCenterWide,
    HCenterWide,
    FullRect,
};

// Anchors (fractions of the parent's size) or offsets (pixels), indexed by Side.
using SideValues = std::array<double, 4>;

// A stretch of one axis: where it starts and how long it is.
struct AxisSpan {
    double position = 0.0;
    double size = 0.0;
    bool operator==(const AxisSpan&) const = default;
};

// One child of a box along the box's axis.
struct BoxItem {
    double min_size = 0.0;
    bool expand = false;
    double stretch_ratio = 1.0;
};

// The anchored rectangle, in the parent's coordinates, before the minimum size is applied.
Rect2 rect_from_anchors(const SideValues& anchors, const SideValues& offsets, Vector2 parent_size);

// Grows a rectangle to at least `min_size`, in the given direction on each axis.
Rect2 grow_to_minimum(const Rect2& rect, Vector2 min_size, GrowDirection horizontal,
                      GrowDirection vertical);

SideValues preset_anchors(LayoutPreset preset);
// Offsets that place a control of `size` at the preset, `margin` pixels in from the edges it
// touches (wide presets stretch, so their size along the stretched axis is ignored).
SideValues preset_offsets(LayoutPreset preset, Vector2 size, double margin);
// Centred presets grow both ways, the right and bottom ones towards the start.
GrowDirection preset_grow_horizontal(LayoutPreset preset);
GrowDirection preset_grow_vertical(LayoutPreset preset);

// Lays out box children along one axis of `available` pixels. Every child gets at least its
// minimum; the space left over goes to the expanding children in proportion to their stretch
// ratios (a child whose share would be below its minimum keeps the minimum and leaves the
// sharing). With no expanding child the block is placed by `alignment`. Positions are whole
// pixels.
std::vector<AxisSpan> distribute_box(std::span<const BoxItem> items, double available,
                                     double separation, BoxAlignment alignment);

// The minimum length of a box along its axis: minimum sizes plus the separations.
double box_minimum(std::span<const BoxItem> items, double separation);

// Places a child with `min_size` inside `cell` by its flags: fill takes the whole cell,
// otherwise the minimum is kept and placed at the start, centre or end. Whole pixels.
AxisSpan fit_axis(double min_size, int flags, const AxisSpan& cell);

// Largest scroll offset of content of `content_size` seen through a page of `page_size`.
double max_scroll_offset(double content_size, double page_size);
double clamp_scroll_offset(double offset, double content_size, double page_size);
// The offset closest to `offset` that shows the item [item_begin, item_begin + item_size)
// in the page; an item taller than the page shows its start.
double scroll_offset_to_reveal(double item_begin, double item_size, double offset,
                               double page_size);

}  // namespace engine
