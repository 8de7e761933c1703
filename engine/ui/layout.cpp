/*
 * Turns anchors, size flags and minimum sizes into rectangles and axis spans, with no state kept
 * between calls. An anchored control goes through rect_from_anchors and then grow_to_minimum, and
 * both keep fractions. Box children go through distribute_box and single cells through fit_axis,
 * and both end in span_from_ends, which rounds to whole pixels. box_minimum counts minimums and
 * separations just as distribute_box does, so a box of exactly that length holds its children
 * without overflow.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Halves round up on both sides of zero (2.5 gives 3, -2.5 gives -2), unlike std::round, so moving
// a layout by a whole pixel never changes how it rounds.
double round_px(double value) {
    return std::floor(value + 0.5);
}

// Rounds the two ends, not the length, so neighbours that share an end meet without a gap or
// overlap. Three thirds of 100 become 0 to 33, 33 to 67 and 67 to 100: sizes 33, 34 and 33.
AxisSpan span_from_ends(double begin, double end) {
    const double b = round_px(begin);
    return {b, std::max(0.0, round_px(end) - b)};
}

// Moves the start edge (Begin), the end edge (End) or both (Both) so the length reaches
// `min_length`.
void grow_axis(double& begin, double& end, double min_length, GrowDirection direction) {
    // An inverted axis counts as a negative length: from 10 to 4 with a minimum of 20, 26 is
    // missing, and growing the end gives 10 to 30.
    const double missing = min_length - (end - begin);
    if (missing <= 0.0) {
        return;
    }
    switch (direction) {
        case GrowDirection::Begin:
            begin -= missing;
            break;
        case GrowDirection::End:
            end += missing;
            break;
        case GrowDirection::Both:
            begin -= missing * 0.5;
            end += missing * 0.5;
            break;
    }
}

}  // namespace

// Offsets are added to the scaled anchors: in a parent 800 wide, anchors 0.5 and 1 with offsets 10
// and -10 give left 410, right 790 and width 380. The size can come out negative here;
// grow_to_minimum repairs that.
Rect2 rect_from_anchors(const SideValues& anchors, const SideValues& offsets, Vector2 parent_size) {
    const double left = anchors[0] * parent_size.x + offsets[0];
    const double top = anchors[1] * parent_size.y + offsets[1];
    const double right = anchors[2] * parent_size.x + offsets[2];
    const double bottom = anchors[3] * parent_size.y + offsets[3];
    return {left, top, right - left, bottom - top};
}

Rect2 grow_to_minimum(const Rect2& rect, Vector2 min_size, GrowDirection horizontal,
                      GrowDirection vertical) {
    double left = rect.position.x;
    double right = rect.end().x;
    double top = rect.position.y;
    double bottom = rect.end().y;
    grow_axis(left, right, min_size.x, horizontal);
    grow_axis(top, bottom, min_size.y, vertical);
    return {left, top, right - left, bottom - top};
}

SideValues preset_anchors(LayoutPreset preset) {
    switch (preset) {
        case LayoutPreset::TopLeft:
            return {0, 0, 0, 0};
        case LayoutPreset::TopRight:
            return {1, 0, 1, 0};
        case LayoutPreset::BottomLeft:
            return {0, 1, 0, 1};
        case LayoutPreset::BottomRight:
            return {1, 1, 1, 1};
        case LayoutPreset::CenterLeft:
            return {0, 0.5, 0, 0.5};
        case LayoutPreset::CenterTop:
            return {0.5, 0, 0.5, 0};
        case LayoutPreset::CenterRight:
            return {1, 0.5, 1, 0.5};
        case LayoutPreset::CenterBottom:
            return {0.5, 1, 0.5, 1};
        case LayoutPreset::Center:
            return {0.5, 0.5, 0.5, 0.5};
        case LayoutPreset::LeftWide:
            return {0, 0, 0, 1};
        case LayoutPreset::TopWide:
            return {0, 0, 1, 0};
        case LayoutPreset::RightWide:
            return {1, 0, 1, 1};
        case LayoutPreset::BottomWide:
            return {0, 1, 1, 1};
        case LayoutPreset::VCenterWide:
            return {0.5, 0, 0.5, 1};
        case LayoutPreset::HCenterWide:
            return {0, 0.5, 1, 0.5};
        case LayoutPreset::FullRect:
            return {0, 0, 1, 1};
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // about a preset that lacks a case.
    return {0, 0, 0, 0};
}

SideValues preset_offsets(LayoutPreset preset, Vector2 size, double margin) {
    const SideValues a = preset_anchors(preset);
    SideValues o{};
    // Horizontal: an axis anchored at both ends stretches; at one end it is pinned there.
    const auto place = [&](int begin_side, int end_side, double length) {
        const double ab = a[begin_side];
        const double ae = a[end_side];
        // Exact comparison works because preset_anchors returns literal 0, 0.5 and 1, which a
        // double holds exactly.
        if (ab == 0.0 && ae == 1.0) {
            o[begin_side] = margin;
            o[end_side] = -margin;
        } else if (ab == 0.0) {
            o[begin_side] = margin;
            o[end_side] = margin + length;
        } else if (ab == 1.0) {
            // Offsets count from the far edge here, so both are negative: length 100 with margin 8
            // gives -108 and -8.
            o[begin_side] = -margin - length;
            o[end_side] = -margin;
        } else {
            // Centred axes ignore the margin. The floor keeps the start whole: length 101 gives
            // -50 and 51.
            o[begin_side] = -std::floor(length * 0.5);
            o[end_side] = o[begin_side] + length;
        }
    };
    place(0, 2, size.x);
    place(1, 3, size.y);
    return o;
}

// The start anchor alone decides. Presets that stretch across the width start at 0 and so grow
// towards the end.
GrowDirection preset_grow_horizontal(LayoutPreset preset) {
    const SideValues a = preset_anchors(preset);
    if (a[0] == 0.5) {
        return GrowDirection::Both;
    }
    return a[0] == 1.0 ? GrowDirection::Begin : GrowDirection::End;
}

GrowDirection preset_grow_vertical(LayoutPreset preset) {
    const SideValues a = preset_anchors(preset);
    if (a[1] == 0.5) {
        return GrowDirection::Both;
    }
    return a[1] == 1.0 ? GrowDirection::Begin : GrowDirection::End;
}

double box_minimum(std::span<const BoxItem> items, double separation) {
    double total = 0.0;
    for (const BoxItem& item : items) {
        total += std::max(0.0, item.min_size);
    }
    // size() is unsigned, so subtracting 1 from an empty box would wrap to a huge count.
    if (!items.empty()) {
        total += separation * static_cast<double>(items.size() - 1);
    }
    return total;
}

// Example: 300 pixels, separation 10, a fixed child of 50 and two equal expanders with minimums
// 180 and 20. 230 is free, so each share is 115; the first expander keeps 180 and leaves, and the
// second takes the remaining 50. The total is 50 + 180 + 50 + 20 = 300.
std::vector<AxisSpan> distribute_box(std::span<const BoxItem> items, double available,
                                     double separation, BoxAlignment alignment) {
    const size_t n = items.size();
    std::vector<double> sizes(n);
    std::vector<bool> sharing(n, false);
    double free_space = available;
    if (n > 0) {
        free_space -= separation * static_cast<double>(n - 1);
    }
    for (size_t i = 0; i < n; ++i) {
        sizes[i] = std::max(0.0, items[i].min_size);
        // A ratio of zero or less makes the child fixed, so the ratio total is above zero whenever
        // a child is still sharing.
        if (items[i].expand && items[i].stretch_ratio > 0.0) {
            sharing[i] = true;
        } else {
            free_space -= sizes[i];
        }
    }
    // A child whose proportional share is below its minimum keeps the minimum and drops out;
    // the rest share again until every share covers its child's minimum.
    bool any_sharing = false;
    for (bool settled = false; !settled;) {
        settled = true;
        double ratio_total = 0.0;
        for (size_t i = 0; i < n; ++i) {
            if (sharing[i]) {
                ratio_total += items[i].stretch_ratio;
            }
        }
        any_sharing = ratio_total > 0.0;
        if (!any_sharing) {
            break;
        }
        for (size_t i = 0; i < n; ++i) {
            if (!sharing[i]) {
                continue;
            }
            // When the minimums exceed the available length, free_space is negative and so is
            // every share; the sharers then drop out one by one and the box overflows.
            const double share = free_space * items[i].stretch_ratio / ratio_total;
            if (share < sizes[i]) {
                sharing[i] = false;
                free_space -= sizes[i];
                settled = false;
                // Removing a child changes both free_space and the ratio total, so the shares must
                // be worked out afresh before another child is judged. Each restart removes one
                // child, which bounds the loop.
                break;
            }
        }
        // Sizes are written only once the shares have settled, because until then they hold the
        // minimums that the loop compares and subtracts.
        if (settled) {
            for (size_t i = 0; i < n; ++i) {
                if (sharing[i]) {
                    sizes[i] = free_space * items[i].stretch_ratio / ratio_total;
                }
            }
        }
    }

    double used = 0.0;
    for (double s : sizes) {
        used += s;
    }
    if (n > 0) {
        used += separation * static_cast<double>(n - 1);
    }
    double cursor = 0.0;
    const double leftover = available - used;
    // Alignment applies only if no child ended up sharing. An overflowing box has a negative
    // leftover and starts at 0 for every alignment.
    if (!any_sharing && leftover > 0.0) {
        if (alignment == BoxAlignment::Center) {
            cursor = std::floor(leftover * 0.5);
        } else if (alignment == BoxAlignment::End) {
            cursor = leftover;
        }
    }
    std::vector<AxisSpan> spans(n);
    for (size_t i = 0; i < n; ++i) {
        // The cursor keeps its fraction and only the span is rounded, so rounding errors don't add
        // up along the box.
        spans[i] = span_from_ends(cursor, cursor + sizes[i]);
        cursor += sizes[i] + separation;
    }
    return spans;
}

// Fill wins over the shrink flags, and centre over end; SIZE_EXPAND has no effect here. A child
// larger than its cell keeps its size: 50 in a cell of 40 starts at -5 when centred and at -10 at
// the end.
AxisSpan fit_axis(double min_size, int flags, const AxisSpan& cell) {
    if ((flags & SIZE_FILL) != 0) {
        return span_from_ends(cell.position, cell.position + cell.size);
    }
    const double size = std::max(0.0, min_size);
    double begin = cell.position;
    if ((flags & SIZE_SHRINK_CENTER) != 0) {
        begin += std::floor((cell.size - size) * 0.5);
    } else if ((flags & SIZE_SHRINK_END) != 0) {
        begin += cell.size - size;
    }
    return span_from_ends(begin, begin + size);
}

double max_scroll_offset(double content_size, double page_size) {
    return std::max(0.0, content_size - page_size);
}

double clamp_scroll_offset(double offset, double content_size, double page_size) {
    // The upper bound is never below 0, as std::clamp requires.
    return std::clamp(offset, 0.0, max_scroll_offset(content_size, page_size));
}

double scroll_offset_to_reveal(double item_begin, double item_size, double offset,
                               double page_size) {
    const double item_end = item_begin + item_size;
    // The size test comes first, since aligning the end of an item taller than the page would hide
    // its start. For an item that fits, page 100 at offset 50 with an item from 140 to 170 gives
    // 70.
    if (item_begin < offset || item_size > page_size) {
        return item_begin;
    }
    if (item_end > offset + page_size) {
        return item_end - page_size;
    }
    return offset;
}

}  // namespace engine
