#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

class CanvasItem;

// A clipping rectangle of one frame, in output pixels: `rect` as applied (intersected with
// every clip above it), `own` the rectangle of the item that clips alone, `parent` the clip
// above it (-1: none) and `owner` the index of the entry that set it.
struct DrawClip {
    Rect2 rect;
    Rect2 own;
    int parent = -1;
    int owner = -1;
};

// One visible CanvasItem of a frame's layer, listed in tree order (a parent before its
// subtree, which follows it contiguously up to `end`).
struct DrawEntry {
    CanvasItem* item = nullptr;
    Transform2D xform;    // into output pixels
    Color modulate;       // the item's drawing colour (with self_modulate)
    Color tree_modulate;  // the colour its children inherit
    int z = 0;
    int clip = -1;         // index into the frame's clips, -1 for none
    size_t end = 0;        // one past the last entry of its subtree
    size_t triangles = 0;  // in the whole subtree
    // What the subtree draws, relative to the item itself: the same hash means the same
    // picture wherever the item is placed.
    uint64_t content_hash = 0;
    // The content together with the item's own place, colour and order in its parent.
    uint64_t placed_hash = 0;
    // The subtree can be drawn as one picture: one z throughout and every item placed
    // relative to its parent.
    bool retainable = true;
};

}  // namespace engine
